// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/dbc_builder.h"

#include <charconv>
#include <cmath>

#include "signals/dbc_keywords.h"
#include "text/escaped_text.h"

namespace tovrin {
namespace {

// Bit 31 of a DBC message identifier marks a 29-bit extended identifier.
constexpr uint32_t kExtendedFlag = 0x80000000u;
constexpr uint32_t kIndependentSignals = 0xC0000000u;  // holds signals placed in no message
constexpr uint32_t kLargestStandardId = 0x7FF;
constexpr uint32_t kLargestExtendedId = 0x1FFFFFFF;

struct MuxMark {
    bool isMultiplexor = false;
    std::optional<int64_t> selectValue;
};

// "M", "m3" or "m3M".
std::optional<MuxMark> ReadMuxMark(std::string_view mark) {
    // "M" is a multiplexor with no select value, "m3" is selected by 3, and "m3M" is both; "m",
    // "mM" and "m-1" are refused because digits must follow the m.
    if (mark == "M") return MuxMark{true, std::nullopt};
    if (mark.size() < 2 || mark[0] != 'm') return std::nullopt;
    MuxMark out;
    if (mark.back() == 'M') {
        out.isMultiplexor = true;
        mark.remove_suffix(1);
    }
    uint64_t value = 0;
    const char* end = mark.data() + mark.size();
    const auto [ptr, error] = std::from_chars(mark.data() + 1, end, value);
    // The digits must fill the rest of the mark, and values above INT64_MAX are refused rather
    // than wrapped.
    if (error != std::errc() || ptr != end || value > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    out.selectValue = static_cast<int64_t>(value);
    return out;
}

// Lowercase hex without leading zeros, so 2047 gives "0x7ff"; 16 bytes hold any 32-bit value.
std::string Hex(uint32_t value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    return "0x" + std::string(buffer, result.ptr);
}

// Any kind other than Float reads as "double"; CheckLayout calls this only for kinds that are not
// Integer.
const char* KindName(ValueKind kind) { return kind == ValueKind::Float ? "float" : "double"; }

}  // namespace

DbcBuilder::DbcBuilder(std::string file) : m_file(file), m_problems(std::move(file)) {}

void DbcBuilder::Add(const DbcStatement& statement) {
    const std::string_view keyword = statement.keyword;
    // An empty keyword marks stray tokens, reported by the text of the first one.
    if (keyword.empty()) {
        m_problems.Add(statement.line, {},
                       "text outside any statement: '" + EscapedText(statement.tokens[0].text) + "'");
    } else if (keyword == "BU_") {
        AddNodes(statement);
    } else if (keyword == "BO_") {
        AddMessage(statement);
    } else if (keyword == "SG_") {
        AddSignal(statement);
    } else if (keyword == "CM_") {
        AddComment(statement);
    } else if (keyword == "BA_DEF_") {
        AddAttributeDefinition(statement);
    } else if (keyword == "BA_DEF_DEF_") {
        AddAttributeDefault(statement);
    } else if (keyword == "BA_") {
        AddAttribute(statement);
    } else if (keyword == "VAL_") {
        AddValueTexts(statement);
    } else if (keyword == "SIG_VALTYPE_") {
        AddValueType(statement);
    } else if (keyword == "SG_MUL_VAL_") {
        AddMuxRanges(statement);
    } else if (!IsDbcKeyword(keyword)) {
        m_problems.Add(statement.line, {}, "unknown statement " + std::string(keyword) + " skipped");
    }
    // Stray text inside a message does not end it; any other statement does.
    if (!keyword.empty() && keyword != "BO_" && keyword != "SG_") m_current = Current::None;
}

void DbcBuilder::Unreadable(const DbcStatement& statement, const std::string& subject, const std::string& expected,
                            const TokenCursor& cursor) {
    m_problems.Add(
        statement.line, subject,
        std::string(statement.keyword) + " statement skipped: expected " + expected + ", found " + cursor.Found());
}

void DbcBuilder::AddNodes(const DbcStatement& statement) {
    TokenCursor cursor(statement.tokens);
    // Names are gathered locally, so a malformed list adds none of them; further BU_ statements
    // append, duplicates included.
    if (!cursor.TakePunctuation(':')) return Unreadable(statement, {}, "':' after BU_", cursor);
    std::vector<std::string> nodes;
    while (const std::optional<std::string_view> node = cursor.TakeIdentifier()) nodes.emplace_back(*node);
    if (!cursor.AtEnd()) return Unreadable(statement, {}, "node names", cursor);
    m_nodes.insert(m_nodes.end(), nodes.begin(), nodes.end());
}

void DbcBuilder::AddMessage(const DbcStatement& statement) {
    // Set first so that, if the message is refused at any step, its SG_ lines are dropped silently
    // instead of each being reported as outside a message.
    m_current = Current::Skipped;
    TokenCursor cursor(statement.tokens);
    const std::optional<uint64_t> rawId = cursor.TakeUnsigned();
    // Identifiers wider than 32 bits are refused before the cast.
    if (!rawId || *rawId > UINT32_MAX) return Unreadable(statement, {}, "a message identifier", cursor);
    const auto id = static_cast<uint32_t>(*rawId);
    const std::optional<std::string_view> name = cursor.TakeIdentifier();
    if (!name) return Unreadable(statement, {}, "a message name", cursor);
    const std::string subject = MessageSubject(std::string(*name));
    if (!cursor.TakePunctuation(':')) return Unreadable(statement, subject, "':' after the name", cursor);
    const std::optional<uint64_t> length = cursor.TakeUnsigned();
    if (!length || *length > 64) return Unreadable(statement, subject, "a length of 0-64 bytes", cursor);
    const std::string_view sender = cursor.TakeIdentifier().value_or("");

    // The pseudo message for independent signals becomes neither a draft nor a problem; its raw id
    // is remembered as skipped, and its signals are dropped with it.
    if (id == kIndependentSignals || *name == "VECTOR__INDEPENDENT_SIG_MSG") {
        m_skippedRawIds.insert(id);
        return;
    }
    // 0x80000123 gives the extended id 0x123; 2048 without bit 31 is refused as a standard id
    // above 0x7FF.
    const bool extended = (id & kExtendedFlag) != 0;
    const uint32_t canId = id & ~kExtendedFlag;
    std::string fault;
    // With the flag set, bits 29-30 overflow 29 bits, as in 0xA0000000, whose id is 0x20000000.
    if (extended && canId > kLargestExtendedId) {
        fault = "identifier " + std::to_string(id) + " has bits set above the 29-bit identifier";
    } else if (!extended && canId > kLargestStandardId) {
        fault = "identifier " + std::to_string(id) + " (" + Hex(id) +
                ") is above 0x7FF but lacks the extended flag (bit 31, 0x80000000)";
    } else if (const auto previous = m_draftByRawId.find(id); previous != m_draftByRawId.end()) {
        fault = "identifier " + std::to_string(id) + " is already message " + m_drafts[previous->second].message.symbol;
    }
    if (!fault.empty()) {
        m_skippedRawIds.insert(id);
        return m_problems.Add(statement.line, subject, fault + "; the message and its signals are skipped");
    }

    Draft draft;
    draft.message.id = canId;
    draft.message.extended = extended;
    draft.message.name = draft.message.symbol = std::string(*name);
    draft.message.length = static_cast<uint32_t>(*length);
    draft.message.sender = std::string(sender);
    // The draft's index is its position before push_back; m_current becomes Message only here,
    // once the draft is in place.
    m_draftByRawId.emplace(id, m_drafts.size());
    m_drafts.push_back(std::move(draft));
    m_current = Current::Message;
}

void DbcBuilder::AddSignal(const DbcStatement& statement) {
    // The message was refused and already reported, so its signals are dropped without a problem
    // of their own.
    if (m_current == Current::Skipped) return;
    TokenCursor cursor(statement.tokens);
    const std::optional<std::string_view> name = cursor.TakeIdentifier();
    if (m_current == Current::None) {
        return m_problems.Add(statement.line, name ? "signal " + std::string(*name) : std::string(),
                              "SG_ outside a message (no BO_ line above it) skipped");
    }
    // m_drafts.back() is the open message, since Current::Message is set only right after a
    // push_back.
    Draft& draft = m_drafts.back();
    if (!name) return Unreadable(statement, MessageSubject(draft.message.name), "a signal name", cursor);
    const std::string subject = SignalSubject(std::string(*name), draft.message.name);

    MuxMark mark;
    // An identifier before ':' can only be a multiplexing mark, and an unreadable one skips the
    // signal.
    if (const std::optional<std::string_view> markText = cursor.TakeIdentifier()) {
        const std::optional<MuxMark> read = ReadMuxMark(*markText);
        if (!read) return Unreadable(statement, subject, "a multiplexing mark (M, m3 or m3M)", cursor);
        mark = *read;
    }
    SignalDef signal;
    signal.name = signal.symbol = std::string(*name);
    signal.line = statement.line;
    signal.isMultiplexor = mark.isMultiplexor;
    if (!cursor.TakePunctuation(':')) return Unreadable(statement, subject, "':' after the name", cursor);
    const std::optional<uint64_t> start = cursor.TakeUnsigned();
    if (!start || !cursor.TakePunctuation('|')) return Unreadable(statement, subject, "start|length", cursor);
    const std::optional<uint64_t> length = cursor.TakeUnsigned();
    if (!length || !cursor.TakePunctuation('@')) return Unreadable(statement, subject, "length@order", cursor);
    const std::optional<uint64_t> order = cursor.TakeUnsigned();
    // 1 means Intel and 0 means Motorola.
    if (!order || *order > 1) return Unreadable(statement, subject, "byte order 0 or 1", cursor);
    if (cursor.TakePunctuation('-')) {
        signal.isSigned = true;
    } else if (!cursor.TakePunctuation('+')) {
        return Unreadable(statement, subject, "sign + or -", cursor);
    }
    // Huge values are clamped, not wrapped, so CheckLayout refuses them: a length of 2^40 becomes
    // 4294967295 and fails the 1-64 check.
    signal.startBit = static_cast<uint32_t>(std::min<uint64_t>(*start, UINT32_MAX));
    signal.length = static_cast<uint32_t>(std::min<uint64_t>(*length, UINT32_MAX));
    signal.order = *order == 1 ? ByteOrder::Intel : ByteOrder::Motorola;

    std::optional<double> factor, offset, minimum, maximum;
    if (!cursor.TakePunctuation('(') || !(factor = cursor.TakeReal()) || !cursor.TakePunctuation(',') ||
        !(offset = cursor.TakeReal()) || !cursor.TakePunctuation(')')) {
        return Unreadable(statement, subject, "(factor,offset)", cursor);
    }
    if (!cursor.TakePunctuation('[') || !(minimum = cursor.TakeReal()) || !cursor.TakePunctuation('|') ||
        !(maximum = cursor.TakeReal()) || !cursor.TakePunctuation(']')) {
        return Unreadable(statement, subject, "[minimum|maximum]", cursor);
    }
    std::optional<std::string> unit = cursor.TakeText();
    if (!unit) return Unreadable(statement, subject, "a quoted unit", cursor);
    signal.factor = *factor;
    signal.offset = *offset;
    signal.scale = DecimalScale(*factor, *offset);
    signal.minimum = *minimum;
    signal.maximum = *maximum;
    signal.unit = std::move(*unit);
    // Receivers may be separated by commas or by nothing at all; any other token skips the whole
    // signal.
    while (!cursor.AtEnd()) {
        if (const auto receiver = cursor.TakeIdentifier()) {
            signal.receivers.emplace_back(*receiver);
        } else if (!cursor.TakePunctuation(',')) {
            return Unreadable(statement, subject, "receiving nodes", cursor);
        }
    }

    // A duplicate name keeps the first signal; the recorded index equals the position this signal
    // is about to take.
    if (!draft.signalIndex.emplace(signal.name, draft.message.signalDefs.size()).second) {
        return m_problems.Add(statement.line, subject, "a second signal of this name in the message is skipped");
    }
    draft.message.signalDefs.push_back(std::move(signal));
    // mux runs parallel to signalDefs, with one entry per kept signal at the same index, holding
    // its select value.
    draft.mux.push_back({mark.selectValue, {}, {}});
}

std::optional<DbcBuilder::SignalRef> DbcBuilder::ReadRef(const DbcStatement& statement, TokenCursor& cursor,
                                                         bool withSignal) {
    // On failure the problem is already reported and none is returned, so callers just stop; the
    // raw id keeps bit 31, matching the keys of m_draftByRawId.
    SignalRef ref;
    ref.line = statement.line;
    const std::optional<uint64_t> rawId = cursor.TakeUnsigned();
    if (!rawId || *rawId > UINT32_MAX) {
        Unreadable(statement, {}, "a message identifier", cursor);
        return std::nullopt;
    }
    ref.rawId = static_cast<uint32_t>(*rawId);
    // With withSignal false, this reads a reference to a whole message.
    if (withSignal) {
        const std::optional<std::string_view> signal = cursor.TakeIdentifier();
        if (!signal) {
            Unreadable(statement, {}, "a signal name", cursor);
            return std::nullopt;
        }
        ref.signal = std::string(*signal);
    }
    return ref;
}

void DbcBuilder::CheckLayout(MessageDef& message, SignalDef& signal) {
    const std::string subject = SignalSubject(signal.symbol, message.symbol);
    // The checks run in order: a float or double must have 32 or 64 bits, the length must be 1-64,
    // the bits must lie in 8 bytes, and they must fit the message length. The first failure
    // reports and returns.
    const uint32_t floatLength = signal.kind == ValueKind::Float ? 32 : 64;
    if (signal.kind != ValueKind::Integer && signal.length != floatLength) {
        return m_problems.Add(signal.line, subject,
                              std::string("SIG_VALTYPE_ makes it a ") + KindName(signal.kind) + " of " +
                                  std::to_string(floatLength) + " bits, but it has " + std::to_string(signal.length));
    }
    if (signal.length < 1 || signal.length > 64) {
        return m_problems.Add(signal.line, subject, "length " + std::to_string(signal.length) + " is not 1-64 bits");
    }
    signal.layout = BitLayout::Make(signal.startBit, signal.length, signal.order);
    if (!signal.layout) {
        return m_problems.Add(signal.line, subject,
                              "start bit " + std::to_string(signal.startBit) + " and length " +
                                  std::to_string(signal.length) + " leave the first 8 data bytes");
    }
    // Motorola start 7 with length 16 needs 2 bytes, so in a 1-byte message the signal stays
    // listed but has no layout.
    if (signal.layout->BytesNeeded() > message.length) {
        m_problems.Add(signal.line, subject,
                       "reaches byte " + std::to_string(signal.layout->BytesNeeded()) +
                           ", past the message length of " + std::to_string(message.length) + " bytes; never decoded");
        signal.layout.reset();
    }
}

DbcDatabase DbcBuilder::Finish() {
    // Late statements are applied before any layout is checked below, and CheckLayout reads each
    // signal's kind.
    ApplyLateStatements();
    DbcDatabase database;
    database.file = m_file;
    // The contents are moved out, so a second Finish would find no nodes and empty messages.
    database.nodes = std::move(m_nodes);
    database.messages.reserve(m_drafts.size());
    for (Draft& draft : m_drafts) {
        for (SignalDef& signal : draft.message.signalDefs) CheckLayout(draft.message, signal);
        // Runs after every layout of the message is checked, using the mux entries kept beside
        // signalDefs.
        LinkMultiplexing(draft.message, draft.mux, m_problems);
        database.messages.push_back(std::move(draft.message));
    }
    database.problems = m_problems.Take();
    return database;
}

}  // namespace tovrin
