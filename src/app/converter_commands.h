// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/start_command.h"

namespace tovrin {

class CKelvaraDlg;

// The commands that configure the converter: the start command and its settings, the
// receive identifiers, transparent transmission and the converter's COM baud rate.
class ConverterCommands {
public:
    explicit ConverterCommands(CKelvaraDlg& dlg) : m_dlg(dlg) {}

    void SetAndStart();
    // The start command has gone out since the port opened.
    bool Started() const { return m_bStarted; }
    void ForgetStart() { m_bStarted = false; }
    // The bus's bit rate: the one the converter was started at, else the one Set and
    // Start would send now.
    int BitRate() const;
    void OnFrameTypeSelect();
    void OnWorkModeSelect();
    void OnFilterIdEdit();
    void OnMaskIdEdit();

    void AddReceiveId();
    void DeleteReceiveId();
    void EnableReceiveIds();
    void DisableReceiveIds();
    void OnReceiveIdListKillFocus();
    void SaveReceiveIdList();

    void Transparent();
    void ChangeConverterBaud();

private:
    StartCommandInput ControlsInput() const;

    CKelvaraDlg& m_dlg;
    bool m_bStarted = false;
    int m_startedBitRate = 0;
};

}  // namespace tovrin
