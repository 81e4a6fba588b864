// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QLineEdit>
#include <QPushButton>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "app/control_ids.h"
#include "box_closer.h"
#include "sim/pseudo_terminal.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

namespace fs = std::filesystem;

// A FIFO where the window looks for a file once froze it. After a while a helper
// gives the FIFO a writer now and then, so a window that waits on it is freed again:
// the test then fails instead of hanging.
class FifoUnblocker {
public:
    explicit FifoUnblocker(std::string path)
        : m_thread([this, path = std::move(path)] {
              const auto freeAt = std::chrono::steady_clock::now() + std::chrono::seconds(5);
              while (!m_done) {
                  if (std::chrono::steady_clock::now() >= freeAt)
                      if (const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); fd >= 0) close(fd);
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
          }) {}
    ~FifoUnblocker() {
        m_done = true;
        m_thread.join();
    }

private:
    std::atomic<bool> m_done = false;
    std::thread m_thread;
};

class UnsafeFilesWindow : public WindowTest {
protected:
    void SetUp() override { ASSERT_EQ(setenv("TOVRIN_LOCK_DIR", locks.path().c_str(), 1), 0); }
    void TearDown() override {
        WindowTest::TearDown();
        unsetenv("TOVRIN_LOCK_DIR");
    }

    TempDir locks;
};

TEST_F(UnsafeFilesWindow, OpenNamesAFifoWhereTheLockFileBelongsAtOnce) {
    sim::PseudoTerminal line;
    const std::string lockFile = locks.File("LCK.." + fs::path(line.SlavePath()).filename().string());
    ASSERT_EQ(mkfifo(lockFile.c_str(), 0644), 0);
    platform.ports = {{line.SlavePath(), ""}};
    Start();

    BoxCloser boxes;
    {
        const FifoUnblocker unblocker(lockFile);
        QTest::mouseClick(&Widget<QPushButton>(id::OPEN), Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.empty(); }, 20000));
    }

    EXPECT_FALSE(dlg->port().IsOpen());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].endsWith(
        QString::fromStdString(line.SlavePath() + ": the lock file " + lockFile +
                               " is a FIFO, not a regular file; remove it if no program uses the device.")))
        << boxes.texts[0].toStdString();
    EXPECT_TRUE(fs::is_fifo(lockFile));
}

// The window starts without the settings it cannot read, says so once in its language,
// and leaves the FIFO as it is while the user changes what would be saved.
TEST_F(UnsafeFilesWindow, AFifoForTheSettingsFileIsNamedAndLeftAlone) {
    ASSERT_EQ(mkfifo(SettingsPath().c_str(), 0644), 0);
    BoxCloser boxes;
    {
        const FifoUnblocker unblocker(SettingsPath());
        Start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.texts.empty(); }, 20000));
        QLineEdit& interval = Widget<QLineEdit>(id::INTERVAL);
        interval.selectAll();
        QTest::keyClicks(&interval, "250");
    }
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0].toStdString(), SettingsPath() +
                                                " is a FIFO, not a regular file\n\nThe file is left as it is. Settings "
                                                "changed now last until the window closes.");
    EXPECT_EQ(dlg->profile().ReadInt("SEND SETTING", "INTERVAL", 0), 250);
    EXPECT_TRUE(fs::is_fifo(SettingsPath()));
}

}  // namespace
}  // namespace tovrin::test
