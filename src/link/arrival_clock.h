// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>

namespace tovrin {

// Microseconds since the epoch, read on a monitor thread the moment bytes arrive. A
// plain function: a thread that outlives its owner must not call into the owner.
using MicrosClock = int64_t (*)();

int64_t SystemEpochMicros();

}  // namespace tovrin
