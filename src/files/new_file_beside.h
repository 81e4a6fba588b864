// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace tovrin {

// Files made beside another under a name nobody can guess (".NAME.<random>" in the
// same directory), created exclusively: a file or link someone planted under a name
// is never followed, truncated or reused. Each returns the new name, or nothing with
// errno set and nothing left behind; the caller renames or links it into place.

// A file holding exactly the bytes, created with createMode (less the umask), then set
// to exactly keepMode when given.
std::optional<std::string> WriteNewFileBeside(const std::string& path, std::string_view bytes, mode_t createMode,
                                              std::optional<mode_t> keepMode = std::nullopt);

// A symbolic link pointing at target.
std::optional<std::string> NewSymlinkBeside(const std::string& path, const std::string& target);

}  // namespace tovrin
