// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/field_signedness.h"

#include <algorithm>
#include <limits>

namespace tovrin {

bool LooksSigned(const WordSeries& series, const BitField& field) {
    const int width = field.length;
    // Fields of one bit or of 64 bits count as unsigned. The limit of 63 keeps 1 << width within
    // 64 bits.
    if (width < 2 || width > 63) return false;
    const uint64_t top = (uint64_t{1} << width) - 1;
    const uint64_t half = uint64_t{1} << (width - 1);
    const uint64_t quarter = half / 2;
    size_t wrapCrossings = 0, middleCrossings = 0;
    int64_t unsignedLow = std::numeric_limits<int64_t>::max(), unsignedHigh = std::numeric_limits<int64_t>::min();
    int64_t signedLow = unsignedLow, signedHigh = unsignedHigh;
    for (size_t i = 0; i < series.Size(); ++i) {
        const uint64_t value = series.Value(field, i);
        const int64_t asUnsigned = static_cast<int64_t>(value);
        // For a width of 8, raw 255 reads as -1 and raw 128 as -128.
        const int64_t asSigned = value >= half ? asUnsigned - static_cast<int64_t>(top) - 1 : asUnsigned;
        unsignedLow = std::min(unsignedLow, asUnsigned), unsignedHigh = std::max(unsignedHigh, asUnsigned);
        signedLow = std::min(signedLow, asSigned), signedHigh = std::max(signedHigh, asSigned);
        if (i == 0) continue;
        const uint64_t before = series.Value(field, i - 1);
        // Distances are taken modulo 2^width. In 8 bits, 250 to 3 gives up = 9 and down = 247.
        const uint64_t up = (value - before) & top, down = (before - value) & top;
        // A step longer than a quarter of the range is a jump, and an unchanged value shows no
        // direction. Neither kind of frame is counted.
        if (std::min(up, down) > quarter || value == before) continue;
        // Moving the short way: through the ends of the unsigned range, or through its middle.
        const bool wraps = up <= down ? value < before : value > before;
        const bool crossesMiddle = (before < half) != (value < half) && !wraps;
        wrapCrossings += wraps;
        middleCrossings += crossesMiddle;
    }
    // When the two counts are equal, including both being zero, the spans decide.
    if (wrapCrossings != middleCrossings) return wrapCrossings > middleCrossings;
    return signedHigh - signedLow < unsignedHigh - unsignedLow;
}

}  // namespace tovrin
