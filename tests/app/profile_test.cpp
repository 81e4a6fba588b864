#include "app/profile.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace tovrin {
namespace {

using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

TEST(Profile, MissingFileGivesDefaultsAndFirstWriteCreatesIt) {
    TempDir dir;
    Profile p(dir.File("cfgCANA.ini"));
    EXPECT_EQ(p.ReadText("COM", "COM", "fallback"), "fallback");
    EXPECT_EQ(p.ReadInt("SEND SETTING", "INTERVAL", 1000), 1000);
    ASSERT_TRUE(p.WriteText("COM", "COM Baud rate", "2000000"));
    EXPECT_EQ(ReadFileBytes(p.path()), "[COM]\nCOM Baud rate=2000000\n");
}

TEST(Profile, WriteReplacesOneValueAndKeepsEveryOtherLine) {
    TempDir dir;
    const std::string path = dir.File("cfgCANA.ini");
    WriteFileBytes(path, "; kept\r\n[COM]\r\nCOM=COM3\r\nCOM Baud rate=9600\r\n\r\n[CAN]\r\nTYPE=Standard frame\r\n");
    Profile p(path);
    ASSERT_TRUE(p.WriteText("COM", "COM", "/dev/ttyUSB0"));
    ASSERT_TRUE(p.WriteText("CAN", "MODE", "Normal mode"));
    ASSERT_TRUE(p.WriteText("RECEIVE SETTING", "Total", "5000"));
    EXPECT_EQ(ReadFileBytes(path),
              "; kept\r\n[COM]\r\nCOM=/dev/ttyUSB0\r\nCOM Baud rate=9600\r\n\r\n[CAN]\r\nTYPE=Standard frame\r\n"
              "MODE=Normal mode\r\n[RECEIVE SETTING]\r\nTotal=5000\r\n");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

// Every line comes back with the break it had; new lines take the file's own.
TEST(Profile, WriteKeepsTheLineBreaksOfTheFile) {
    const struct {
        const char *before, *after;
    } cases[] = {
        {"[COM]\nCOM=COM3\nCOM Baud rate=9600\n", "[COM]\nCOM=/dev/ttyS1\nCOM Baud rate=9600\n[CAN]\nMODE=m\n"},
        {"[COM]\r\nCOM=COM3\r\n", "[COM]\r\nCOM=/dev/ttyS1\r\n[CAN]\r\nMODE=m\r\n"},
        // mixed: each line keeps its own; new ones take the first break met
        {"; note\r\n[COM]\nCOM=COM3\r\n\n", "; note\r\n[COM]\nCOM=/dev/ttyS1\r\n\n[CAN]\r\nMODE=m\r\n"},
        // a last line without a break gets one when a line follows it
        {"[COM]\nCOM=COM3", "[COM]\nCOM=/dev/ttyS1\n[CAN]\nMODE=m\n"},
        {"[CAN]\nTYPE=x\n[COM]\nCOM=COM3", "[CAN]\nTYPE=x\nMODE=m\n[COM]\nCOM=/dev/ttyS1"},
        // an editor's byte order mark stays first, once
        {"\xEF\xBB\xBF[COM]\nCOM=COM3\n", "\xEF\xBB\xBF[COM]\nCOM=/dev/ttyS1\n[CAN]\nMODE=m\n"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF", "\xEF\xBB\xBF\xEF\xBB\xBF\n[COM]\nCOM=/dev/ttyS1\n[CAN]\nMODE=m\n"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const std::string path = dir.File("cfgCANA.ini");
        WriteFileBytes(path, c.before);
        Profile p(path);
        ASSERT_TRUE(p.WriteText("COM", "COM", "/dev/ttyS1"));
        ASSERT_TRUE(p.WriteText("CAN", "MODE", "m"));
        EXPECT_EQ(ReadFileBytes(path), c.after) << c.before;
    }
}

// A settings file kept elsewhere and linked in stays linked, and the file it names
// takes the writes, also through a chain of links or a link to a file not yet made.
TEST(Profile, WriteGoesThroughSymbolicLinks) {
    TempDir dir;
    std::filesystem::create_directory(dir.path() / "kept");
    const std::string real = dir.File("kept/settings.ini");
    WriteFileBytes(real, "[COM]\nCOM=COM3\n");
    std::filesystem::create_symlink("kept/settings.ini", dir.path() / "middle.ini");
    std::filesystem::create_symlink(dir.path() / "middle.ini", dir.path() / "cfgCANA.ini");
    Profile p(dir.File("cfgCANA.ini"));
    ASSERT_TRUE(p.WriteText("COM", "COM", "COM4"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "cfgCANA.ini"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "middle.ini"));
    EXPECT_EQ(ReadFileBytes(real), "[COM]\nCOM=COM4\n");
    EXPECT_EQ(p.ReadText("COM", "COM", ""), "COM4");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path() / "kept"), {}), 1) << "no temporary left";

