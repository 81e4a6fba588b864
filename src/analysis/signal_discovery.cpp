// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/signal_discovery.h"

#include <algorithm>

#include "analysis/message_discovery.h"

namespace tovrin {

void SignalDiscovery::Take(const FrameEvent& event) {
    const CanFrame& frame = event.frame;
    if (frame.remote()) return;
    // The format in bit 32, above the 32-bit identifier, keeps standard and extended identifiers
    // of one number apart.
    const uint64_t key = uint64_t{frame.extended()} << 32 | frame.id;
    const auto [at, added] = m_index.try_emplace(key, m_ids.size());
    if (added) m_ids.push_back({frame.id, frame.extended(), {}});
    std::vector<WordSeries>& byLength = m_ids[at->second].byLength;
    // Frames are grouped by the bytes they carry, capped at 8, so frames of differing lengths
    // never mix in one series.
    const uint8_t length = std::min<uint8_t>(frame.carried, 8);
    auto series = std::find_if(byLength.begin(), byLength.end(),
                               [&](const WordSeries& candidate) { return candidate.length == length; });
    if (series == byLength.end()) {
        byLength.push_back({});
        series = byLength.end() - 1;
        series->length = length;
    }
    // Only the little-endian reading of the data goes into the series.
    series->Add(FrameWords::Read(frame.data.data(), length).little);
    ++m_taken;
}

std::vector<DiscoveredMessage> SignalDiscovery::Discover() const {
    std::vector<DiscoveredMessage> messages;
    for (const Identifier& identifier : m_ids) {
        // byLength is never empty, as Take adds a series on an identifier's first frame; the
        // length with the most frames stands for the identifier, and on a tie max_element keeps
        // the first length seen.
        const WordSeries& most =
            *std::max_element(identifier.byLength.begin(), identifier.byLength.end(),
                              [](const WordSeries& a, const WordSeries& b) { return a.Size() < b.Size(); });
        messages.push_back({identifier.id, identifier.extended, most.length, most.Size(), DiscoverSignals(most)});
    }
    std::sort(messages.begin(), messages.end(), [](const DiscoveredMessage& a, const DiscoveredMessage& b) {
        // false sorts before true, so standard identifiers come first, then each format by
        // ascending identifier.
        return std::pair(a.extended, a.id) < std::pair(b.extended, b.id);
    });
    return messages;
}

}  // namespace tovrin
