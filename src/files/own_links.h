// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace tovrin {

// Where a path leads once the symbolic links at its name are followed.
struct LinkEnd {
    std::string path;     // the file the links name (the path itself when it is no link)
    std::string problem;  // why the links are not followed, in words; path is then empty
};

// Follows a link only when the link and the file it leads to belong to this process's
// user (a file not made yet belongs to whoever makes it): a link planted by another
// user, in a directory both may write, never turns a write of ours onto a file of
// its choosing. Links in the directories above the name are not looked at.
LinkEnd FollowOwnLinks(const std::string& path);

}  // namespace tovrin
