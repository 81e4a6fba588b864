// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

#include "frame/frame_event.h"
#include "logs/file_output.h"
#include "logs/log_text.h"

namespace tovrin {

// A log file written frame by frame; Finish() completes it (a binary header's counts,
// a text's closing lines). Failures stay in the output.
class LogWriter {
public:
    virtual ~LogWriter() = default;
    virtual void Write(const FrameEvent& logged) = 0;
    virtual void Finish() = 0;
};

// A text log: its opening, each frame's lines, its closing.
class TextLogWriter final : public LogWriter {
public:
    TextLogWriter(FileOutput& out, std::unique_ptr<LogText> text) : m_out(out), m_text(std::move(text)) {
        m_out.Write(m_text->Opening());
    }
    void Write(const FrameEvent& logged) override { m_out.Write(m_text->FrameLines(logged)); }
    void Finish() override { m_out.Write(m_text->Closing()); }

private:
    FileOutput& m_out;
    std::unique_ptr<LogText> m_text;
};

}  // namespace tovrin
