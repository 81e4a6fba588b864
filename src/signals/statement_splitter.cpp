// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/statement_splitter.h"

#include "signals/dbc_keywords.h"

namespace tovrin {
namespace {

// These statements end with the last token on their line, whatever follows it.
bool IsLineStatement(std::string_view keyword) {
    return keyword == "BO_" || keyword == "SG_" || keyword == "BS_" || keyword == "VERSION";
}

// Only an identifier that opens a line can begin a statement; anything else counts as stray text.
bool StartsStatement(const DbcToken& token) { return token.startsLine && token.kind == TokenKind::Identifier; }

}  // namespace

StatementSplitter::StatementSplitter(std::string_view text) : m_lexer(text) {}

// Pulls tokens from the lexer until `ahead` is buffered; the buffer holds two tokens, so `ahead`
// may only be 0 or 1.
const DbcToken& StatementSplitter::Peek(size_t ahead) {
    while (m_buffered <= ahead) m_ahead[m_buffered++] = m_lexer.Next();
    return m_ahead[ahead];
}

// Peek first so at least one token is buffered, then shift the second slot forward; the stale copy
// left in slot 1 is ignored because m_buffered drops.
DbcToken StatementSplitter::Take() {
    Peek();
    const DbcToken token = m_ahead[0];
    m_ahead[0] = m_ahead[1];
    --m_buffered;
    return token;
}

bool StatementSplitter::Next(DbcStatement& statement) {
    statement.tokens.clear();
    statement.keyword = {};
    // The keyword token is consumed here and never stored in `tokens`.
    const DbcToken first = Take();
    // At End the statement stays cleared, with an empty keyword.
    if (first.kind == TokenKind::End) return false;
    statement.line = first.line;
    if (!StartsStatement(first)) {
        // Stray text: gather it up to the next line start so it is reported once.
        statement.tokens.push_back(first);
        while (Peek().kind != TokenKind::End && !Peek().startsLine) statement.tokens.push_back(Take());
        return true;
    }
    statement.keyword = first.text;
    if (statement.keyword == "NS_") {
        TakeNameList(statement, true);
    } else if (statement.keyword == "BU_") {
        TakeNameList(statement, false);
    } else if (IsLineStatement(statement.keyword)) {
        TakeLine(statement);
    } else {
        TakeUntilSemicolon(statement);
    }
    return true;
}

void StatementSplitter::TakeLine(DbcStatement& statement) {
    while (Peek().kind != TokenKind::End && !Peek().startsLine) statement.tokens.push_back(Take());
}

// After the keyword's own line, each following line that holds exactly one identifier is taken;
// Peek(1) must start a new line or be End. For BU_ a keyword such as BO_ alone on a line ends the
// list instead of joining it.
void StatementSplitter::TakeNameList(DbcStatement& statement, bool keywords) {
    TakeLine(statement);
    // Each following line that holds a single name belongs to the list.
    while (StartsStatement(Peek()) && (Peek(1).startsLine || Peek(1).kind == TokenKind::End) &&
           (keywords || !IsDbcKeyword(Peek().text))) {
        statement.tokens.push_back(Take());
    }
}

void StatementSplitter::TakeUntilSemicolon(DbcStatement& statement) {
    while (true) {
        const DbcToken& next = Peek();
        if (next.kind == TokenKind::End) return;
        // A keyword at a line start ends an unclosed statement without being consumed, so the next
        // call to Next starts there.
        if (StartsStatement(next) && IsDbcKeyword(next.text)) return;
        DbcToken token = Take();
        // The ';' is consumed but not stored.
        if (token.kind == TokenKind::Punctuation && token.text == ";") return;
        statement.tokens.push_back(token);
    }
}

}  // namespace tovrin
