// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <string>

namespace tovrin {

// What was read of a file that must be a plain file of data.
struct RegularFileRead {
    std::string bytes;
    bool absent = false;  // there is no file of that name
    bool whole = true;    // bytes hold all of the file
    std::string problem;  // why nothing was read, in words: "is a FIFO, not a regular file"
};

// Reads at most maxBytes of the file at path. A FIFO, a device or a symbolic link at
// that name is refused without being opened for long: nothing waits for a writer.
RegularFileRead ReadRegularFile(const std::string& path, size_t maxBytes);

}  // namespace tovrin
