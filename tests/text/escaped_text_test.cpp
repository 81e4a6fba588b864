// SPDX-License-Identifier: GPL-3.0-or-later
#include "text/escaped_text.h"

#include <gtest/gtest.h>

namespace tovrin {
namespace {

TEST(EscapedText, KeepsCharactersAndEscapesWhatCouldSteerATerminal) {
    struct Case {
        std::string text, escaped;
    } const cases[] = {
        {"rpm", "rpm"},
        {"\xC2\xB0"
         "C",
         "\xC2\xB0"
         "C"},                         // U+00B0 is a character, not a control
        {"km/h \"x\"", "km/h \"x\""},  // quotes are the caller's business
        {"a\\b", "a\\\\b"},            // so an escape is never ambiguous
        {"line\nnext\r\tend", "line\\nnext\\r\\tend"},
        {"\x1B[2J", "\\u001B[2J"},  // would clear the screen
        {std::string("a\0b", 3), "a\\u0000b"},
        {"\x7F", "\\u007F"},
        {"\xC2\x9B"
         "31m",
         "\\u009B31m"},                           // U+009B starts a terminal command too
        {"\xC2\x9F\xC2\xA0", "\\u009F\xC2\xA0"},  // the last C1 control, then a no-break space
        {"\xB0"
         "C",
         "\\xB0C"},                        // not UTF-8
        {"x\xE5\xB8", "x\\xE5\\xB8"},      // a sequence cut off
        {"\xE5\xB8\xA7", "\xE5\xB8\xA7"},  // 帧
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(EscapedText(c.text), c.escaped);
    }
}

}  // namespace
}  // namespace tovrin
