// SPDX-License-Identifier: GPL-3.0-or-later
// The traffic list: frames placed in it, and the controls around it.
#include <algorithm>

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "app/traffic_recording.h"
#include "records/hex_dec_view.h"
#include "records/received_record.h"

namespace tovrin {

void TrafficRecording::Take(const FrameEvent& event) {
    CKelvaraDlg& dlg = m_dlg;
    if (!dlg.m_bDisplayOn) return;
    switch (event.source) {
        case FrameSource::Converter:
            dlg.RecordReceivedFrame(event);
            break;
        case FrameSource::SendRow:
        case FrameSource::FrameList:
            PlaceSent(TakeTyped(event));
            dlg.UpdateData(false);
            break;
        case FrameSource::AutoAnswer: {
            // Placed like a received record, and shown even while sent frames are hidden.
            WrapLiveRecordCounter();
            TrafficRecord record = TakeTyped(event);
            if (dlg.m_bStatisticsMode)
                Merge(std::move(record), MergedNumber::RecordCounter);
            else
                Add(std::move(record), true);
            break;
        }
        case FrameSource::Replay:
        case FrameSource::ShareClient:
            // Shown with the next refresh: a replay or a sharing client may send thousands a second.
            PlaceSent(TrafficRecord(event.frame, Direction::Send, dlg.m_platform.Now(), dlg.m_bEnglish));
            dlg.m_bRecordsChanged = true;
            break;
        case FrameSource::Log:
            break;  // an opened log fills the list itself
    }
}

// So the automatic file holds the whole traffic, not only the 0x01 packets.
void TrafficRecording::PlaceReceived(const FrameEvent& event) {
    CKelvaraDlg& dlg = m_dlg;
    WrapLiveRecordCounter();
    TrafficRecord record = ReceivedRecord(event.frame, dlg.m_platform.LocalTimeAt(event.epochMicros), dlg.m_bEnglish);
    if (dlg.m_bStatisticsMode)
        Merge(std::move(record), MergedNumber::RowPosition);
    else
        Add(std::move(record), true);
    dlg.m_bRecordsChanged = true;
}

void TrafficRecording::Add(TrafficRecord record, bool autoSave) {
    CKelvaraDlg& dlg = m_dlg;
    RecordFileResult saved;
    SavingStep saveRow;
    if (autoSave) saveRow = [&](int position) { saved = dlg.AppendAutoSaveRecord(position); };
    m_nLastPlacedRow = AddTrafficRecord(dlg.m_listTraffic, dlg.m_nRecordCounter, std::move(record), saveRow);
    // Told only now: the box lets more records in, and they must find the counter moved on.
    dlg.m_recordSaving.TellTrouble(saved);
}

void TrafficRecording::Merge(TrafficRecord record, MergedNumber numbering) {
    m_nLastPlacedRow =
        MergeTrafficRecord(m_dlg.m_listTraffic, m_dlg.m_nRecordCounter, std::move(record), numbering, m_nLogRows);
}

void TrafficRecording::PublishTyped(TrafficRecord shown, FrameSource source) {
    const FrameEvent event{shown.epochMicros, shown.frame, true, source};
    m_typedSentRecord = std::move(shown);
    m_dlg.m_stream.Publish(event);
    m_typedSentRecord.reset();
}

TrafficRecord TrafficRecording::TakeTyped(const FrameEvent& event) {
    if (std::optional<TrafficRecord> typed = std::exchange(m_typedSentRecord, std::nullopt)) return std::move(*typed);
    return TrafficRecord(event.frame, Direction::Send, m_dlg.m_platform.LocalTimeAt(event.epochMicros),
                         m_dlg.m_bEnglish);
}

void TrafficRecording::PlaceSent(TrafficRecord record) {
    WrapLiveRecordCounter();
    // A hidden sent frame still takes its number, so the numbers show the gap.
    if (m_dlg.m_bReceiveOnly)
        ++m_dlg.m_nRecordCounter;
    else
        Add(std::move(record), true);
}

// Every record, received or sent, starts a new automatic file when it wraps the counter.
void TrafficRecording::WrapLiveRecordCounter() {
    if (WrapRecordCounter(m_dlg.m_nRecordCounter, m_dlg.m_nBufferFrames, m_nLogRows)) m_dlg.RollAutoSaveFile();
}

void TrafficRecording::Clear() {
    CKelvaraDlg& dlg = m_dlg;
    dlg.UpdateData(true);
    dlg.m_nRecordCounter = 0;
    m_nLogRows = 0;
    dlg.m_listTraffic.Clear();
    m_nLastPlacedRow = -1;
    dlg.UpdateData(false);
}

void TrafficRecording::BeginLog() {
    m_dlg.m_listTraffic.Clear();
    m_dlg.m_nRecordCounter = 0;
    m_nLogRows = 0;
}

void TrafficRecording::EndLog() { m_nLogRows = m_dlg.m_listTraffic.size(); }

// Pause and Continue: exactly one of the two buttons is usable.
void TrafficRecording::SetRecording(bool on) {
    CKelvaraDlg& dlg = m_dlg;
    dlg.UpdateData(true);
    dlg.m_controls.Enable(id::PAUSE, on);
    dlg.m_controls.Enable(id::CONTINUE, !on);
    dlg.m_bDisplayOn = on;
    dlg.UpdateData(false);
}

void TrafficRecording::OnBufferFramesChange() {
    m_dlg.UpdateData(true);
    m_dlg.m_profile.WriteText("RECEIVE SETTING", "Total", std::to_string(m_dlg.m_nBufferFrames));
}

// Statistics mode replaces rows by identifier, which only makes sense while sent
// frames stay out of the list.
void TrafficRecording::OnReceiveOnly() {
    CKelvaraDlg& dlg = m_dlg;
    dlg.UpdateData(true);
    dlg.m_controls.Enable(id::STATISTICS, dlg.m_bReceiveOnly != 0);
    if (!dlg.m_bReceiveOnly) dlg.m_bStatisticsMode = 0;
    dlg.UpdateData(false);
}

// The view may hand rows in any order and twice.
void TrafficRecording::Select(std::vector<int> rows) {
    std::erase_if(rows, [](int row) { return row < 0; });
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    m_selection = std::move(rows);
}

// One box per selected row.
void TrafficRecording::ShowSelectionInBothBases() {
    CKelvaraDlg& dlg = m_dlg;
    // A copy: while a box is open the view may change the selection.
    const std::vector<int> selected = m_selection;
    for (int position : selected) {
        if (position >= dlg.m_listTraffic.size()) break;
        dlg.m_platform.MessageBox(HexDecViewText(dlg.m_listTraffic.row(position), dlg.m_bEnglish),
                                  std::string(HexDecViewCaption(dlg.m_bEnglish)), BoxIcon::None);
    }
}

}  // namespace tovrin
