// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/dbc_lexer.h"

#include "signals/dbc_keywords.h"

namespace tovrin {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsIdentifierStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool IsIdentifierPart(char c) { return IsIdentifierStart(c) || IsDigit(c); }

}  // namespace

DbcLexer::DbcLexer(std::string_view text) : m_text(text) {}

// A newline raises the line count and marks the next token as starting a line. Other blanks, CR
// included, are skipped, so CRLF counts as one line.
void DbcLexer::SkipSpace() {
    while (m_pos < m_text.size()) {
        const char c = m_text[m_pos];
        if (c == '\n') {
            ++m_line;
            m_atLineStart = true;
        } else if (c != ' ' && c != '\t' && c != '\r' && c != '\f' && c != '\v') {
            return;
        }
        ++m_pos;
    }
}

// Line and startsLine are taken before reading, so a multi-line text carries the line of its
// opening quote. At the end an End token with empty text is returned, on every later call too.
DbcToken DbcLexer::Next() {
    SkipSpace();
    DbcToken token;
    token.line = m_line;
    token.startsLine = m_atLineStart;
    m_atLineStart = false;
    if (m_pos >= m_text.size()) return token;

    const size_t start = m_pos;
    const char c = m_text[m_pos];
    if (c == '"') return ReadText(token);
    if (IsIdentifierStart(c)) {
        while (m_pos < m_text.size() && IsIdentifierPart(m_text[m_pos])) ++m_pos;
        token.kind = TokenKind::Identifier;
    } else if (IsDigit(c) || (c == '.' && m_pos + 1 < m_text.size() && IsDigit(m_text[m_pos + 1]))) {
        while (m_pos < m_text.size() && (IsDigit(m_text[m_pos]) || m_text[m_pos] == '.')) ++m_pos;
        // An exponent is taken only when E is followed by a digit, or by a sign and a digit.
        // "1E-005" is one token, while in "3e" the e starts an identifier.
        const bool exponent = m_pos + 1 < m_text.size() && (m_text[m_pos] == 'e' || m_text[m_pos] == 'E') &&
                              (IsDigit(m_text[m_pos + 1]) || ((m_text[m_pos + 1] == '+' || m_text[m_pos + 1] == '-') &&
                                                              m_pos + 2 < m_text.size() && IsDigit(m_text[m_pos + 2])));
        if (exponent) {
            m_pos += 2;
            while (m_pos < m_text.size() && IsDigit(m_text[m_pos])) ++m_pos;
        }
        token.kind = TokenKind::Number;
    } else {
        // Any other byte becomes a one-byte punctuation token, '-' and ':' included. A multi-byte
        // UTF-8 character outside quotes becomes several such tokens.
        ++m_pos;
        token.kind = TokenKind::Punctuation;
    }
    // The token is a view into the text given to the lexer, which must outlive it.
    token.text = m_text.substr(start, m_pos - start);
    return token;
}

// True when the line starting at `pos` begins with a statement keyword: a quoted text
// cannot run on into it.
bool DbcLexer::KeywordLineAt(size_t pos) const {
    while (pos < m_text.size() && (m_text[pos] == ' ' || m_text[pos] == '\t')) ++pos;
    const size_t start = pos;
    while (pos < m_text.size() && IsIdentifierPart(m_text[pos])) ++pos;
    // The word must be whole and be followed by a blank, ':', a line end or the end of the file,
    // so "BO_;" does not count.
    if (pos == start || !IsDbcKeyword(m_text.substr(start, pos - start))) return false;
    return pos == m_text.size() || m_text[pos] == ' ' || m_text[pos] == '\t' || m_text[pos] == ':' ||
           m_text[pos] == '\r' || m_text[pos] == '\n';
}

// Scans ahead with its own position and line count, and commits them only at the closing quote.
DbcToken DbcLexer::ReadText(DbcToken token) {
    token.kind = TokenKind::Text;
    const size_t start = ++m_pos;
    size_t line = m_line;
    for (size_t i = start; i < m_text.size(); ++i) {
        const char c = m_text[i];
        if (c == '"') {
            token.text = m_text.substr(start, i - start);
            m_pos = i + 1;
            m_line = line;
            return token;
        }
        if (c == '\\' && i + 1 < m_text.size() && (m_text[i + 1] == '"' || m_text[i + 1] == '\\')) {
            ++i;
        } else if (c == '\n') {
            // A quote left open would otherwise swallow statements up to the next quote.
            if (KeywordLineAt(i + 1)) return UnclosedText(token, start, i);
            ++line;
        }
    }
    return UnclosedText(token, start, m_text.size());
}

// Only the first unclosed quote's line is kept. Lines are recounted from just after the opening
// quote, because ReadText did not commit its count. When end is a newline, that newline is left
// for SkipSpace, which counts it and marks the keyword line's first token as a line start.
DbcToken DbcLexer::UnclosedText(DbcToken token, size_t start, size_t end) {
    if (m_unclosedTextLine == 0) m_unclosedTextLine = token.line;
    token.text = m_text.substr(start, end - start);
    for (size_t i = m_pos; i < end; ++i) m_line += m_text[i] == '\n';
    m_pos = end;
    return token;
}

}  // namespace tovrin
