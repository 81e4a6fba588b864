// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/sim_options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <stdexcept>

namespace tovrin::sim {
namespace {

// The message has the form "option: why". main prints it after the program name and exits with
// status 2.
[[noreturn]] void Refuse(const std::string& option, const std::string& why) {
    throw std::invalid_argument(option + ": " + why);
}

unsigned long long Number(const std::string& option, const std::string& text, int base, unsigned long long max) {
    char* end = nullptr;
    // errno is cleared so that an earlier ERANGE is not taken for an overflow here.
    errno = 0;
    // strtoull skips leading spaces, accepts a sign, and in base 16 accepts a "0x" prefix, so
    // "--id 0x7DF" and "--id 7DF" both work.
    const unsigned long long value = std::strtoull(text.c_str(), &end, base);
    // This refuses empty text, trailing characters, overflow, values above max, and a leading
    // minus, which strtoull would otherwise wrap to a huge value. For example, "--length 9" fails
    // against max 8, while "08" gives 8 in base 10.
    if (text.empty() || *end || errno || value > max || text[0] == '-') Refuse(option, "bad number '" + text + "'");
    return value;
}

double Fraction(const std::string& option, const std::string& text, double max) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The negated range check also refuses NaN, since every comparison with NaN is false. "inf"
    // fails against max, and "1e3" passes as 1000.
    if (text.empty() || *end || !(value >= 0 && value <= max)) Refuse(option, "bad value '" + text + "'");
    return value;
}

Bytes HexData(const std::string& option, const std::string& text) {
    std::string digits;
    // Whitespace is dropped, so one quoted argument such as "11 22 AA BB" is accepted.
    for (const char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
    // An odd digit count, or more than 16 digits (more than eight bytes), is refused. Empty text
    // gives no bytes at all.
    if (digits.size() % 2 || digits.size() > 16) Refuse(option, "up to eight bytes of hex digits");
    Bytes data;
    for (size_t i = 0; i < digits.size(); i += 2)
        data.push_back(static_cast<uint8_t>(Number(option, digits.substr(i, 2), 16, 0xFF)));
    return data;
}

FormMix Form(const std::string& option, const std::string& text) {
    if (text == "data") return FormMix::DataPackets;
    // "settings" maps to FramePackets. Refuse never returns, so no value is needed after the last
    // test.
    if (text == "settings") return FormMix::FramePackets;
    if (text == "mixed") return FormMix::Mixed;
    Refuse(option, "one of data, settings, mixed");
}

void IdRange(const std::string& option, const std::string& text, TrafficPlan& plan) {
    // The text is split at the first dash. "100-10F" gives firstId 0x100 and 16 identifiers. "-5"
    // leaves an empty first part, which Number refuses.
    const size_t dash = text.find('-');
    if (dash == std::string::npos) Refuse(option, "A-B in hex");
    const auto first = Number(option, text.substr(0, dash), 16, 0x1FFFFFFF);
    const auto last = Number(option, text.substr(dash + 1), 16, 0x1FFFFFFF);
    if (last < first) Refuse(option, "the range ends before it starts");
    plan.firstId = static_cast<uint32_t>(first);
    // With both ends at most 0x1FFFFFFF, the count is at most 0x20000000 and fits in 32 bits.
    plan.idCount = static_cast<uint32_t>(last - first + 1);
}

// Options that ask for no traffic of their own.
const std::set<std::string> LEAVE_TRAFFIC_ALONE{"--baud", "--exit-after", "--ecu", "--help", "-h", "--version"};

}  // namespace

SimOptions ParseSimOptions(const std::vector<std::string>& args) {
    SimOptions options;
    TrafficPlan plan;
    // Set once any option asks for traffic of its own.
    bool traffic = false;
    // This decides later whether --data also sets the length.
    bool lengthGiven = false;
    using WithValue = std::function<void(const std::string& option, const std::string& value)>;
    // Each handler gets the option's name, so its error message can name the option.
    const std::map<std::string, WithValue> withValue{
        {"--rate", [&](auto& o, auto& v) { plan.ratePerSecond = Fraction(o, v, 1e7); }},
        {"--count", [&](auto& o, auto& v) { plan.count = Number(o, v, 10, UINT64_MAX); }},
        {"--id",
         [&](auto& o, auto& v) {
             // --id resets the count to one, so order matters: "--id 200 --ids 4" gives 200 to
             // 203, while "--ids 4 --id 200" gives 200 alone.
             plan.firstId = static_cast<uint32_t>(Number(o, v, 16, 0x1FFFFFFF));
             plan.idCount = 1;
         }},
        {"--id-range", [&](auto& o, auto& v) { IdRange(o, v, plan); }},
        {"--ids", [&](auto& o, auto& v) { plan.idCount = static_cast<uint32_t>(Number(o, v, 10, 0x1FFFFFFF)); }},
        {"--data",
         [&](auto& o, auto& v) {
             plan.fixedData = HexData(o, v);
             // Options that choose a data pattern override one another, and the last one given
             // wins. A later --random-data keeps fixedData but no longer uses it.
             plan.data = DataPattern::Fixed;
         }},
        {"--length",
         [&](auto& o, auto& v) {
             plan.length = static_cast<uint8_t>(Number(o, v, 10, 8));
             lengthGiven = true;
         }},
        {"--form", [&](auto& o, auto& v) { plan.form = Form(o, v); }},
        {"--noise", [&](auto& o, auto& v) { plan.noise = Fraction(o, v, 1); }},
        {"--seed", [&](auto& o, auto& v) { plan.seed = Number(o, v, 10, UINT64_MAX); }},
        {"--baud", [&](auto& o, auto& v) { options.baud = static_cast<unsigned>(Number(o, v, 10, 4000000)); }},
    };
    // Flags that take no value, each setting one field.
    const std::map<std::string, std::function<void()>> flags{
        {"--extended", [&] { plan.format = IdFormat::Extended; }},
        {"--mixed-format", [&] { plan.format = IdFormat::Mixed; }},
        {"--remote", [&] { plan.remote = true; }},
        {"--random-data", [&] { plan.data = DataPattern::Random; }},
        {"--raw", [&] { plan.raw = true; }},
        {"--exit-after", [&] { options.exitAfter = true; }},
        {"--ecu", [&] { options.ecu = true; }},
        {"--help", [&] { options.help = true; }},
        {"-h", [&] { options.help = true; }},
        {"--version", [&] { options.version = true; }},
    };

    // --demo sets a whole plan, so it is taken first and the other options adjust it.
    if (std::find(args.begin(), args.end(), "--demo") != args.end()) plan = DemoTrafficPlan();
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // --demo's plan is already in place, so here it only marks that traffic was asked for.
        if (a == "--demo") {
            traffic = true;
        } else if (const auto f = flags.find(a); f != flags.end()) {
            f->second();
        } else if (const auto w = withValue.find(a); w != withValue.end()) {
            // The next argument is always taken as the value, even when it looks like an option.
            // "--id --raw" therefore fails as a bad number.
            if (i + 1 >= args.size()) Refuse(a, "needs a value");
            // The value is consumed, so the loop skips it.
            w->second(a, args[++i]);
        } else {
            // Any argument that is neither a flag nor a valued option, positional text included,
            // is refused.
            Refuse(a, "unknown option");
        }
        // Any accepted option outside LEAVE_TRAFFIC_ALONE turns traffic on. "--count 10" alone
        // sends ten default frames, while "--baud 115200" alone sends none.
        traffic = traffic || !LEAVE_TRAFFIC_ALONE.contains(a);
    }
    // Without --length, fixed data sets its own length: "--data 1122" gives two-byte frames. With
    // "--length 8" as well, the last six bytes are zero.
    if (plan.data == DataPattern::Fixed && !lengthGiven) plan.length = static_cast<uint8_t>(plan.fixedData.size());
    // This is checked after --demo is applied, so "--demo --exit-after" is refused unless --count
    // is also given.
    if (options.exitAfter && plan.count == 0) Refuse("--exit-after", "needs --count");
    // Without traffic the plan stays empty and the converter only answers the host.
    if (traffic) options.plan = plan;
    return options;
}

