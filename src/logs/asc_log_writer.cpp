// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/asc_log_writer.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "logs/asc_date.h"

namespace tovrin {
namespace {

constexpr char CLOSING_LINE[] = "End TriggerBlock\n";

// Declares hex and absolute stamps, the forms AscFrameLine writes; the date is repeated on the
// trigger block line.
std::string Header(int64_t dateMicros) {
    const std::string date = AscDateText(dateMicros);
    return "date " + date + "\nbase hex  timestamps absolute\ninternal events logged\n// version 9.0.0\n" +
           "Begin Triggerblock " + date + "\n";
}

// Drops the part below a millisecond: 1234567 becomes 1234000.
int64_t WholeMillisecond(int64_t micros) { return micros - micros % 1000; }

}  // namespace

std::string AscFrameLine(const FrameEvent& logged, int64_t dateMicros) {
    const CanFrame& frame = logged.frame;
    // A clock set back during the log gives no negative times, which readers refuse.
    const int64_t offset = std::max<int64_t>(logged.epochMicros - dateMicros, 0);
    char id[16];
    std::snprintf(id, sizeof id, frame.extended() ? "%" PRIX32 "x" : "%" PRIX32, frame.id);
    char line[160];
    // The offset splits into whole seconds and six digits, so 1234567 gives "   1.234567". Channel
    // 0 is written as 1, and the length code in hex.
    int used = std::snprintf(line, sizeof line, "%4" PRId64 ".%06" PRId64 " %u  %-15s %s   %c %X", offset / 1'000'000,
                             offset % 1'000'000, std::max<unsigned>(logged.channel, 1), id, logged.sent ? "Tx" : "Rx",
                             frame.remote() ? 'r' : 'd', static_cast<unsigned>(frame.length));
    if (!frame.remote()) {
        // Writes at most the carried bytes, and never reads past the data array.
        for (size_t i = 0; i < std::min<size_t>(frame.carried, frame.data.size()); ++i)
            used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " %02X", frame.data[i]);
    }
    return std::string(line, static_cast<size_t>(used)) + "\n";
}

std::string AscLog::Opening() {
    // Forgets the date, so the next frame writes a fresh header.
    m_dateMicros.reset();
    return {};
}

std::string AscLog::FrameLines(const FrameEvent& logged) {
    if (m_dateMicros) return AscFrameLine(logged, *m_dateMicros);
    // The first frame sets the date. Cut to the millisecond, the frame's own line shows only the
    // leftover 0 to 999 microseconds, such as 0.000678.
    m_dateMicros = WholeMillisecond(logged.epochMicros);
    return Header(*m_dateMicros) + AscFrameLine(logged, *m_dateMicros);
}

// Only a log whose header was written gets the closing line.
std::string AscLog::Closing() const { return m_dateMicros ? CLOSING_LINE : std::string(); }

}  // namespace tovrin
