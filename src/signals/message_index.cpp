// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/message_index.h"

#include "frame/j1939_id.h"

namespace tovrin {

std::vector<DbcProblem> MessageIndex::Add(const DbcDatabase& database) {
    std::vector<DbcProblem> clashes;
    for (const MessageDef& message : database.messages) {
        // Key sets the top bit for extended frames, so a standard and an extended identifier with
        // one number stay apart. emplace keeps the message that was added first.
        const auto [at, added] = m_messages.emplace(Key(message.id, message.extended), &message);
        if (!added) {
            clashes.push_back(
                {database.file, 0, MessageSubject(message.name),
                 "its identifier is already message " + at->second->name + " of an earlier file; left out"});
        } else if (message.j1939) {
            m_byPgn.emplace(ReadJ1939Id(message.id).pgn, &message);
        }
    }
    return clashes;
}

const MessageDef* MessageIndex::Find(uint32_t id, bool extended) const {
    // An exact match by identifier and format wins over a match by PGN.
    if (const auto found = m_messages.find(Key(id, extended)); found != m_messages.end()) return found->second;
    // The PGN fallback applies only to extended frames.
    if (!extended || m_byPgn.empty()) return nullptr;
    const auto group = m_byPgn.find(ReadJ1939Id(id).pgn);
    return group == m_byPgn.end() ? nullptr : group->second;
}

}  // namespace tovrin
