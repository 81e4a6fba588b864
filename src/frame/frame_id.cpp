// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/frame_id.h"

#include "frame/hex_pair.h"
#include "text/utf.h"

namespace tovrin {

std::optional<FrameId> ParseFrameId(std::string_view text) {
    const std::u16string units = Utf8ToUtf16(text);
    if (units.empty() || units.size() > 8) return std::nullopt;
    const size_t fill = 8 - units.size();
    const std::u16string padded = std::u16string(fill, u'0') + units;

    FrameId id;
    // The original text is kept byte for byte behind the fill.
    id.text = std::string(fill, '0') + std::string(text);
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = 6 - 2 * i;
        id.bytes[i] = HexPairToByte(padded[at], padded[at + 1]);
        id.value |= static_cast<uint32_t>(id.bytes[i]) << (8 * i);
    }
    return id;
}

}  // namespace tovrin
