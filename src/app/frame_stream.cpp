// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame_stream.h"

#include <algorithm>
#include <exception>

namespace tovrin {

FrameStream::ListenerId FrameStream::Listen(std::string name, Listener listener) {
    m_entries.push_back({m_nextId, std::move(name), std::move(listener)});
    return m_nextId++;
}

void FrameStream::StopListening(ListenerId id) {
    for (Entry& entry : m_entries)
        if (entry.id == id) entry.listener = nullptr;
    if (m_depth == 0) DropStopped();
}

// By index, and only up to the listeners there were: one may begin or stop
// listening, or hand out a frame itself, while this frame is on its way.
void FrameStream::Publish(const FrameEvent& event) {
    ++m_published;
    ++m_depth;
    const size_t count = m_entries.size();
    for (size_t i = 0; i < count; ++i)
        if (m_entries[i].listener) Hand(m_entries[i], event);
    if (--m_depth == 0) DropStopped();
}

void FrameStream::Hand(const Entry& entry, const FrameEvent& event) {
    // Copies: the listener may stop listening, or add listeners and so move the entries.
    const ListenerId id = entry.id;
    const Listener listener = entry.listener;
    std::string what;
    try {
        listener(event);
        return;
    } catch (const std::exception& error) {
        what = error.what();
    } catch (...) {
        what = "an unknown exception";
    }
    const auto at = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.id == id; });
    if (at == m_entries.end()) return;
    if (at->faults++ == 0 && m_tellFault) m_tellFault(at->name, what);
}

void FrameStream::DropStopped() {
    std::erase_if(m_entries, [](const Entry& entry) { return !entry.listener; });
}

uint64_t FrameStream::Faults(ListenerId id) const {
    for (const Entry& entry : m_entries)
        if (entry.id == id) return entry.faults;
    return 0;
}

}  // namespace tovrin
