// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli sniff: the full-screen view on a pseudo-terminal of its own, answering
// keys; one JSON object per identifier per second from a log and from the converter.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "signals_fixture.h"
#include "sim/converter_model.h"
#include "sim/virtual_converter.h"
#include "support/can_frames.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;

// 20 seconds: 456 counts in its low nibble at 100 Hz, 123 stays the same at 10 Hz,
// 18FF0001 changes byte 2 every second.
std::string BusLog() {
    std::string log;
    char line[96];
    for (int i = 0; i < 2000; ++i) {
        const double t = 1796997807.0 + i * 0.01;
        std::snprintf(line, sizeof line, "(%.6f) can0 456#%02X55\n", t, i % 16);
        log += line;
        if (i % 10 == 0) {
            std::snprintf(line, sizeof line, "(%.6f) can0 123#1122\n", t);
            log += line;
        }
        if (i % 100 == 50) {
            std::snprintf(line, sizeof line, "(%.6f) can0 18FF0001#0000%02X00\n", t, i / 100 % 256);
            log += line;
        }
    }
    return log;
}

// tovrin-cli on a terminal of its own, 30 lines high, as a user runs it; the test types
// on the keyboard and reads the screen.
class TerminalRun {
public:
    TerminalRun(const std::vector<std::string>& words, const std::string& directory) {
        std::vector<std::string> argvText{TOVRIN_CLI_PATH};
        argvText.insert(argvText.end(), words.begin(), words.end());
        std::vector<char*> argv;
        for (std::string& word : argvText) argv.push_back(word.data());
        argv.push_back(nullptr);
        winsize size{};
        size.ws_row = 30;
        size.ws_col = 100;
        m_pid = forkpty(&m_master, nullptr, nullptr, &size);
        if (m_pid == 0) {
            if (chdir(directory.c_str()) != 0) _exit(126);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~TerminalRun() {
        if (m_pid > 0 && !m_ended) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
        if (m_master >= 0) close(m_master);
    }

    // Reads the screen until the text of all it drew matches, or the time is up.
    bool WaitFor(const std::regex& pattern, std::chrono::milliseconds timeout = test::CLI_TIMEOUT) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            if (std::regex_search(m_screen.begin() + static_cast<std::ptrdiff_t>(m_searched), m_screen.end(), pattern))
                return true;
            if (!Drain()) std::this_thread::sleep_for(10ms);
        }
        return false;
    }
    // Takes what the program drew, waiting a moment for it; false when there was nothing.
    bool Drain() {
        pollfd fd{m_master, POLLIN, 0};
        char chunk[4096];
        ssize_t n = 0;
        if (poll(&fd, 1, 50) != 1 || (n = read(m_master, chunk, sizeof chunk)) <= 0) return false;
        m_screen.append(chunk, static_cast<size_t>(n));
        return true;
    }
    // What is drawn from now on is what WaitFor looks at.
    void Type(char key) {
        m_searched = m_screen.size();
        ASSERT_EQ(write(m_master, &key, 1), 1);
    }
    int Wait() {
        const auto end = std::chrono::steady_clock::now() + test::CLI_TIMEOUT;
        while (std::chrono::steady_clock::now() < end) {
            if (!Drain()) std::this_thread::sleep_for(10ms);  // the program must never block on its output
            int status = 0;
            if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
                m_ended = true;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
        }
        return -1;
    }
    const std::string& Screen() const { return m_screen; }

private:
    int m_master = -1;
    pid_t m_pid = -1;
    bool m_ended = false;
    std::string m_screen;
    size_t m_searched = 0;
};

class Sniff : public ::testing::Test {
protected:
    void SetUp() override { test::WriteFileBytes(dir.File("bus.log"), BusLog()); }
    test::TempDir dir;
};

const std::string REVERSE = "\x1b\\[7m";
const std::string END = "\x1b\\[K";  // each line clears what is left of the last picture
std::string At(int line) { return "\x1b\\[" + std::to_string(line) + ";1H"; }
const std::string ROW_NAMES = At(2) + "ID [^\x1b]*" + END;
const std::string ROW_REST = "(?:[^\x1b]|\x1b\\[[07]m)*" + END;  // reverse video and plain may come in a row

