// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "cli_process.h"
#include "sim/converter_model.h"
#include "sim/pseudo_terminal.h"
#include "support/can_frames.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using namespace std::chrono_literals;

constexpr uint32_t FIRST_ID = 0x100;

// Frames FIRST_ID + first .. + first + count - 1, one data byte each, as the converter sends them.
Bytes Frames(uint32_t first, uint32_t count) {
    Bytes stream;
    for (uint32_t i = first; i < first + count; ++i) {
        const Bytes packet = sim::EncodeFrame(
            test::MakeFrame(FIRST_ID + i, FrameFormat::Standard, FrameType::Data, {static_cast<uint8_t>(i)}),
            sim::PacketForm::DataPacket);
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    return stream;
}

void WriteAll(int fd, const Bytes& bytes) {
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        ASSERT_GT(n, 0);
        done += static_cast<size_t>(n);
    }
}

bool WaitFor(const std::function<bool()>& condition) {
    const auto end = std::chrono::steady_clock::now() + test::CLI_TIMEOUT;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Bytes the process has read so far, from anything.
uint64_t BytesRead(pid_t pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    for (std::string key; io >> key;) {
        uint64_t value = 0;
        io >> value;
        if (key == "rchar:") return value;
    }
    return 0;
}

// The process's main thread waits in a write: its output is held up.
bool WritingBlocked(pid_t pid) {
    std::ifstream call("/proc/" + std::to_string(pid) + "/syscall");
    long number = -1;
    call >> number;
    return number == SYS_write;
}

// Frames the port's thread has already read when Ctrl+C comes are printed before the
// command ends, even when the output was held up meanwhile: a terminal stopped with
// Ctrl+S, a slow pipe.
TEST(CtrlC, EveryFrameReadBeforeItIsPrinted) {
    constexpr uint32_t FRAMES = 60;
    test::TempDir dir;
    sim::PseudoTerminal converter;
    sim::PseudoTerminal terminal;
    const int screen = open(terminal.SlavePath().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(screen, 0);
    test::CliRun cli({"monitor", "--format", "candump", "--port", converter.SlavePath()}, dir.path().string(),
                     test::CliStreams::OutputTo(terminal.SlavePath()));
    ASSERT_TRUE(cli.WaitListening());

    ASSERT_EQ(tcflow(screen, TCOOFF), 0);
    WriteAll(converter.MasterFd(), Frames(0, 1));
    ASSERT_TRUE(WaitFor([&] { return WritingBlocked(cli.Pid()); }));
    // The main thread reads nothing while it waits, so what is read now is the port thread's.
    const uint64_t before = BytesRead(cli.Pid());
    const Bytes rest = Frames(1, FRAMES - 1);
    WriteAll(converter.MasterFd(), rest);
    ASSERT_TRUE(WaitFor([&] { return BytesRead(cli.Pid()) >= before + rest.size(); }));
    ASSERT_TRUE(WritingBlocked(cli.Pid()));
    cli.Signal(SIGINT);
    ASSERT_EQ(tcflow(screen, TCOON), 0);

    EXPECT_EQ(cli.Wait(), 0) << cli.Err();
    close(screen);
    const Bytes out = test::ReadAvailable(terminal);
    const std::vector<std::string> lines = test::SplitLines(std::string(out.begin(), out.end()));
    ASSERT_EQ(lines.size(), FRAMES);
    for (uint32_t i = 0; i < FRAMES; ++i) {
        char frame[16];
        std::snprintf(frame, sizeof frame, " %03X#%02X", FIRST_ID + i, i);
        EXPECT_NE(lines[i].find(frame), std::string::npos) << lines[i];
    }
}

}  // namespace
}  // namespace tovrin
