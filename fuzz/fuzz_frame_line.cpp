// SPDX-License-Identifier: GPL-3.0-or-later
// Lines piped to "send -" come from anywhere: each either gives a frame the converter
// can carry, nothing for a blank line, or is refused with a message; nothing else.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "cli/cli_error.h"
#include "cli/frame_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    try {
        const auto frame = tovrin::cli::ParseFrameLine(line);
        if (!frame) return 0;
        const uint32_t idMax = frame->extended() ? 0x1FFFFFFF : 0x7FF;
        // A data frame carries its length in bytes, a remote frame none; a length code
        // of 9 to 15 carries eight, as on the bus.
        const uint8_t carried = frame->remote() ? 0 : std::min<uint8_t>(frame->length, 8);
        if (frame->id > idMax || frame->length > 15 || frame->carried != carried) __builtin_trap();
    } catch (const tovrin::cli::UsageError&) {
    }
    return 0;
}
