#pragma once
#include <string>

namespace tovrin {

// Replaces the contents of the file at path in one step: the bytes go to a temporary
// file beside the file the path names (through any symbolic links, so a link keeps
// pointing at the file it names and that file is the one updated), which is then
// renamed over it. A failure leaves the old file as it was and no temporary behind.
bool ReplaceFileContents(const std::string& path, const std::string& bytes);

}  // namespace tovrin
