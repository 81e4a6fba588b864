// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "signals/dbc_lexer.h"

namespace tovrin {

// Reads the tokens of one statement in order. Each Take* call consumes a token only
// when it is of the kind asked for, so a failed call leaves the cursor where it was.
class TokenCursor {
public:
    explicit TokenCursor(std::span<const DbcToken> tokens) : m_tokens(tokens) {}

    bool AtEnd() const { return m_pos >= m_tokens.size(); }
    bool TakePunctuation(char c);
    std::optional<std::string_view> TakeIdentifier();
    std::optional<std::string> TakeText();  // escapes resolved, line ends as "\n"
    std::optional<uint64_t> TakeUnsigned();
    // An optional sign, then digits; a value above the signed range is kept as its bits.
    std::optional<int64_t> TakeInteger();
    std::optional<double> TakeReal();  // an optional sign, then any number
    // What stands next, for a problem text: "'xyz'" or "the end of the statement".
    std::string Found() const;

private:
    const DbcToken* PeekKind(TokenKind kind) const;

    std::span<const DbcToken> m_tokens;
    size_t m_pos = 0;
};

}  // namespace tovrin
