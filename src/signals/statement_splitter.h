// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string_view>
#include <vector>

#include "signals/dbc_lexer.h"

namespace tovrin {

struct DbcStatement {
    std::string_view keyword;  // empty for text that begins no statement
    size_t line = 0;
    std::vector<DbcToken> tokens;  // after the keyword, without the closing ';'
};

// Groups tokens into statements. A statement begins with an identifier at the start of
// a line. VERSION, BS_, BO_ and SG_ end with their line; the lists after NS_ (keywords)
// and BU_ (node names) run on over lines that hold one name each; every other statement
// ends at ';' or, when that is missing, before the next line that begins with a keyword.
// So each token is looked at once and no damage spreads past the next keyword line.
class StatementSplitter {
public:
    explicit StatementSplitter(std::string_view text);

    // Fills `statement` (reusing its storage); false at the end of the text.
    bool Next(DbcStatement& statement);
    size_t UnclosedTextLine() const { return m_lexer.UnclosedTextLine(); }

private:
    const DbcToken& Peek(size_t ahead = 0);
    DbcToken Take();
    void TakeLine(DbcStatement& statement);
    void TakeNameList(DbcStatement& statement, bool keywords);  // keywords: may a line hold one
    void TakeUntilSemicolon(DbcStatement& statement);

    DbcLexer m_lexer;
    DbcToken m_ahead[2];
    size_t m_buffered = 0;
};

}  // namespace tovrin
