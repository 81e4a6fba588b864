// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/settings_file.h"

#include <cstdio>

namespace tovrin::cli {

const Profile& SettingsFile() {
    // A function-local static: the file is read on the first call and shared by every later one.
    // Problems go to standard error through the callback.
    static const Profile settings(
        "cfgCANA.ini", [](const std::string& problem) { std::fprintf(stderr, "tovrin-cli: %s\n", problem.c_str()); });
    return settings;
}

}  // namespace tovrin::cli
