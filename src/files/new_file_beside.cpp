// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/new_file_beside.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace tovrin {
namespace {

constexpr int kAttempts = 100;

std::string UnguessableNameBeside(const std::string& path) {
    uint64_t random = 0;
    // This repeats only while getrandom is interrupted. On any other result the name is built from
    // whatever random then holds, and the exclusive create still refuses a name that is taken.
    while (getrandom(&random, sizeof random, 0) != static_cast<ssize_t>(sizeof random)) {
        if (errno != EINTR) break;
    }
    char suffix[24];
    // Sixteen hex digits after a dot make 17 characters plus the terminator, which fits in 24. For
    // example, "/d/conf.ini" gives "/d/.conf.ini.0123456789abcdef".
    std::snprintf(suffix, sizeof suffix, ".%016llx", static_cast<unsigned long long>(random));
    const std::filesystem::path where(path);
    return (where.parent_path() / ("." + where.filename().string() + suffix)).string();
}

// Calls make(name) with fresh names while it fails for a name already taken.
template <typename Make>
std::optional<std::string> MakeUnderFreshName(const std::string& path, Make make) {
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        std::string name = UnguessableNameBeside(path);
        // Only EEXIST earns another name. Any other error stops at once with errno as make left
        // it, and a hundred collisions end with EEXIST.
        if (make(name)) return name;
        if (errno != EEXIST) return std::nullopt;
    }
    return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        // A zero-byte write counts as failure, so a descriptor that takes nothing cannot spin this
        // loop forever.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

std::optional<std::string> WriteNewFileBeside(const std::string& path, std::string_view bytes, mode_t createMode,
                                              std::optional<mode_t> keepMode) {
    int fd = -1;
    const auto name = MakeUnderFreshName(path, [&](const std::string& candidate) {
        // O_EXCL fails with EEXIST on anything already at the name, even a dangling link, so
        // nothing planted there is opened.
        fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, createMode);
        return fd >= 0;
    });
    if (!name) return std::nullopt;
    // fchmod acts on the open descriptor and is not reduced by the umask, so keepMode is applied
    // exactly.
    bool done = WriteAll(fd, bytes) && (!keepMode || fchmod(fd, *keepMode) == 0);
    int error = errno;
    // A close error is reported only when everything before it succeeded, so the first failure's
    // errno is the one returned.
    if (close(fd) != 0 && done) {
        done = false;
        error = errno;
    }
    if (done) return name;
    unlink(name->c_str());
    errno = error;
    return std::nullopt;
}

std::optional<std::string> NewSymlinkBeside(const std::string& path, const std::string& target) {
    // symlink also fails with EEXIST on a taken name, so it gets the same retry as the file.
    return MakeUnderFreshName(
        path, [&](const std::string& candidate) { return symlink(target.c_str(), candidate.c_str()) == 0; });
}

}  // namespace tovrin
