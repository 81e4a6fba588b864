// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <istream>
#include <string>

namespace tovrin {

// Where a log's bytes come from, read in chunks.
class ByteInput {
public:
    virtual ~ByteInput() = default;
    // Up to `size` bytes into `into`; 0 at the end or after a failure, which Error() then names.
    virtual size_t Read(char* into, size_t size) = 0;
    // Empty while all is well.
    virtual std::string Error() const = 0;
};

class StreamInput final : public ByteInput {
public:
    explicit StreamInput(std::istream& in) : m_in(in) {}
    size_t Read(char* into, size_t size) override;
    std::string Error() const override;

private:
    std::istream& m_in;
};

}  // namespace tovrin
