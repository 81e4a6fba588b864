// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "analysis/filter_error.h"

namespace tovrin {

enum class TokenKind {
    Word,    // letters, digits and '_', not beginning with a digit
    Number,  // a digit (or '-' and a digit) and what follows up to a space or a sign
    Text,    // "quoted", with \" and \\ inside
    Equal,
    NotEqual,
    Less,
    LessEqual,
    Greater,
    GreaterEqual,
    Mask,  // &
    And,   // and, &&
    Or,    // or, ||
    Not,   // not, !
    Open,
    Close,
    OpenBracket,
    CloseBracket,
    Colon,
    Dot,
    Dots,  // ..
    End,
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text;  // as typed
    std::string value;      // a text's content, escapes undone
    int column = 1;         // counting characters from 1
};

// The tokens of an expression, ending in End; or the first fault. Words are taken as
// typed: case is the parser's business, except that and/or/not are signs whatever
// their case.
std::variant<std::vector<Token>, FilterError> LexFilter(std::string_view expression);

}  // namespace tovrin
