// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/open_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tovrin {
namespace {

std::string Failure(const std::string& path, int error) { return path + ": " + std::strerror(error); }

}  // namespace

OpenFile::~OpenFile() { Close(); }

std::string OpenFile::Replace(std::string_view bytes) {
    // Closing first makes Open truncate the file even when it is already open.
    Close();
    // O_APPEND stays set, so later Append calls reuse this descriptor and write at the end without
    // seeking.
    std::string error = Open(O_TRUNC | O_APPEND);
    return error.empty() ? Write(bytes) : error;
}

// A file that could not be opened before is tried again: its directory may be back.
std::string OpenFile::Append(std::string_view bytes) {
    // A link count of 0 means the open file was deleted; closing it makes the next step create a
    // new file at the path.
    if (struct stat status; m_fd >= 0 && ::fstat(m_fd, &status) == 0 && status.st_nlink == 0) Close();
    if (m_fd < 0)
        if (std::string error = Open(O_APPEND); !error.empty()) return error;
    return Write(bytes);
}

std::string OpenFile::Open(int flags) {
    // O_CLOEXEC keeps the descriptor out of child processes; the umask narrows 0666.
    m_fd = ::open(m_path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | flags, 0666);
    return m_fd < 0 ? Failure(m_path, errno) : std::string();
}

std::string OpenFile::Write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(m_fd, bytes.data(), bytes.size());
        // An interrupted write is retried, and a partial write loops on the rest of the bytes.
        if (written < 0 && errno == EINTR) continue;
        // A write of zero bytes is reported as EIO, so the loop cannot spin forever.
        if (written <= 0) return Failure(m_path, written < 0 ? errno : EIO);
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return {};
}

void OpenFile::Close() {
    // m_fd becomes -1, so Append knows to reopen and the destructor never closes twice.
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
}

}  // namespace tovrin
