// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "analysis/bit_heat_map.h"
#include "analysis/sniffer_state.h"

namespace tovrin {

// The Sniffer table's cells as text: an identifier as candump writes it (3 hexadecimal
// digits standard, 8 extended), the bytes the frame carries, the rate in whole frames
// per second and the cycle time in milliseconds (empty before a second frame).
std::string SnifferIdText(uint32_t id, bool extended);
std::string SnifferDataText(const SnifferRow& row);
std::string SnifferRateText(double rateHz);
std::string SnifferCycleText(double cycleMs);

// How strongly each hexadecimal digit of the bytes is highlighted: the freshest change
// among its four bits, the high digit of byte b at 2b. Notched bits do not count.
std::array<double, 16> SnifferDigitFades(const std::array<SnifferBit, 64>& grid);

// How hot each bit of the heat map is, 0-1: its changes against the bit that changed
// most, so that the busiest bit of a quiet identifier still stands out.
std::array<double, 64> SnifferHeat(const std::array<BitHeat, 64>& cells);

}  // namespace tovrin
