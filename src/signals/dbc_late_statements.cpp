// SPDX-License-Identifier: GPL-3.0-or-later
// The statements that refer back to a message or signal by identifier: comments,
// attributes, value texts and types, multiplexor ranges. They are kept as read and
// applied once every message is known, so their place in the file does not matter.
#include <cmath>

#include "signals/dbc_builder.h"

namespace tovrin {
namespace {

// Attribute names are compared with the quoted name exactly as written, so spelling and case must
// agree.
constexpr std::string_view kFrameFormat = "VFrameFormat";
constexpr std::string_view kJ1939Format = "J1939PG";
constexpr const char* kCycleTime = "GenMsgCycleTime";
// Names longer than the 32 characters some tools allow, for the short ones in BO_ and SG_.
constexpr const char* kMessageLongName = "SystemMessageLongSymbol";
constexpr const char* kSignalLongName = "SystemSignalLongSymbol";

}  // namespace

// Queues a message or signal comment for ApplyLateStatements. The first token is the object kind,
// so CM_ SG_ 100 Speed "km/h" queues text for signal Speed of identifier 100.
void DbcBuilder::AddComment(const DbcStatement& statement) {
    TokenCursor cursor(statement.tokens);
    const std::optional<std::string_view> about = cursor.TakeIdentifier();
    if (!about || (*about != "BO_" && *about != "SG_")) return;  // the network's, a node's, a variable's
    // Only SG_ reads a signal name; for BO_ the name stays empty, which later routes the text to
    // the message.
    std::optional<SignalRef> ref = ReadRef(statement, cursor, *about == "SG_");
    if (!ref) return;
    // The keyword is used only in the problem text written when the reference cannot be resolved.
    ref->keyword = "CM_";
    std::optional<std::string> text = cursor.TakeText();
    if (!text) return Unreadable(statement, {}, "a quoted comment", cursor);
    m_comments.emplace_back(std::move(*ref), std::move(*text));
}

// Records the index of "J1939PG" in the VFrameFormat enumeration, because BA_ gives a frame format
// as an index into it. ENUM "StandardCAN","ExtendedCAN","reserved","J1939PG" gives 3, the value
// kept when no such definition appears.
void DbcBuilder::AddAttributeDefinition(const DbcStatement& statement) {
    TokenCursor cursor(statement.tokens);
    // Any other definition is ignored without a problem.
    if (cursor.TakeIdentifier() != "BO_" || cursor.TakeText() != kFrameFormat || cursor.TakeIdentifier() != "ENUM")
        return;
    // The loop runs while quoted entries follow. Commas between them are optional, and if the name
    // appears twice the later index wins.
    for (uint64_t index = 0; const std::optional<std::string> entry = cursor.TakeText(); ++index) {
        if (*entry == kJ1939Format) m_j1939Format = index;
        cursor.TakePunctuation(',');
    }
}

// A frame format default may be written as text or as a number; both are kept, and either can
// match in ApplyLateStatements.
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
    // A default cycle time is required to be a number; anything else is reported, and the defaults
    // of other attributes are ignored.
    if (!value) return Unreadable(statement, {}, "a cycle time in ms", cursor);
    m_defaultCycleTime = *value;
}

// Queues cycle times, frame formats and long names of messages, and long names of signals; any
// other attribute is dropped silently.
void DbcBuilder::AddAttribute(const DbcStatement& statement) {
    TokenCursor cursor(statement.tokens);
    const std::optional<std::string> attribute = cursor.TakeText();
    const bool ofSignal = attribute == kSignalLongName;
    if (attribute != kCycleTime && attribute != kFrameFormat && attribute != kMessageLongName && !ofSignal) return;
    // The object kind must suit the attribute: SG_ for the signal long name, BO_ for the others. A
    // mismatch is dropped without a problem.
    if (cursor.TakeIdentifier() != (ofSignal ? "SG_" : "BO_")) return;
    std::optional<SignalRef> ref = ReadRef(statement, cursor, ofSignal);
    if (!ref) return;
    ref->keyword = "BA_";
    // The value after the reference is read to suit the attribute: an unsigned enum index, a real
    // number of milliseconds, or a quoted name.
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
    // A leading number is a message identifier. A name is an environment variable, whose texts are
    // skipped. AtEnd is checked first so that tokens[0] exists.
    if (cursor.AtEnd() || statement.tokens[0].kind != TokenKind::Number) return;  // an environment variable's
    std::optional<SignalRef> ref = ReadRef(statement, cursor, true);
    if (!ref) return;
    ref->keyword = "VAL_";
    std::vector<ValueTable::Entry> entries;
    while (!cursor.AtEnd()) {
        const std::optional<int64_t> raw = cursor.TakeInteger();
        // The text is read only after a number was read, so a broken pair is reported where it
        // stopped.
        std::optional<std::string> text = raw ? cursor.TakeText() : std::nullopt;
        // A single bad pair drops the whole statement, including pairs already read.
        if (!text) return Unreadable(statement, {}, "a whole number and a quoted text", cursor);
        entries.emplace_back(*raw, std::move(*text));
    }
    // A statement with no pairs still queues an empty list, which later replaces any table the
    // signal had.
    m_valueTexts.emplace_back(std::move(*ref), std::move(entries));
}

