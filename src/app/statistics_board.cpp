// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/statistics_board.h"

namespace tovrin {

// The start stays unset until StartAt, the first frame or the first error sample.
StatisticsBoard::StatisticsBoard(uint32_t bitRate) : m_statistics(bitRate, INTERVAL_MICROS) {}

void StatisticsBoard::StartAt(int64_t epochMicros) {
    m_startMicros = epochMicros;
    m_statistics.StartAt(epochMicros);
}

void StatisticsBoard::Restart(uint32_t bitRate, int64_t epochMicros) {
    // Starts fresh at the new bit rate. Clearing m_lastInterval makes Figures show a load of 0
    // until an interval closes.
    m_statistics = BusStatistics(bitRate, INTERVAL_MICROS);
    m_lastInterval = {};
    // Each history is emptied in place, so references handed out by LoadHistory and its siblings
    // stay valid.
    for (SignalHistory* history : {&m_load, &m_receiveErrors, &m_transmitErrors, &m_errorFlag}) *history = {};
    m_lastError.reset();
    StartAt(epochMicros);
}

void StatisticsBoard::Take(const FrameEvent& event) {
    // The first frame fixes the start, so history times count from it.
    if (!m_startMicros) StartAt(event.epochMicros);
    m_statistics.Add(event);
}

void StatisticsBoard::TakeErrorSample(const BusErrorSample& sample) {
    if (!m_startMicros) StartAt(sample.epochMicros);
    // Needs the start set, which the line above ensures. A sample 2.5 s after the start lands at
    // time 2.5.
    const double time = SecondsAt(sample.epochMicros);
    m_receiveErrors.Append(time, sample.receiveErrors);
    m_transmitErrors.Append(time, sample.transmitErrors);
    m_errorFlag.Append(time, static_cast<double>(sample.flag));
    m_lastError = sample;
}

void StatisticsBoard::AdvanceTo(int64_t epochMicros) {
    // Before any start, no interval exists to close.
    if (!m_startMicros) return;
    m_statistics.AdvanceTo(epochMicros);
    // After the loop, m_lastInterval holds the newest closed interval.
    for (const LoadInterval& interval : m_statistics.Load().TakeClosed()) {
        m_load.Append(interval.endSeconds, interval.loadPercent);
        m_lastInterval = interval;
    }
}

BusFigures StatisticsBoard::Figures() const {
    const BusLoad& load = m_statistics.Load();
    BusFigures figures;
    figures.bitRate = load.BitRate();
    figures.loadPercent = m_lastInterval.loadPercent;
    figures.averagePercent = load.AveragePercent();
    figures.peakPercent = load.PeakPercent();
    figures.frames = load.Frames();
    // With one-second intervals the factor is 1e6 / 1,000,000 = 1, so 250 frames in the last
    // interval give 250 frames/s.
    figures.framesPerSecond = static_cast<double>(m_lastInterval.frames) * 1e6 / INTERVAL_MICROS;
    return figures;
}

double StatisticsBoard::SecondsAt(int64_t epochMicros) const {
    // Only valid once m_startMicros is set.
    return static_cast<double>(epochMicros - *m_startMicros) / 1e6;
}

}  // namespace tovrin
