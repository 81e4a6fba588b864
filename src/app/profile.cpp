// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/profile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

#include "files/file_replace.h"
#include "files/own_links.h"
#include "files/regular_file.h"
#include "text/gbk.h"
#include "text/utf.h"

namespace tovrin {
namespace {

// A damaged file may be huge; nothing this program writes comes near this size.
constexpr size_t kMaxFileBytes = 16 * 1024 * 1024;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacementCharacter = "\xEF\xBF\xBD";  // U+FFFD, what GBK cannot read becomes

// A line of the file and the break that ended it, kept so that a rewrite gives every
// line back as it was: "\r\n", "\n", or, at the very end, "\r" or nothing.
struct Line {
    std::string text;
    std::string end;
};

std::vector<Line> SplitLines(const std::string& text) {
    std::vector<Line> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t newline = text.find('\n', start);
        size_t stop = newline == std::string::npos ? text.size() : newline;
        const size_t next = newline == std::string::npos ? text.size() : newline + 1;
        if (stop > start && text[stop - 1] == '\r') --stop;
        lines.push_back({text.substr(start, stop - start), text.substr(stop, next - stop)});
        start = next;
    }
    return lines;
}

// The break new lines take: the file's own, LF for a file that has none yet.
std::string LineBreakOf(const std::vector<Line>& lines) {
    for (const Line& line : lines)
        if (line.end == "\r\n" || line.end == "\n") return line.end;
    return "\n";
}

std::string JoinLines(const std::vector<Line>& lines) {
    const std::string lineBreak = LineBreakOf(lines);
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        text += lines[i].text;
        // A line that ended the file without a break needs one once another follows it.
        const bool broken = lines[i].end == "\r\n" || lines[i].end == "\n";
        text += broken || i + 1 == lines.size() ? lines[i].end : lineBreak;
    }
    return text;
}

std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::optional<std::string> SectionName(const std::string& line) {
    const std::string t = Trim(line);
    if (t.size() < 2 || t.front() != '[') return std::nullopt;
    const auto close = t.find(']');
    if (close == std::string::npos) return std::nullopt;
    return Trim(t.substr(1, close - 1));
}

// Key of a key=value line, if the line is one.
std::optional<std::string> KeyOf(const std::string& line) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) return std::nullopt;
    return Trim(line.substr(0, eq));
}

std::optional<std::string> Lookup(const std::vector<Line>& lines, const std::string& section, const std::string& key) {
    bool inSection = false;
    for (const Line& entry : lines) {
        const std::string& line = entry.text;
        if (auto name = SectionName(line)) {
            inSection = SameName(*name, section);
            continue;
        }
        if (!inSection) continue;
        if (auto k = KeyOf(line); k && SameName(*k, key)) return Trim(line.substr(line.find('=') + 1));
    }
    return std::nullopt;
}

// Cuts to at most n UTF-16 units without splitting a character.
std::string CutToUnits(const std::string& text, size_t n) {
    std::u16string wide = Utf8ToUtf16(text);
    if (wide.size() <= n) return text;
    wide.resize(n);
    if (!wide.empty() && wide.back() >= 0xD800 && wide.back() <= 0xDBFF) wide.pop_back();
    return Utf16ToUtf8(wide);
}

// Sets the key's value, or adds the key at the end of its section, or the section at
// the end of the file.
void SetValue(std::vector<Line>& lines, const Profile::Entry& entry) {
    const std::string lineBreak = LineBreakOf(lines);
    const std::string text = entry.key + "=" + entry.value;
    bool inSection = false;
    size_t sectionEnd = std::string::npos;  // insertion point after the section's last line
    for (size_t i = 0; i < lines.size(); ++i) {
        if (auto name = SectionName(lines[i].text)) {
            inSection = SameName(*name, entry.section);
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (auto k = KeyOf(lines[i].text); k && SameName(*k, entry.key)) {
            lines[i].text = text;
            return;
        }
        if (!Trim(lines[i].text).empty()) sectionEnd = i + 1;
    }
    if (sectionEnd == std::string::npos) {
        lines.push_back({"[" + entry.section + "]", lineBreak});
        lines.push_back({text, lineBreak});
    } else {
        lines.insert(lines.begin() + static_cast<long>(sectionEnd), Line{text, lineBreak});
    }
}

// The bytes as UTF-8 text, and whether that text holds them exactly: bytes that are
// neither UTF-8 nor GBK would be changed by a rewrite. GBK has no character of its
// own that reads as the replacement character.
struct Decoded {
    std::string text;
    bool exact = true;
};

Decoded Decode(std::string bytes) {
    if (IsValidUtf8(bytes)) return {std::move(bytes), true};
    std::string text = GbkToUtf8(bytes);
    const bool exact = text.find(kReplacementCharacter) == std::string::npos;
    return {std::move(text), exact};
}

}  // namespace

