#include "frame/frame_data.h"

#include <string>

#include "frame/hex_pair.h"
#include "text/utf.h"

namespace tovrin {

// A byte written with one digit ("1 2 3") has its separator right behind that digit,
// so the next byte starts one character earlier than the pair rule places it. The
// next start never lies beyond the pair rule's, so the reads stay inside the text.
std::optional<FrameData> ParseFrameData(std::string_view text) {
    const std::u16string units = Utf8ToUtf16(text);
    const size_t n = (units.size() + 1) / 3;
    if (n > 8) return std::nullopt;

    FrameData data;
    data.length = static_cast<uint8_t>(n);
    size_t at = 0;
    for (size_t i = 0; i < n; ++i) {
        data.bytes[i] = HexPairToByte(units[at], units[at + 1]);
        at += HexPairDigits(units[at], units[at + 1]) == 1 ? 2 : 3;
    }
    return data;
}

}  // namespace tovrin
