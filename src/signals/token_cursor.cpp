// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/token_cursor.h"

#include <charconv>
#include <cmath>

#include "text/escaped_text.h"

namespace tovrin {

const DbcToken* TokenCursor::PeekKind(TokenKind kind) const {
    // Null at the end or when the next token is of another kind; the cursor does not move.
    return !AtEnd() && m_tokens[m_pos].kind == kind ? &m_tokens[m_pos] : nullptr;
}

bool TokenCursor::TakePunctuation(char c) {
    const DbcToken* token = PeekKind(TokenKind::Punctuation);
    // Only the first character of a punctuation token is compared.
    if (!token || token->text[0] != c) return false;
    ++m_pos;
    return true;
}

std::optional<std::string_view> TokenCursor::TakeIdentifier() {
    const DbcToken* token = PeekKind(TokenKind::Identifier);
    if (!token) return std::nullopt;
    ++m_pos;
    return token->text;
}

std::optional<std::string> TokenCursor::TakeText() {
    const DbcToken* token = PeekKind(TokenKind::Text);
    if (!token) return std::nullopt;
    ++m_pos;
    std::string out;
    out.reserve(token->text.size());
    const std::string_view text = token->text;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && (text[i + 1] == '"' || text[i + 1] == '\\')) {
            out += text[++i];
        } else if (text[i] != '\r') {
            out += text[i];
        }
    }
    return out;
}

std::optional<uint64_t> TokenCursor::TakeUnsigned() {
    const DbcToken* token = PeekKind(TokenKind::Number);
    if (!token) return std::nullopt;
    uint64_t value = 0;
    const char* end = token->text.data() + token->text.size();
    const auto [ptr, error] = std::from_chars(token->text.data(), end, value);
    // The whole token must parse: "12.5" or a value above 2^64-1 fails and leaves the cursor in
    // place.
    if (error != std::errc() || ptr != end) return std::nullopt;
    ++m_pos;
    return value;
}

std::optional<int64_t> TokenCursor::TakeInteger() {
    const size_t start = m_pos;
    // On any failure below, m_pos returns to `start`, so a sign taken before a non-number is given
    // back as well.
    const bool negative = TakePunctuation('-');
    if (!negative) TakePunctuation('+');
    const std::optional<uint64_t> magnitude = TakeUnsigned();
    // Magnitude 2^63 is allowed only when negative, so -9223372036854775808 parses while
    // -9223372036854775809 fails.
    constexpr uint64_t kNegativeLimit = uint64_t{1} << 63;
    if (!magnitude || (negative && *magnitude > kNegativeLimit)) {
        m_pos = start;
        return std::nullopt;
    }
    // Negating in unsigned arithmetic avoids signed overflow; a positive 18446744073709551615
    // keeps its bits and reads as -1.
    return static_cast<int64_t>(negative ? uint64_t{0} - *magnitude : *magnitude);
}

std::optional<double> TokenCursor::TakeReal() {
    const size_t start = m_pos;
    const bool negative = TakePunctuation('-');
    if (!negative) TakePunctuation('+');
    const DbcToken* token = PeekKind(TokenKind::Number);
    double value = 0;
    bool read = false;
    if (token) {
        const char* end = token->text.data() + token->text.size();
        const auto [ptr, error] = std::from_chars(token->text.data(), end, value);
        // Text that parses to infinity or NaN is rejected like a malformed number.
        read = error == std::errc() && ptr == end && std::isfinite(value);
    }
    if (!read) {
        m_pos = start;
        return std::nullopt;
    }
    ++m_pos;
    // The sign is a separate token, so it is applied after parsing.
    return negative ? -value : value;
}

std::string TokenCursor::Found() const {
    if (AtEnd()) return "the end of the statement";
    const DbcToken& token = m_tokens[m_pos];
    if (token.kind == TokenKind::Text) return "a quoted text";
    // Any other token appears quoted, with its text escaped.
    return "'" + EscapedText(token.text) + "'";
}

}  // namespace tovrin
