// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace tovrin {

// Text from a file, made safe to print: a backslash is doubled, line ends and tabs
// become \n, \r and \t, other control characters (C0, DEL, C1) \u00HH, and bytes that
// are not well-formed UTF-8 \xHH, so that no file can steer a terminal or break a
// line in two. Other characters stay as they are.
std::string EscapedText(std::string_view utf8);

// EscapedText in double quotes, a quote inside escaped as \": for well-formed UTF-8 it
// is also a JSON string.
std::string QuotedText(std::string_view utf8);

}  // namespace tovrin
