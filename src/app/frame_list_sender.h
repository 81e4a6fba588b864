// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "transmit/frame_composer.h"

namespace tovrin {

class CKelvaraDlg;

// The frame list: its rows kept in the settings file, and the run that sends them once
// through or over and over, one row per tick of the send timer.
class FrameListSender {
public:
    explicit FrameListSender(CKelvaraDlg& dlg) : m_dlg(dlg) {}

    void AddRow();
    // A row added as AddRow adds it, made to send this frame.
    void AddFrame(const CanFrame& frame);
    void DeleteRow();
    void Clear();
    void Save();
    void OnIntervalChange();
    // In-place edits reach the file when the list loses the focus.
    void OnKillFocus();

    void SendMultiple();
    void OnTimer();
    void Stop();

    // The run's first row, or the timer stopped when it is not a frame.
    std::optional<ComposedFrame> RowOrStop(size_t row);
    // False, with the run ended, when the line has no room for the packet.
    bool QueueRunPacket(std::span<const uint8_t> packet);
    void StartRun();
    void EndRun();
    // From Send multiple or an answer until the run ends.
    bool Running() const { return m_bRunning; }

private:
    bool SendRow(size_t row);

    CKelvaraDlg& m_dlg;
    bool m_bRunning = false;
};

}  // namespace tovrin
