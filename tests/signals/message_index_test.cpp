#include "signals/message_index.h"

#include <gtest/gtest.h>

#include "signals/dbc_reader.h"

namespace tovrin {
namespace {

TEST(MessageIndex, KeepsTheFirstFilesMessageAndReportsTheClash) {
    const DbcDatabase first = ReadDbcText("BO_ 100 Engine: 8 A\nBO_ 2147483748 EngineExt: 8 A\n", "first.dbc");
    const DbcDatabase second = ReadDbcText("BO_ 100 Brake: 8 B\nBO_ 101 Door: 8 B\n", "second.dbc");
    MessageIndex index;
    EXPECT_TRUE(index.Add(first).empty());
    const std::vector<DbcProblem> clashes = index.Add(second);
    ASSERT_EQ(clashes.size(), 1u);
    EXPECT_EQ(DbcProblemText(clashes[0]),
              "second.dbc: message Brake: its identifier is already message Engine of an earlier file; left out");

    EXPECT_EQ(index.Find(100, false)->name, "Engine");
    EXPECT_EQ(index.Find(100, true)->name, "EngineExt");  // identifier 100 with bit 31: another message
    EXPECT_EQ(index.Find(101, false)->name, "Door");
    EXPECT_EQ(index.Find(101, true), nullptr);
}

}  // namespace
}  // namespace tovrin
