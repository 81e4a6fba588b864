// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/dbc_problem.h"

namespace tovrin {

std::string DbcProblemText(const DbcProblem& problem) {
    std::string out = problem.file;
    if (problem.line > 0) out += ':' + std::to_string(problem.line);
    out += ": ";
    if (!problem.subject.empty()) out += problem.subject + ": ";
    return out + problem.text;
}

std::string MessageSubject(const std::string& message) { return "message " + message; }

std::string SignalSubject(const std::string& signal, const std::string& message) {
    return "signal " + signal + " of message " + message;
}

void DbcProblemList::Add(size_t line, std::string subject, std::string text) {
    // Past kLimit, problems are only counted, so memory stays bounded.
    if (m_problems.size() < kLimit) {
        m_problems.push_back({m_file, line, std::move(subject), std::move(text)});
    } else {
        ++m_dropped;
    }
}

std::vector<DbcProblem> DbcProblemList::Take() {
    if (m_dropped > 0) {
        m_problems.push_back({m_file, 0, {}, std::to_string(m_dropped) + " more problems not listed"});
        m_dropped = 0;
    }
    return std::move(m_problems);
}

}  // namespace tovrin
