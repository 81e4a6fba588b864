// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/log_conversion.h"

namespace tovrin {
namespace {
// Copies frames from a reader to a writer, counting on the way what the target format cannot hold.
// ConvertLog calls lost.See only for frames the predicate keeps, so the notes speak of written
// frames. It calls Finish once after the reader runs dry, even when no frame was written.
constexpr uint64_t PROGRESS_EVERY = 1 << 16;
constexpr int64_t COARSE_TIME_MICROS = 100;  // the finest time a format without microseconds keeps
}  // namespace

void LostDetails::See(const FrameEvent& logged) {
    if (logged.sent) ++m_sent;
    if (logged.channel > 1) ++m_otherChannels;
    // A format without microseconds keeps multiples of 100: 1234567 leaves 67 over and is counted,
    // 1234500 is not.
    if (logged.epochMicros % COARSE_TIME_MICROS != 0) ++m_finerTimes;
}

// Each note appears only when the format lacks the detail and at least one kept frame had it.
std::vector<std::string> LostDetails::Notes() const {
    std::vector<std::string> notes;
    if (!m_holds.direction && m_sent > 0)
        notes.push_back(m_name + " holds no direction: " + std::to_string(m_sent) +
                        " sent frames read back as received");
    if (!m_holds.channel && m_otherChannels > 0)
        notes.push_back(m_name + " holds no channel: " + std::to_string(m_otherChannels) +
                        " frames of channels above 1 read back without theirs");
    if (!m_holds.micros && m_finerTimes > 0)
        notes.push_back(m_name + " keeps times to a tenth of a millisecond: " + std::to_string(m_finerTimes) +
                        " frames lose the rest of theirs");
    return notes;
}

uint64_t ConvertLog(LogReader& reader, LogWriter& writer, const FramePredicate& keep, LostDetails& lost,
                    const std::function<void(uint64_t)>& progress) {
    uint64_t read = 0, written = 0;
    for (FrameEvent logged; reader.Next(logged);) {
        // Progress counts frames read, kept or not, and is called at every 65536th.
        if (progress && ++read % PROGRESS_EVERY == 0) progress(read);
        if (keep && !keep(logged)) continue;
        lost.See(logged);
        writer.Write(logged);
        ++written;
    }
    writer.Finish();
    return written;
}

}  // namespace tovrin
