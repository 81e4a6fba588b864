// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <fstream>
#include <string>

#include "logs/byte_input.h"

namespace tovrin {

// A plain log file's opening lines, then its bytes from a line further on: a reader
// takes its header as usual and goes on from that line. A file shorter than the
// offset simply ends there.
class SplicedInput final : public ByteInput {
public:
    SplicedInput(const std::string& path, uint64_t headBytes, uint64_t from);
    size_t Read(char* into, size_t size) override;
    std::string Error() const override;

private:
    std::ifstream m_file;
    uint64_t m_headLeft;
    uint64_t m_from;
};

}  // namespace tovrin
