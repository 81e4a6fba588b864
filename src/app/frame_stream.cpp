// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame_stream.h"

#include <exception>

namespace tovrin {

FrameStream::ListenerId FrameStream::Listen(std::string name, Listener listener) {
    m_entries.push_back(std::make_unique<Entry>(Entry{m_nextId, std::move(name), std::move(listener)}));
    return m_nextId++;
}

void FrameStream::StopListening(ListenerId id) {
    for (const auto& entry : m_entries)
        if (entry->id == id) entry->stopped = true;
    if (m_depth == 0) DropStopped();
}

// By index, and only up to the listeners there were: one may begin or stop
// listening, or hand out a frame itself, while this frame is on its way.
void FrameStream::Publish(const FrameEvent& event) {
    ++m_published;
    ++m_depth;
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i)
        if (!m_entries[i]->stopped) Hand(*m_entries[i], event);
    if (--m_depth == 0) DropStopped();
}

void FrameStream::Hand(Entry& entry, const FrameEvent& event) {
    std::string what;
    try {
        entry.listener(event);
        return;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
        what = "an unknown exception";
    }
    if (entry.faults++ == 0 && m_tellFault) m_tellFault(entry.name, what);
}

void FrameStream::DropStopped() {
    std::erase_if(m_entries, [](const auto& entry) { return entry->stopped; });
}

uint64_t FrameStream::Faults(ListenerId id) const {
    for (const auto& entry : m_entries)
        if (entry->id == id) return entry->faults;
    return 0;
}

}  // namespace tovrin
