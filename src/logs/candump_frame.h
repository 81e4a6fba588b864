// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "frame/can_frame.h"
#include "logs/skipped_frames.h"

namespace tovrin {

// candump's frame syntax: "123#1122" (up to three identifier digits: standard),
// "18FF0001#R" (eight digits: extended; R: remote), "123#R3" (a remote frame's
// length), "123#11.22" (dots between bytes are allowed). At most eight data bytes;
// a classic length code of 9..15 follows them as "_D" ("123#1122334455667788_D", "123#R8_D").
std::string CandumpFrameText(const CanFrame& frame);

// An identifier alone: up to three digits for a standard frame, eight for an extended one.
struct CandumpIdentifierRead {
    uint32_t id = 0;
    FrameFormat format = FrameFormat::Standard;
    std::string error;                   // empty when the digits are an identifier, else why they are not
    std::optional<SkippedKind> skipped;  // an error is a frame a classic bus cannot carry
};
CandumpIdentifierRead ParseCandumpIdentifier(std::string_view digits);

struct CandumpFrameRead {
    CanFrame frame;
    std::string error;  // empty when the text is a frame, else why it is not
    std::optional<SkippedKind> skipped;
};
CandumpFrameRead ParseCandumpFrame(std::string_view text);

}  // namespace tovrin
