// SPDX-License-Identifier: GPL-3.0-or-later
// Identifier lists are typed after --ids: every text is a list or is refused with a
// reason, a refused one keeps nothing, and a single identifier keeps itself alone.
#include <cstdint>
#include <string>

#include "analysis/id_filter.h"
#include "logs/candump_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const tovrin::IdFilterRead read = tovrin::ParseIdFilter(text);
    if (read.error.empty() == read.filter.Empty()) __builtin_trap();
    if (text.find_first_of(",-") != std::string::npos || !read.error.empty()) return 0;
    const tovrin::CandumpIdentifierRead id = tovrin::ParseCandumpIdentifier(text);
    const bool extended = id.format == tovrin::FrameFormat::Extended;
    if (!read.filter.Passes(id.id, extended) || read.filter.Passes(id.id, !extended) ||
        read.filter.Passes(id.id + 1, extended))
        __builtin_trap();
    return 0;
}
