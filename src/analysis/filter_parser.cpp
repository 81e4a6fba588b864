// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/filter_parser.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "analysis/filter_lexer.h"
#include "analysis/filter_values.h"
#include "logs/log_fields.h"

namespace tovrin {
namespace {

// The bound on byte indexes: a data[first:end] range must satisfy first < 8 and end ≤ 8.
constexpr int DATA_BYTES = 8;
// Deeper nesting than anyone writes; it bounds the recursion of parsing and compiling.
constexpr int NESTING_MAX = 100;

// Found as written, else the one found case-blind.
template <class Item, class Range>
const Item* FindName(const Range& items, std::string_view name, const auto& nameOf) {
    // An exact match returns at once, even when a case-blind match came earlier. Among case-blind
    // matches, the first in order wins. For example, with "speed" and "Speed" both present, the
    // name "Speed" finds the second one.
    const Item* blind = nullptr;
    for (const auto& entry : items) {
        const Item& item = nameOf(entry);
        if (item.name == name) return &item;
        if (!blind && SameLetters(item.name, name)) blind = &item;
    }
    return blind;
}

// Faults are thrown as this type from anywhere in the recursive parse and caught only in
// ParseFilter, which returns the error it carries.
struct Failure {
    FilterError error;
};

// The subject is the token as typed, and the column is the token's own.
[[noreturn]] void Fail(const Token& at, FilterFault fault, std::string_view context = {}) {
    throw Failure{{at.column, fault, std::string(at.text), std::string(context)}};
}

// The column given is that of the digits, after any 0x: where reading stopped making sense.
[[noreturn]] void FailNotANumber(const Token& at) {
    throw Failure{{at.column + (HasHexPrefix(at.text) ? 2 : 0), FilterFault::NotANumber, std::string(at.text), {}}};
}

class Parser {
public:
    Parser(std::string_view expression, const std::vector<Token>& tokens, const DbcSet* dbc)
        : m_expression(expression), m_tokens(tokens), m_dbc(dbc) {}

    // An expression of nothing but spaces lexes to End alone and fails as Empty at column 1.
    // Anything left once the expression is read, such as the "2" in "id == 1 2", is Unexpected.
    FilterTree Run() {
        if (Peek().kind == TokenKind::End) throw Failure{{1, FilterFault::Empty, {}, {}}};
        m_tree.root = Expression();
        if (Peek().kind != TokenKind::End) Fail(Peek(), FilterFault::Unexpected);
        return std::move(m_tree);
    }

private:
    // Both clamp to the last token, which is End, so reading past the end keeps yielding End
    // instead of running off the vector. Take still advances m_at.
    const Token& Peek() const { return m_tokens[std::min(m_at, m_tokens.size() - 1)]; }
    const Token& Take() { return m_tokens[std::min(m_at++, m_tokens.size() - 1)]; }

    int Add(FilterNode node) {
        m_tree.nodes.push_back(std::move(node));
        return static_cast<int>(m_tree.nodes.size() - 1);
    }
    int Join(FilterNode::Kind kind, int left, int right) { return Add({kind, left, right, {}}); }

    // The loop builds left-leaning chains: "a or b or c" becomes Or(Or(a, b), c). And binds
    // tighter because each operand here is a Term. FilterProgram::Emit walks these left chains.
    int Expression() {
        int left = Term();
        while (Peek().kind == TokenKind::Or) {
            Take();
            left = Join(FilterNode::Kind::Or, left, Term());
        }
        return left;
    }

    int Term() {
        int left = Factor();
        while (Peek().kind == TokenKind::And) {
            Take();
            left = Join(FilterNode::Kind::And, left, Factor());
        }
        return left;
    }

    // The token just taken is passed along so that "id == 1 and" can name "and" as the word
    // lacking a test. Only "not" and "(" count toward depth, which is raised before the recursion
    // and lowered after it.
    int Factor() {
        ExpectTestAfter(m_at > 0 ? &m_tokens[m_at - 1] : nullptr);
        const bool nests = Peek().kind == TokenKind::Not || Peek().kind == TokenKind::Open;
        if (nests && ++m_depth > NESTING_MAX) Fail(Peek(), FilterFault::NestedTooDeep);
        const int factor = NestedFactor();
        if (nests) --m_depth;
        return factor;
    }

