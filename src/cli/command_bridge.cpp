// SPDX-License-Identifier: GPL-3.0-or-later
#include <arpa/inet.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "bridge/beacon.h"
#include "bridge/bridge.h"
#include "cli/cli_error.h"
#include "cli/cli_session.h"
#include "cli/commands.h"
#include "cli/received_frames.h"
#include "cli/settings_file.h"
#include "logs/candump_log_writer.h"

namespace tovrin::cli {
namespace {

using namespace std::chrono_literals;

// Help text handed to the Command below. The defaults it names match DEFAULT_ADDRESS, DEFAULT_PORT
// and DEFAULT_BUS, and its 1-to-32-character bus rule matches BUS_NAME_MAX, so change them
// together.
constexpr std::string_view USAGE =
    "usage: tovrin-cli bridge slcan|socketcand|slcan socketcand [--link PATH]\n"
    "                         [--listen ADDRESS:PORT] [--bus NAME] [--beacon] [--show-sent]\n"
    "Shares the converter with other CAN tools until Ctrl+C or until the converter goes.\n"
    "  slcan           an SLCAN pseudo-terminal (slcand, SavvyCAN's LAWICEL connection, CAN\n"
    "                  libraries); its path is the first line printed\n"
    "  --link PATH     also a symbolic link PATH to it, such as /tmp/tovrin-slcan\n"
    "  socketcand      a socketcand server in raw mode; ADDRESS:PORT is the next line printed\n"
    "  --listen A:P    where it listens (default 127.0.0.1:29536). socketcand has no\n"
    "                  authentication: whoever reaches the address can read and write the bus,\n"
    "                  so listen elsewhere than 127.0.0.1 only on a network you trust.\n"
    "                  At most 32 clients: one that has not asked for raw mode within 5 s is\n"
    "                  let go, and one more is told \"< error too many clients >\".\n"
    "  --bus NAME      the bus name clients open (default can0)\n"
    "  --beacon        announce the server by UDP broadcast to port 42000 every 3 s\n"
    "  --show-sent     print every frame the clients send, one candump log line each\n"
    "Clients coming and going are told on standard error.\n";

// The second field marks options that carry a value: link, listen and bus are read with Value,
// while beacon and show-sent are only tested with Has.
constexpr std::array<OptionSpec, 5> OPTIONS{
    {{"link", true}, {"listen", true}, {"bus", true}, {"beacon", false}, {"show-sent", false}}};

constexpr char DEFAULT_ADDRESS[] = "127.0.0.1";
constexpr uint16_t DEFAULT_PORT = 29536;
constexpr char DEFAULT_BUS[] = "can0";
// The longest bus name BusOf accepts; the error text there says 32 too.
constexpr size_t BUS_NAME_MAX = 32;
constexpr char BROADCAST[] = "255.255.255.255";
// Poll timeout while no client request waits. The interrupt's fd is polled as well, so Ctrl+C does
// not wait out this second.
constexpr auto LONGEST_WAIT = 1000ms;
// Short poll timeout while requests wait for room in the port's queue, so the queue is looked at
// every 2 ms rather than every second.
constexpr auto WRITE_RECHECK = 2ms;

// Where socketcand listens; it starts as the defaults and is replaced only by a parsed --listen.
struct Listen {
    std::string address = DEFAULT_ADDRESS;
    uint16_t port = DEFAULT_PORT;
};

// Parsed command line of the bridge. The slcan and socketcand flags say which doors open, and
// link, listen, bus and beacon matter only for the door they go with.
struct BridgeChoice {
    bool slcan = false;
    bool socketcand = false;
    std::string link;
    Listen listen;
    std::string bus = DEFAULT_BUS;
    bool beacon = false;
    bool showSent = false;
};

Listen ListenOf(const std::string& text) {
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos) throw UsageError("--listen takes ADDRESS:PORT, not \"" + text + "\"");
    // The port stays 0 until parsed below, after the address has been checked.
    Listen listen{text.substr(0, colon), 0};
    in_addr address{};
    if (inet_pton(AF_INET, listen.address.c_str(), &address) != 1)
        throw UsageError("--listen: \"" + listen.address + "\" is not an IPv4 address such as 127.0.0.1");
    listen.port = static_cast<uint16_t>(ParseUnsigned(text.substr(colon + 1), 0, 65535, "--listen's port"));
    return listen;
}

// One word, since clients send it inside "< open NAME >".
std::string BusOf(const std::string& text) {
    // Checks that the name is not empty, is at most BUS_NAME_MAX long and uses only letters,
    // digits, '_', '.' and '-'. A space, for example, would split the name inside "< open NAME >".
    const bool fits = !text.empty() && text.size() <= BUS_NAME_MAX &&
                      text.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-") ==
                          std::string::npos;
    if (!fits) throw UsageError("--bus takes 1 to 32 letters, digits, '_', '.' or '-', not \"" + text + "\"");
    return text;
}

// Takes one or two positionals, each a door named once: "slcan socketcand" sets both flags, "slcan
// slcan" is rejected. An option of a door that was not named is a UsageError, while --show-sent
// goes with either door.
BridgeChoice ChoiceOf(const Arguments& args) {
    CheckPositionalCount(args, 1, 2);
    BridgeChoice choice;
    for (const std::string& door : args.Positionals()) {
        if (door != "slcan" && door != "socketcand")
            throw UsageError("unknown door \"" + door + "\": slcan or socketcand");
        // A reference to the flag of the named door, so the duplicate check and the setting below
        // serve both doors.
        bool& wanted = door == "slcan" ? choice.slcan : choice.socketcand;
        if (wanted) throw UsageError("\"" + door + "\" is named twice");
        wanted = true;
    }
    if (!choice.slcan && args.Has("link")) throw UsageError("--link goes with slcan");
    // The options that only socketcand uses; each one given without that door is rejected.
    for (const char* option : {"listen", "bus", "beacon"})
        if (!choice.socketcand && args.Has(option))
            throw UsageError(std::string("--") + option + " goes with socketcand");
    choice.link = args.Value("link").value_or("");
    if (const auto text = args.Value("listen")) choice.listen = ListenOf(*text);
    if (const auto text = args.Value("bus")) choice.bus = BusOf(*text);
    choice.beacon = args.Has("beacon");
    choice.showSent = args.Has("show-sent");
    return choice;
}

// Writes the bytes as they are, without adding a newline. A write error shows up at the next
// FlushOutput.
void Print(const std::string& text) { std::fwrite(text.data(), 1, text.size(), stdout); }

// Throws CommandFailure when standard output fails, for example when it is closed, so the command
// ends instead of running on unseen.
void FlushOutput() {
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        throw CommandFailure(std::string("standard output: ") + std::strerror(errno));
}

// The time stamped on the line is when the line is made, in microseconds since the epoch, not when
// the converter wrote the frame. The id is replaced by BusIdentifier before the line is formatted.
std::string SentLine(const CanFrame& frame) {
    const auto now = std::chrono::system_clock::now();
    FrameEvent sent{std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count(), frame, true};
    sent.frame.id = BusIdentifier(frame);
    return CandumpLine(sent, false);
}

// The buffer starts as "tovrin", so a failing gethostname leaves that name. Passing one byte less
// than the buffer keeps the last byte zero, so even a cut-off name ends.
std::string HostName() {
    char name[256] = "tovrin";
    gethostname(name, sizeof name - 1);
    return name;
}

bool Loopback(const std::string& address) {
    in_addr where{};
    return inet_pton(AF_INET, address.c_str(), &where) == 1 && (ntohl(where.s_addr) >> 24) == 127;
}

// The slcan path is printed before the socketcand address, which gives the "first line" and "next
// line" order the usage promises. The flush at the end lets a program reading standard output see
// both lines before serving begins. The network warning goes to standard error, and the beacon
// starts only with socketcand.
void OpenDoors(bridge::Bridge& bridge, const BridgeChoice& choice) {
    if (choice.slcan) Print(bridge.OpenSlcan(choice.link) + "\n");
    if (choice.socketcand) {
        const uint16_t port = bridge.OpenSocketcand(choice.listen.address, choice.listen.port, choice.bus);
        const std::string address = choice.listen.address + ":" + std::to_string(port);
        if (!Loopback(choice.listen.address))
            std::fprintf(stderr,
                         "tovrin-cli: socketcand on %s is open to the network without authentication: whoever "
                         "reaches it can read and write the bus\n",
                         address.c_str());
        Print(address + "\n");
        if (choice.beacon) bridge.StartBeacon(HostName(), BROADCAST, bridge::Beacon::DISCOVERY_PORT);
    }
    FlushOutput();
}

// A failing port means the converter is gone: the clients hear of it before the
// failure is told.
template <typename Step>
void OnConverter(bridge::Bridge& bridge, Step step) {
    // After ConverterGone has told the clients, the same failure is rethrown to end the command.
    try {
        step();
    } catch (const CommandFailure&) {
        bridge.ConverterGone();
        throw;
    }
}

// What the clients ask goes to the converter only as far as the port takes it now, so
// a converter that takes nothing holds up none of the clients; while requests wait the
// port is looked at often.
void Serve(bridge::Bridge& bridge, CliSession& session, const InterruptSignal& interrupt, bool showSent) {
    // Each turn polls the port's notify fd and the interrupt fd through the bridge. When the port
    // is readable, received frames are delivered through ReceivedFrames to bridge.FromStream and
    // then flushed to the clients. Next, only as many request bytes are taken as SendRoom reports,
    // so Send finds room and no client is held up by a slow converter.
    while (!interrupt.Raised()) {
        pollfd fds[] = {{session.NotifyFd(), POLLIN, 0}, {interrupt.fd(), POLLIN, 0}};
        bridge.PollOnce(fds, bridge.RequestsWaiting() ? WRITE_RECHECK : LONGEST_WAIT);
        if (fds[0].revents) {
            OnConverter(bridge, [&] { session.DeliverReady(); });
            bridge.Flush();
        }
        const std::vector<bridge::ConverterRequest> requests = bridge.TakeConverterRequests(session.SendRoom());
        for (const bridge::ConverterRequest& request : requests) {
            OnConverter(bridge, [&] { session.Send(request.packet); });
            if (showSent && request.sentFrame) Print(SentLine(*request.sentFrame));
        }
        // Standard output is flushed once per batch of sent lines, not once per line.
        if (showSent && !requests.empty()) FlushOutput();
    }
}

// Arguments are parsed and the port chosen before anything opens. The bridge is made before
// `received`, whose callbacks capture it, and `received` before the session that delivers into it,
// so both outlive the session. Doors open only once the port is open. Close runs only after an
// interrupt; a port failure leaves through OnConverter's ConverterGone instead.
int RunBridge(const Arguments& args) {
    const BridgeChoice choice = ChoiceOf(args);
    const PortChoice port = ChoosePort(args, SettingsFile());
    const InterruptSignal interrupt;
    bridge::Bridge bridge([](const std::string& notice) { std::fprintf(stderr, "tovrin-cli: %s\n", notice.c_str()); });
    ReceivedFrames received([&](const BusStateReport& fields, int64_t) { bridge.BusStateFromConverter(fields); });
    received.Stream().Listen("bridge", [&](const FrameEvent& event) { bridge.FromStream(event); });
    CliSession session(port, &received);
    received.TimeBy(session);
    OpenDoors(bridge, choice);
    Serve(bridge, session, interrupt, choice.showSent);
    bridge.Close("the bridge was stopped");
    return 0;
}

}  // namespace

// A function-local static, built on first call and shared by every later call.
const Command& BridgeCommand() {
    static const Command command{"bridge", "share the converter with other CAN tools (SLCAN, socketcand)", USAGE,
                                 OPTIONS, RunBridge};
    return command;
}

}  // namespace tovrin::cli
