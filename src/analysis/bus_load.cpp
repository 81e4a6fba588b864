// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/bus_load.h"

#include <algorithm>
#include <utility>

namespace tovrin {
namespace {

// A silence longer than this many intervals is listed up to here and then skipped
// to the interval of the next frame: a log whose clock jumps by years must not list
// every second between.
constexpr int64_t QUIET_INTERVALS_LISTED = 3600;

}  // namespace

BusLoad::BusLoad(uint32_t bitRate, int64_t intervalMicros)
    : m_bitRate(std::max<uint32_t>(bitRate, 1)), m_interval(std::max<int64_t>(intervalMicros, 1)) {}

void BusLoad::StartAt(int64_t epochMicros) {
    m_started = true;
    m_start = m_latest = epochMicros;
}

void BusLoad::Add(int64_t epochMicros, uint32_t bits) {
    if (!m_started) StartAt(epochMicros);
    AdvanceTo(epochMicros);
    ++m_intervalFrames;
    m_intervalBits += bits;
    ++m_frames;
    m_bits += bits;
}

void BusLoad::AdvanceTo(int64_t epochMicros) {
    if (!m_started) return;
    m_latest = std::max(m_latest, epochMicros);
    while (epochMicros >= IntervalEnd()) {
        CloseInterval();
        if (m_quietClosed >= QUIET_INTERVALS_LISTED) m_index = std::max(m_index, (epochMicros - m_start) / m_interval);
    }
}

void BusLoad::CloseOpenInterval() {
    if (m_intervalFrames > 0) CloseInterval();
}

std::vector<LoadInterval> BusLoad::TakeClosed() { return std::exchange(m_closed, {}); }

void BusLoad::CloseInterval() {
    const double seconds = static_cast<double>(m_interval) / 1e6;
    const double load = static_cast<double>(m_intervalBits) * 100.0 / (m_bitRate * seconds);
    m_peak = std::max(m_peak, load);
    ++m_index;
    m_closed.push_back(
        {static_cast<double>(m_index * m_interval) / 1e6, m_intervalFrames, m_intervalBits, load, m_peak});
    m_quietClosed = m_intervalFrames == 0 ? m_quietClosed + 1 : 0;
    m_intervalFrames = 0;
    m_intervalBits = 0;
}

double BusLoad::SpanSeconds() const { return m_started ? static_cast<double>(m_latest - m_start) / 1e6 : 0; }

double BusLoad::AveragePercent() const {
    const double span = SpanSeconds();
    return span > 0 ? static_cast<double>(m_bits) * 100.0 / (m_bitRate * span) : 0;
}

}  // namespace tovrin
