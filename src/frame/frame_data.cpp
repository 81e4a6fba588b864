#include "frame/frame_data.h"

#include <string>

#include "frame/hex_pair.h"
#include "text/utf.h"

namespace tovrin {

std::optional<FrameData> ParseFrameData(std::string_view text) {
    const std::u16string units = Utf8ToUtf16(text);
    const size_t n = (units.size() + 1) / 3;
    if (n > 8) return std::nullopt;

    FrameData data;
    data.length = static_cast<uint8_t>(n);
    for (size_t i = 0; i < n; ++i) data.bytes[i] = HexPairToByte(units[3 * i], units[3 * i + 1]);
    return data;
}

}  // namespace tovrin
