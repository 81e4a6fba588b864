// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <zlib.h>

#include <string>

#include "logs/byte_input.h"

namespace tovrin {

// A file's bytes; a gzip file's are inflated on the way, whatever its name.
class FileInput final : public ByteInput {
public:
    // Error() tells when the file cannot be opened.
    explicit FileInput(const std::string& path);
    ~FileInput() override;
    FileInput(const FileInput&) = delete;
    FileInput& operator=(const FileInput&) = delete;

    size_t Read(char* into, size_t size) override;
    std::string Error() const override { return m_error; }
    // Back to the first byte.
    bool Rewind();

private:
    gzFile m_file = nullptr;
    std::string m_error;
};

}  // namespace tovrin
