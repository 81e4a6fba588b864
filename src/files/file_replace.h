// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace tovrin {

// Replaces the contents of the file at path in one step: the bytes go to a new file
// beside it (files/new_file_beside.h), which is then renamed over it, keeping the
// access rights the file had. The path is taken as it is: a link at it is replaced,
// not followed. A failure leaves the old file as it was, no temporary behind, and
// errno set.
bool ReplaceFileContents(const std::string& path, const std::string& bytes);

}  // namespace tovrin
