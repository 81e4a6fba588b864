// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

namespace tovrin::test {

// A DBC for the signal tests, in Windows-1252: EEC1, an extended identifier with a value
// table (one text holds a quote and a line break); Climate, Motorola signals across three
// bytes and ending on a byte boundary, a unit with a space and one in Windows-1252 ("°C");
// Modes, a multiplexor written after its signals; Counter, 64 bits under a low extended
// identifier; Level, a float.
extern const char SIGNALS_DBC[];

// What json_objects.py, a strict JSON reader, read in each line: "KEY=TYPE:VALUE ...".
// The lines' file goes into `directory`. Fails the test when a line is not one object.
std::vector<std::string> ReadWithJsonReader(const std::string& jsonLines, const std::string& directory);

}  // namespace tovrin::test
