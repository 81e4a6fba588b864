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

    // A later Start sends these frames.
    void Open(std::vector<FrameEvent> frames, std::string path);
    const std::string& Path() const { return m_strPath; }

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
