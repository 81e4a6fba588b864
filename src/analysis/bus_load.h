// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <vector>

namespace tovrin {

// The bus load of one interval: the bits its frames took on the wire over what the
// bit rate could carry in it.
struct LoadInterval {
    double endSeconds = 0;  // the interval's end, counted from the start
    uint64_t frames = 0;
    uint64_t bits = 0;
    double loadPercent = 0;
    double peakPercent = 0;  // the highest interval load since the start, this one included
};

// Bus load interval by interval on a fixed grid from the start, with the average and
// the peak since the start. Frames count in the interval their time falls in; one
// earlier than the interval under way counts in it.
class BusLoad {
public:
    BusLoad(uint32_t bitRate, int64_t intervalMicros);

    // Where the grid begins; without it, at the first frame.
    void StartAt(int64_t epochMicros);
    bool Started() const { return m_started; }
    void Add(int64_t epochMicros, uint32_t bits);
    // Closes every interval that has ended by then, quiet ones too.
    void AdvanceTo(int64_t epochMicros);
    // Closes the interval under way as a whole one, when it has frames: the end of a log.
    void CloseOpenInterval();
    // The intervals closed since the last call, oldest first.
    std::vector<LoadInterval> TakeClosed();

    uint32_t BitRate() const { return m_bitRate; }
    uint64_t Frames() const { return m_frames; }
    // From the start to the latest moment seen, frame or AdvanceTo.
    double SpanSeconds() const;
    double AveragePercent() const;  // over the span
    double PeakPercent() const { return m_peak; }

private:
    int64_t IntervalEnd() const { return m_start + (m_index + 1) * m_interval; }
    void CloseInterval();
    void Observe(int64_t epochMicros);

    uint32_t m_bitRate;
    int64_t m_interval;
    bool m_started = false;
    int64_t m_start = 0;
    int64_t m_latest = 0;
    int64_t m_index = 0;  // of the interval under way
    uint64_t m_intervalFrames = 0;
    uint64_t m_intervalBits = 0;
    int64_t m_quietClosed = 0;  // intervals without frames closed in a row
    uint64_t m_frames = 0;
    uint64_t m_bits = 0;
    double m_peak = 0;
    std::vector<LoadInterval> m_closed;
};

}  // namespace tovrin
