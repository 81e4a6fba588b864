// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace tovrin::bridge {

// The SLCAN door: a pseudo-terminal whose master the bridge keeps while clients open
// and close the other end. With no client on it the master hangs up, and stays so
// until the next client opens the path: ask ClientPresent() now and then, since
// waiting for the hang-up to end would only spin.
class PtyDoor {
public:
    // Also makes `linkPath` (when not empty) a symbolic link to the terminal; an
    // existing link there is replaced, any other file is left alone and refused.
    // Throws std::system_error.
    explicit PtyDoor(const std::string& linkPath);
    ~PtyDoor();
    PtyDoor(const PtyDoor&) = delete;
    PtyDoor& operator=(const PtyDoor&) = delete;

    int Fd() const { return m_master; }
    const std::string& Path() const { return m_path; }

    // False while no client has the terminal open (the master hangs up).
    bool ClientPresent() const;
    // Forgets what either side wrote and the other has not read: the next client
    // starts afresh.
    void Discard();
    // Lets go of the terminal: a client on it sees a hang-up. The link goes too.
    void Close();

private:
    int m_master = -1;
    std::string m_path;
    std::string m_linkPath;
};

}  // namespace tovrin::bridge
