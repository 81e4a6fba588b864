#include "app/profile.h"

#include <algorithm>
#include <climits>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "app/file_replace.h"
#include "text/gbk.h"
#include "text/utf.h"

namespace tovrin {
namespace {

// A damaged file may be huge; nothing this program writes comes near this size.
constexpr std::streamsize kMaxFileBytes = 16 * 1024 * 1024;

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The file's text in UTF-8, without the byte order mark some editors put first.
struct FileText {
    std::string text;
    bool byteOrderMark = false;
};

FileText LoadUtf8(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return {};
    const std::streamsize size = std::min<std::streamsize>(in.tellg(), kMaxFileBytes);
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    in.seekg(0);
    in.read(bytes.data(), size);
    bytes.resize(static_cast<size_t>(in.gcount()));
    FileText file;
    file.byteOrderMark = bytes.starts_with(kByteOrderMark);
    if (file.byteOrderMark) bytes.erase(0, kByteOrderMark.size());
    file.text = IsValidUtf8(bytes) ? std::move(bytes) : GbkToUtf8(bytes);
    return file;
}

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

std::optional<std::string> Lookup(const std::vector<Line>& lines, const std::string& section,
                                  const std::string& key) {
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

}  // namespace

std::string Profile::ReadText(const std::string& section, const std::string& key, const std::string& fallback,
                              size_t capacity) const {
    const auto value = Lookup(SplitLines(LoadUtf8(m_path).text), section, key);
    return CutToUnits(value ? *value : fallback, capacity > 0 ? capacity - 1 : 0);
}

std::string Profile::ReadWholeText(const std::string& section, const std::string& key,
                                   const std::string& fallback) const {
    return Lookup(SplitLines(LoadUtf8(m_path).text), section, key).value_or(fallback);
}

int Profile::ReadInt(const std::string& section, const std::string& key, int fallback) const {
    const auto value = Lookup(SplitLines(LoadUtf8(m_path).text), section, key);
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
    const FileText file = LoadUtf8(m_path);
    std::vector<Line> lines = SplitLines(file.text);
    const std::string lineBreak = LineBreakOf(lines);
    std::string oneLine = value;  // a line break in a value would cut the file's lines apart
    for (char& c : oneLine)
        if (c == '\r' || c == '\n') c = ' ';
    const std::string entry = key + "=" + oneLine;

    bool inSection = false, written = false;
    size_t sectionEnd = std::string::npos;  // insertion point after the section's last line
    for (size_t i = 0; i < lines.size() && !written; ++i) {
        if (auto name = SectionName(lines[i].text)) {
            inSection = SameName(*name, section);
            if (inSection) sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        if (auto k = KeyOf(lines[i].text); k && SameName(*k, key)) {
            lines[i].text = entry;
            written = true;
        } else if (!Trim(lines[i].text).empty()) {
            sectionEnd = i + 1;
        }
    }
    if (!written) {
        if (sectionEnd == std::string::npos) {
            lines.push_back({"[" + section + "]", lineBreak});
            lines.push_back({entry, lineBreak});
        } else {
            lines.insert(lines.begin() + static_cast<long>(sectionEnd), Line{entry, lineBreak});
        }
    }
    // The mark stays where the file had it, so a rewrite changes only the value.
    const std::string mark = file.byteOrderMark ? std::string(kByteOrderMark) : std::string();
    return ReplaceFileContents(m_path, mark + JoinLines(lines));
}

}  // namespace tovrin
