// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dbc_file_setting.h"

#include <algorithm>

namespace tovrin {
namespace {

constexpr const char* kSection = "DBC FILES";

std::string FileKey(size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

std::vector<std::string> ReadDbcFileSetting(const Profile& profile) {
    const int count = profile.ReadInt(kSection, "Count", 0);
    std::vector<std::string> paths;
    for (size_t i = 0; i < static_cast<size_t>(count); ++i) {
        std::string path = profile.ReadWholeText(kSection, FileKey(i), "");
        if (path.empty()) break;  // a damaged count claims more files than there are
        paths.push_back(std::move(path));
    }
    return paths;
}

// Keys past the new count stay from a longer list, emptied: a file closed or left out
// is no longer named there.
bool WriteDbcFileSetting(const Profile& profile, const std::vector<std::string>& paths) {
    const size_t before = ReadDbcFileSetting(profile).size();
    for (size_t i = 0; i < std::max(before, paths.size()); ++i)
        if (!profile.WriteText(kSection, FileKey(i), i < paths.size() ? paths[i] : "")) return false;
    return profile.WriteText(kSection, "Count", std::to_string(paths.size()));
}

}  // namespace tovrin
