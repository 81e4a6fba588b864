// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <string>

namespace tovrin {

// What a log holds that a classic frame cannot be: left out and counted by kind.
enum class SkippedKind : uint8_t { FdFrame, ErrorFrame, WideStandardId, LengthCodeAbove15 };
inline constexpr size_t SKIPPED_KINDS = 4;

// What the text readers say of such a line.
inline constexpr char FD_FRAME_TEXT[] = "a CAN FD frame; the converter carries classic frames only";
inline constexpr char ERROR_FRAME_TEXT[] = "an error frame, not a data or remote frame";

struct SkippedFrames {
    std::array<uint64_t, SKIPPED_KINDS> counts{};

    void Add(SkippedKind kind) { ++counts[static_cast<size_t>(kind)]; }
    // "skipped 12 CAN FD frames, 3 error frames"; empty when nothing was skipped.
    std::string Note() const;
};

}  // namespace tovrin
