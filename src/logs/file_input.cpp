// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/file_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace tovrin {
namespace {
// Opens a file for reading through zlib, whose gzread passes bytes that are not gzip through
// unchanged, and records the first failure as text. After a failure Read returns only 0 and Rewind
// refuses, so a caller sees the end of input and asks Error why.
constexpr unsigned BUFFER_BYTES = 1 << 18;
}  // namespace

FileInput::FileInput(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // Once gzdopen succeeds it owns the descriptor and gzclose closes it; only a failed gzdopen
    // leaves it to be closed here.
    if (fd < 0 || !(m_file = gzdopen(fd, "rb"))) {
        m_error = std::strerror(errno);
        if (fd >= 0) ::close(fd);
        return;
    }
    gzbuffer(m_file, BUFFER_BYTES);
}

FileInput::~FileInput() {
    if (m_file) gzclose(m_file);
}

size_t FileInput::Read(char* into, size_t size) {
    if (!m_file || !m_error.empty()) return 0;
    // Cleared so that a Z_ERRNO below reports this read's errno, not an older one.
    errno = 0;
    // gzread takes an unsigned count and returns an int, so each request is capped at INT_MAX
    // bytes.
    const int n = gzread(m_file, into, static_cast<unsigned>(std::min<size_t>(size, INT_MAX)));
    int code = Z_OK;
    const char* text = gzerror(m_file, &code);
    // zlib ends a cut gzip file quietly, as if it were whole, and keeps only this note.
    if (n == 0 && code == Z_BUF_ERROR) m_error = "the compressed data ends early: the file is cut short";
    if (n >= 0) return static_cast<size_t>(n);
    m_error = code == Z_ERRNO ? std::strerror(errno) : std::string("the compressed data is damaged: ") + text;
    return 0;
}

bool FileInput::Rewind() { return m_file && m_error.empty() && gzrewind(m_file) == 0; }

}  // namespace tovrin
