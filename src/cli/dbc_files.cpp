// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/dbc_files.h"

#include <cstdio>

#include "cli/cli_error.h"

namespace tovrin::cli {

// Each --dbc path goes to Load in turn; a file that gives problems does not stop the files after
// it.
void LoadDbcFiles(const Arguments& args, DbcSet& set) {
    const std::vector<std::string> paths = args.Values(DBC_OPTION.name);
    for (const std::string& path : paths) {
        // Load returns the problems for one file; each is printed as its own line and loading goes
        // on.
        for (const DbcProblem& problem : set.Load(path))
            std::fprintf(stderr, "tovrin-cli: %s\n", DbcProblemText(problem).c_str());
    }
    // Only a set still empty after every file fails the command; the message names each path,
    // joined as "a.dbc, b.dbc".
    if (set.Empty()) {
        std::string names;
        for (const std::string& path : paths) names += (names.empty() ? "" : ", ") + path;
        throw CommandFailure("no message could be loaded from " + names);
    }
}

}  // namespace tovrin::cli
