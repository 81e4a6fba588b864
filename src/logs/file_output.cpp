// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/file_output.h"

#include <cerrno>
#include <cstring>

#include "logs/log_fields.h"

namespace tovrin {
namespace {
// Writes a log to a plain file or, when the name ends in .gz, to a gzip stream at level 6 with a
// 256 KiB buffer. Every failure goes through Fail, which keeps only the first message, prefixed
// with the path; once one is kept, later Write and WriteAt calls do nothing. Close ends whichever
// stream is open and returns the kept message. It can be called again, since it clears both
// handles.
constexpr unsigned BUFFER_BYTES = 1 << 18;
}  // namespace

// At least one character must come before the suffix, and case is ignored: "bus.asc.GZ" is true,
// ".gz" alone is false.
bool NamesGzip(std::string_view path) { return path.size() > 3 && SameLetters(path.substr(path.size() - 3), ".gz"); }

FileOutput::FileOutput(const std::string& path) : m_path(path) {
    if (NamesGzip(path)) {
        m_gz = gzopen(path.c_str(), "wb6");
        // gzopen can fail without setting errno, as when memory runs out; ENOMEM is reported then.
        if (!m_gz) Fail(std::strerror(errno ? errno : ENOMEM));
        if (m_gz) gzbuffer(m_gz, BUFFER_BYTES);
    } else {
        m_plain = std::fopen(path.c_str(), "wb");
        if (!m_plain) Fail(std::strerror(errno));
    }
}

// The destructor drops Close's message, so a caller that needs it calls Close first.
FileOutput::~FileOutput() { Close(); }

void FileOutput::Fail(const std::string& why) {
    if (m_error.empty()) m_error = m_path + ": " + why;
}

void FileOutput::Write(std::string_view bytes) {
    // Empty writes are skipped before either stream sees them.
    if (!m_error.empty() || bytes.empty()) return;
    if (m_plain) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), m_plain) != bytes.size()) Fail(std::strerror(errno));
    } else if (m_gz) {
        if (gzwrite(m_gz, bytes.data(), static_cast<unsigned>(bytes.size())) != static_cast<int>(bytes.size())) {
            int code = Z_OK;
            const std::string text = gzerror(m_gz, &code);
            Fail(code == Z_ERRNO ? std::strerror(errno) : text);
        }
    }
}

void FileOutput::WriteAt(uint64_t offset, std::string_view bytes) {
    if (!m_error.empty()) return;
    if (!m_plain) return Fail("a compressed file cannot be rewritten");
    // The current end is remembered so that later Write calls go on after the last byte, not after
    // the rewritten span.
    const long end = std::ftell(m_plain);
    if (std::fseek(m_plain, static_cast<long>(offset), SEEK_SET) != 0) return Fail(std::strerror(errno));
    Write(bytes);
    if (std::fseek(m_plain, end, SEEK_SET) != 0) Fail(std::strerror(errno));
}

std::string FileOutput::Close() {
    if (m_plain) {
        if (std::fclose(m_plain) != 0) Fail(std::strerror(errno));
        m_plain = nullptr;
    }
    if (m_gz) {
        if (gzclose(m_gz) != Z_OK) Fail("the compressed file could not be finished");
        m_gz = nullptr;
    }
    return m_error;
}

}  // namespace tovrin
