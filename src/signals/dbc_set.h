// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "signals/dbc_model.h"
#include "signals/message_index.h"

namespace tovrin {

// The DBC files in use, in the order they were loaded, and the index over them: of two
// messages with one identifier, or one name, the earlier file's counts.
class DbcSet {
public:
    DbcSet() = default;
    DbcSet(const DbcSet&) = delete;  // the index points into the databases
    DbcSet& operator=(const DbcSet&) = delete;

    // Reads the file and adds what it holds. Returns its problems, including messages
    // left out because an earlier file has their identifier.
    std::vector<DbcProblem> Load(const std::string& path);
    // The same for a file already read.
    std::vector<DbcProblem> Add(DbcDatabase database);

    const MessageIndex& Index() const { return m_index; }
    // The message of that name, among those the index kept.
    const MessageDef* FindByName(std::string_view name) const;
    // The messages the index kept, file by file in file order.
    std::vector<const MessageDef*> Messages() const;
    // True while no file has given a message.
    bool Empty() const;

private:
    std::deque<DbcDatabase> m_databases;  // a deque keeps them where the index points
    MessageIndex m_index;
};

}  // namespace tovrin
