// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "analysis/bus_error_state.h"
#include "analysis/bus_statistics.h"
#include "frame/frame_event.h"
#include "signals/signal_history.h"

namespace tovrin {

// The figures above the Statistics view's table.
struct BusFigures {
    uint32_t bitRate = 0;
    double loadPercent = 0;      // of the last whole interval
    double averagePercent = 0;   // since the start
    double peakPercent = 0;      // the highest interval since the start
    uint64_t frames = 0;         // since the start
    double framesPerSecond = 0;  // in the last whole interval
};

// What the Statistics view shows, kept apart from its drawing: the bus load and the
// identifiers' figures since the start, the load of every interval and the converter's
// error state as histories for the plot. Time in the histories is seconds from the
// start. Taking a frame costs the length on the wire and a table slot, no more: the
// view reads the rest at its own pace.
class StatisticsBoard {
public:
    static constexpr int64_t INTERVAL_MICROS = 1'000'000;

    explicit StatisticsBoard(uint32_t bitRate);

    void StartAt(int64_t epochMicros);
    // Forgets everything and starts at that moment at the bit rate; the histories stay
    // where they are, emptied, so that a plot drawing them goes on.
    void Restart(uint32_t bitRate, int64_t epochMicros);
    void Take(const FrameEvent& event);
    void TakeErrorSample(const BusErrorSample& sample);
    // Closes the intervals that have ended by then and adds them to the load's history.
    void AdvanceTo(int64_t epochMicros);

    BusFigures Figures() const;
    std::vector<IdSummary> Identifiers() const { return m_statistics.IdSummaries(); }
    const SignalHistory& LoadHistory() const { return m_load; }
    const SignalHistory& ReceiveErrorHistory() const { return m_receiveErrors; }
    const SignalHistory& TransmitErrorHistory() const { return m_transmitErrors; }
    // 0 none, 1 warning, 2 passive, 3 bus-off.
    const SignalHistory& ErrorFlagHistory() const { return m_errorFlag; }
    std::optional<BusErrorSample> LastErrorSample() const { return m_lastError; }

private:
    double SecondsAt(int64_t epochMicros) const;

    BusStatistics m_statistics;
    std::optional<int64_t> m_startMicros;
    LoadInterval m_lastInterval;
    SignalHistory m_load, m_receiveErrors, m_transmitErrors, m_errorFlag;
    std::optional<BusErrorSample> m_lastError;
};

}  // namespace tovrin
