// SPDX-License-Identifier: GPL-3.0-or-later
// The traffic list: received frames placed in it, and the controls around it.
#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "records/received_record.h"

namespace tovrin {

// Pause stops the list, not the frames: the other listeners go on hearing them.
void CKelvaraDlg::ListFrame(const FrameEvent& event) {
    if (!m_bDisplayOn) return;
    switch (event.source) {
        case FrameSource::Converter:
            RecordReceivedFrame(event);
            break;
        case FrameSource::SendRow:
        case FrameSource::FrameList:
            PlaceSentRecord(TakeTypedRecord(event));
            UpdateData(false);
            break;
        case FrameSource::AutoAnswer: {
            // Placed like a received record, and shown even while sent frames are hidden.
            WrapLiveRecordCounter();
            TrafficRecord record = TakeTypedRecord(event);
            if (m_bStatisticsMode)
                MergeTrafficRecord(std::move(record), MergedNumber::RecordCounter);
            else
                AddTrafficRecord(std::move(record), true);
            break;
        }
        case FrameSource::Replay:
        case FrameSource::ShareClient:
            // Shown with the next refresh: a replay or a sharing client may send thousands a second.
            PlaceSentRecord(TrafficRecord(event.frame, Direction::Send, m_platform.Now(), m_bEnglish));
            m_bRecordsChanged = true;
            break;
        case FrameSource::Log:
            break;  // an opened log fills the list itself
    }
}

// Received rows take part in automatic saving whichever packet carried them, so
// the automatic file holds the whole traffic, not only the 0x01 packets.
void CKelvaraDlg::RecordReceivedFrame(const FrameEvent& event) {
    WrapLiveRecordCounter();
    TrafficRecord record = ReceivedRecord(event.frame, m_platform.LocalTimeAt(event.epochMicros), m_bEnglish);
    if (m_bStatisticsMode)
        MergeTrafficRecord(std::move(record));
    else
        AddTrafficRecord(std::move(record), true);
    m_bRecordsChanged = true;
}

void CKelvaraDlg::AddTrafficRecord(TrafficRecord record, bool autoSave) {
    RecordFileResult saved;
    SavingStep saveRow;
    if (autoSave) saveRow = [&](int position) { saved = AppendAutoSaveRecord(position); };
    m_nLastPlacedRow = tovrin::AddTrafficRecord(m_listTraffic, m_nRecordCounter, std::move(record), saveRow);
    // Told only now: the box lets more records in, and they must find the counter moved on.
    TellAutoSaveTrouble(saved);
}

void CKelvaraDlg::MergeTrafficRecord(TrafficRecord record, MergedNumber numbering) {
    m_nLastPlacedRow =
        tovrin::MergeTrafficRecord(m_listTraffic, m_nRecordCounter, std::move(record), numbering, m_nLogRows);
}

void CKelvaraDlg::OnClearList() {
    UpdateData(true);
    m_nRecordCounter = 0;
    m_nLogRows = 0;
    m_listTraffic.Clear();
    m_nLastPlacedRow = -1;
    UpdateData(false);
}

void CKelvaraDlg::OnPause() { SetRecording(false); }

void CKelvaraDlg::OnContinue() { SetRecording(true); }

// Pause and Continue: exactly one of the two buttons is usable.
void CKelvaraDlg::SetRecording(bool on) {
    UpdateData(true);
    m_controls.Enable(id::PAUSE, on);
    m_controls.Enable(id::CONTINUE, !on);
    m_bDisplayOn = on;
    UpdateData(false);
}

void CKelvaraDlg::OnBufferFramesChange() {
    UpdateData(true);
    m_profile.WriteText("RECEIVE SETTING", "Total", std::to_string(m_nBufferFrames));
}

// Statistics mode replaces rows by identifier, which only makes sense while sent
// frames stay out of the list.
void CKelvaraDlg::OnReceiveOnly() {
    UpdateData(true);
    m_controls.Enable(id::STATISTICS, m_bReceiveOnly != 0);
    if (!m_bReceiveOnly) m_bStatisticsMode = 0;
    UpdateData(false);
}

}  // namespace tovrin
