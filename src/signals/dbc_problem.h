// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace tovrin {

// Something in a DBC file the reader could not use. The rest of the file still loads.
struct DbcProblem {
    std::string file;
    size_t line = 0;      // 0: the file as a whole
    std::string subject;  // "message EEC1", "signal EngSpeed of message EEC1", or empty
    std::string text;
};

// "engine.dbc:12: signal EngSpeed of message EEC1: length 0 is not 1-64"
std::string DbcProblemText(const DbcProblem& problem);

std::string MessageSubject(const std::string& message);
std::string SignalSubject(const std::string& signal, const std::string& message);

// Collects the problems of one file. A badly damaged file could yield one per line;
// past a limit only their number is kept, in a last entry.
class DbcProblemList {
public:
    explicit DbcProblemList(std::string file) : m_file(std::move(file)) {}

    void Add(size_t line, std::string subject, std::string text);
    std::vector<DbcProblem> Take();

    static constexpr size_t kLimit = 1000;

private:
    std::string m_file;
    std::vector<DbcProblem> m_problems;
    size_t m_dropped = 0;
};

}  // namespace tovrin
