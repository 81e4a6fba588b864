// SPDX-License-Identifier: GPL-3.0-or-later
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

// EEC1 from source 0xFE at priority 3, a PDU1 message to 0x12, and one extended message
// that is no parameter group.
constexpr const char* J1939_DBC =
    "BO_ 2364540158 EEC1: 8 Engine\n"
    "BO_ 2565804544 Proprietary: 8 Engine\n"
    "BO_ 2566844926 Plain: 8 Engine\n"
    "BA_DEF_ BO_ \"VFrameFormat\" ENUM \"StandardCAN\",\"ExtendedCAN\",\"reserved\",\"J1939PG\";\n"
    "BA_ \"VFrameFormat\" BO_ 2364540158 3;\n"
    "BA_ \"VFrameFormat\" BO_ 2565804544 3;\n"
    "BA_ \"VFrameFormat\" BO_ 2566844926 1;\n";

TEST(MessageIndex, AJ1939MessageTakesItsPgnFromAnySourcePriorityAndDestination) {
    const DbcDatabase database = ReadDbcText(J1939_DBC, "j1939.dbc");
    EXPECT_TRUE(database.problems.empty());
    MessageIndex index;
    index.Add(database);
    const struct {
        uint32_t id;
        const char* name;  // null: none
    } cases[] = {
        {0x0CF004FE, "EEC1"},         // as written
        {0x0CF00400, "EEC1"},         // another source
        {0x18F00417, "EEC1"},         // another priority
        {0x0DF00400, nullptr},        // another data page: another PGN
        {0x18EF1200, "Proprietary"},  // PDU1: written to 0x12
        {0x18EF3400, "Proprietary"},  // to another destination
        {0x18FEF1FE, "Plain"},        // extended, not a parameter group: only as written
        {0x18FEF100, nullptr},
    };
    for (const auto& c : cases) {
        const MessageDef* found = index.Find(c.id, true);
        EXPECT_EQ(found ? found->name : "(none)", c.name ? c.name : "(none)") << std::hex << c.id;
    }
    EXPECT_EQ(index.Find(0x0CF00400 & 0x7FF, false), nullptr);  // a standard frame is never J1939
}

TEST(MessageIndex, AVFrameFormatDefaultMarksEveryExtendedMessage) {
    for (const char* definition :
         {"BA_DEF_DEF_ \"VFrameFormat\" \"J1939PG\";\n", "BA_DEF_DEF_ \"VFrameFormat\" 3;\n"}) {
        const DbcDatabase database = ReadDbcText(
            std::string("BO_ 2364540158 EEC1: 8 Engine\nBO_ 100 Standard: 8 Engine\n") + definition, "j1939.dbc");
        MessageIndex index;
        index.Add(database);
        ASSERT_NE(index.Find(0x0CF00400, true), nullptr) << definition;
        EXPECT_EQ(index.Find(0x0CF00400, true)->name, "EEC1");
        EXPECT_FALSE(database.messages[1].j1939);
    }
}

}  // namespace
}  // namespace tovrin
