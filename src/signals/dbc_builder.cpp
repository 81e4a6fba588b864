// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/dbc_builder.h"

#include <charconv>
#include <cmath>

#include "signals/dbc_keywords.h"
#include "text/escaped_text.h"

namespace tovrin {
namespace {

constexpr uint32_t kExtendedFlag = 0x80000000u;
constexpr uint32_t kIndependentSignals = 0xC0000000u;  // holds signals placed in no message
constexpr uint32_t kLargestStandardId = 0x7FF;
constexpr uint32_t kLargestExtendedId = 0x1FFFFFFF;
constexpr std::string_view kFrameFormat = "VFrameFormat";
constexpr std::string_view kJ1939Format = "J1939PG";

struct MuxMark {
    bool isMultiplexor = false;
    std::optional<int64_t> selectValue;
};

// "M", "m3" or "m3M".
std::optional<MuxMark> ReadMuxMark(std::string_view mark) {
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
    if (error != std::errc() || ptr != end || value > static_cast<uint64_t>(INT64_MAX)) return std::nullopt;
    out.selectValue = static_cast<int64_t>(value);
    return out;
}

std::string Hex(uint32_t value) {
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    return "0x" + std::string(buffer, result.ptr);
}

constexpr const char* kCycleTime = "GenMsgCycleTime";
// Names longer than the 32 characters some tools allow, for the short ones in BO_ and SG_.
constexpr const char* kMessageLongName = "SystemMessageLongSymbol";
constexpr const char* kSignalLongName = "SystemSignalLongSymbol";

const char* KindName(ValueKind kind) { return kind == ValueKind::Float ? "float" : "double"; }

}  // namespace

DbcBuilder::DbcBuilder(std::string file) : m_file(file), m_problems(std::move(file)) {}

void DbcBuilder::Add(const DbcStatement& statement) {
    const std::string_view keyword = statement.keyword;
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
    if (!cursor.TakePunctuation(':')) return Unreadable(statement, {}, "':' after BU_", cursor);
    std::vector<std::string> nodes;
    while (const std::optional<std::string_view> node = cursor.TakeIdentifier()) nodes.emplace_back(*node);
    if (!cursor.AtEnd()) return Unreadable(statement, {}, "node names", cursor);
    m_nodes.insert(m_nodes.end(), nodes.begin(), nodes.end());
}

void DbcBuilder::AddMessage(const DbcStatement& statement) {
    m_current = Current::Skipped;
    TokenCursor cursor(statement.tokens);
    const std::optional<uint64_t> rawId = cursor.TakeUnsigned();
    if (!rawId || *rawId > UINT32_MAX) return Unreadable(statement, {}, "a message identifier", cursor);
    const auto id = static_cast<uint32_t>(*rawId);
    const std::optional<std::string_view> name = cursor.TakeIdentifier();
    if (!name) return Unreadable(statement, {}, "a message name", cursor);
    const std::string subject = MessageSubject(std::string(*name));
    if (!cursor.TakePunctuation(':')) return Unreadable(statement, subject, "':' after the name", cursor);
    const std::optional<uint64_t> length = cursor.TakeUnsigned();
    if (!length || *length > 64) return Unreadable(statement, subject, "a length of 0-64 bytes", cursor);
    const std::string_view sender = cursor.TakeIdentifier().value_or("");

    if (id == kIndependentSignals || *name == "VECTOR__INDEPENDENT_SIG_MSG") {
        m_skippedRawIds.insert(id);
        return;
    }
    const bool extended = (id & kExtendedFlag) != 0;
    const uint32_t canId = id & ~kExtendedFlag;
    std::string fault;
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
    m_draftByRawId.emplace(id, m_drafts.size());
    m_drafts.push_back(std::move(draft));
    m_current = Current::Message;
}

void DbcBuilder::AddSignal(const DbcStatement& statement) {
    if (m_current == Current::Skipped) return;
    TokenCursor cursor(statement.tokens);
    const std::optional<std::string_view> name = cursor.TakeIdentifier();
    if (m_current == Current::None) {
        return m_problems.Add(statement.line, name ? "signal " + std::string(*name) : std::string(),
                              "SG_ outside a message (no BO_ line above it) skipped");
    }
    Draft& draft = m_drafts.back();
    if (!name) return Unreadable(statement, MessageSubject(draft.message.name), "a signal name", cursor);
    const std::string subject = SignalSubject(std::string(*name), draft.message.name);

    MuxMark mark;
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
    if (!order || *order > 1) return Unreadable(statement, subject, "byte order 0 or 1", cursor);
    if (cursor.TakePunctuation('-')) {
        signal.isSigned = true;
    } else if (!cursor.TakePunctuation('+')) {
        return Unreadable(statement, subject, "sign + or -", cursor);
    }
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
    while (!cursor.AtEnd()) {
        if (const auto receiver = cursor.TakeIdentifier()) {
            signal.receivers.emplace_back(*receiver);
        } else if (!cursor.TakePunctuation(',')) {
            return Unreadable(statement, subject, "receiving nodes", cursor);
        }
    }

    if (!draft.signalIndex.emplace(signal.name, draft.message.signalDefs.size()).second) {
        return m_problems.Add(statement.line, subject, "a second signal of this name in the message is skipped");
    }
    draft.message.signalDefs.push_back(std::move(signal));
    draft.mux.push_back({mark.selectValue, {}, {}});
}

std::optional<DbcBuilder::SignalRef> DbcBuilder::ReadRef(const DbcStatement& statement, TokenCursor& cursor,
                                                         bool withSignal) {
    SignalRef ref;
    ref.line = statement.line;
    const std::optional<uint64_t> rawId = cursor.TakeUnsigned();
    if (!rawId || *rawId > UINT32_MAX) {
        Unreadable(statement, {}, "a message identifier", cursor);
        return std::nullopt;
    }
    ref.rawId = static_cast<uint32_t>(*rawId);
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

void DbcBuilder::AddComment(const DbcStatement& statement) {
    TokenCursor cursor(statement.tokens);
    const std::optional<std::string_view> about = cursor.TakeIdentifier();
    if (!about || (*about != "BO_" && *about != "SG_")) return;  // the network's, a node's, a variable's
    std::optional<SignalRef> ref = ReadRef(statement, cursor, *about == "SG_");
    if (!ref) return;
    ref->keyword = "CM_";
    std::optional<std::string> text = cursor.TakeText();
    if (!text) return Unreadable(statement, {}, "a quoted comment", cursor);
    m_comments.emplace_back(std::move(*ref), std::move(*text));
}

void DbcBuilder::AddAttributeDefinition(const DbcStatement& statement) {
    TokenCursor cursor(statement.tokens);
    if (cursor.TakeIdentifier() != "BO_" || cursor.TakeText() != kFrameFormat || cursor.TakeIdentifier() != "ENUM")
        return;
    for (uint64_t index = 0; const std::optional<std::string> entry = cursor.TakeText(); ++index) {
        if (*entry == kJ1939Format) m_j1939Format = index;
        cursor.TakePunctuation(',');
    }
}

void DbcBuilder::AddAttributeDefault(const DbcStatement& statement) {
    TokenCursor cursor(statement.tokens);
    const std::optional<std::string> name = cursor.TakeText();
    if (name == kFrameFormat) {
        m_defaultFormatText = cursor.TakeText();
        m_defaultFormat = cursor.TakeUnsigned();
        return;
    }
    if (name != kCycleTime) return;
    const std::optional<double> value = cursor.TakeReal();
    if (!value) return Unreadable(statement, {}, "a cycle time in ms", cursor);
    m_defaultCycleTime = *value;
}

void DbcBuilder::AddAttribute(const DbcStatement& statement) {
    TokenCursor cursor(statement.tokens);
    const std::optional<std::string> attribute = cursor.TakeText();
    const bool ofSignal = attribute == kSignalLongName;
    if (attribute != kCycleTime && attribute != kFrameFormat && attribute != kMessageLongName && !ofSignal) return;
    if (cursor.TakeIdentifier() != (ofSignal ? "SG_" : "BO_")) return;
    std::optional<SignalRef> ref = ReadRef(statement, cursor, ofSignal);
    if (!ref) return;
    ref->keyword = "BA_";
    if (attribute == kFrameFormat) {
        const std::optional<uint64_t> format = cursor.TakeUnsigned();
        if (!format) return Unreadable(statement, {}, "a frame format number", cursor);
        m_frameFormats.emplace_back(std::move(*ref), *format);
    } else if (attribute == kCycleTime) {
        const std::optional<double> value = cursor.TakeReal();
        if (!value) return Unreadable(statement, {}, "a cycle time in ms", cursor);
        m_cycleTimes.emplace_back(std::move(*ref), *value);
    } else {
        std::optional<std::string> name = cursor.TakeText();
        if (!name) return Unreadable(statement, {}, "a quoted name", cursor);
        m_longNames.emplace_back(std::move(*ref), std::move(*name));
    }
}

void DbcBuilder::AddValueTexts(const DbcStatement& statement) {
    TokenCursor cursor(statement.tokens);
    if (cursor.AtEnd() || statement.tokens[0].kind != TokenKind::Number) return;  // an environment variable's
    std::optional<SignalRef> ref = ReadRef(statement, cursor, true);
    if (!ref) return;
    ref->keyword = "VAL_";
    std::vector<ValueTable::Entry> entries;
    while (!cursor.AtEnd()) {
        const std::optional<int64_t> raw = cursor.TakeInteger();
        std::optional<std::string> text = raw ? cursor.TakeText() : std::nullopt;
        if (!text) return Unreadable(statement, {}, "a whole number and a quoted text", cursor);
        entries.emplace_back(*raw, std::move(*text));
    }
    m_valueTexts.emplace_back(std::move(*ref), std::move(entries));
}

void DbcBuilder::AddValueType(const DbcStatement& statement) {
    TokenCursor cursor(statement.tokens);
    std::optional<SignalRef> ref = ReadRef(statement, cursor, true);
    if (!ref) return;
    ref->keyword = "SIG_VALTYPE_";
    cursor.TakePunctuation(':');
    const std::optional<uint64_t> type = cursor.TakeUnsigned();
    if (!type || *type > 2) return Unreadable(statement, {}, "value type 0, 1 or 2", cursor);
    const ValueKind kinds[] = {ValueKind::Integer, ValueKind::Float, ValueKind::Double};
    m_valueKinds.emplace_back(std::move(*ref), kinds[*type]);
}

void DbcBuilder::AddMuxRanges(const DbcStatement& statement) {
    TokenCursor cursor(statement.tokens);
    std::optional<SignalRef> ref = ReadRef(statement, cursor, true);
    if (!ref) return;
    ref->keyword = "SG_MUL_VAL_";
    MuxDeclaration declaration;
    const std::optional<std::string_view> selector = cursor.TakeIdentifier();
    if (!selector) return Unreadable(statement, {}, "a multiplexor name", cursor);
    declaration.selectorName = std::string(*selector);
    while (!cursor.AtEnd()) {
        const std::optional<uint64_t> low = cursor.TakeUnsigned();
        const std::optional<uint64_t> high = low && cursor.TakePunctuation('-') ? cursor.TakeUnsigned() : std::nullopt;
        if (!high || *low > *high || *high > static_cast<uint64_t>(INT64_MAX)) {
            return Unreadable(statement, {}, "a range low-high", cursor);
        }
        declaration.ranges.push_back({static_cast<int64_t>(*low), static_cast<int64_t>(*high)});
        if (!cursor.AtEnd() && !cursor.TakePunctuation(',')) return Unreadable(statement, {}, "','", cursor);
    }
    m_muxRanges.emplace_back(std::move(*ref), std::move(declaration));
}

DbcBuilder::Draft* DbcBuilder::FindDraft(const SignalRef& ref) {
    const auto found = m_draftByRawId.find(ref.rawId);
    if (found != m_draftByRawId.end()) return &m_drafts[found->second];
    if (!m_skippedRawIds.contains(ref.rawId)) {
        m_problems.Add(
            ref.line, ref.signal.empty() ? std::string() : "signal " + ref.signal,
            std::string(ref.keyword) + " refers to identifier " + std::to_string(ref.rawId) + ", which no message has");
    }
    return nullptr;
}

SignalDef* DbcBuilder::FindSignal(const SignalRef& ref, size_t* index) {
    Draft* draft = FindDraft(ref);
    if (!draft) return nullptr;
    const auto found = draft->signalIndex.find(ref.signal);
    if (found == draft->signalIndex.end()) {
        m_problems.Add(ref.line, SignalSubject(ref.signal, draft->message.symbol),
                       std::string(ref.keyword) + " refers to a signal the message does not have");
        return nullptr;
    }
    if (index) *index = found->second;
    return &draft->message.signalDefs[found->second];
}

void DbcBuilder::ApplyLateStatements() {
    for (auto& [ref, text] : m_comments) {
        if (ref.signal.empty()) {
            if (Draft* draft = FindDraft(ref)) draft->message.comment = std::move(text);
        } else if (SignalDef* signal = FindSignal(ref)) {
            signal->comment = std::move(text);
        }
    }
    const auto validCycle = [](double ms) { return ms >= 0 && ms <= UINT32_MAX; };
    if (m_defaultCycleTime && validCycle(*m_defaultCycleTime)) {
        for (Draft& draft : m_drafts)
            draft.message.cycleTimeMs = static_cast<uint32_t>(std::lround(*m_defaultCycleTime));
    }
    for (const auto& [ref, ms] : m_cycleTimes) {
        Draft* draft = FindDraft(ref);
        if (!draft) continue;
        if (!validCycle(ms)) {
            m_problems.Add(ref.line, MessageSubject(draft->message.symbol),
                           "cycle time " + std::to_string(ms) + " ignored");
            continue;
        }
        draft->message.cycleTimeMs = static_cast<uint32_t>(std::lround(ms));
    }
    const bool j1939ByDefault = m_defaultFormatText == kJ1939Format || m_defaultFormat == m_j1939Format;
    for (Draft& draft : m_drafts) draft.message.j1939 = j1939ByDefault && draft.message.extended;
    for (const auto& [ref, format] : m_frameFormats) {
        if (Draft* draft = FindDraft(ref)) draft->message.j1939 = format == m_j1939Format && draft->message.extended;
    }
    for (auto& [ref, entries] : m_valueTexts) {
        if (SignalDef* signal = FindSignal(ref)) signal->values = ValueTable(std::move(entries));
    }
    for (const auto& [ref, kind] : m_valueKinds) {
        if (SignalDef* signal = FindSignal(ref)) signal->kind = kind;
    }
    for (auto& [ref, name] : m_longNames) {
        if (name.empty()) continue;
        if (ref.signal.empty()) {
            if (Draft* draft = FindDraft(ref)) draft->message.name = std::move(name);
        } else if (SignalDef* signal = FindSignal(ref)) {
            signal->name = std::move(name);
        }
    }
    for (auto& [ref, declaration] : m_muxRanges) {
        size_t index = 0;
        SignalDef* signal = FindSignal(ref, &index);
        if (!signal) continue;
        MuxDeclaration& target = m_drafts[m_draftByRawId.at(ref.rawId)].mux[index];
        if (target.selectorName.empty() || target.selectorName == declaration.selectorName) {
            target.selectorName = declaration.selectorName;
            target.ranges.insert(target.ranges.end(), declaration.ranges.begin(), declaration.ranges.end());
        } else {
            m_problems.Add(ref.line,
                           SignalSubject(signal->symbol, m_drafts[m_draftByRawId.at(ref.rawId)].message.symbol),
                           "SG_MUL_VAL_ names a second multiplexor, " + declaration.selectorName + "; ignored");
        }
    }
}

void DbcBuilder::CheckLayout(MessageDef& message, SignalDef& signal) {
    const std::string subject = SignalSubject(signal.symbol, message.symbol);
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
    if (signal.layout->BytesNeeded() > message.length) {
        m_problems.Add(signal.line, subject,
                       "reaches byte " + std::to_string(signal.layout->BytesNeeded()) +
                           ", past the message length of " + std::to_string(message.length) + " bytes; never decoded");
        signal.layout.reset();
    }
}

DbcDatabase DbcBuilder::Finish() {
    ApplyLateStatements();
    DbcDatabase database;
    database.file = m_file;
    database.nodes = std::move(m_nodes);
    database.messages.reserve(m_drafts.size());
    for (Draft& draft : m_drafts) {
        for (SignalDef& signal : draft.message.signalDefs) CheckLayout(draft.message, signal);
        LinkMultiplexing(draft.message, draft.mux, m_problems);
        database.messages.push_back(std::move(draft.message));
    }
    database.problems = m_problems.Take();
    return database;
}

}  // namespace tovrin
