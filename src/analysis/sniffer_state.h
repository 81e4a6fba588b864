// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <limits>
#include <vector>

#include "analysis/id_filter.h"
#include "analysis/id_table.h"
#include "frame/frame_event.h"

namespace tovrin {

// A bit is shown as changed for this long after it changed, fading meanwhile.
inline constexpr int64_t SNIFFER_CHANGE_MICROS = 1'000'000;

// One identifier as the sniffer shows it at a moment.
struct SnifferRow {
    uint32_t id = 0;
    bool extended = false;
    uint8_t length = 0;
    std::array<uint8_t, 8> data{};
    uint64_t count = 0;
    double rateHz = 0;         // frames within the last second
    double cycleMs = 0;        // the usual gap between its frames; 0 before the second frame
    uint64_t changedBits = 0;  // positions (bit p % 8 of byte p / 8) changed within the last second, notched ones not
};

// One bit of an identifier's 64-bit grid.
struct SnifferBit {
    bool value = false;
    bool notched = false;
    double fade = 0;  // 1 when it has just changed, falling to 0 a second later
};

enum class SnifferOrder { Id, Rate };

// The sniffer's picture of the bus: per identifier its latest bytes, which bits changed
// within the last second, how many frames came and how often. Fed frame by frame; a
// frame costs a lookup and a store per changed bit, so that it keeps up with a full bus.
// Times are the frames' own, so a log shows as it was recorded.
class SnifferState {
public:
    void Take(const FrameEvent& event);

    // The identifiers the filter passes, in the order asked for (identifier order:
    // standard ones first; rate order: fastest first).
    std::vector<SnifferRow> Rows(int64_t nowMicros, SnifferOrder order) const;
    // The 64 bits of an identifier's latest frame, bit p % 8 of byte p / 8 at index p.
    std::array<SnifferBit, 64> Grid(uint32_t id, bool extended, int64_t nowMicros) const;

    // The bits changing now (within the last second) are noise to hide: from now on
    // their changes are not shown. Per identifier, or for all.
    void Notch(int64_t nowMicros);
    void Notch(uint32_t id, bool extended, int64_t nowMicros);
    void ClearNotches();
    void ClearNotches(uint32_t id, bool extended);

    void SetFilter(IdFilter filter) { m_filter = std::move(filter); }
    void Clear() { m_ids.Clear(); }
    size_t Identifiers() const { return m_ids.Entries().size(); }

private:
    // The last whole second in tenths, and the tenth now filling.
    static constexpr int RATE_SLOTS = 11;
    static constexpr int64_t NEVER = INT64_MIN;
    struct Identifier {
        uint8_t length = 0;
        std::array<uint8_t, 8> data{};
        uint64_t count = 0;
        int64_t lastMicros = 0;
        double cycleMicros = 0;
        uint64_t notched = 0;
        std::array<int64_t, 64> changedAt = Never();  // by position
        std::array<uint32_t, RATE_SLOTS> slotCounts{};
        std::array<int64_t, RATE_SLOTS> slotTenths = Never<RATE_SLOTS>();  // which tenth of a second each slot counts
    };
    template <size_t N = 64>
    static std::array<int64_t, N> Never() {
        std::array<int64_t, N> never;
        never.fill(NEVER);
        return never;
    }

    static uint64_t ChangedBits(const Identifier& state, int64_t nowMicros);
    static double RateHz(const Identifier& state, int64_t nowMicros);

    IdTable<Identifier> m_ids;
    IdFilter m_filter;
};

}  // namespace tovrin
