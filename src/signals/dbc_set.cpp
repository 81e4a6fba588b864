// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/dbc_set.h"

#include "signals/dbc_reader.h"

namespace tovrin {

// Goes through Add, so a file read from disk and a file passed in already read end the same way.
// The read problems and the identifier clashes come back in one list.
std::vector<DbcProblem> DbcSet::Load(const std::string& path) { return Add(ReadDbcFile(path)); }

std::vector<DbcProblem> DbcSet::Add(DbcDatabase read) {
    // emplace_back on a deque never moves the databases already stored. The index's pointers into
    // earlier files therefore stay valid. The index is given the stored copy, not the argument
    // that was moved from.
    const DbcDatabase& database = m_databases.emplace_back(std::move(read));
    std::vector<DbcProblem> problems = database.problems;
    // The file's own problems come first. After them comes one problem for each message the index
    // left out because an earlier file already had its identifier.
    for (DbcProblem& clash : m_index.Add(database)) problems.push_back(std::move(clash));
    return problems;
}

const MessageDef* DbcSet::FindByName(std::string_view name) const {
    // Walks the kept messages in file order, so of two messages with one name, the one in the
    // earlier file is found.
    for (const MessageDef* message : Messages())
        if (message->name == name) return message;
    return nullptr;
}

std::vector<const MessageDef*> DbcSet::Messages() const {
    std::vector<const MessageDef*> kept;
    for (const DbcDatabase& database : m_databases)
        for (const MessageDef& message : database.messages)
            if (m_index.Find(message.id, message.extended) == &message) kept.push_back(&message);
    return kept;
}

bool DbcSet::Empty() const {
    // Looks at every message a database holds, whether the index kept it or not.
    for (const DbcDatabase& database : m_databases) {
        if (!database.messages.empty()) return false;
    }
    return true;
}

}  // namespace tovrin
