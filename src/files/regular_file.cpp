// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace tovrin {
namespace {

std::string KindOf(mode_t mode) {
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a plain file";
}

RegularFileRead Problem(std::string text) {
    RegularFileRead read;
    read.problem = std::move(text);
    return read;
}

// Reads until the end or one byte past maxBytes, so a file that grew since it was
// looked at is still seen to be too long; false on a read error.
bool ReadUpTo(int fd, size_t maxBytes, std::string& bytes) {
    char chunk[64 * 1024];
    while (bytes.size() <= maxBytes) {
        const ssize_t n = read(fd, chunk, std::min(sizeof chunk, maxBytes + 1 - bytes.size()));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        bytes.append(chunk, static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

RegularFileRead ReadRegularFile(const std::string& path, size_t maxBytes) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0) {
        if (errno != ENOENT && errno != ENOTDIR) return Problem(std::string("cannot be read: ") + std::strerror(errno));
        RegularFileRead read;
        read.absent = true;
        return read;
    }
    // Looked at before it is opened: opening a device may act on it.
    if (S_ISLNK(status.st_mode)) return Problem("is a symbolic link");
    if (!S_ISREG(status.st_mode)) return Problem("is " + KindOf(status.st_mode) + ", not a regular file");
    // O_NONBLOCK and a second look, for a FIFO put in its place meanwhile: opening one
    // would wait for a writer that never comes.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Problem(std::string("cannot be read: ") + std::strerror(errno));
    RegularFileRead read;
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        read.problem = "is not a regular file";
    else if (!ReadUpTo(fd, maxBytes, read.bytes))
        read.problem = std::string("cannot be read: ") + std::strerror(errno);
    if (read.bytes.size() > maxBytes) {
        read.bytes.resize(maxBytes);
        read.whole = false;
    }
    close(fd);
    if (!read.problem.empty()) read.bytes.clear();
    return read;
}

}  // namespace tovrin
