// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "link/assembler.h"
#include "transmit/frame_composer.h"

namespace tovrin {

class CKelvaraDlg;

// The automatic answer: a received frame that matches single-frame row 1 starts the
// frame list, its first frame as a frame packet and the rest on the send timer.
class AutomaticAnswer {
public:
    explicit AutomaticAnswer(CKelvaraDlg& dlg) : m_dlg(dlg) {}

    void OnCheck();
    void Offer(const SettingsPacket& packet);

private:
    CKelvaraDlg& m_dlg;
};

}  // namespace tovrin
