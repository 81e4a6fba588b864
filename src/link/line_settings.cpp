// SPDX-License-Identifier: GPL-3.0-or-later
#include "link/line_settings.h"

#include <termios.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <utility>

#include "link/line_speed.h"

namespace tovrin {
namespace {

// Rates that have a B constant; any other rate is set afterwards through the termios2 interface.
constexpr std::array<std::pair<unsigned, speed_t>, 30> STANDARD_SPEEDS{{
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
}};

// Linear search; nothing means the rate needs the custom path.
std::optional<speed_t> StandardSpeed(unsigned baud) {
    for (const auto& [rate, code] : STANDARD_SPEEDS)
        if (rate == baud) return code;
    return std::nullopt;
}

// Every byte passes as it is, in both directions: 8N1 until the framing is set.
void MakeRaw(termios& tio) {
    cfmakeraw(&tio);
    // cfmakeraw turns off output flow control (IXON) but leaves IXOFF and IXANY; they are cleared
    // here so no byte is held back or sent as XON/XOFF.
    tio.c_iflag &= ~static_cast<tcflag_t>(IXOFF | IXANY);
    // Also clears what cfmakeraw leaves: odd and stick parity, two stop bits and hardware flow
    // control.
    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
    // CLOCAL ignores the modem lines; CREAD turns the receiver on.
    tio.c_cflag |= CLOCAL | CREAD | CS8;
    // With VTIME 0, a read waits until at least one byte is there and returns what has come.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
}

// The requested framing on a raw line; false when it is not one a UART has.
bool SetFraming(termios& tio, const LineSettings& s) {
    static constexpr std::array<tcflag_t, 4> SIZES{CS5, CS6, CS7, CS8};
    // Checked before any flag changes, so a refusal leaves tio as it was.
    if (s.dataBits < 5 || s.dataBits > 8 || (s.stopBits != 1 && s.stopBits != 2)) return false;

    tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE);
    // Data bits index the table from 5: 7 data bits take SIZES[2], CS7.
    tio.c_cflag |= SIZES[static_cast<size_t>(s.dataBits - 5)];
    if (s.stopBits == 2) tio.c_cflag |= CSTOPB;
    switch (std::toupper(static_cast<unsigned char>(s.parity))) {
        case 'N':
            break;
        case 'E':
            tio.c_cflag |= PARENB;
            break;
        case 'O':
            tio.c_cflag |= PARENB | PARODD;
            break;
        case 'M':
            // Stick parity: with CMSPAR, PARODD chooses a parity bit that is always 1 (mark) and
            // its absence one that is always 0 (space).
            tio.c_cflag |= PARENB | PARODD | CMSPAR;
            break;
        case 'S':
            tio.c_cflag |= PARENB | CMSPAR;
            break;
        default:
            return false;
    }
    return true;
}

// Keeps the failure text readable when the parity char is not printable.
std::string Printable(char c) { return std::isprint(static_cast<unsigned char>(c)) ? std::string(1, c) : "?"; }

// The line went back to `raw`; the box says what was refused and what the line runs at.
LineSettingsFailure Refused(int fd, const termios& raw, const LineSettings& s, int error) {
    // Puts back the 8N1 raw state, then reads the rate the line really has, for a message such as
    // "...: 9600 baud, 7E1 cannot be set. The line runs raw at 115200 baud, 8N1."
    tcsetattr(fd, TCSANOW, &raw);
    const std::optional<unsigned> kept = ReadLineSpeed(fd);
    return {"BuildCommDCB()", std::string(std::strerror(error)) + ": " + std::to_string(s.baud) + " baud, " +
                                  std::to_string(s.dataBits) + Printable(s.parity) + std::to_string(s.stopBits) +
                                  " cannot be set. The line runs raw at " +
                                  (kept ? std::to_string(*kept) : std::string("its old")) + " baud, 8N1."};
}

}  // namespace

std::optional<LineSettingsFailure> ApplyLineSettings(int fd, const LineSettings& settings) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) return LineSettingsFailure{"GetCommState()", std::strerror(errno)};
    // Raw mode is applied on its own first, so that any later refusal still leaves a raw line.
    MakeRaw(tio);
    if (tcsetattr(fd, TCSANOW, &tio) != 0) return LineSettingsFailure{"BuildCommDCB()", std::strerror(errno)};
    // The snapshot Refused restores.
    const termios raw = tio;

    // Rate 0 would mean "hang up" to a terminal, not a line speed.
    if (settings.baud == 0 || !SetFraming(tio, settings)) return Refused(fd, raw, settings, EINVAL);
    const std::optional<speed_t> standard = StandardSpeed(settings.baud);
    // A custom rate leaves the old speed bits in tio; tcsetattr below then sets only the framing.
    if (standard) cfsetspeed(&tio, *standard);
    if (tcsetattr(fd, TCSANOW, &tio) != 0) return Refused(fd, raw, settings, errno);
    // The termios2 rate comes after tcsetattr, because tcsetattr with old-style speed bits would
    // replace it; errno is left set by SetCustomLineSpeed.
    if (!standard && !SetCustomLineSpeed(fd, settings.baud)) return Refused(fd, raw, settings, errno);
    return std::nullopt;
}

}  // namespace tovrin
