// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge's own view of a client, shared by the files that make up the bridge.
#pragma once
#include <memory>
#include <string>

#include "bridge/bridge.h"

namespace tovrin::bridge {

struct Bridge::Client {
    uint64_t id;
    int fd;
    bool socket;
    std::string name;
    std::unique_ptr<ClientSession> session;
    ClientOutput out;
    Clock::time_point connected{};
    size_t waitingBytes = 0;  // of its requests the converter has not taken yet
    bool inputEnded = false;  // it shut down its sending side: it still takes frames
    std::string endingAs{};   // not empty: it goes once its output is written, told so
    bool gone = false;
};

// What a polled descriptor of the bridge stands for.
struct Bridge::Target {
    enum Kind { Listener, Peer } kind;
    Client* client = nullptr;
};

template <typename F>
void Bridge::ForEachClient(F&& f) {
    if (m_slcan && !m_slcanAway) f(*m_slcan);
    for (const auto& client : m_socketcand)
        if (!client->gone) f(*client);
}

}  // namespace tovrin::bridge
