// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/file_replace.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "files/new_file_beside.h"

namespace tovrin {

bool ReplaceFileContents(const std::string& path, const std::string& bytes) {
    std::optional<mode_t> keepMode;
    // Only the permission bits of an existing file are kept. With no file there is no keepMode,
    // and the new file gets 0666 less the umask.
    if (struct stat old{}; stat(path.c_str(), &old) == 0) keepMode = old.st_mode & 07777;
    const auto temporary = WriteNewFileBeside(path, bytes, 0666, keepMode);
    if (!temporary) return false;
    if (std::rename(temporary->c_str(), path.c_str()) == 0) return true;
    // errno is saved across unlink, so the caller sees why the rename failed and not what unlink
    // did.
    const int error = errno;
    unlink(temporary->c_str());
    errno = error;
    return false;
}

}  // namespace tovrin
