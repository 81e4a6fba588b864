// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>
#include <utility>

namespace tovrin {

// A record file kept open between writes: at full bus load the automatic file takes
// thousands of rows a second, and opening and closing it for each one cost the window
// most of its time. Every write reaches the file before it returns. Each returns an
// empty text on success, otherwise the file name and the system's reason.
class OpenFile {
public:
    explicit OpenFile(std::string path) : m_path(std::move(path)) {}
    ~OpenFile();
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // The file anew with the bytes as its content.
    std::string Replace(std::string_view bytes);
    // The bytes at the end of the file, which is made if it is not there yet (or no
    // longer: rows written to a file someone deleted would be lost).
    std::string Append(std::string_view bytes);

private:
    std::string Open(int flags);
    std::string Write(std::string_view bytes);
    void Close();

    std::string m_path;
    int m_fd = -1;
};

}  // namespace tovrin
