// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/sniffer_state.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace tovrin {
namespace {

constexpr int64_t TENTH_MICROS = 100'000;
constexpr double CYCLE_WEIGHT = 1.0 / 8;  // of the newest gap in the running cycle time

uint64_t Word(const std::array<uint8_t, 8>& data) {
    uint64_t word = 0;
    for (size_t i = 0; i < data.size(); ++i) word |= uint64_t{data[i]} << (8 * i);
    return word;
}

}  // namespace

void SnifferState::Take(const FrameEvent& event) {
    const CanFrame& frame = event.frame;
    Identifier& state = m_ids.At(frame.id, frame.extended());
    std::array<uint8_t, 8> data{};
    const uint8_t carried = frame.remote() ? 0 : std::min<uint8_t>(frame.carried, 8);
    std::memcpy(data.data(), frame.data.data(), carried);
    const int64_t now = event.epochMicros;
    if (state.count > 0) {
        for (uint64_t changed = Word(data) ^ Word(state.data); changed; changed &= changed - 1)
            state.changedAt[static_cast<size_t>(std::countr_zero(changed))] = now;
        const double gap = static_cast<double>(std::max<int64_t>(0, now - state.lastMicros));
        state.cycleMicros = state.count == 1 ? gap : state.cycleMicros + CYCLE_WEIGHT * (gap - state.cycleMicros);
    }
    state.data = data;
    state.length = frame.remote() ? frame.length : carried;
    state.lastMicros = now;
    ++state.count;
    const int64_t tenth = now / TENTH_MICROS;
    const size_t slot = static_cast<size_t>(tenth % RATE_SLOTS);
    if (state.slotTenths[slot] != tenth) state.slotTenths[slot] = tenth, state.slotCounts[slot] = 0;
    ++state.slotCounts[slot];
}

uint64_t SnifferState::ChangedBits(const Identifier& state, int64_t nowMicros) {
    uint64_t changed = 0;
    for (size_t bit = 0; bit < 64; ++bit)
        if (state.changedAt[bit] != NEVER && nowMicros - state.changedAt[bit] < SNIFFER_CHANGE_MICROS)
            changed |= uint64_t{1} << bit;
    return changed;
}

// The frames of the last whole second: the ten tenths before the one now filling.
double SnifferState::RateHz(const Identifier& state, int64_t nowMicros) {
    const int64_t now = nowMicros / TENTH_MICROS;
    uint32_t frames = 0;
    for (int slot = 0; slot < RATE_SLOTS; ++slot)
        if (state.slotTenths[slot] >= now - (RATE_SLOTS - 1) && state.slotTenths[slot] < now)
            frames += state.slotCounts[slot];
    return frames;
}

std::vector<SnifferRow> SnifferState::Rows(int64_t nowMicros, SnifferOrder order) const {
    std::vector<SnifferRow> rows;
    for (const auto& entry : m_ids.Entries()) {
        if (!m_filter.Passes(entry.id, entry.extended)) continue;
        const Identifier& state = entry.state;
        rows.push_back({entry.id, entry.extended, state.length, state.data, state.count, RateHz(state, nowMicros),
                        state.count > 1 ? state.cycleMicros / 1000 : 0,
                        ChangedBits(state, nowMicros) & ~state.notched});
    }
    std::sort(rows.begin(), rows.end(), [order](const SnifferRow& a, const SnifferRow& b) {
        if (order == SnifferOrder::Rate && a.rateHz != b.rateHz) return a.rateHz > b.rateHz;
        return std::pair(a.extended, a.id) < std::pair(b.extended, b.id);
    });
    return rows;
}

std::array<SnifferBit, 64> SnifferState::Grid(uint32_t id, bool extended, int64_t nowMicros) const {
    std::array<SnifferBit, 64> grid{};
    const Identifier* state = m_ids.Find(id, extended);
    if (!state) return grid;
    const uint64_t word = Word(state->data);
    for (size_t bit = 0; bit < 64; ++bit) {
        SnifferBit& cell = grid[bit];
        cell.value = (word >> bit) & 1;
        cell.notched = (state->notched >> bit) & 1;
        const int64_t at = state->changedAt[bit];
        if (at != NEVER && nowMicros >= at && !cell.notched)
            cell.fade = std::max(0.0, 1 - static_cast<double>(nowMicros - at) / SNIFFER_CHANGE_MICROS);
    }
    return grid;
}

void SnifferState::Notch(int64_t nowMicros) {
    for (auto& entry : m_ids.Entries()) entry.state.notched |= ChangedBits(entry.state, nowMicros);
}

void SnifferState::Notch(uint32_t id, bool extended, int64_t nowMicros) {
    if (Identifier* state = m_ids.Find(id, extended)) state->notched |= ChangedBits(*state, nowMicros);
}

void SnifferState::ClearNotches() {
    for (auto& entry : m_ids.Entries()) entry.state.notched = 0;
}

void SnifferState::ClearNotches(uint32_t id, bool extended) {
    if (Identifier* state = m_ids.Find(id, extended)) state->notched = 0;
}

}  // namespace tovrin