TEST_F(Sniff, OnATerminalTheViewRedrawsInPlaceAndAnswersKeys) {
    TerminalRun run({"sniff", "bus.log"}, dir.path().string());
    // Its own screen, rows in identifier order, 456's counting byte marked as changed.
    ASSERT_TRUE(run.WaitFor(std::regex("\x1b\\[\\?1049h")));
    const std::string counting = "456 +2 +" + REVERSE + "0[0-9A-F]\x1b\\[0m 55 ";
    ASSERT_TRUE(run.WaitFor(std::regex(At(1) + "tovrin-cli sniff  3 identifiers, by identifier" + END + ROW_NAMES +
                                       At(3) + "123 +2 +11 22 [^\x1b]*" + END + At(4) + counting + "[^\x1b]*" + END +
                                       At(5) + "18FF0001 +4 +00 00 [0-9A-F]{2} 00 [^\x1b]*" + END + At(6) + "\x1b\\[J" +
                                       At(30) + "n notch changing bits  c clear notches  s sort  q quit")))
        << run.Screen();

    // Notched, the counting bits no longer show as changed; cleared, they do again.
    run.Type('n');
    ASSERT_TRUE(run.WaitFor(std::regex("by identifier, notched" + END + ROW_NAMES + At(3) + "123 [^\x1b]*" + END +
                                       At(4) + "456 +2 +0[0-9A-F] 55 ")))
        << run.Screen();
    run.Type('c');
    ASSERT_TRUE(
        run.WaitFor(std::regex("by identifier" + END + ROW_NAMES + At(3) + "123 [^\x1b]*" + END + At(4) + counting)))
        << run.Screen();

    // By rate: the fastest first.
    run.Type('s');
    ASSERT_TRUE(run.WaitFor(std::regex("by rate" + END + ROW_NAMES + At(3) + "456 " + ROW_REST + At(4) + "123 " +
                                       ROW_REST + At(5) + "18FF0001 ")))
        << run.Screen();

    run.Type('q');
    EXPECT_EQ(run.Wait(), 0) << run.Screen().substr(run.Screen().size() - 200);
    EXPECT_TRUE(run.Screen().ends_with("\x1b[?25h\x1b[?1049l")) << run.Screen().substr(run.Screen().size() - 40);
}

TEST_F(Sniff, FromALogOneObjectPerIdentifierPerSecondOfItsTime) {
    const test::CliResult result =
        test::RunCli({"sniff", "bus.log", "--ids", "456,18FF0001", "--seconds", "3"}, dir.path());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(test::ReadWithJsonReader(result.out, dir.path()),
              Lines({"t=float:1796997808.0 id=int:1110 ext=bool:false count=int:100 rate_hz=int:100 data=str:0355 "
                     "changed_mask=str:0F00",
                     "t=float:1796997808.0 id=int:419364865 ext=bool:true count=int:1 rate_hz=int:1 data=str:00000000 "
                     "changed_mask=str:00000000",
                     "t=float:1796997809.0 id=int:1110 ext=bool:false count=int:200 rate_hz=int:100 data=str:0755 "
                     "changed_mask=str:0F00",
                     "t=float:1796997809.0 id=int:419364865 ext=bool:true count=int:2 rate_hz=int:1 data=str:00000100 "
                     "changed_mask=str:00000100",
                     "t=float:1796997810.0 id=int:1110 ext=bool:false count=int:300 rate_hz=int:100 data=str:0B55 "
                     "changed_mask=str:0F00",
                     "t=float:1796997810.0 id=int:419364865 ext=bool:true count=int:3 rate_hz=int:1 data=str:00000200 "
                     "changed_mask=str:00000300"}));
}

TEST_F(Sniff, FromTheConverterEverySecondWhileFramesCome) {
    sim::VirtualConverter converter;
    converter.Start();
    test::CliRun cli({"sniff", "--port", converter.DevicePath(), "--seconds", "2.5"}, dir.path().string());
    ASSERT_TRUE(cli.WaitListening());
    for (int i = 0; i < 40; ++i) {
        converter.SendRaw(sim::EncodeFrame(
            test::MakeFrame(0x321, FrameFormat::Standard, FrameType::Data, {static_cast<uint8_t>(i), 0x80}),
            sim::PacketForm::DataPacket));
        std::this_thread::sleep_for(25ms);
    }
    ASSERT_EQ(cli.Wait(), 0) << cli.Err();
    const Lines objects = test::ReadWithJsonReader(cli.Out(), dir.path());
    ASSERT_GE(objects.size(), 1u) << cli.Out();
    const std::regex shape(
        "t=float:\\d+\\.\\d+ id=int:801 ext=bool:false count=int:\\d+ rate_hz=int:\\d+ data=str:[0-9A-F]{2}80 "
        "changed_mask=str:[0-9A-F]{2}00");
    for (const std::string& object : objects) EXPECT_TRUE(std::regex_match(object, shape)) << object;
    // The first second saw the byte counting.
    EXPECT_NE(objects[0].find("changed_mask=str:"), std::string::npos);
    EXPECT_EQ(objects[0].find("changed_mask=str:0000"), std::string::npos) << objects[0];
}

}  // namespace
}  // namespace tovrin
