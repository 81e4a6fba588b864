// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <vector>

#include "frame/frame_event.h"
#include "records/placement.h"
#include "records/traffic_record.h"

namespace tovrin {

class CKelvaraDlg;

// The traffic list as the window keeps it: what the frame stream places in it under
// Pause, Total, receive-only and statistics mode, the rows an opened log keeps above
// the live ones, and the rows the view has selected.
class TrafficRecording {
public:
    explicit TrafficRecording(CKelvaraDlg& dlg) : m_dlg(dlg) {}

    // The traffic list's listener. Pause stops the list, not the frames.
    void Take(const FrameEvent& event);
    // Received rows take part in automatic saving whichever packet carried them.
    void PlaceReceived(const FrameEvent& event);
    // Placement at the record counter; autoSave appends the placed row to the automatic file.
    void Add(TrafficRecord record, bool autoSave);
    void Merge(TrafficRecord record, MergedNumber numbering);
    // A frame sent from the controls: the list shows it with its texts as typed.
    void PublishTyped(TrafficRecord shown, FrameSource source);

    void Clear();
    void SetRecording(bool on);
    void OnBufferFramesChange();
    void OnReceiveOnly();

    // An opened log's rows replace the list's, and stay above the live ones.
    void BeginLog();
    void EndLog();

    // Row of the traffic list the last record went to, for the view to scroll to.
    int LastPlacedRow() const { return m_nLastPlacedRow; }
    // Rows the view has selected, in list order, each once; the double click shows them.
    void Select(std::vector<int> rows);
    const std::vector<int>& Selection() const { return m_selection; }
    void ShowSelectionInBothBases();

private:
    TrafficRecord TakeTyped(const FrameEvent& event);
    void PlaceSent(TrafficRecord record);
    // Live rows follow an opened log's and wrap within Total rows of their own.
    void WrapLiveRecordCounter();

    CKelvaraDlg& m_dlg;
    int m_nLogRows = 0;
    int m_nLastPlacedRow = -1;
    std::vector<int> m_selection;
    std::optional<TrafficRecord> m_typedSentRecord;  // waits here for the list to take it
};

}  // namespace tovrin