std::string SimHelpText() {
    // main prints this for --help or -h and exits with status 0.
    return R"(Usage: tovrin-sim [OPTION]...
A virtual converter on a pseudo-terminal. The first line printed is the device to open.
It answers every command it is sent: start (0x12, 0x13), receive identifiers (0x10),
COM baud rate (0x06: it then talks at the new rate only), transparent set-up (0x07)
and bus state (0x04, answered with its error counters). Frames from the host count as
sent on the bus; in loop-back modes (1 and 3) they come back as received frames.
With no option it sends no traffic of its own. Runs until SIGINT or SIGTERM.

Traffic (sent once the host has sent a start command, unless --raw):
  --rate FRAMES_PER_S   frames per second (default: as fast as the line takes them)
  --count N             frames to send (default: no end)
  --exit-after          end once --count frames are sent and read by the host
  --id HEX              the frame identifier (default 123)
  --id-range A-B        identifiers A to B in turn (hex)
  --ids N               N distinct identifiers in turn, from --id on
  --extended            29-bit identifiers (default: 11-bit)
  --mixed-format        standard and extended frames mixed
  --remote              remote frames
  --data HEX            fixed data bytes, e.g. 1122AABB (default: the frame number)
  --random-data         random data bytes
  --length N            data length 0..8 (default 8, or the length of --data)
  --form data|settings|mixed
                        frames as DataPackets, as SettingsPackets 0x01, or both
  --noise FRACTION      share of packets followed by stray bytes (never 0xAA)
  --seed N              seed of the random choices
  --raw                 send without waiting for a start command, past every filter
  --demo                a few identifiers at about 20 frames/s, for trying the window

Diagnostics:
  --ecu                 an engine ECU on the bus, heard once the host has started the
                        converter in normal mode: OBD-II on 7DF/7E0 (answers on 7E8) and
                        18DB33F1/18DA10F1 (answers on 18DAF110) with current data that
                        changes, stored and pending fault codes, VIN, calibration IDs;
                        UDS ReadDataByIdentifier, ReadDTCInformation (after "response
                        pending"), TesterPresent, DiagnosticSessionControl,
                        ClearDiagnosticInformation. It asks testers for flow control
                        with block size 2 and 10 ms between frames.

Filters, as set by the host: a frame passes when (id & mask) == (filter & mask),
whatever its format (mask 0 lets every frame through), and when the receive
identifier list is empty or holds its identifier.

Line:
  --baud RATE           the converter's own line rate; a host at another rate gets
                        nothing through (default: whatever rate the host uses)
  -h, --help            this text
  --version             the version number
)";
}

}  // namespace tovrin::sim
