#include "app/file_replace.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace tovrin {
namespace {

// As many links as the system itself follows before it gives up.
constexpr int kMaxLinks = 40;

// The file a path names once every symbolic link on the way is followed; a link to
// a file that does not exist yet names that file.
fs::path LinkTarget(fs::path path) {
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(path, error))) break;
        const fs::path next = fs::read_symlink(path, error);
        if (error) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path;
}

// A file that cannot be written whole is removed again.
bool WriteWholeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out.fail()) return true;
    std::error_code ignored;
    fs::remove(path, ignored);
    return false;
}

}  // namespace

bool ReplaceFileContents(const std::string& path, const std::string& bytes) {
    const fs::path target = LinkTarget(path);
    fs::path temp = target;
    temp += ".tmp";
    if (!WriteWholeFile(temp, bytes)) return false;
    std::error_code error;
    // The replacement keeps the access rights the file had.
    if (const fs::file_status old = fs::status(target, error); fs::exists(old))
        fs::permissions(temp, old.permissions(), error);
    fs::rename(temp, target, error);
    if (error) {
        fs::remove(temp, error);
        return false;
    }
    return true;
}

}  // namespace tovrin
