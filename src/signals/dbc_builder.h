// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "signals/dbc_model.h"
#include "signals/dbc_problem.h"
#include "signals/multiplexing.h"
#include "signals/statement_splitter.h"
#include "signals/token_cursor.h"

namespace tovrin {

// Turns the statements of one file into a database. Messages and signals are taken as
// they come; comments, attributes, value tables, value types and multiplexor ranges
// are kept and applied at the end, so their order in the file does not matter.
class DbcBuilder {
public:
    explicit DbcBuilder(std::string file);

    void Add(const DbcStatement& statement);
    void AddProblem(size_t line, std::string text) { m_problems.Add(line, {}, std::move(text)); }
    DbcDatabase Finish();

private:
    // A statement that refers to a signal (or, with no name, a message) by identifier.
    struct SignalRef {
        const char* keyword = "";
        uint32_t rawId = 0;  // as written, with the extended flag
        std::string signal;
        size_t line = 0;
    };
    struct Draft {
        MessageDef message;
        std::vector<MuxDeclaration> mux;  // parallel to message.signalDefs
        std::unordered_map<std::string, size_t> signalIndex;
    };

    void AddNodes(const DbcStatement& statement);
    void AddMessage(const DbcStatement& statement);
    void AddSignal(const DbcStatement& statement);
    void AddComment(const DbcStatement& statement);
    void AddAttributeDefinition(const DbcStatement& statement);
    void AddAttributeDefault(const DbcStatement& statement);
    void AddAttribute(const DbcStatement& statement);
    void AddValueTexts(const DbcStatement& statement);
    void AddValueType(const DbcStatement& statement);
    void AddMuxRanges(const DbcStatement& statement);
    void Unreadable(const DbcStatement& statement, const std::string& subject, const std::string& expected,
                    const TokenCursor& cursor);
    std::optional<SignalRef> ReadRef(const DbcStatement& statement, TokenCursor& cursor, bool withSignal);

    // The signal (or message, for an empty name) a late statement refers to; reports
    // and returns null when there is none.
    Draft* FindDraft(const SignalRef& ref);
    SignalDef* FindSignal(const SignalRef& ref, size_t* index = nullptr);
    void ApplyLateStatements();
    void CheckLayout(MessageDef& message, SignalDef& signal);

    std::string m_file;
    DbcProblemList m_problems;
    std::vector<std::string> m_nodes;
    std::vector<Draft> m_drafts;
    std::unordered_map<uint32_t, size_t> m_draftByRawId;
    std::unordered_set<uint32_t> m_skippedRawIds;  // left out on purpose or already reported
    enum class Current { None, Message, Skipped } m_current = Current::None;

    std::vector<std::pair<SignalRef, std::string>> m_comments;
    std::vector<std::pair<SignalRef, double>> m_cycleTimes;
    std::vector<std::pair<SignalRef, std::string>> m_longNames;
    std::optional<double> m_defaultCycleTime;
    // VFrameFormat: the entry of its list that means J1939, the default, and each message's.
    uint64_t m_j1939Format = 3;
    std::optional<std::string> m_defaultFormatText;
    std::optional<uint64_t> m_defaultFormat;
    std::vector<std::pair<SignalRef, uint64_t>> m_frameFormats;
    std::vector<std::pair<SignalRef, std::vector<ValueTable::Entry>>> m_valueTexts;
    std::vector<std::pair<SignalRef, ValueKind>> m_valueKinds;
    std::vector<std::pair<SignalRef, MuxDeclaration>> m_muxRanges;
};

}  // namespace tovrin
