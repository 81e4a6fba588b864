// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace tovrin {

// Files written on Windows often mix in Windows-1252 bytes ("°C" as B0 43). Keeps every
// well-formed UTF-8 sequence and reads each other byte as Windows-1252; the five bytes
// that code page leaves unassigned become the Latin-1 control characters.
std::string Utf8OrWindows1252ToUtf8(std::string_view bytes);

}  // namespace tovrin
