// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tovrin {

// The settings file, read and written afresh at every access: named sections of
// key=value lines. Written in UTF-8; a file that is not valid UTF-8 is read as GBK,
// so files of older installations still load. Writes replace the file atomically,
// through the user's own symbolic links, and keep every other line with its own line
// break.
//
// A file that is not safe to rewrite is left as it is: one that is no plain file, one
// behind another user's link, one too large to read whole, one in neither encoding.
// The notice hears of each such problem once; the values that could not be written
// are kept here, so reads still give them, until a write gets through.
class Profile {
public:
    using Notice = std::function<void(const std::string&)>;

    explicit Profile(std::string path = "cfgCANA.ini", Notice notice = {})
        : m_path(std::move(path)), m_notice(std::move(notice)) {}

    // At most capacity - 1 characters come back; the default when the key is absent.
    std::string ReadText(const std::string& section, const std::string& key, const std::string& fallback,
                         size_t capacity = 128) const;
    // The whole value, for the stored lists, which grow with the rows they hold.
    std::string ReadWholeText(const std::string& section, const std::string& key, const std::string& fallback) const;
    // The number formed by the value's leading decimal digits (0 when it has none).
    int ReadInt(const std::string& section, const std::string& key, int fallback) const;
    // Creates the file or the section when needed; every other line stays as it is. New
    // lines take the file's line break (LF in a new file). False when the file was not
    // written; the value is then kept in memory.
    bool WriteText(const std::string& section, const std::string& key, const std::string& value) const;

    const std::string& path() const { return m_path; }

    // A value waiting to be written.
    struct Entry {
        std::string section, key, value;
    };

private:
    struct Loaded;
    Loaded Load() const;
    std::optional<std::string> Value(const std::string& section, const std::string& key) const;
    void Keep(const Entry& entry) const;
    void Tell(const std::string& problem) const;

    std::string m_path;
    Notice m_notice;
    // What the file could not take, and the problems told, for the life of this object.
    mutable std::vector<Entry> m_unsaved;
    mutable std::set<std::string> m_told;
};

}  // namespace tovrin
