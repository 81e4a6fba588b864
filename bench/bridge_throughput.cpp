// SPDX-License-Identifier: GPL-3.0-or-later
// tovrin-cli bridge at the link's limit: a virtual converter sends 15 000 numbered
// eight-byte frames a second to one SLCAN client and two socketcand clients, written
// here from the protocols' descriptions, while the three send 5 000 frames a second
// back. Every client checks that it got every frame, in order; the converter counts
// what the clients sent. The last line holds the figures; rx rates are per client
// (socketcand: the slower of the two).
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "sim/virtual_converter.h"
#include "support/socketcand_client.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr double RX_RATE = 15000;  // frames/s from the converter
constexpr double TX_RATE = 5000;   // frames/s from all clients together
constexpr auto RUN = 10s;
// Each of the three clients should see every converter frame in order: 15 000 a second for ten
// seconds makes 150 000.
constexpr uint64_t RX_FRAMES = static_cast<uint64_t>(RX_RATE * 10);
// After sending stops, frames still in the bridge or the pseudo-terminal get this long to reach
// the clients and the converter before the threads end.
constexpr auto DRAIN = 2s;

std::string CliPath() {
    // build/bench/bridge_throughput -> build/tovrin-cli
    return (std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "tovrin-cli").string();
}

// Its standard output to `output`, its notices of clients coming and going to `errors`.
pid_t StartBridge(const std::string& port, const std::string& output, const std::string& errors) {
    // Port 0 lets the system choose a free TCP port. main reads the chosen address from the second
    // output line and the SLCAN device path from the first.
    std::vector<std::string> words{CliPath(),  "bridge",      "slcan",  "socketcand",
                                   "--listen", "127.0.0.1:0", "--port", port};
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    // Both descriptors are close-on-exec, but the dup2 copies on 1 and 2 are not, so the executed
    // bridge keeps only its standard output and error. If an open fails, dup2 fails in the child,
    // and it exits with 126.
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const pid_t pid = fork();
    if (pid == 0) {
        if (dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(out);
    close(err);
    return pid;
}

// Rereads the whole file every 10 ms until it holds `count` lines or 20 s pass, then returns the
// last reading. With count 0 it returns after the first read. strlen - 1 drops each line's
// newline.
std::vector<std::string> WaitLines(const std::string& path, size_t count) {
    const auto end = Clock::now() + 20s;
    std::vector<std::string> lines;
    while (Clock::now() < end) {
        lines.clear();
        FILE* file = std::fopen(path.c_str(), "r");
        char line[256];
        while (file && std::fgets(line, sizeof line, file)) lines.emplace_back(line, std::strlen(line) - 1);
        if (file) std::fclose(file);
        if (lines.size() >= count) break;
        std::this_thread::sleep_for(10ms);
    }
    return lines;
}

// The frame number a client reads back from 16 hex digits of data, low byte first.
uint64_t NumberOf(std::string_view hex) {
    uint64_t number = 0;
    // Bytes are taken from the last pair down and shifted left, so pair 0 ends as the low byte:
    // "0100000000000000" gives 1.
    for (int i = 7; i >= 0; --i) number = number << 8 | std::stoul(std::string(hex.substr(2 * i, 2)), nullptr, 16);
    return number;
}

// Writes the low byte first, the inverse of NumberOf. 258 with no separator gives
// "0201000000000000". SLCAN joins bytes with "", socketcand with " ".
std::string DataHex(uint64_t number, const char* separator) {
    std::string text;
    char byte[4];
    for (int i = 0; i < 8; ++i) {
        std::snprintf(byte, sizeof byte, "%02X", static_cast<unsigned>(number >> (8 * i) & 0xFF));
        if (i) text += separator;
        text += byte;
    }
    return text;
}

// What one client saw and did.
struct Tally {
    // Counts only a frame whose number equals this count. Once a number is skipped, no later frame
    // matches, so everything after the first loss counts as lost.
    uint64_t inOrder = 0;  // frames received with the number expected next
    uint64_t sent = 0;
    Clock::time_point first{}, last{};

    void Take(uint64_t number) {
        const auto now = Clock::now();
        // first keeps moving until the first in-order frame arrives, while last moves with every
        // frame taken.
        if (inOrder == 0) first = now;
        last = now;
        if (number == inOrder) ++inOrder;
    }
    double RxRate() const {
        const double seconds = std::chrono::duration<double>(last - first).count();
        // inOrder frames span inOrder - 1 gaps between first and last.
        return seconds > 0 ? static_cast<double>(inOrder - 1) / seconds : 0;
    }
};

// Sends at `rate` while running: how many frames are due by now.
struct Pace {
    double rate;
    Clock::time_point start = Clock::now();
    uint64_t Due() const {
        // Truncated elapsed time times rate. At 2 500 a second, 10 ms in gives 25. After a stall
        // the sender sends everything due at once.
        return static_cast<uint64_t>(std::chrono::duration<double>(Clock::now() - start).count() * rate);
    }
};

void RunSlcan(const std::string& path, const std::atomic<bool>& sending, const std::atomic<bool>& stop, Tally& tally) {
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    tcgetattr(fd, &tio);
    cfmakeraw(&tio);
    // Raw mode keeps the terminal from translating the '\r' that ends every SLCAN line.
    tcsetattr(fd, TCSANOW, &tio);
    // Close, set bit rate code 8, open; any replies are ignored by the line filter below.
    const std::string open = "C\rS8\rO\r";
    [[maybe_unused]] ssize_t ignored = write(fd, open.data(), open.size());
    std::string pending;
    // SLCAN sends half of TX_RATE (2 500 a second); each socketcand client sends a quarter (1
    // 250).
    Pace pace{TX_RATE / 2};
    while (!stop) {
        pollfd p{fd, POLLIN, 0};
        // A 2 ms timeout keeps the sending part of the loop running when nothing arrives.
        if (poll(&p, 1, 2) > 0) {
            char chunk[65536];
            const ssize_t size = read(fd, chunk, sizeof chunk);
            if (size <= 0) break;
            pending.append(chunk, static_cast<size_t>(size));
            size_t from = 0;
            // A standard 8-byte frame line is 't', three id digits, one length digit and 16 data
            // digits: 21 characters before '\r', with the data at offset 5. Other lines are passed
            // over.
            for (size_t cr; (cr = pending.find('\r', from)) != std::string::npos; from = cr + 1)
                if (cr - from == 21 && pending[from] == 't')
                    tally.Take(NumberOf(std::string_view(pending).substr(from + 5, 16)));
            // Keeps only an unfinished line for the next read.
            pending.erase(0, from);
        }
        if (!sending) {
            // Restarting the pace while not sending means Due counts from when sending starts, so
            // there is no backlog burst.
            pace.start = Clock::now();
            continue;
        }
        for (; tally.sent < pace.Due(); ++tally.sent) {
            // Identifier 0x321, length 8; main counts 0x321 to 0x323 at the converter.
            const std::string line = "t3218" + DataHex(tally.sent, "") + "\r";
            ignored = write(fd, line.data(), line.size());
        }
    }
    close(fd);
}

void RunSocketcand(uint16_t port, uint32_t id, const std::atomic<bool>& sending, const std::atomic<bool>& stop,
                   Tally& tally, std::atomic<int>& ready) {
    tovrin::test::SocketcandClient client(port);
    // Each step waits for one server message, reads it, then sends the next request. The empty
    // step only consumes the final "< ok >".
    for (const char* step : {"< open can0 >", "< rawmode >", ""}) {
        while (!client.Readable()) std::this_thread::sleep_for(1ms);
        client.ReadOnce();  // "< hi >", "< ok >", "< ok >", each its own read
        if (*step) client.Send(step);
    }
    // main starts the SLCAN client only once both socketcand clients are in raw mode.
    ++ready;
    std::string pending;
    Pace pace{TX_RATE / 4};
    while (!stop) {
        std::this_thread::sleep_for(1ms);
        pending += client.ReadAvailable();
        size_t from = 0;
        for (size_t close; (close = pending.find('>', from)) != std::string::npos; from = close + 1) {
            const std::string_view element = std::string_view(pending).substr(from, close - from);
            // The element ends with a space before '>'. Searching back from size - 2 finds the
            // space before the data digits, and 16 digits leave size - data - 2 == 16.
            const size_t data = element.rfind(' ', element.size() - 2);
            if (element.find("< frame ") != std::string_view::npos && element.size() - data - 2 == 16)
                tally.Take(NumberOf(element.substr(data + 1, 16)));
        }
        pending.erase(0, from);
        if (!sending) {
            pace.start = Clock::now();
            continue;
        }
        // All frames due in this pass go out in one Send.
        std::string burst;
        for (; tally.sent < pace.Due(); ++tally.sent) {
            char head[32];
            std::snprintf(head, sizeof head, "< send %X 8 ", id);
            burst += head + DataHex(tally.sent, " ") + " >";
        }
        if (!burst.empty()) client.Send(burst);
    }
}

}  // namespace

int main() {
    tovrin::sim::VirtualConverter converter;
    converter.Start();
    const std::string output = (std::filesystem::temp_directory_path() / "tovrin-bridge-bench.out").string();
    const std::string errors = output + ".err";
    const pid_t bridge = StartBridge(converter.DevicePath(), output, errors);
    // Two lines mean the bridge has printed both endpoints.
    const std::vector<std::string> lines = WaitLines(output, 2);
    if (lines.size() < 2) {
        std::fprintf(stderr, "tovrin-cli bridge did not start\n");
        // With count 0, WaitLines reads the error file once and returns.
        for (const std::string& line : WaitLines(errors, 0)) std::fprintf(stderr, "%s\n", line.c_str());
        return 1;
    }
    const auto tcpPort = static_cast<uint16_t>(std::stoul(lines[1].substr(lines[1].rfind(':') + 1)));

    std::atomic<bool> sending{false}, stop{false};
    std::atomic<int> ready{0};
    Tally slcan, socketcand[2];
    // The socketcand clients are started and in raw mode before the SLCAN client opens its
    // channel.
    std::thread threads[] = {
        std::thread(RunSocketcand, tcpPort, 0x322, std::cref(sending), std::cref(stop), std::ref(socketcand[0]),
                    std::ref(ready)),
        std::thread(RunSocketcand, tcpPort, 0x323, std::cref(sending), std::cref(stop), std::ref(socketcand[1]),
                    std::ref(ready)),
    };
    while (ready < 2) std::this_thread::sleep_for(5ms);
    std::thread slcanThread(RunSlcan, lines[0], std::cref(sending), std::cref(stop), std::ref(slcan));
    while (!converter.State().start) std::this_thread::sleep_for(5ms);
    std::this_thread::sleep_for(200ms);  // past the raw mode's settling time

    tovrin::sim::TrafficPlan plan;
    plan.ratePerSecond = RX_RATE;
    plan.count = RX_FRAMES;
    // Clients send only while the converter generates, so `seconds` covers that stretch alone.
    const auto start = Clock::now();
    converter.Generate(plan);
    sending = true;
    converter.WaitGenerated(RUN + 30s);
    sending = false;
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::this_thread::sleep_for(DRAIN);
    stop = true;
    for (std::thread& thread : threads) thread.join();
    slcanThread.join();
    // SIGINT ends the bridge, and waitpid reaps it before the files are removed.
    kill(bridge, SIGINT);
    waitpid(bridge, nullptr, 0);
    std::filesystem::remove(output);
    std::filesystem::remove(errors);

    uint64_t arrived = 0;
    // Only frames with the clients' three identifiers count as arrivals.
    for (const auto& frame : converter.State().hostFrames)
        arrived += frame.frame.id >= 0x321 && frame.frame.id <= 0x323;
    converter.Stop();
    const uint64_t sent = slcan.sent + socketcand[0].sent + socketcand[1].sent;
    // Frames missing from each client's in-order count, plus client frames that never reached the
    // converter. min keeps the subtraction from wrapping if more arrived than were counted as
    // sent. Example: SLCAN 149 990 in order, the others complete, 50 000 sent and 49 995 arrived
    // give 10 + 5 = 15.
    const uint64_t lost = 3 * RX_FRAMES - slcan.inOrder - socketcand[0].inOrder - socketcand[1].inOrder +
                          (sent - std::min(sent, arrived));
    std::printf("frames=%llu seconds=%.3f slcan=%llu socketcand=%llu,%llu sent=%llu at_converter=%llu\n",
                static_cast<unsigned long long>(RX_FRAMES), seconds, static_cast<unsigned long long>(slcan.inOrder),
                static_cast<unsigned long long>(socketcand[0].inOrder),
                static_cast<unsigned long long>(socketcand[1].inOrder), static_cast<unsigned long long>(sent),
                static_cast<unsigned long long>(arrived));
    std::printf("slcan_rx_fps=%.0f socketcand_rx_fps=%.0f tx_fps=%.0f lost=%llu\n", slcan.RxRate(),
                std::min(socketcand[0].RxRate(), socketcand[1].RxRate()), static_cast<double>(arrived) / seconds,
                static_cast<unsigned long long>(lost));
    // The exit code is 0 whenever the run gets this far; the outcome is read from the printed
    // figures.
    return 0;
}
