// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

namespace tovrin::test {

// An SLCAN client as the tools are: opens the pseudo-terminal raw and writes commands
// without waiting for their replies. Nothing here reads SLCAN; tests look at the bytes.
class SlcanClient {
public:
    explicit SlcanClient(const std::string& path);  // throws std::runtime_error
    ~SlcanClient();
    SlcanClient(const SlcanClient&) = delete;
    SlcanClient& operator=(const SlcanClient&) = delete;

    void Write(std::string_view bytes);
    // What has arrived, without waiting.
    std::string ReadAvailable();
    // Bytes wait to be read.
    bool HasUnread() const;
    // The other end let go of the terminal.
    bool HungUp() const;
    void Close();

private:
    int m_fd = -1;
};

}  // namespace tovrin::test
