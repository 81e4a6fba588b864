// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/own_links.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

namespace tovrin {
namespace {

namespace fs = std::filesystem;

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

LinkEnd Refused(std::string problem) { return {"", std::move(problem)}; }

}  // namespace

LinkEnd FollowOwnLinks(const std::string& start) {
    const uid_t user = geteuid();
    fs::path path = start;
    bool followed = false;
    // The loop makes up to 41 checks, so at most 40 links are followed; a 41st link ends in the
    // refusal below.
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat status {};
        // Any lstat failure counts as absent. After an own link has been followed, this returns
        // the dangling target where the file will be made.
        if (lstat(path.c_str(), &status) != 0) return {path.string(), ""};  // not made yet
        if (!S_ISLNK(status.st_mode)) {
            // Ownership of the end file is checked only after a link; a plain file of another user
            // at start itself is returned as it is.
            if (followed && status.st_uid != user) return Refused("leads to a file owned by another user");
            return {path.string(), ""};
        }
        if (status.st_uid != user) return Refused("is a symbolic link owned by another user");
        std::error_code error;
        const fs::path next = fs::read_symlink(path, error);
        if (error) return Refused("is a symbolic link that cannot be read");
        // A relative target is resolved against the directory of the link that holds it.
        path = next.is_absolute() ? next : path.parent_path() / next;
        followed = true;
    }
    return Refused("is a chain of too many symbolic links");
}

}  // namespace tovrin
