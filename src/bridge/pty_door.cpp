// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/pty_door.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "files/new_file_beside.h"

namespace tovrin::bridge {
namespace {

[[noreturn]] void Fail(int error, const std::string& what) {
    throw std::system_error(error, std::generic_category(), what);
}

// Points linkPath at target by renaming a fresh link over it, so it never dangles
// half made.
void MakeLink(const std::string& target, const std::string& linkPath) {
    struct stat existing {};
    if (lstat(linkPath.c_str(), &existing) == 0 && !S_ISLNK(existing.st_mode))
        Fail(EEXIST, linkPath + " exists and is not a symbolic link");
    const std::optional<std::string> temporary = NewSymlinkBeside(linkPath, target);
    if (!temporary) Fail(errno, "symlink " + linkPath);
    if (rename(temporary->c_str(), linkPath.c_str()) != 0) {
        const int error = errno;
        unlink(temporary->c_str());
        Fail(error, "rename to " + linkPath);
    }
}

// Removes the link only while it still points at this door's terminal.
void RemoveLink(const std::string& linkPath, const std::string& target) {
    char pointsTo[256];
    const ssize_t size = readlink(linkPath.c_str(), pointsTo, sizeof pointsTo);
    if (size > 0 && std::string(pointsTo, static_cast<size_t>(size)) == target) unlink(linkPath.c_str());
}

}  // namespace

PtyDoor::PtyDoor(const std::string& linkPath) {
    m_master = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (m_master < 0) Fail(errno, "posix_openpt");
    char name[128];
    termios tio{};
    if (grantpt(m_master) != 0 || unlockpt(m_master) != 0 || ptsname_r(m_master, name, sizeof name) != 0 ||
        tcgetattr(m_master, &tio) != 0) {
        const int error = errno;
        Close();
        Fail(error, "pseudo-terminal");
    }
    m_path = name;
    // Bytes pass as they are, whatever the client sets or forgets to set.
    cfmakeraw(&tio);
    tcsetattr(m_master, TCSANOW, &tio);
    if (!linkPath.empty()) {
        try {
            MakeLink(m_path, linkPath);
        } catch (...) {
            Close();
            throw;
        }
        m_linkPath = linkPath;
    }
}

PtyDoor::~PtyDoor() { Close(); }

bool PtyDoor::ClientPresent() const {
    pollfd fd{m_master, 0, 0};
    return m_master >= 0 && poll(&fd, 1, 0) >= 0 && !(fd.revents & POLLHUP);
}

void PtyDoor::Discard() {
    if (m_master < 0) return;
    tcflush(m_master, TCIOFLUSH);
    // What the last client left unread stays in the terminal's own input until it is
    // flushed from that side.
    const int terminal = open(m_path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminal < 0) return;
    tcflush(terminal, TCIFLUSH);
    close(terminal);
}

void PtyDoor::Close() {
    if (!m_linkPath.empty()) RemoveLink(m_linkPath, m_path);
    m_linkPath.clear();
    if (m_master >= 0) close(m_master);
    m_master = -1;
}

}  // namespace tovrin::bridge
