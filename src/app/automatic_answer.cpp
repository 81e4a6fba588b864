// SPDX-License-Identifier: GPL-3.0-or-later
// The automatic answer: a received frame that matches single-frame row 1 starts the
// frame list, its first frame as a frame packet and the rest on the send timer.
#include "app/automatic_answer.h"

#include "app/captions.h"
#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "transmit/auto_answer.h"
#include "transmit/frame_list_row.h"

namespace tovrin {

void AutomaticAnswer::OnCheck() {
    m_dlg.UpdateData(true);
    const bool english = m_dlg.m_bEnglish;
    ControlModel& controls = m_dlg.m_controls;
    if (m_dlg.m_bAutoAnswer) {
        m_dlg.m_bCyclic = false;
        controls.SetText(id::SEND_ROWS[0].button, AutoAnswerButtonCaption(english));
    } else {
        for (const id::SendRowIds& row : id::SEND_ROWS) controls.SetText(row.button, CaptionFor(row.button, english));
    }
    m_dlg.ShowSendingState();
    m_dlg.UpdateData(false);
}

void AutomaticAnswer::Offer(const SettingsPacket& packet) {
    m_dlg.UpdateData(true, BadNumber::KeepQuiet);
    const std::optional<ComposedFrame> pattern = m_dlg.m_sendRows.AnswerPattern();
    if (!pattern || !MatchesAutoAnswer(packet, *pattern)) {
        m_dlg.UpdateData(false);
        return;
    }

    FrameListSender& frameList = m_dlg.m_frameList;
    m_dlg.m_nFrameIndex = 0;
    if (m_dlg.m_listFrames.RowCount() == 0) return;
    frameList.StartRun();
    const std::optional<ComposedFrame> frame = frameList.RowOrStop(0);
    if (!frame || !frameList.QueueRunPacket(BuildAnswerPacket(*frame))) {
        m_dlg.UpdateData(false);
        return;
    }
    const ListModel& list = m_dlg.m_listFrames;
    m_dlg.RecordSentFrame(list.Cell(0, FRAME_LIST_TYPE_COLUMN), list.Cell(0, FRAME_LIST_FORMAT_COLUMN), *frame,
                          FrameSource::AutoAnswer);
    m_dlg.UpdateData(false);
    m_dlg.m_nFrameIndex = 1;
}

}  // namespace tovrin