    int NestedFactor() {
        if (Peek().kind == TokenKind::Not) {
            Take();
            return Join(FilterNode::Kind::Not, Factor(), -1);
        }
        if (Peek().kind == TokenKind::Open) {
            const Token& open = Take();
            // Parentheses add no node; the inner expression's node is returned as it is.
            const int inner = Expression();
            if (Peek().kind != TokenKind::Close) {
                // At the end, the fault points at the "(" that lacks its ")"; any other token in
                // the way is Unexpected.
                if (Peek().kind == TokenKind::End) Fail(open, FilterFault::CloseMissing);
                Fail(Peek(), FilterFault::Unexpected);
            }
            Take();
            return inner;
        }
        return Add({FilterNode::Kind::Test, -1, -1, Test()});
    }

    // A test must begin here: say what is missing at the end, or what is in the way.
    void ExpectTestAfter(const Token* before) const {
        const Token& next = Peek();
        if (next.kind == TokenKind::End && before) Fail(next, FilterFault::TestMissing, before->text);
        // A test can begin only with a word, so a number, a text or a sign here is Unexpected.
        const bool begins = next.kind == TokenKind::Not || next.kind == TokenKind::Open || next.kind == TokenKind::Word;
        if (!begins) Fail(next, FilterFault::Unexpected);
    }

    FilterTest Test() {
        const Token& word = Take();
        // The flags take no comparison. In "ext == 1" the "==" stays unread, and Term, Expression
        // or Run then reports it as Unexpected.
        for (const auto& [name, field] : {std::pair{"ext", FilterField::Extended},
                                          {"std", FilterField::Standard},
                                          {"rtr", FilterField::Remote},
                                          {"tx", FilterField::Sent},
                                          {"rx", FilterField::Received}}) {
            if (SameLetters(word.text, name)) return FilterTest{.field = field};
        }
        FilterTest test;
        if (SameLetters(word.text, "id")) {
            test.field = FilterField::Id;
        } else if (SameLetters(word.text, "len")) {
            test.field = FilterField::Length;
        } else if (SameLetters(word.text, "dt")) {
            test.field = FilterField::Dt;
        } else if (SameLetters(word.text, "data") && Peek().kind == TokenKind::OpenBracket) {
            ReadByteRange(word, test);
        } else if (!ReadMessage(word, test)) {
            return test;  // a bare message
        }
        // The field as typed, such as "data[0:2]" or "Brake.Speed", serves as the context of later
        // faults.
        const std::string_view field = TextFrom(word);
        const bool masked = ReadMask(field, test);
        ReadComparison(word, field, masked, test);
        return test;
    }

    // The expression's text from the token through the last one taken.
    std::string_view TextFrom(const Token& first) const {
        // Because every token is a view into m_expression, the span runs from the first token's
        // start to the last taken token's end, spaces included: "data [ 1 ]" comes out whole.
        const Token& last = m_tokens[m_at - 1];
        return m_expression.substr(first.text.data() - m_expression.data(),
                                   last.text.data() + last.text.size() - first.text.data());
    }

    void ReadByteRange(const Token& data, FilterTest& test) {
        test.field = FilterField::Bytes;
        // Without a colon the range is one byte: data[3] covers byte 3 only, and data[2:4] covers
        // bytes 2 and 3.
        const int first = ByteIndex(Take());
        int end = first + 1;
        if (Peek().kind == TokenKind::Colon) end = ByteIndex(Take());
        if (Peek().kind != TokenKind::CloseBracket) {
            if (Peek().kind == TokenKind::End) Fail(data, FilterFault::BracketMissing, TextFrom(data));
            Fail(Peek(), FilterFault::Unexpected);
        }
        Take();
        // The check waits until "]" is read, so the subject is the whole field. data[8], data[3:2]
        // and data[0:9] all fail here, because an index too large comes back from ByteIndex as 9.
        if (first >= DATA_BYTES || end <= first || end > DATA_BYTES)
            throw Failure{{data.column, FilterFault::ByteIndexOutOfRange, std::string(TextFrom(data)), {}}};
        test.firstByte = static_cast<uint8_t>(first);
        test.endByte = static_cast<uint8_t>(end);
    }