    std::filesystem::create_symlink("kept/new.ini", dir.path() / "dangling.ini");
    ASSERT_TRUE(Profile(dir.File("dangling.ini")).WriteText("CAN", "TYPE", "x"));
    EXPECT_TRUE(std::filesystem::is_symlink(dir.path() / "dangling.ini"));
    EXPECT_EQ(ReadFileBytes(dir.File("kept/new.ini")), "[CAN]\nTYPE=x\n");
}

TEST(Profile, FailedWriteLeavesNoTemporaryAndKeepsTheAccessRights) {
    TempDir dir;
    const std::string folder = dir.File("cfgCANA.ini");
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(Profile(folder).WriteText("COM", "COM", "COM4"));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "only the folder";

    const std::string path = dir.File("private.ini");
    WriteFileBytes(path, "[COM]\n");
    using std::filesystem::perms;
    std::filesystem::permissions(path, perms::owner_read | perms::owner_write);
    ASSERT_TRUE(Profile(path).WriteText("COM", "COM", "COM4"));
    EXPECT_EQ(std::filesystem::status(path).permissions(), perms::owner_read | perms::owner_write);
}

TEST(Profile, ReadsTextWithinItsCapacity) {
    TempDir dir;
    Profile p(dir.File("cfgCANA.ini"));
    p.WriteText("S", "long", std::string(200, 'x'));
    p.WriteText("S", "chinese", "扩展帧扩展帧");
    EXPECT_EQ(p.ReadText("S", "long", "", 128), std::string(127, 'x'));
    EXPECT_EQ(p.ReadText("S", "chinese", "", 4), "扩展帧");
    EXPECT_EQ(p.ReadText("s", "CHINESE", ""), "扩展帧扩展帧") << "section and key names ignore case";
    p.WriteText("S", "list", std::string(10000, 'y'));
    EXPECT_EQ(p.ReadText("S", "list", "", 4096), std::string(4095, 'y'));
    EXPECT_EQ(p.ReadWholeText("S", "list", ""), std::string(10000, 'y'));
    EXPECT_EQ(p.ReadWholeText("S", "absent", "dflt"), "dflt");
}

TEST(Profile, IntegerIsTheLeadingDigits) {
    TempDir dir;
    Profile p(dir.File("cfgCANA.ini"));
    const struct {
        const char* value;
        int expected;
    } cases[] = {{"1000", 1000}, {"12abc", 12}, {"abc", 0}, {"", 0}, {"-5", 0}, {"99999999999999999999", INT32_MAX}};
    for (const auto& c : cases) {
        p.WriteText("S", "K", c.value);
        EXPECT_EQ(p.ReadInt("S", "K", 77), c.expected) << c.value;
    }
}

TEST(Profile, OldGbkFileStillReads) {
    TempDir dir;
    const std::string path = dir.File("cfgCANA.ini");
    WriteFileBytes(path, "[CAN]\r\nTYPE=\xC0\xA9\xD5\xB9\xD6\xA1\r\n");  // 扩展帧 in GBK
    EXPECT_EQ(Profile(path).ReadText("CAN", "TYPE", ""), "扩展帧");
}

TEST(Profile, DamagedFileNeverBreaksReading) {
    TempDir dir;
    const std::string path = dir.File("cfgCANA.ini");
    std::string garbage;
    for (int i = 0; i < 5000; ++i) garbage.push_back(static_cast<char>((i * 131) % 256));
    WriteFileBytes(path, garbage + "\n[COM]\nCOM=COM5\n");
    Profile p(path);
    EXPECT_EQ(p.ReadText("COM", "COM", ""), "COM5");
    EXPECT_EQ(p.ReadText("CAN", "TYPE", "dflt"), "dflt");
    EXPECT_TRUE(p.WriteText("COM", "COM", "COM6"));
    EXPECT_EQ(p.ReadText("COM", "COM", ""), "COM6");
}

TEST(Profile, LineBreakInValueCannotSplitTheFile) {
    TempDir dir;
    Profile p(dir.File("cfgCANA.ini"));
    p.WriteText("SEND SETTING", "DATA", "11 22\r\n[COM]\r\nCOM=evil");
    EXPECT_EQ(p.ReadText("COM", "COM", "none"), "none");
    EXPECT_EQ(p.ReadText("SEND SETTING", "DATA", ""), "11 22  [COM]  COM=evil");
}

}  // namespace
}  // namespace tovrin
