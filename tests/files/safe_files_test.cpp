// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "files/new_file_beside.h"
#include "files/own_links.h"
#include "files/regular_file.h"
#include "support/deadline_child.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

// A user id other than root's, given with chown and lchown so that a file or a link belongs to
// someone else than the user running the test.
constexpr uid_t OTHER_USER = 65534;

// Whatever sits at the name, the read ends at once: a FIFO without a writer would
// otherwise hold it for ever, so the read runs where a hang only fails the test.
TEST(ReadRegularFile, TellsWhatIsNotAPlainFileWithoutWaitingOnIt) {
    TempDir dir;
    test::WriteFileBytes(dir.File("plain"), "0123456789");
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    fs::create_directory(dir.path() / "folder");
    fs::create_symlink(dir.File("plain"), dir.path() / "link");
    const struct {
        const char* name;
        const char* problem;
    } cases[] = {
        {"fifo", "is a FIFO, not a regular file"},
        {"folder", "is a directory, not a regular file"},
        {"link", "is a symbolic link"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File(c.name);
        const std::string expected = c.problem;
        // The lambda folds its three checks (the exact problem text, no bytes, absent false) into
        // 0 or 1, so one comparison against 0 carries them all.
        EXPECT_EQ(test::ResultWithin([&] {
                      const RegularFileRead read = ReadRegularFile(path, 100);
                      return read.problem == expected && read.bytes.empty() && !read.absent ? 0 : 1;
                  }),
                  0)
            << c.name;
    }
    // A device gets its own problem text, worded apart from the FIFO and directory cases.
    const RegularFileRead devNull = ReadRegularFile("/dev/null", 100);
    EXPECT_EQ(devNull.problem, "is a device, not a regular file");

    const RegularFileRead plain = ReadRegularFile(dir.File("plain"), 100);
    EXPECT_EQ(plain.bytes, "0123456789");
    EXPECT_TRUE(plain.whole && plain.problem.empty());
    // A limit of 4 on the ten-byte file keeps the first four bytes and clears whole, which is how
    // a caller tells a cut read from a full one.
    const RegularFileRead cut = ReadRegularFile(dir.File("plain"), 4);
    EXPECT_EQ(cut.bytes, "0123");
    EXPECT_FALSE(cut.whole);
    // A missing name is reported through absent, the flag the loop above requires to stay false
    // for names that do exist.
    EXPECT_TRUE(ReadRegularFile(dir.File("missing"), 100).absent);
}

TEST(WriteNewFileBeside, MakesAFreshFileInTheSameDirectoryEveryTime) {
    TempDir dir;
    const std::string path = dir.File("settings.ini");
    // The first call passes a fourth argument of 0640, and the status check below expects that
    // mode on the file rather than 0644.
    const auto first = WriteNewFileBeside(path, "abc", 0644, 0640);
    const auto second = WriteNewFileBeside(path, "def", 0644);
    ASSERT_TRUE(first && second);
    // Two writes for the same path get different names, so the second never lands on the first's
    // file.
    EXPECT_NE(*first, *second);
    EXPECT_EQ(fs::path(*first).parent_path(), dir.path());
    // The new file sits in the target's directory, hidden behind a leading dot and named after the
    // target with a further dot.
    EXPECT_TRUE(fs::path(*first).filename().string().starts_with(".settings.ini."));
    EXPECT_EQ(test::ReadFileBytes(*first), "abc");
    EXPECT_EQ(fs::status(*first).permissions(), fs::perms(0640));
    // Only the file beside it is made; the target name itself is left untouched.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(WriteNewFileBeside(dir.File("missing/settings.ini"), "abc", 0644));
    // With the directory missing, the result is empty and errno is ENOENT.
    EXPECT_EQ(errno, ENOENT);
}

// Links are followed while they and the file they end at are the user's own.
TEST(FollowOwnLinks, FollowsOnlyTheUsersOwnLinksToTheUsersOwnFiles) {
    // Changing the owner of a file or a link to another user needs root, so without it the test is
    // skipped.
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
    TempDir dir;
    test::WriteFileBytes(dir.File("mine"), "");
    test::WriteFileBytes(dir.File("theirs"), "");
    ASSERT_EQ(chown(dir.File("theirs").c_str(), OTHER_USER, OTHER_USER), 0);
    // Makes a symbolic link at name pointing to target (a relative target resolves within dir);
    // with foreign set, lchown gives the link itself, not its target, to the other user.
    const auto link = [&](const std::string& name, const std::string& target, bool foreign) {
        fs::create_symlink(target, dir.path() / name);
        if (foreign) {
            EXPECT_EQ(lchown(dir.File(name).c_str(), OTHER_USER, OTHER_USER), 0);
        }
        return dir.File(name);
    };
    // Each case gives where following should end, or an empty end with the problem met: a link to
    // a name not yet made still ends there, a chain stops at the first foreign link, and a link to
    // itself never ends.
    const struct {
        std::string path;
        std::string end;
        std::string problem;
    } cases[] = {
        {dir.File("mine"), dir.File("mine"), ""},
        {dir.File("theirs"), dir.File("theirs"), ""},  // no link: nothing to follow
        {link("own", "mine", false), dir.File("mine"), ""},
        {link("chain", dir.File("own"), false), dir.File("mine"), ""},
        {link("to-new", "new", false), dir.File("new"), ""},
        {link("planted", "mine", true), "", "is a symbolic link owned by another user"},
        {link("via-planted", "planted", false), "", "is a symbolic link owned by another user"},
        {link("to-theirs", "theirs", false), "", "leads to a file owned by another user"},
        {link("loop", "loop", false), "", "is a chain of too many symbolic links"},
    };
    for (const auto& c : cases) {
        const LinkEnd end = FollowOwnLinks(c.path);
        EXPECT_EQ(end.path, c.end) << c.path;
        EXPECT_EQ(end.problem, c.problem) << c.path;
    }
}

}  // namespace
}  // namespace tovrin