    // The number after "[" or ":"; indexes beyond the bytes come out as 9.
    int ByteIndex(const Token& sign) {
        // ValueToken also accepts a text, and the kind check turns it away as NotANumber. "1.5"
        // and "-1" are read as reals with no whole value, so they fail as NotWhole.
        const Token& token = ValueToken(sign);
        const std::optional<TypedNumber> number = ReadNumber(token.text);
        if (token.kind != TokenKind::Number || !number) FailNotANumber(token);
        if (!number->whole && std::isfinite(number->real)) Fail(token, FilterFault::NotWhole, "data");
        // A number too large to read has no whole value and an infinite real, so it falls to 9
        // just as 300 does. The int cast then stays small, and the range check in ReadByteRange
        // rejects it.
        return static_cast<int>(std::min<uint64_t>(number->whole.value_or(DATA_BYTES + 1), DATA_BYTES + 1));
    }

    // MESSAGE.SIGNAL (true: a comparison follows) or MESSAGE alone.
    bool ReadMessage(const Token& word, FilterTest& test) {
        // With no DBC loaded, FindMessage gives null, and the fault says so, so the message can
        // tell the two cases apart.
        const MessageDef* message = FindMessage(word.text);
        if (!message) Fail(word, m_dbc ? FilterFault::UnknownName : FilterFault::UnknownNameNoDbc);
        test.message = message;
        if (Peek().kind != TokenKind::Dot) {
            test.field = FilterField::Message;
            // "Brake == 1" and "Brake & 1" fail at the message's name: a bare message holds or
            // not, and has no value to compare.
            if (ComparisonOf(Peek()) || Peek().kind == TokenKind::Mask) Fail(word, FilterFault::MessageCompared);
            return false;
        }
        Take();
        const std::string_view dotted = TextFrom(word);
        const Token& name = Take();
        // "Brake." with nothing after it fails with context "Brake.".
        if (name.kind == TokenKind::End) Fail(name, FilterFault::SignalMissing, dotted);
        if (name.kind != TokenKind::Word) Fail(name, FilterFault::Unexpected);
        test.signal = FindName<SignalDef>(message->signalDefs, name.text,
                                          [](const SignalDef& signal) -> const SignalDef& { return signal; });
        if (!test.signal) Fail(name, FilterFault::UnknownSignal, message->name);
        test.field = FilterField::Signal;
        return true;
    }

    const MessageDef* FindMessage(std::string_view name) const {
        if (!m_dbc) return nullptr;
        if (const MessageDef* exact = m_dbc->FindByName(name)) return exact;
        return FindName<MessageDef>(m_dbc->Messages(), name,
                                    [](const MessageDef* message) -> const MessageDef& { return *message; });
    }

    // Only id, len and data bytes take a mask. The mask must fit the field, so "len & 16" is
    // OutOfRange.
    bool ReadMask(std::string_view field, FilterTest& test) {
        if (Peek().kind != TokenKind::Mask) return false;
        const Token& sign = Take();
        if (!IsWholeField(test.field)) Fail(sign, FilterFault::MaskNotInteger, field);
        test.mask = WholeValue(ValueToken(sign), field, test);
        return true;
    }

    void ReadComparison(const Token& first, std::string_view field, bool masked, FilterTest& test) {
        const std::optional<Comparison> comparison = ComparisonOf(Peek());
        if (!comparison) {
            // A masked field alone holds when it is not zero.
            if (!masked) throw Failure{{first.column, FilterFault::ComparisonMissing, std::string(field), {}}};
            // The range [0, 0], negated, holds when value & mask is not zero: "id & 0x100" holds
            // for id 0x1FF and not for 0x0FF.
            test.low = test.high = 0;
            test.negate = true;
            return;
        }
        const Token& sign = Take();
        const Token& value = ValueToken(sign);
        if (*comparison != Comparison::Within) {
            SetValue(field, test, *comparison, value);
            return;
        }
        if (Peek().kind != TokenKind::Dots) Fail(Peek(), FilterFault::RangeDotsMissing, field);
        const Token& upper = ValueToken(Take());
        // Each bound is set through SetValue on a copy so that setting one cannot disturb the
        // other: GreaterEqual fills test.low and LessEqual fills high.high, which is then copied
        // across. "id in 0x100..0x1FF" gives [0x100, 0x1FF].
        FilterTest high = test;
        SetValue(field, test, Comparison::GreaterEqual, value);
        SetValue(field, high, Comparison::LessEqual, upper);
        test.high = high.high;
        test.highReal = high.highReal;
        // "5..3" fails as EmptyRange, with the subject running from the first value through the
        // second as typed.
        const bool empty = IsWholeField(test.field) ? test.low > test.high : !(test.lowReal <= test.highReal);
        if (empty) {
            const size_t from = value.text.data() - m_expression.data();
            const size_t to = upper.text.data() + upper.text.size() - m_expression.data();
            throw Failure{
                {value.column, FilterFault::EmptyRange, std::string(m_expression.substr(from, to - from)), {}}};
        }
    }

