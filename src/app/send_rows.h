// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>

#include "transmit/frame_composer.h"

namespace tovrin {

class CKelvaraDlg;

// The eight single-frame send rows: their texts, their send buttons and the settings
// they keep. Row 1 keeps its drop-down text too, and is the automatic answer's pattern.
class SendRows {
public:
    explicit SendRows(CKelvaraDlg& dlg);

    void ReadSettings();
    void Send(int row);  // 1..8
    void OnTypeChange(int row);
    void OnIdChange(int row);
    void OnDataChange(int row);
    // The frame row 1 describes, its identifier taken into its 8-character form.
    std::optional<ComposedFrame> AnswerPattern();

    // The texts the data exchange binds.
    std::string& row1Type() { return m_strRow1Type; }
    std::string& idText(int rowIndex) { return m_strRowId[rowIndex]; }
    std::string& dataText(int rowIndex) { return m_strRowData[rowIndex]; }

private:
    struct RowFrame {
        std::optional<ComposedFrame> frame;
        bool badData = false;  // all but the data made a frame
    };
    RowFrame ComposeRow(int rowIndex);
    std::optional<FrameType> SelectedType(int rowIndex) const;
    std::optional<FrameId> TakeId(int rowIndex);

    CKelvaraDlg& m_dlg;
    std::string m_strRow1Type;
    std::string m_strRowId[8];
    std::string m_strRowData[8];
};

}  // namespace tovrin
