// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/dbc_set.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovrin {
namespace {

// Turns problems into their report lines so they compare directly with expected strings.
std::vector<std::string> Texts(const std::vector<DbcProblem>& problems) {
    std::vector<std::string> texts;
    for (const DbcProblem& problem : problems) texts.push_back(DbcProblemText(problem));
    return texts;
}

TEST(DbcSet, EarlierFilesWinIdentifiersAndNamesAndAMissingFileIsTold) {
    test::TempDir dir;
    test::WriteFileBytes(dir.File("first.dbc"), "BO_ 100 Engine: 8 A\n");
    test::WriteFileBytes(dir.File("second.dbc"), "BO_ 100 Brake: 8 B\nBO_ 101 Door: 8 B\nBO_ 102 Engine: 8 B\n");
    DbcSet set;
    // A file that cannot be read gives one problem and leaves the set empty.
    const std::vector<DbcProblem> missing = set.Load(dir.File("none.dbc"));
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_NE(DbcProblemText(missing[0]).find("none.dbc: cannot be read"), std::string::npos);
    EXPECT_TRUE(set.Empty());

    EXPECT_TRUE(set.Load(dir.File("first.dbc")).empty());
    // Brake is refused because identifier 100 already belongs to the first file's Engine. The
    // second Engine, at 102, is kept with no report, so a repeated name alone is not a problem
    // here.
    EXPECT_EQ(Texts(set.Load(dir.File("second.dbc"))),
              std::vector<std::string>({dir.File("second.dbc") +
                                        ": message Brake: its identifier is already message Engine of an earlier "
                                        "file; left out"}));
    EXPECT_FALSE(set.Empty());

    // Looking up by name finds the first file's Engine, while identifier 102 still gives the
    // second file's Engine.
    EXPECT_EQ(set.Index().Find(100, false), set.FindByName("Engine"));  // the first file's
    EXPECT_EQ(set.FindByName("Engine")->id, 100u);
    EXPECT_EQ(set.FindByName("Brake"), nullptr);  // left out by its identifier: not sent by name either
    EXPECT_EQ(set.FindByName("Door"), set.Index().Find(101, false));
    EXPECT_EQ(set.Index().Find(102, false)->name, "Engine");
    std::vector<uint32_t> kept;
    for (const MessageDef* message : set.Messages()) kept.push_back(message->id);
    EXPECT_EQ(kept, (std::vector<uint32_t>{100, 101, 102}));  // Brake is not among them
}

}  // namespace
}  // namespace tovrin
