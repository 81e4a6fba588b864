// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/profile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/deadline_child.h"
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
    EXPECT_FALSE(p.WriteText("COM", "COM", "COM6")) << "bytes it cannot decode are not rewritten";
    EXPECT_EQ(p.ReadText("COM", "COM", ""), "COM6");
    EXPECT_EQ(ReadFileBytes(path), garbage + "\n[COM]\nCOM=COM5\n");
}

// The temporary file once had a fixed name: a link planted under it, in a directory
// others may write, turned the write onto the link's target.
TEST(Profile, APlantedLinkAtTheOldTemporaryNameIsNeverWrittenThrough) {
    TempDir dir, elsewhere;
    const std::string victim = elsewhere.File("victim");
    WriteFileBytes(victim, "precious\n");
    const std::string path = dir.File("cfgCANA.ini");
    std::filesystem::create_symlink(victim, path + ".tmp");
    ASSERT_TRUE(Profile(path).WriteText("COM", "COM", "COM4"));
    EXPECT_EQ(ReadFileBytes(victim), "precious\n");
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(ReadFileBytes(path), "[COM]\nCOM=COM4\n");
    EXPECT_TRUE(std::filesystem::is_symlink(path + ".tmp")) << "left as it was";
}

// A link another user planted (a copy of /etc/passwd behind it here) is not followed,
// whoever runs the program; the settings live on in memory and the user hears of it once.
TEST(Profile, AnotherUsersLinkIsNeitherFollowedNorReplaced) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    TempDir dir, elsewhere;
    const std::string target = elsewhere.File("passwd");
    const std::string accounts = "root:x:0:0:root:/root:/bin/bash\n";
    WriteFileBytes(target, accounts);
    const std::string path = dir.File("cfgCANA.ini");
    std::filesystem::create_symlink(target, path);
    ASSERT_EQ(lchown(path.c_str(), 65534, 65534), 0);
    std::vector<std::string> told;
    Profile p(path, [&](const std::string& text) { told.push_back(text); });
    EXPECT_FALSE(p.WriteText("COM", "COM", "COM4"));
    EXPECT_FALSE(p.WriteText("WINDOW", "Place", "1 2 3 4"));
    EXPECT_EQ(p.ReadText("COM", "COM", ""), "COM4");
    EXPECT_EQ(ReadFileBytes(target), accounts);
    EXPECT_TRUE(std::filesystem::is_symlink(path));
    EXPECT_EQ(told, std::vector<std::string>{path + " is a symbolic link owned by another user: it is not followed"});
}

// A file that could not be read whole, or only by changing its bytes, is never
// rewritten: a rewrite would cut or re-encode what was not understood. Once the file
// is fit again, the next write puts in what was kept meanwhile.
TEST(Profile, AFileNotReadWholeIsKeptAsItIs) {
    std::string binary;
    for (int i = 0; i < 4096; ++i) binary.push_back(static_cast<char>((i * 131 + 7) % 256));
    const struct {
        const char* what;
        std::string bytes;
        const char* problem;
    } cases[] = {
        {"larger than the reader takes", std::string(16 * 1024 * 1024, ';') + "\n[COM]\nCOM=COM3\n",
         " is larger than 16 MiB: only its start is read"},
        {"binary", binary + "\n[COM]\nCOM=COM3\n", " is neither UTF-8 nor GBK text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string path = dir.File("cfgCANA.ini");
        WriteFileBytes(path, c.bytes);
        std::vector<std::string> told;
        Profile p(path, [&](const std::string& text) { told.push_back(text); });
        EXPECT_FALSE(p.WriteText("CAN", "TYPE", "x"));
        EXPECT_FALSE(p.WriteText("COM", "COM Baud rate", "9600"));
        EXPECT_TRUE(ReadFileBytes(path) == c.bytes) << "the file is as it was";
        EXPECT_EQ(told, std::vector<std::string>{path + c.problem});
        EXPECT_EQ(p.ReadText("CAN", "TYPE", ""), "x");

        WriteFileBytes(path, "[COM]\nCOM=COM3\n");
        ASSERT_TRUE(p.WriteText("SEND SETTING", "INTERVAL", "250"));
        EXPECT_EQ(ReadFileBytes(path),
                  "[COM]\nCOM=COM3\nCOM Baud rate=9600\n[CAN]\nTYPE=x\n[SEND SETTING]\nINTERVAL=250\n");
    }
    {
        SCOPED_TRACE("GBK that converts back whole is still rewritten, in UTF-8");
        TempDir dir;
        const std::string path = dir.File("cfgCANA.ini");
        WriteFileBytes(path, "[CAN]\r\nTYPE=\xC0\xA9\xD5\xB9\xD6\xA1\r\n");
        ASSERT_TRUE(Profile(path).WriteText("CAN", "MODE", "m"));
        EXPECT_EQ(ReadFileBytes(path), "[CAN]\r\nTYPE=扩展帧\r\nMODE=m\r\n");
    }
}

// A FIFO where the file belongs once held every read for ever (and the window with
// it): whatever is there and is no plain file is refused at once and left alone. The
// reads run in a child, so a hang fails the test instead of the suite.
TEST(Profile, WhatIsNoPlainFileIsRefusedAtOnce) {
    TempDir dir;
    const std::string fifo = dir.File("fifo.ini"), folder = dir.File("folder.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::filesystem::create_directory(folder);
    for (const auto& [path, problem] : {std::pair{fifo, " is a FIFO, not a regular file"},
                                        std::pair{folder, " is a directory, not a regular file"}}) {
        std::vector<std::string> told;
        Profile p(path, [&](const std::string& text) { told.push_back(text); });
        EXPECT_EQ(test::ResultWithin([&] {
                      const bool defaults = p.ReadText("COM", "COM", "dflt") == "dflt" && p.ReadInt("S", "K", 7) == 7;
                      const bool refused = !p.WriteText("COM", "COM", "COM4");
                      const bool kept = p.ReadText("COM", "COM", "") == "COM4";
                      return defaults && refused && kept && told == std::vector<std::string>{path + problem} ? 0 : 1;
                  }),
                  0)
            << path;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2) << "nothing written beside";
    }
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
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
