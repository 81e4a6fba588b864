// The automatic answer: a received frame that matches single-frame row 1 starts the
// frame list, its first frame as a frame packet and the rest on the send timer.
#include "app/captions.h"
#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "transmit/auto_answer.h"
#include "transmit/frame_list_row.h"

namespace tovrin {

void CKelvaraDlg::OnAutoAnswerCheck() {
    UpdateData(true);
    if (m_bAutoAnswer) {
        m_bCyclic = 0;
        m_controls.SetText(id::SEND_ROWS[0].button, AutoAnswerButtonCaption(m_bEnglish));
    } else {
        for (const id::SendRowIds& row : id::SEND_ROWS) m_controls.SetText(row.button, CaptionFor(row.button, m_bEnglish));
    }
    ShowSendingState();
    UpdateData(false);
}

void CKelvaraDlg::CheckAutoAnswer(const SettingsPacket& packet) {
    UpdateData(true, BadNumber::KeepQuiet);
    const std::optional<FrameFormat> format = SelectedFrameFormat();
    const std::optional<FrameType> type = SelectedRowFrameType(0);
    std::optional<FrameId> id = format && type ? TakeRowId(0) : std::nullopt;
    const std::optional<FrameData> data = id ? ParseFrameData(m_strRowData[0]) : std::nullopt;
    if (!data || !MatchesAutoAnswer(packet, ComposeFrame(*format, *type, std::move(*id), *data, m_strRowData[0]))) {
        UpdateData(false);
        return;
    }

    m_nFrameIndex = 0;
    if (m_listFrames.RowCount() == 0) return;
    StartSendRun();
    const std::optional<ComposedFrame> frame = FrameListRowOrStop(0);
    if (!frame || !QueueRunPacket(BuildAnswerPacket(*frame))) {
        UpdateData(false);
        return;
    }
    PublishSent(SentRecord(m_listFrames.Cell(0, FRAME_LIST_TYPE_COLUMN), m_listFrames.Cell(0, FRAME_LIST_FORMAT_COLUMN),
                           *frame),
                FrameSource::AutoAnswer);
    UpdateData(false);
    m_nFrameIndex = 1;
}

}  // namespace tovrin
