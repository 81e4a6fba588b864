// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "frame/frame_event.h"

namespace tovrin {

// The one place every frame passes: received, sent, replayed, taken from a share
// client or read from a log. Each is handed to every listener, in the order they
// began to listen. A listener must only take note and return: one that has work to
// do keeps the frames and does it at its own pace. A listener that throws loses that
// frame alone; the others still get it, the throws are counted, and the first of each
// listener is told.
class FrameStream {
public:
    using Listener = std::function<void(const FrameEvent&)>;
    using ListenerId = size_t;
    using FaultTeller = std::function<void(const std::string& listener, const std::string& what)>;

    ListenerId Listen(std::string name, Listener listener);
    // Safe from inside a listener: the frame being handed out reaches it no more.
    void StopListening(ListenerId id);
    void Publish(const FrameEvent& event);

    void TellFaultsTo(FaultTeller teller) { m_tellFault = std::move(teller); }
    uint64_t Faults(ListenerId id) const;
    uint64_t Published() const { return m_published; }

private:
    struct Entry {
        ListenerId id;
        std::string name;
        Listener listener;
        bool stopped = false;  // dropped once no frame is on its way
        uint64_t faults = 0;
    };
    void Hand(Entry& entry, const FrameEvent& event);
    void DropStopped();

    // Entries by pointer: a listener may add listeners while it runs, and its own
    // entry must stay where it is.
    std::vector<std::unique_ptr<Entry>> m_entries;
    ListenerId m_nextId = 1;
    int m_depth = 0;  // Publish calls under way: a listener may let more frames in
    uint64_t m_published = 0;
    FaultTeller m_tellFault;
};

}  // namespace tovrin
