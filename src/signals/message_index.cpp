#include "signals/message_index.h"

namespace tovrin {

std::vector<DbcProblem> MessageIndex::Add(const DbcDatabase& database) {
    std::vector<DbcProblem> clashes;
    for (const MessageDef& message : database.messages) {
        const auto [at, added] = m_messages.emplace(Key(message.id, message.extended), &message);
        if (!added) {
            clashes.push_back({database.file, 0, MessageSubject(message.name),
                               "its identifier is already message " + at->second->name + " of an earlier file; left out"});
        }
    }
    return clashes;
}

const MessageDef* MessageIndex::Find(uint32_t id, bool extended) const {
    const auto found = m_messages.find(Key(id, extended));
    return found == m_messages.end() ? nullptr : found->second;
}

}  // namespace tovrin