// The number indexes kinds, so SIG_VALTYPE_ 100 Temp : 1 makes Temp a Float.
void DbcBuilder::AddValueType(const DbcStatement& statement) {
    TokenCursor cursor(statement.tokens);
    std::optional<SignalRef> ref = ReadRef(statement, cursor, true);
    if (!ref) return;
    ref->keyword = "SIG_VALTYPE_";
    // The colon is optional because the result is not checked.
    cursor.TakePunctuation(':');
    const std::optional<uint64_t> type = cursor.TakeUnsigned();
    if (!type || *type > 2) return Unreadable(statement, {}, "value type 0, 1 or 2", cursor);
    const ValueKind kinds[] = {ValueKind::Integer, ValueKind::Float, ValueKind::Double};
    m_valueKinds.emplace_back(std::move(*ref), kinds[*type]);
}

// Queues the multiplexor ranges of one signal. The lexer splits "3-5" into three tokens, so each
// range is read as number, '-', number: "Mux 3-5, 8-8" gives 3..5 and 8..8.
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
        // Reversed ranges are rejected, and so is a high end above INT64_MAX. Because low is at
        // most high, both casts below keep their values.
        if (!high || *low > *high || *high > static_cast<uint64_t>(INT64_MAX)) {
            return Unreadable(statement, {}, "a range low-high", cursor);
        }
        declaration.ranges.push_back({static_cast<int64_t>(*low), static_cast<int64_t>(*high)});
        // Ranges must be separated by commas. A trailing comma is accepted because the loop then
        // stops at the end.
        if (!cursor.AtEnd() && !cursor.TakePunctuation(',')) return Unreadable(statement, {}, "','", cursor);
    }
    m_muxRanges.emplace_back(std::move(*ref), std::move(declaration));
}

// The raw identifier is looked up as written, extended flag included.
DbcBuilder::Draft* DbcBuilder::FindDraft(const SignalRef& ref) {
    const auto found = m_draftByRawId.find(ref.rawId);
    if (found != m_draftByRawId.end()) return &m_drafts[found->second];
    // Identifiers in m_skippedRawIds belong to messages left out or already reported, so their
    // late statements do not add one problem each.
    if (!m_skippedRawIds.contains(ref.rawId)) {
        // A message reference gets an empty subject. A signal reference names only the signal,
        // since no message is known.
        m_problems.Add(
            ref.line, ref.signal.empty() ? std::string() : "signal " + ref.signal,
            std::string(ref.keyword) + " refers to identifier " + std::to_string(ref.rawId) + ", which no message has");
    }
    return nullptr;
}

// Finds the message first, then the signal by the symbol statements use. When index is given, it
// receives the signal's position, which also indexes the draft's parallel mux list.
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

// Runs once every statement is read. Defaults are set before explicit values so the explicit ones
// override them. Where statements repeat, the later one wins, except multiplexor ranges, which add
// up. An unresolved reference is reported once, in the loop for its kind.
void DbcBuilder::ApplyLateStatements() {
    for (auto& [ref, text] : m_comments) {
        if (ref.signal.empty()) {
            if (Draft* draft = FindDraft(ref)) draft->message.comment = std::move(text);
        } else if (SignalDef* signal = FindSignal(ref)) {
            signal->comment = std::move(text);
        }
    }
    // Accepts 0 to UINT32_MAX ms; NaN fails both comparisons and is rejected. The value is rounded
    // afterwards, so 99.6 becomes 100.
    const auto validCycle = [](double ms) { return ms >= 0 && ms <= UINT32_MAX; };
    // An unusable default is dropped silently; only per-message values are reported.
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
    // The default means J1939 when written as "J1939PG" or as that entry's index. An absent
    // default matches neither.
    const bool j1939ByDefault = m_defaultFormatText == kJ1939Format || m_defaultFormat == m_j1939Format;
    // Only extended messages can be J1939, whether by default or explicitly.
    for (Draft& draft : m_drafts) draft.message.j1939 = j1939ByDefault && draft.message.extended;
    // An explicit format replaces the default in both directions, so it can take a message out of
    // a J1939 default.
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
        // An empty long name keeps the name the message or signal already has.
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
        // FindSignal succeeded, so the draft exists and at() cannot throw. index picks the mux
        // entry that sits parallel to the signal.
        MuxDeclaration& target = m_drafts[m_draftByRawId.at(ref.rawId)].mux[index];
        // Several SG_MUL_VAL_ statements for the same multiplexor add their ranges together. The
        // first one sets the name when none is set.
        if (target.selectorName.empty() || target.selectorName == declaration.selectorName) {
            target.selectorName = declaration.selectorName;
            target.ranges.insert(target.ranges.end(), declaration.ranges.begin(), declaration.ranges.end());
        } else {
            // Because a signal has only one selector, a different second multiplexor is reported
            // and its ranges are dropped.
            m_problems.Add(ref.line,
                           SignalSubject(signal->symbol, m_drafts[m_draftByRawId.at(ref.rawId)].message.symbol),
                           "SG_MUL_VAL_ names a second multiplexor, " + declaration.selectorName + "; ignored");
        }
    }
}

}  // namespace tovrin
