// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "link/port_error.h"
#include "link/port_lock.h"
#include "link/serial_port.h"
#include "sim/pseudo_terminal.h"
#include "support/deadline_child.h"
#include "support/idle_child.h"
#include "support/recording_owner.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

namespace fs = std::filesystem;

// Reads the kernel's command name for pid from /proc/<pid>/comm; if the entry cannot be read,
// getline extracts nothing and the name stays empty.
std::string ProgramName(pid_t pid) {
    std::string name;
    std::getline(std::ifstream("/proc/" + std::to_string(pid) + "/comm"), name);
    return name;
}

// Each test gets a fresh lock directory through TOVRIN_LOCK_DIR and a pseudo-terminal as the
// device; TearDown removes the variable so later tests do not inherit the directory.
class PortLocking : public ::testing::Test {
protected:
    void SetUp() override { UseLockDirectory(locks.path()); }
    void TearDown() override { unsetenv("TOVRIN_LOCK_DIR"); }

    // The overwrite flag 1 lets a test move the lock directory after SetUp; a failed ASSERT here
    // ends only this helper, not the calling test.
    static void UseLockDirectory(const fs::path& dir) { ASSERT_EQ(setenv("TOVRIN_LOCK_DIR", dir.c_str(), 1), 0); }
    // The lock file is named after the slave device's last path component, so a slave at
    // /dev/pts/5 gives LCK..5 inside the lock directory.
    std::string LockFile() const { return locks.File("LCK.." + fs::path(line.SlavePath()).filename().string()); }
    bool Open(CSerialPort& port, const std::string& path) { return port.OpenPort(&owner, path, 1, 115200); }
    bool Open(CSerialPort& port) { return Open(port, line.SlavePath()); }

    test::TempDir locks;
    sim::PseudoTerminal line;
    test::RecordingOwner owner;
};

TEST_F(PortLocking, TheLockFileNamesThisProcessWhileThePortIsOpen) {
    const fs::path link = locks.path() / "converter";
    // The port is opened through a symbolic link, yet LockFile() is built from the slave path, so
    // the lock must carry the device's own name.
    fs::create_symlink(line.SlavePath(), link);
    CSerialPort port;
    ASSERT_TRUE(Open(port, link.string())) << "opened by another name of the device";
    char expected[16];
    // The expected text is the pid right-aligned in ten columns and then a newline: pid 4321 gives
    // six spaces, 4321 and a newline, and 16 bytes hold those 11 characters plus the terminator.
    std::snprintf(expected, sizeof expected, "%10d\n", static_cast<int>(getpid()));
    EXPECT_EQ(test::ReadFileBytes(LockFile()), expected);
    EXPECT_EQ(std::distance(fs::directory_iterator(locks.path()), fs::directory_iterator()), 2)
        << "the link and the lock file: no temporary file is left";

    port.ClosePort();
    EXPECT_FALSE(fs::exists(LockFile()));
    ASSERT_TRUE(Open(port)) << "both locks are given up at once";
    EXPECT_TRUE(fs::exists(LockFile()));
}

