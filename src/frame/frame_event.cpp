// SPDX-License-Identifier: GPL-3.0-or-later
#include "frame/frame_event.h"

#include <algorithm>
#include <cstddef>

namespace tovrin {

// Two events differ as soon as their time, direction, identifier, format, type or length differ;
// the bytes are compared only after all of these match.
bool operator==(const FrameEvent& a, const FrameEvent& b) {
    const CanFrame &x = a.frame, &y = b.frame;
    const bool sameHead = a.epochMicros == b.epochMicros && a.sent == b.sent && x.id == y.id && x.format == y.format &&
                          x.type == y.type && x.length == y.length;
    if (!sameHead) return false;
    // A remote frame carries no bytes, so its data array is never compared.
    if (x.remote()) return true;
    // Capped at the array's size, so a carried count above it compares only the array's bytes,
    // while differing counts still make the events unequal.
    const size_t carried = std::min<size_t>(x.carried, x.data.size());
    return x.carried == y.carried && std::equal(x.data.begin(), x.data.begin() + carried, y.data.begin());
}

}  // namespace tovrin
