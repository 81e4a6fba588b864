// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "analysis/found_signal.h"
#include "analysis/word_series.h"
#include "frame/frame_event.h"

namespace tovrin {

struct DiscoveredMessage {
    uint32_t id = 0;
    bool extended = false;
    uint8_t length = 0;  // the data length most of its frames have
    size_t frames = 0;   // of that length, the ones looked at
    std::vector<FoundSignal> signalDefs;
};

// Gathers a stream's data frames per identifier, then finds the signals of each.
class SignalDiscovery {
public:
    // Remote frames carry no signals and are passed over.
    void Take(const FrameEvent& event);
    // Standard identifiers first, each format in identifier order.
    std::vector<DiscoveredMessage> Discover() const;
    size_t FramesTaken() const { return m_taken; }

private:
    struct Identifier {
        uint32_t id;
        bool extended;
        std::vector<WordSeries> byLength;
    };
    std::unordered_map<uint64_t, size_t> m_index;  // extended << 32 | id → m_ids
    std::vector<Identifier> m_ids;
    size_t m_taken = 0;
};

}  // namespace tovrin