// The file's text in UTF-8, without the byte order mark some editors put first, and
// where a write goes. A problem leaves the file as it is.
struct Profile::Loaded {
    std::string text;
    bool byteOrderMark = false;
    std::string target;
    std::string problem;
};

Profile::Loaded Profile::Load() const {
    Loaded file;
    const LinkEnd end = FollowOwnLinks(m_path);
    if (!end.problem.empty()) {
        file.problem = m_path + " " + end.problem + ": it is not followed";
        return file;
    }
    file.target = end.path;
    RegularFileRead read = ReadRegularFile(end.path, kMaxFileBytes);
    if (!read.problem.empty()) {
        file.problem = m_path + " " + read.problem;
        return file;
    }
    if (!read.whole) file.problem = m_path + " is larger than 16 MiB: only its start is read";
    file.byteOrderMark = read.bytes.starts_with(kByteOrderMark);
    if (file.byteOrderMark) read.bytes.erase(0, kByteOrderMark.size());
    Decoded decoded = Decode(std::move(read.bytes));
    file.text = std::move(decoded.text);  // what can be read of it still reads
    if (!decoded.exact && file.problem.empty()) file.problem = m_path + " is neither UTF-8 nor GBK text";
    return file;
}

std::optional<std::string> Profile::Value(const std::string& section, const std::string& key) const {
    for (const Entry& entry : m_unsaved)
        if (SameName(entry.section, section) && SameName(entry.key, key)) return entry.value;
    const Loaded file = Load();
    if (!file.problem.empty()) Tell(file.problem);
    return Lookup(SplitLines(file.text), section, key);
}

void Profile::Keep(const Entry& kept) const {
    for (Entry& entry : m_unsaved)
        if (SameName(entry.section, kept.section) && SameName(entry.key, kept.key)) {
            entry.value = kept.value;
            return;
        }
    m_unsaved.push_back(kept);
}

void Profile::Tell(const std::string& problem) const {
    if (m_notice && m_told.insert(problem).second) m_notice(problem);
}

std::string Profile::ReadText(const std::string& section, const std::string& key, const std::string& fallback,
                              size_t capacity) const {
    const auto value = Value(section, key);
    return CutToUnits(value ? *value : fallback, capacity > 0 ? capacity - 1 : 0);
}

std::string Profile::ReadWholeText(const std::string& section, const std::string& key,
                                   const std::string& fallback) const {
    return Value(section, key).value_or(fallback);
}

int Profile::ReadInt(const std::string& section, const std::string& key, int fallback) const {
    const auto value = Value(section, key);
    if (!value) return fallback;
    long long n = 0;
    for (char c : *value) {
        if (c < '0' || c > '9') break;
        n = n * 10 + (c - '0');
        if (n > INT_MAX) return INT_MAX;
    }
    return static_cast<int>(n);
}

bool Profile::WriteText(const std::string& section, const std::string& key, const std::string& value) const {
    std::string oneLine = value;  // a line break in a value would cut the file's lines apart
    for (char& c : oneLine)
        if (c == '\r' || c == '\n') c = ' ';
    Keep({section, key, oneLine});
    const Loaded file = Load();
    if (!file.problem.empty()) {
        Tell(file.problem);
        return false;
    }
    std::vector<Line> lines = SplitLines(file.text);
    for (const Entry& entry : m_unsaved) SetValue(lines, entry);
    // The mark stays where the file had it, so a rewrite changes only the value.
    const std::string mark = file.byteOrderMark ? std::string(kByteOrderMark) : std::string();
    if (!ReplaceFileContents(file.target, mark + JoinLines(lines))) {
        Tell(m_path + " cannot be written: " + std::strerror(errno));
        return false;
    }
    m_unsaved.clear();
    return true;
}

}  // namespace tovrin
