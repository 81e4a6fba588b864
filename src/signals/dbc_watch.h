// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/frame_event.h"
#include "signals/dbc_set.h"
#include "signals/frame_signals.h"
#include "signals/plot_csv.h"
#include "signals/signal_history.h"
#include "signals/signal_watch.h"

namespace tovrin {

// The signals of every frame on the bus, decoded with the DBC files loaded: the files
// and their problems, one row per signal seen, and the histories of the signals chosen
// for plotting. Fed frame by frame from the frame stream; views only draw it.
class DbcWatch {
public:
    struct Loaded {
        std::vector<std::string> missing;  // not there; kept in Files()
        std::vector<DbcDatabase> refused;  // hold no message: left out, their problems kept
        bool replaced = false;             // false: every file was left out, the files in use stay
    };
    // Replaces the loaded files, save those that hold no message. When every file is
    // such a one, the files in use stay.
    Loaded LoadFiles(const std::vector<std::string>& paths);
    // Goes on with the files in use but these: the others are read again, the view
    // starts anew with them. What was refused on the way is closed too.
    Loaded CloseFiles(const std::vector<std::string>& closing);

    const std::vector<std::string>& Files() const { return m_files; }
    const std::vector<std::string>& Missing() const { return m_missing; }
    const std::vector<DbcProblem>& Problems() const { return m_problems; }
    const DbcSet* Dbc() const { return m_dbc.get(); }

    // Lists every signal of the files as a row, before any frame of it comes, now and
    // after each clear or load; rows once listed stay until then.
    void ListAllSignals(bool all);

    void Take(const FrameEvent& event);
    const SignalWatch& Watch() const { return m_watch; }
    // Bumped by every change of the rows: taken values, a clear, new files.
    uint64_t Changes() const { return m_changes; }

    // The frame's decoded signals as one line, or nothing when no file knows its message.
    std::string SummaryOf(const CanFrame& frame);

    // Starts the history of the row's signal, if it has none yet; its number is its
    // place in Plotted(). Times count in seconds from the first frame after the start.
    int Plot(const WatchedSignal& row);
    const std::vector<PlottedSignal>& Plotted() const { return m_plotted; }

    // The signals seen and the points start anew; the signals chosen stay chosen.
    void Clear();

private:
    void Forget();
    void ListIfAsked();

    std::unique_ptr<DbcSet> m_dbc;
    std::optional<FrameSignalDecoder> m_decoder;
    std::optional<FrameSignalDecoder> m_summaryDecoder;  // the summary's own buffers
    std::vector<std::string> m_files;
    std::vector<std::string> m_missing;  // of m_files
    std::vector<DbcProblem> m_problems;
    SignalWatch m_watch;
    uint64_t m_changes = 0;
    bool m_listAll = false;

    std::deque<SignalHistory> m_histories;               // a deque keeps them where m_plotted points
    std::vector<PlottedSignal> m_plotted;                // in the order chosen
    std::unordered_map<const SignalDef*, int> m_plotOf;  // signal -> its number
    std::optional<int64_t> m_originMicros;               // the plot's time 0
};

}  // namespace tovrin
