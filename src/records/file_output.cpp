// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/file_output.h"

#include "records/open_file.h"

namespace tovrin {

// The path is opened for this one call; the text returned comes from OpenFile's Replace.
std::string ReplaceFileContent(const std::string& path, std::string_view bytes) {
    return OpenFile(path).Replace(bytes);
}

// Opens the path for this one append and returns OpenFile's text.
std::string AppendToFile(const std::string& path, std::string_view bytes) { return OpenFile(path).Append(bytes); }

}  // namespace tovrin
