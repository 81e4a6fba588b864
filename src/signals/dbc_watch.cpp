// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/dbc_watch.h"

#include <algorithm>
#include <filesystem>

#include "signals/dbc_reader.h"
#include "signals/signal_summary.h"

namespace tovrin {

DbcWatch::Loaded DbcWatch::LoadFiles(const std::vector<std::string>& paths) {
    Loaded loaded;
    std::vector<std::string> kept;
    std::vector<DbcDatabase> databases;
    for (const std::string& path : paths) {
        std::error_code error;
        // The error_code overload reports failure instead of throwing. A path that is not a
        // regular file stays in the file list as missing, so a later CloseFiles, which reloads
        // m_files, tries it again.
        if (!std::filesystem::is_regular_file(path, error)) {
            kept.push_back(path);
            loaded.missing.push_back(path);
            continue;
        }
        DbcDatabase database = ReadDbcFile(path);
        // A file that yields no message is handed back with its problems and is not kept.
        if (database.messages.empty()) {
            loaded.refused.push_back(std::move(database));
            continue;
        }
        kept.push_back(path);
        databases.push_back(std::move(database));
    }
    // Paths were given but every one was refused, so nothing in use changes and replaced stays
    // false. An empty paths list does not stop here: it goes on and clears everything.
    if (kept.empty() && !paths.empty()) return loaded;

    // Everything that points into the old files goes before they do.
    Forget();
    m_dbc = std::make_unique<DbcSet>();
    m_files = std::move(kept);
    m_missing = loaded.missing;
    m_problems.clear();
    // The problems are kept in load order. Each file's read problems come before its clashes with
    // earlier files.
    for (DbcDatabase& database : databases)
        for (DbcProblem& problem : m_dbc->Add(std::move(database))) m_problems.push_back(std::move(problem));
    // Each decoder keeps a reference to the index inside the heap-held set. The set stays at one
    // address until the next load, and Forget resets both decoders before that happens.
    m_decoder.emplace(m_dbc->Index());
    m_summaryDecoder.emplace(m_dbc->Index());
    loaded.replaced = true;
    ListIfAsked();
    return loaded;
}

DbcWatch::Loaded DbcWatch::CloseFiles(const std::vector<std::string>& closing) {
    std::vector<std::string> staying;
    for (const std::string& file : m_files)
        if (std::find(closing.begin(), closing.end(), file) == closing.end()) staying.push_back(file);
    Loaded loaded = LoadFiles(staying);
    // replaced is false only when files stayed and every one of them was refused, meaning they
    // still exist but now give no message.
    if (loaded.replaced) return loaded;
    // Every file left has lost its messages meanwhile: none stays open.
    LoadFiles({});
    loaded.replaced = true;
    return loaded;
}

void DbcWatch::ListAllSignals(bool all) {
    m_listAll = all;
    ListIfAsked();
}

void DbcWatch::ListIfAsked() {
    // With no set loaded there is nothing to list.
    if (!m_listAll || !m_dbc) return;
    // Only the messages the index kept are listed, so a message left out as a duplicate gets no
    // row.
    for (const MessageDef* message : m_dbc->Messages()) m_watch.List(*message);
    ++m_changes;
}

void DbcWatch::Forget() {
    m_decoder.reset();
    m_summaryDecoder.reset();
    m_watch.Clear();
    m_plotted.clear();
    // The keys of m_plotOf point at signals of the old databases, so the plot choices go along
    // with them.
    m_plotOf.clear();
    m_histories.clear();
    m_originMicros.reset();
    ++m_changes;
}

void DbcWatch::Take(const FrameEvent& event) {
    // Frames that arrive before any file is loaded are ignored.
    if (!m_decoder) return;
    const FrameSignals decoded = m_decoder->Decode(event.frame);
    // A frame whose identifier no kept message matches leaves the rows untouched.
    if (!decoded.message) return;
    m_watch.Take(*decoded.message, decoded.values, event.epochMicros);
    ++m_changes;
    // Times are only needed for plots. The origin is therefore set by the first decoded frame that
    // arrives once something is plotted, or after a Clear.
    if (m_plotted.empty()) return;
    if (!m_originMicros) m_originMicros = event.epochMicros;
    // For example, an origin of 5000000 µs and a frame at 6500000 µs give a time of 1.5 s.
    const double time = static_cast<double>(event.epochMicros - *m_originMicros) / 1e6;
    for (const SignalValue& value : decoded.values)
        if (const auto plotted = m_plotOf.find(value.signal); plotted != m_plotOf.end())
            m_histories[static_cast<size_t>(plotted->second)].Append(time, value.physical);
}

std::string DbcWatch::SummaryOf(const CanFrame& frame) {
    if (!m_summaryDecoder) return {};
    // This uses the second decoder, whose buffers are separate from those of m_decoder.
    const FrameSignals decoded = m_summaryDecoder->Decode(frame);
    return decoded.message ? SignalSummary(*decoded.message, decoded.values) : std::string();
}

int DbcWatch::Plot(const WatchedSignal& row) {
    const SignalDef& signal = *row.value.signal;
    // Plotting a signal that is already plotted returns its number and starts no second history.
    if (const auto known = m_plotOf.find(&signal); known != m_plotOf.end()) return known->second;
    // The new number is the count before the push. With two signals plotted, the next one gets 2.
    const int number = static_cast<int>(m_plotted.size());
    m_histories.emplace_back();
    // emplace_back on a deque leaves earlier histories in place, so the history pointers held by
    // m_plotted stay valid.
    m_plotted.push_back({row.message->name + "." + signal.name, signal.unit, &m_histories.back()});
    m_plotOf[&signal] = number;
    return number;
}

void DbcWatch::Clear() {
    m_watch.Clear();
    // Each history is emptied in place rather than erased, so m_plotted's pointers and the plot
    // numbers still hold.
    for (SignalHistory& history : m_histories) history = SignalHistory();
    // The next frame becomes the new time 0.
    m_originMicros.reset();
    ++m_changes;
    ListIfAsked();
}

}  // namespace tovrin
