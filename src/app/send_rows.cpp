// SPDX-License-Identifier: GPL-3.0-or-later
// The eight single-frame send rows: their send buttons and the settings they keep.
#include "app/send_rows.h"

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "frame/frame_names.h"

namespace tovrin {
namespace {

const char* const kRowIdDefaults[8] = {"00000000", "00000001", "00000002", "00000003",
                                       "00000004", "00000005", "00000006", "00000007"};
constexpr const char* kDefaultRowData = "11 22 33 44 55 66 77 88";

// Row 1 keeps the plain keys; rows 2 to 8 add the numbers 1 to 7.
std::string RowKey(const char* name, int rowIndex) { return rowIndex == 0 ? name : name + std::to_string(rowIndex); }

const id::SendRowIds& RowIds(int row) { return id::SEND_ROWS[row - 1]; }

// What the first or second entry of a drop-down stands for; nothing without a selection.
template <typename Value>
std::optional<Value> EntryOf(const ControlModel& controls, int controlId, Value first, Value second) {
    switch (controls.Get(controlId).selection) {
        case 0:
            return first;
        case 1:
            return second;
        default:
            return std::nullopt;
    }
}

// The one standard/extended selector serves all eight rows.
std::optional<FrameFormat> SelectedFrameFormat(const ControlModel& controls) {
    return EntryOf(controls, id::FRAME_TYPE, FrameFormat::Standard, FrameFormat::Extended);
}

}  // namespace

SendRows::SendRows(CKelvaraDlg& dlg) : m_dlg(dlg) {
    for (int row = 0; row < 8; ++row) {
        m_strRowId[row] = kRowIdDefaults[row];
        m_strRowData[row] = kDefaultRowData;
    }
}

void SendRows::ReadSettings() {
    Profile& profile = m_dlg.m_profile;
    for (int row = 0; row < 8; ++row)
        m_strRowId[row] = profile.ReadText("SEND SETTING", RowKey("ID", row), kRowIdDefaults[row]);
    for (int row = 0; row < 8; ++row)
        m_strRowData[row] = profile.ReadText("SEND SETTING", RowKey("DATA", row), kDefaultRowData);
}

std::optional<FrameType> SendRows::SelectedType(int rowIndex) const {
    return EntryOf(m_dlg.m_controls, id::SEND_ROWS[rowIndex].frameType, FrameType::Data, FrameType::Remote);
}

// The row's identifier becomes its 8-character form in the field and the key at once:
// a paused list brings no refresh that would show it later.
std::optional<FrameId> SendRows::TakeId(int rowIndex) {
    std::optional<FrameId> id = ParseFrameId(m_strRowId[rowIndex]);
    if (id && id->text != m_strRowId[rowIndex]) {
        m_strRowId[rowIndex] = id->text;
        m_dlg.m_controls.SetText(id::SEND_ROWS[rowIndex].identifier, id->text);
        m_dlg.m_profile.WriteText("SEND SETTING", RowKey("ID", rowIndex), id->text);
    }
    return id;
}

// The identifier is taken only once the format and the type are known.
SendRows::RowFrame SendRows::ComposeRow(int rowIndex) {
    const std::optional<FrameFormat> format = SelectedFrameFormat(m_dlg.m_controls);
    const std::optional<FrameType> type = SelectedType(rowIndex);
    if (!format || !type) return {};
    std::optional<FrameId> id = TakeId(rowIndex);
    if (!id) return {};
    const std::string& dataText = m_strRowData[rowIndex];
    const std::optional<FrameData> data = ParseFrameData(dataText);
    if (!data) return {std::nullopt, true};
    return {ComposeFrame(*format, *type, std::move(*id), *data, dataText)};
}

std::optional<ComposedFrame> SendRows::AnswerPattern() { return ComposeRow(0).frame; }

void SendRows::Send(int row) {
    // A failed read leaves the rows' fields stale: sending them would send old texts.
    if (!m_dlg.UpdateData(true)) return;
    // Row 1 holds the pattern of the automatic answer meanwhile.
    if (row == 1 && m_dlg.m_bAutoAnswer) return;

    const int index = row - 1;
    const RowFrame composed = ComposeRow(index);
    if (composed.badData) {
        m_strRowData[index].clear();
        m_dlg.UpdateData(false);
        return;
    }
    if (!composed.frame) return;
    const ComposedFrame& frame = *composed.frame;
    // A frame the port did not take is not recorded as sent; the port says why.
    if (!m_dlg.TransmitDataPacket(frame)) return;
    const bool english = m_dlg.m_bEnglish;
    m_dlg.RecordSentFrame(std::string(FrameTypeText(frame.type, english)),
                          std::string(FrameFormatText(frame.format, Direction::Send, english)), frame,
                          FrameSource::SendRow);
}

void SendRows::OnTypeChange(int row) {
    m_dlg.UpdateData(true);
    m_dlg.m_profile.WriteText("SEND SETTING", RowKey("FORMAT", row - 1),
                              m_dlg.m_controls.Get(RowIds(row).frameType).text);
}

// The keys take what the fields show: a read that stops early at a bad number would
// leave the members of rows 2 to 8 behind.
void SendRows::OnIdChange(int row) {
    m_dlg.UpdateData(true);
    m_dlg.m_profile.WriteText("SEND SETTING", RowKey("ID", row - 1), m_dlg.m_controls.Get(RowIds(row).identifier).text);
}

void SendRows::OnDataChange(int row) {
    m_dlg.UpdateData(true);
    m_dlg.m_profile.WriteText("SEND SETTING", RowKey("DATA", row - 1), m_dlg.m_controls.Get(RowIds(row).data).text);
}

}  // namespace tovrin
