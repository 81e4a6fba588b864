// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tovrin {

enum class TokenKind : uint8_t { Identifier, Number, Text, Punctuation, End };

struct DbcToken {
    TokenKind kind = TokenKind::End;
    std::string_view text;  // Text tokens: between the quotes, escapes left as written
    size_t line = 0;
    bool startsLine = false;  // first token after a line break outside quotes
};

// Cuts DBC text into tokens in one pass. Numbers are unsigned ("1.5", "1E-005"): a sign
// is a punctuation token of its own, so ranges such as "3-5" read as three tokens.
class DbcLexer {
public:
    explicit DbcLexer(std::string_view text);

    DbcToken Next();
    // The line of the first quote that never closed (0: none). Such a text ends before
    // the next line that begins with a statement keyword, or with the file.
    size_t UnclosedTextLine() const { return m_unclosedTextLine; }

private:
    void SkipSpace();
    DbcToken ReadText(DbcToken token);
    DbcToken UnclosedText(DbcToken token, size_t start, size_t end);
    bool KeywordLineAt(size_t pos) const;

    std::string_view m_text;
    size_t m_pos = 0;
    size_t m_line = 1;
    bool m_atLineStart = true;
    size_t m_unclosedTextLine = 0;
};

}  // namespace tovrin
