// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/obd_pids.h"

#include <array>
#include <charconv>
#include <cmath>

#include "protocols/hex_text.h"

namespace tovrin {
namespace {

// Data bytes are big-endian: Word reads A and B as 256A+B, and the scaled helpers divide that, so
// engine speed bytes 1A F6 give 6902/4 = 1725.5 rpm.
double Word(std::span<const uint8_t> d) { return 256.0 * d[0] + d[1]; }
double Percent(std::span<const uint8_t> d) { return 100.0 * d[0] / 255.0; }
double Temperature(std::span<const uint8_t> d) { return d[0] - 40.0; }
double Single(std::span<const uint8_t> d) { return d[0]; }
double Quarter(std::span<const uint8_t> d) { return Word(d) / 4; }
double Hundredth(std::span<const uint8_t> d) { return Word(d) / 100; }
double Thousandth(std::span<const uint8_t> d) { return Word(d) / 1000; }

// Each entry gives PID, name, data byte count, unit, formula and decimals; a null formula marks a
// parameter with no single number, such as the monitor status.
constexpr std::array<ObdPid, 18> PIDS{{
    {0x01, "monitor status", 4, "", nullptr, 0},
    {0x04, "engine load", 1, "%", Percent, 1},
    {0x05, "coolant temperature", 1, "\u00B0C", Temperature, 0},
    {0x0B, "intake manifold pressure", 1, "kPa", Single, 0},
    {0x0C, "engine speed", 2, "rpm", Quarter, 2},
    {0x0D, "vehicle speed", 1, "km/h", Single, 0},
    {0x0F, "intake air temperature", 1, "\u00B0C", Temperature, 0},
    {0x10, "MAF air flow", 2, "g/s", Hundredth, 2},
    {0x11, "throttle position", 1, "%", Percent, 1},
    {0x1F, "run time since start", 2, "s", Word, 0},
    {0x21, "distance with MIL on", 2, "km", Word, 0},
    {0x2F, "fuel tank level", 1, "%", Percent, 1},
    {0x31, "distance since codes cleared", 2, "km", Word, 0},
    {0x33, "barometric pressure", 1, "kPa", Single, 0},
    {0x42, "control module voltage", 2, "V", Thousandth, 3},
    {0x46, "ambient air temperature", 1, "\u00B0C", Temperature, 0},
    {0x5C, "engine oil temperature", 1, "\u00B0C", Temperature, 0},
    {0x02, "freeze frame DTC", 2, "", nullptr, 0},
}};

constexpr uint8_t BITMAP_STEP = 0x20;
constexpr uint8_t BITMAP_BYTES = 4;

}  // namespace

// Multiples of 0x20 (00, 20 ... E0) are bitmaps, and FindObdPid checks this before the table, so a
// bitmap PID never reaches the table.
bool IsSupportedPidBitmap(uint8_t pid) { return pid % BITMAP_STEP == 0; }

std::optional<ObdPid> FindObdPid(uint8_t pid) {
    if (IsSupportedPidBitmap(pid)) return ObdPid{pid, "supported PIDs", BITMAP_BYTES, "", nullptr, 0};
    for (const ObdPid& known : PIDS)
        if (known.pid == pid) return known;
    return std::nullopt;
}

std::string SupportedPidsText(uint8_t base, std::span<const uint8_t> bitmap) {
    std::string text;
    for (size_t bit = 0; bit < 8 * bitmap.size(); ++bit) {
        // Bit 0 is the top bit of the first byte and stands for base+1: with base 20, a first byte
        // 18 lists PIDs 24 and 25; the sum is masked to one byte.
        if (!(bitmap[bit / 8] & (0x80 >> (bit % 8)))) continue;
        if (!text.empty()) text += ' ';
        AppendHex(text, static_cast<uint32_t>(base + bit + 1) & 0xFF, 2);
    }
    return text.empty() ? "none" : text;
}

std::string NumberText(double value, int decimals) {
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // A failed conversion leaves the text empty, and the empty text is returned as it is.
    std::string text(buffer, error == std::errc() ? end : buffer);
    // Zeros are stripped only after a point, so 1725.50 becomes 1725.5 and 12.000 becomes 12 while
    // 100 keeps its zeros; -0.04 at one decimal ends as -0, hence the next check.
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    if (text == "-0") text = "0";
    return text;
}

}  // namespace tovrin
