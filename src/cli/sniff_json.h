// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "analysis/sniffer_state.h"

namespace tovrin::cli {

// One JSON object per identifier and line, with exactly these keys:
//   {"t":1796997807.045123,"id":291,"ext":false,"count":1200,"rate_hz":100,
//    "data":"1122","changed_mask":"0100"}
// "t" is the moment in seconds since 1970, "rate_hz" the frames of the last second,
// "data" the latest bytes in hexadecimal and "changed_mask" their bits that changed
// within the last second, byte for byte.
std::string SniffJsonLines(const std::vector<SnifferRow>& rows, int64_t nowMicros);

}  // namespace tovrin::cli
