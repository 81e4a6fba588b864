// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dbc_file_setting.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace tovrin {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

// Other sections keep their bytes, line breaks and order; the list goes below them.
TEST(DbcFileSetting, AddsASectionOfItsOwnAndLeavesTheRestAlone) {
    // The existing settings use CRLF line breaks and a blank line, and they must survive byte for
    // byte.
    TempDir dir;
    const std::string path = dir.File("cfgCANA.ini");
    const std::string before = "[COM]\r\nCOM=/dev/ttyUSB0\r\n\r\n[CAN]\r\nTYPE=Standard frame\r\n";
    WriteFileBytes(path, before);
    const Profile profile(path);
    // A 200-character folder and a name that contains " = " check that long values and '=' inside
    // a value are stored and read back whole.
    const std::string longPath = "/home/user/" + std::string(200, 'd') + "/body = comfort.dbc";

    // The section is appended after the existing text, with one FileN key per path and Count last.
    ASSERT_TRUE(WriteDbcFileSetting(profile, {"/data/engine.dbc", longPath}));
    EXPECT_EQ(ReadFileBytes(path),
              before + "[DBC FILES]\r\nFile1=/data/engine.dbc\r\nFile2=" + longPath + "\r\nCount=2\r\n");
    EXPECT_EQ(ReadDbcFileSetting(profile), (std::vector<std::string>{"/data/engine.dbc", longPath}));

    // Writing a shorter list lowers Count and clears File2 but keeps its key, and the text before
    // the section does not change.
    ASSERT_TRUE(WriteDbcFileSetting(profile, {"/data/chassis.dbc"}));
    EXPECT_EQ(ReadDbcFileSetting(profile), std::vector<std::string>{"/data/chassis.dbc"});
    EXPECT_TRUE(ReadFileBytes(path).starts_with(before));
    // The key of the file no longer in use stays, without its name.
    EXPECT_EQ(ReadFileBytes(path), before + "[DBC FILES]\r\nFile1=/data/chassis.dbc\r\nFile2=\r\nCount=1\r\n");
}

// Count decides how many FileN keys are read: with no count or a negative count nothing is read,
// and a count above the keys present yields only the paths that exist, even for 99999999999.
TEST(DbcFileSetting, ReadsWhatIsThereFromMissingOrDamagedSections) {
    const struct {
        const char* file;
        std::vector<std::string> paths;
    } cases[] = {
        {"", {}},
        {"[COM]\nCOM=x\n", {}},
        {"[DBC FILES]\nFile1=/a.dbc\n", {}},  // no count: nothing was stored
        {"[DBC FILES]\nCount=3\nFile1=/a.dbc\nFile2=/b.dbc\n", {"/a.dbc", "/b.dbc"}},
        {"[DBC FILES]\nCount=99999999999\nFile1=/a.dbc\n", {"/a.dbc"}},
        {"[DBC FILES]\nCount=-1\nFile1=/a.dbc\n", {}},
    };
    // Each case gets its own directory, so no file carries over from the case before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TempDir dir;
        const std::string path = dir.File("cfgCANA.ini");
        WriteFileBytes(path, c.file);
        EXPECT_EQ(ReadDbcFileSetting(Profile(path)), c.paths);
    }
}

}  // namespace
}  // namespace tovrin