// Each claim another program may hold keeps the port closed, and the refusal says who
// holds it without touching what the holder has.
TEST_F(PortLocking, EachClaimOfAnotherKeepsTheOpenOut) {
    {
        SCOPED_TRACE("flock() on the device, no lock file");
        // O_NOCTTY keeps the pseudo-terminal from becoming this process's controlling terminal
        // while it plays the other program.
        const int fd = open(line.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(flock(fd, LOCK_EX), 0);
        CSerialPort port;
        EXPECT_FALSE(Open(port));
        EXPECT_EQ(port.LastOpenError(), EBUSY);
        EXPECT_EQ(OpenFailureText(line.SlavePath(), EBUSY, port.LastOpenHolder()),
                  line.SlavePath() + ": in use by another program.");
        EXPECT_FALSE(fs::exists(LockFile()));
        // The value starts at 1, so reading back 0 shows that TIOCGEXCL really wrote it and that
        // the refused open set no exclusive mode.
        int exclusive = 1;
        ASSERT_EQ(ioctl(fd, TIOCGEXCL, &exclusive), 0);
        EXPECT_EQ(exclusive, 0) << "the holder's terminal is left as it was";
        close(fd);
    }
    {
        SCOPED_TRACE("a lock file of a process that has the device open");
        const test::IdleChild holder(line.SlavePath());
        // The lock file is written in the channel's own format and names the child, which keeps
        // the device open for the whole block.
        test::WriteFileBytes(LockFile(), LockFileText(holder.Pid()));
        CSerialPort port;
        EXPECT_FALSE(Open(port));
        EXPECT_EQ(port.LastOpenError(), EBUSY);
        ASSERT_TRUE(port.LastOpenHolder());
        EXPECT_EQ(port.LastOpenHolder()->pid, holder.Pid());
        EXPECT_EQ(port.LastOpenHolder()->program, ProgramName(getpid())) << "a copy of this process";
        // The refused open must leave the holder's lock file byte for byte as it was; the block
        // then removes it so the next case starts clean.
        EXPECT_EQ(test::ReadFileBytes(LockFile()), LockFileText(holder.Pid()));
        fs::remove(LockFile());
    }
    {
        SCOPED_TRACE("another channel on the same device");
        // Both channels live in this process, so the refusal names this process's pid and program
        // name.
        CSerialPort first, second;
        ASSERT_TRUE(Open(first));
        EXPECT_FALSE(Open(second));
        EXPECT_EQ(
            OpenFailureText(line.SlavePath(), second.LastOpenError(), second.LastOpenHolder()),
            line.SlavePath() + ": in use by process " + std::to_string(getpid()) + " (" + ProgramName(getpid()) + ").");
        EXPECT_EQ(test::ReadFileBytes(LockFile()), LockFileText(getpid())) << "the holder's file stays";
        EXPECT_TRUE(first.IsOpen());
    }
}

// The lock directory is open to every user: a name planted there before the open
// (the old temporary name, LTMP.<pid>) is never written through.
TEST_F(PortLocking, APlantedLinkInTheLockDirectoryIsNeverWrittenThrough) {
    test::TempDir elsewhere;
    const std::string victim = elsewhere.File("victim");
    test::WriteFileBytes(victim, "precious\n");
    // The link points at a file outside the lock directory; the open must succeed, leave that
    // file's text untouched and still write a correct lock file.
    const fs::path planted = locks.path() / ("LTMP." + std::to_string(getpid()));
    fs::create_symlink(victim, planted);
    CSerialPort port;
    ASSERT_TRUE(Open(port));
    EXPECT_EQ(test::ReadFileBytes(victim), "precious\n");
    EXPECT_EQ(test::ReadFileBytes(LockFile()), LockFileText(getpid()));
    EXPECT_TRUE(fs::is_symlink(planted)) << "left as it was";
}

// Whatever sits where the lock file belongs and is no plain file keeps the port closed
// and is named, at once: a FIFO there once held the open for ever, so each open runs
// in a child that a hang only fails.
TEST_F(PortLocking, ALockFileThatIsNoPlainFileKeepsThePortClosedAndIsNamed) {
    test::TempDir elsewhere;
    test::WriteFileBytes(elsewhere.File("dead-holder"), "999999\n");
    const struct {
        const char* what;
        std::function<void(const std::string&)> make;
        const char* problem;
    } cases[] = {
        {"FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0644), 0); },
         "is a FIFO, not a regular file"},
        {"symbolic link", [&](const std::string& path) { fs::create_symlink(elsewhere.File("dead-holder"), path); },
         "is a symbolic link"},
        {"directory", [](const std::string& path) { fs::create_directory(path); },
         "is a directory, not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.make(LockFile());
        const std::string expected = line.SlavePath() + ": the lock file " + LockFile() + " " + c.problem +
                                     "; remove it if no program uses the device.";
        // ResultWithin yields the lambda's value: 1 means the port opened, 2 means a refusal with
        // another error or text, and only 0 (EBUSY with the expected text) passes.
        EXPECT_EQ(test::ResultWithin([&] {
                      CSerialPort port;
                      if (Open(port)) return 1;
                      return port.LastOpenError() == EBUSY &&
                                     OpenFailureText(line.SlavePath(), EBUSY, port.LastOpenHolder()) == expected
                                 ? 0
                                 : 2;
                  }),
                  0);
        // symlink_status does not follow links, so the symlink case is seen as a link and not as
        // the plain file it points at.
        const fs::file_status left = fs::symlink_status(LockFile());
        EXPECT_TRUE(fs::is_fifo(left) || fs::is_symlink(left) || fs::is_directory(left)) << "left as it was";
        fs::remove(LockFile());
    }
}

// Nowhere to put a lock file is no reason to refuse the port; flock() still guards it.
TEST_F(PortLocking, ALockDirectoryThatCannotBeWrittenDoesNotStopTheOpen) {
    // The file named plain-file makes a lock directory path that is a regular file, and "missing"
    // names a directory that does not exist.
    test::WriteFileBytes(locks.File("plain-file"), "");
    for (const fs::path& dir : {locks.path() / "missing", locks.path() / "plain-file"}) {
        SCOPED_TRACE(dir);
        UseLockDirectory(dir);
        CSerialPort port, second;
        EXPECT_TRUE(Open(port));
        // The second channel on the same device is still refused with EBUSY, so the exclusion
        // holds with no lock file written.
        EXPECT_FALSE(Open(second));
        EXPECT_EQ(second.LastOpenError(), EBUSY);
    }
}

// ParseLockFile accepts whitespace around the digits and extra newlines, and yields nothing for an
// empty text, zero, a negative number, trailing letters, a number too large for a pid, or control
// bytes.
TEST(LockFileText, ReadsWhatSerialProgramsWrite) {
    const struct {
        const char* text;
        std::optional<pid_t> pid;
    } cases[] = {
        {"      1234\n", 1234},     {"1234", 1234},         {" 1234 \n\n", 1234},    {"", std::nullopt},
        {"0\n", std::nullopt},      {"-5\n", std::nullopt}, {"12a\n", std::nullopt}, {"99999999999\n", std::nullopt},
        {"\x01\x02", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseLockFile(c.text), c.pid) << '"' << c.text << '"';
    EXPECT_EQ(LockFileText(1234), "      1234\n");
}

}  // namespace
}  // namespace tovrin
