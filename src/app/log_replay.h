// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/replay_progress.h"
#include "frame/frame_event.h"

namespace tovrin {

class CKelvaraDlg;
class ReplayRun;

// The log shown in the traffic list, and its frames sent through the open port with
// their recorded gaps.
class LogReplay {
public:
    explicit LogReplay(CKelvaraDlg& dlg);
    ~LogReplay();

    // Shows the log's frames in place of the list's rows; false, with a box and the list
    // as it was, when it cannot be read or holds no frame. Lines it cannot read are told
    // in one box and left out.
    bool Open(const std::string& path);
    const std::string& Path() const { return m_strPath; }
    // Takes the log for the replay without showing it in the list; its frames are read
    // from the file as they go, however large it is.
    void Take(const std::string& path);

    // Sends the open (or taken) log's frames through the open port with their recorded gaps; each
    // appears as a sent row as it goes.
    void Start();
    void Pause();
    void Resume();
    // No frame of the replay is handed to the port after it.
    void Stop();
    void OnTimer();
    ReplayProgress Progress() const;

private:
    CKelvaraDlg& m_dlg;
    std::vector<FrameEvent> m_frames;
    std::string m_strPath;
    std::unique_ptr<ReplayRun> m_run;
};

}  // namespace tovrin
