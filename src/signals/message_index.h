// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "signals/dbc_model.h"

namespace tovrin {

// Finds the message of a frame by identifier and format, over one or more databases;
// an extended frame no message has by identifier belongs to the J1939 message of its
// PGN. Holds pointers into the databases: they must outlive the index and stay unchanged.
class MessageIndex {
public:
    // A message whose identifier an earlier database already has is left out; each such
    // clash comes back as a problem for the caller to show.
    std::vector<DbcProblem> Add(const DbcDatabase& database);
    const MessageDef* Find(uint32_t id, bool extended) const;

private:
    static uint32_t Key(uint32_t id, bool extended) { return id | (extended ? 0x80000000u : 0); }

    std::unordered_map<uint32_t, const MessageDef*> m_messages;
    std::unordered_map<uint32_t, const MessageDef*> m_byPgn;
};

}  // namespace tovrin
