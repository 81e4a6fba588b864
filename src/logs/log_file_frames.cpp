// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/log_file_frames.h"

namespace tovrin {

LogFileFrames::LogFileFrames(std::string path)
    : m_path(std::move(path)), m_opened(std::make_unique<OpenedLog>(m_path, m_first)) {}

const FrameEvent* LogFileFrames::Next() {
    if (!m_opened->reader) return nullptr;
    if (m_opened->reader->Next(m_current)) {
        if (m_firstReading) ++m_framesRead;
        return &m_current;
    }
    m_opened->Finish();
    return nullptr;
}

void LogFileFrames::Rewind() {
    m_firstReading = false;
    // The old reader goes first, because from the second rewind on it reports into m_again.
    m_opened.reset();
    m_again = BusLog{};
    m_opened = std::make_unique<OpenedLog>(m_path, m_again);
}

}  // namespace tovrin
