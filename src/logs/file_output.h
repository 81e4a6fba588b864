// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

namespace tovrin {

// Where a written log's bytes go: a file, through gzip when its name ends in ".gz".
// A failure is kept and ends every later write; Close() names it.
class FileOutput {
public:
    explicit FileOutput(const std::string& path);
    ~FileOutput();
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    void Write(std::string_view bytes);
    // Over bytes already written; a compressed file cannot.
    void WriteAt(uint64_t offset, std::string_view bytes);
    // Empty when every byte reached the file.
    std::string Close();

private:
    void Fail(const std::string& why);

    std::string m_path;
    std::FILE* m_plain = nullptr;
    gzFile m_gz = nullptr;
    std::string m_error;
};

// "bus.asc.gz" → true: the name asks for gzip.
bool NamesGzip(std::string_view path);

}  // namespace tovrin
