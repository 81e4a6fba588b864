// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <span>

#include "records/auto_save.h"
#include "records/record_files.h"

namespace tovrin {

class CKelvaraDlg;

// The traffic list saved to record files: by hand, as a bus log from the list's menu,
// and automatically, row by row, into a file that rolls over with the list.
class RecordSaving {
public:
    explicit RecordSaving(CKelvaraDlg& dlg) : m_dlg(dlg) {}

    void SaveByHand();
    // Every row, in list order, as a bus log file; or only the rows at the positions given.
    void Export(RecordFormat format, std::optional<std::span<const int>> only = std::nullopt);

    void OnAutoSaveOption();
    // Runs with the counter just set back to 0, before the new row replaces the oldest.
    void Roll();
    RecordFileResult Append(int position);
    // A failing automatic file is told once, however many records it refuses.
    void TellTrouble(const RecordFileResult& result);

private:
    RecordFormat AutoSaveFormat() const;
    // The file written whole, and its trouble told.
    void WriteWhole(RecordFormat format, const std::string& path, const TrafficList& rows);

    CKelvaraDlg& m_dlg;
    AutoSaveFile m_autoSaveFile;
    bool m_bTroubleTold = false;  // the current automatic file has had its one box
};

}  // namespace tovrin
