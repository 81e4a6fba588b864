// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>

#include "logs/log_text.h"
#include "signals/frame_signals.h"

namespace tovrin::cli {

// One JSON object per frame and line, with exactly these keys:
//   {"t":1796997807.045123,"id":291,"ext":false,"rtr":false,"dir":"rx","data":"1122",
//    "message":"EEC1","signals":{"EngSpeed":1250,"Gear":3}}
// "t" is seconds since 1970, "data" the bytes carried in hexadecimal (none for a remote
// frame). "channel" (from 1) follows "dir" for a frame whose log names its bus
// (ASC, TRC, BLF, pcapng). "message" (null for an identifier in no DBC) and "signals" (those present
// in the frame) come only with DBC files. A number reads back as the same double, and
// an unscaled integer signal keeps all its digits; a value that is not a finite number
// (a float signal's NaN) is null, as JSON has no such number.
class JsonLines final : public LogText {
public:
    // Without messages, frames are not decoded.
    explicit JsonLines(const MessageIndex* messages);
    std::string Opening() override { return {}; }
    std::string FrameLines(const FrameEvent& logged) override;
    std::string Closing() const override { return {}; }

private:
    std::optional<FrameSignalDecoder> m_decoder;
};

}  // namespace tovrin::cli
