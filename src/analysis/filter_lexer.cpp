// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/filter_lexer.h"

#include <array>
#include <utility>

#include "logs/log_fields.h"

namespace tovrin {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Only ASCII letters, digits and '_' count, so any byte of a multibyte character falls through
// Next to NotUnderstood.
bool IsWordCharacter(char c) { return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The three keywords are matched with SameLetters, so "AND" and "Not" become signs too; every
// other word, "in" included, stays a Word for the parser to judge.
TokenKind WordKind(std::string_view word) {
    if (SameLetters(word, "and")) return TokenKind::And;
    if (SameLetters(word, "or")) return TokenKind::Or;
    if (SameLetters(word, "not")) return TokenKind::Not;
    return TokenKind::Word;
}

struct Sign {
    std::string_view text;
    TokenKind kind;
};
// Longer signs first, so that "<=" is not read as "<".
constexpr std::array<Sign, 16> SIGNS{{{"==", TokenKind::Equal},
                                      {"!=", TokenKind::NotEqual},
                                      {"<=", TokenKind::LessEqual},
                                      {">=", TokenKind::GreaterEqual},
                                      {"&&", TokenKind::And},
                                      {"||", TokenKind::Or},
                                      {"..", TokenKind::Dots},
                                      {"<", TokenKind::Less},
                                      {">", TokenKind::Greater},
                                      {"&", TokenKind::Mask},
                                      {"!", TokenKind::Not},
                                      {"(", TokenKind::Open},
                                      {")", TokenKind::Close},
                                      {"[", TokenKind::OpenBracket},
                                      {"]", TokenKind::CloseBracket},
                                      {":", TokenKind::Colon}}};

class Lexer {
public:
    explicit Lexer(std::string_view text) : m_text(text) {}

    // Spaces are skipped before each token, and the first fault ends lexing at once. The End
    // token's text is the empty view at the end of the text, and its column is one past the last
    // character, so a fault about something missing at the end points there.
    std::variant<std::vector<Token>, FilterError> Run() {
        std::vector<Token> tokens;
        for (;;) {
            while (m_at < m_text.size() && IsSpace(m_text[m_at])) Advance(1);
            if (m_at == m_text.size()) break;
            std::variant<Token, FilterError> next = Next();
            if (auto* error = std::get_if<FilterError>(&next)) return std::move(*error);
            tokens.push_back(std::move(std::get<Token>(next)));
        }
        tokens.push_back({TokenKind::End, m_text.substr(m_at), {}, m_column});
        return tokens;
    }

private:
    std::variant<Token, FilterError> Next() {
        const char c = m_text[m_at];
        // A '-' begins a number only when a digit follows it: "-5" is one Number, while in "- 5"
        // the lone '-' is NotUnderstood.
        if (IsDigit(c) || (c == '-' && m_at + 1 < m_text.size() && IsDigit(m_text[m_at + 1]))) return Number();
        if (IsWordCharacter(c)) return Word();
        if (c == '"') return Text();
        // A lone '.' is the Dot of MESSAGE.SIGNAL; ".." is left to SIGNS, which gives Dots.
        if (c == '.' && !(m_at + 1 < m_text.size() && m_text[m_at + 1] == '.')) return Take(TokenKind::Dot, 1);
        for (const Sign& sign : SIGNS) {
            if (m_text.substr(m_at).starts_with(sign.text)) return Take(sign.kind, sign.text.size());
        }
        // The subject is the whole UTF-8 character, not just its first byte.
        return FilterError{m_column, FilterFault::NotUnderstood, std::string(Character()), {}};
    }

    // Digits, letters and points, up to a range's "..": "0x1F", "12.5", "0x12G".
    Token Number() {
        // Letters are taken as well, so "0x12G" is one token that ReadNumber rejects later. A
        // point is taken only when another does not follow it, so "1..5" gives Number "1", Dots
        // and Number "5".
        size_t end = m_at + 1;
        while (end < m_text.size()) {
            const char c = m_text[end];
            const bool point = c == '.' && !(end + 1 < m_text.size() && m_text[end + 1] == '.');
            if (!IsWordCharacter(c) && !point) break;
            ++end;
        }
        return Take(TokenKind::Number, end - m_at);
    }

    Token Word() {
        size_t end = m_at;
        while (end < m_text.size() && IsWordCharacter(m_text[end])) ++end;
        Token token = Take(TokenKind::Word, end - m_at);
        token.kind = WordKind(token.text);
        return token;
    }

    // A backslash makes the next character literal, whatever it is. A backslash as the last
    // character is kept as itself, and the text then runs out unclosed.
    std::variant<Token, FilterError> Text() {
        std::string value;
        for (size_t end = m_at + 1; end < m_text.size(); ++end) {
            const char c = m_text[end];
            if (c == '"') {
                // The token's text keeps both quotes, and its value holds the content without
                // them.
                Token token = Take(TokenKind::Text, end + 1 - m_at);
                token.value = std::move(value);
                return token;
            }
            if (c == '\\' && end + 1 < m_text.size()) ++end;
            value += m_text[end];
        }
        // The subject is everything from the opening quote to the end of the expression.
        return FilterError{m_column, FilterFault::TextNotClosed, std::string(m_text.substr(m_at)), {}};
    }

    Token Take(TokenKind kind, size_t length) {
        // The text is a view into the expression, so tokens live only as long as it does; the
        // parser's TextFrom depends on every token pointing into this one buffer.
        Token token{kind, m_text.substr(m_at, length), {}, m_column};
        Advance(length);
        return token;
    }

    // The whole character at the position, however many bytes it takes.
    std::string_view Character() const {
        // UTF-8 continuation bytes have 10 in their top two bits, so they are taken into the same
        // character.
        size_t end = m_at + 1;
        while (end < m_text.size() && (static_cast<unsigned char>(m_text[end]) & 0xC0) == 0x80) ++end;
        return m_text.substr(m_at, end - m_at);
    }

    // The column advances once per character, not per byte: the two bytes of "é" add 1.
    void Advance(size_t bytes) {
        for (size_t i = 0; i < bytes; ++i, ++m_at)
            if ((static_cast<unsigned char>(m_text[m_at]) & 0xC0) != 0x80) ++m_column;
    }

    std::string_view m_text;
    size_t m_at = 0;
    int m_column = 1;
};

}  // namespace

std::variant<std::vector<Token>, FilterError> LexFilter(std::string_view expression) { return Lexer(expression).Run(); }

}  // namespace tovrin