    // The token after a sign, which must be a value.
    const Token& ValueToken(const Token& sign) {
        // Only a number or a quoted text counts as a value. A word, as in "id == foo", is
        // Unexpected, and the end of the expression is ValueMissing, naming the sign, such as
        // "==".
        const Token& value = Take();
        if (value.kind == TokenKind::Number || value.kind == TokenKind::Text) return value;
        if (value.kind == TokenKind::End) Fail(value, FilterFault::ValueMissing, sign.text);
        Fail(value, FilterFault::Unexpected);
    }

    void SetValue(std::string_view field, FilterTest& test, Comparison comparison, const Token& value) {
        // A text is looked up in the signal's value table, and the test then compares raw bits
        // through the whole range; byRawValue tells Matches to skip factor and offset.
        if (test.field == FilterField::Signal && value.kind == TokenKind::Text) {
            if (comparison != Comparison::Equal && comparison != Comparison::NotEqual)
                Fail(value, FilterFault::TextNeedsEquality);
            const int64_t* raw = test.signal->values.FindRaw(value.value);
            if (!raw)
                Fail(value, test.signal->values.Empty() ? FilterFault::TextWithoutTable : FilterFault::UnknownText,
                     field);
            test.byRawValue = true;
            SetWholeRange(test, comparison, static_cast<uint64_t>(*raw));
            return;
        }
        if (IsWholeField(test.field)) {
            SetWholeRange(test, comparison, WholeValue(value, field, test));
            return;
        }
        // Dt and a signal's physical value are compared as reals. A number too large to read comes
        // back infinite and is reported as OutOfRange.
        if (value.kind == TokenKind::Text) Fail(value, FilterFault::TextWithoutTable, field);
        const std::optional<TypedNumber> number = ReadNumber(value.text);
        if (!number) FailNotANumber(value);
        if (!std::isfinite(number->real)) Fail(value, FilterFault::OutOfRange, field);
        SetRealRange(test, comparison, number->real);
    }

    // The checks run in order: a text, then not a number, then a fraction or sign (NotWhole), then
    // too large. "id == 0x20000000" is OutOfRange, since it exceeds FieldMax for id.
    uint64_t WholeValue(const Token& value, std::string_view field, const FilterTest& test) {
        if (value.kind == TokenKind::Text) Fail(value, FilterFault::TextWithoutTable, field);
        const std::optional<TypedNumber> number = ReadNumber(value.text);
        if (!number) FailNotANumber(value);
        if (!number->whole && std::isfinite(number->real)) Fail(value, FilterFault::NotWhole, field);
        if (!number->whole || *number->whole > FieldMax(test)) Fail(value, FilterFault::OutOfRange, field);
        return *number->whole;
    }

    std::string_view m_expression;
    const std::vector<Token>& m_tokens;
    const DbcSet* m_dbc;
    size_t m_at = 0;
    int m_depth = 0;  // "not" and "(" around the factor being read
    FilterTree m_tree;
};

}  // namespace

// A lexing fault returns before any parsing. The tree holds no views into the tokens, so it
// outlives them; only its message and signal pointers tie it to `dbc`.
std::variant<FilterTree, FilterError> ParseFilter(std::string_view expression, const DbcSet* dbc) {
    std::variant<std::vector<Token>, FilterError> lexed = LexFilter(expression);
    if (auto* error = std::get_if<FilterError>(&lexed)) return std::move(*error);
    const std::vector<Token>& tokens = std::get<std::vector<Token>>(lexed);
    try {
        return Parser(expression, tokens, dbc).Run();
    } catch (const Failure& failure) {
        return failure.error;
    }
}

}  // namespace tovrin
