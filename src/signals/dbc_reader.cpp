// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/dbc_reader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "signals/dbc_builder.h"
#include "signals/statement_splitter.h"
#include "text/windows1252.h"

namespace tovrin {
namespace {

// Far beyond the largest DBC files; a log or a device named by mistake stops here
// instead of filling the memory.
constexpr size_t kMaxFileBytes = size_t{128} << 20;

// The whole file, or the system's reason why not (a directory fails on reading).
bool ReadWholeFile(const std::string& path, std::string& bytes, std::string& error) {
    const std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (file) {
        char buffer[1 << 16];
        size_t got;
        while ((got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) {
            bytes.append(buffer, got);
            if (bytes.size() > kMaxFileBytes) {
                error = "larger than 128 MiB, far more than a DBC file holds";
                return false;
            }
        }
        if (!std::ferror(file.get())) return true;
    }
    error = std::strerror(errno);
    return false;
}

}  // namespace

DbcDatabase ReadDbcFile(const std::string& path) {
    std::string bytes, error;
    if (ReadWholeFile(path, bytes, error)) return ReadDbcText(bytes, path);
    DbcProblemList problems(path);
    problems.Add(0, {}, "cannot be read: " + error);
    DbcDatabase database;
    database.file = path;
    database.problems = problems.Take();
    return database;
}

DbcDatabase ReadDbcText(std::string_view bytes, const std::string& file) {
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
    const std::string text = Utf8OrWindows1252ToUtf8(bytes);

    DbcBuilder builder(file);
    StatementSplitter splitter(text);
    DbcStatement statement;
    while (splitter.Next(statement)) builder.Add(statement);
    if (const size_t line = splitter.UnclosedTextLine()) {
        builder.AddProblem(line, "a quoted text never closes; it was ended with its line");
    }
    return builder.Finish();
}

}  // namespace tovrin
