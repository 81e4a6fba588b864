// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the traffic list to record files, by hand and automatically.
#include "app/record_saving.h"

#include <algorithm>
#include <optional>
#include <string>

#include "app/captions.h"
#include "app/kelvara_dlg.h"
#include "app/record_file_notice.h"
#include "records/save_path.h"

namespace tovrin {

// The writer for the format creates the whole file from rows at once, and a message box appears
// only when RecordFileNotice returns text for the result and path.
void RecordSaving::WriteWhole(RecordFormat format, const std::string& path, const TrafficList& rows) {
    const bool english = m_dlg.m_bEnglish;
    const RecordFileResult result = MakeRecordWriter(format, path, english)->Create(rows);
    if (const std::optional<std::string> notice = RecordFileNotice(result, path, english)) m_dlg.Message(*notice);
}

void RecordSaving::SaveByHand() {
    m_dlg.UpdateData(true);
    // The order of these two filters matters: SavePathFor receives the picked filter's index along
    // with the typed path and derives the format from them.
    const std::optional<SaveChoice> choice = m_dlg.m_platform.AskSaveFile({"文本文档 (*.txt)", "Eecel工作簿 (*.xls)"});
    if (!choice) return;
    const SaveTarget target = SavePathFor(choice->path, choice->filterIndex);
    // A target without a format writes nothing and shows no message.
    if (!target.format) return;
    WriteWhole(*target.format, target.path, m_dlg.m_listTraffic);
}

void RecordSaving::Export(RecordFormat format, std::optional<std::span<const int>> only) {
    const auto entries = ExportMenuEntries();
    const auto entry = std::ranges::find(entries, format, &ExportEntry::format);
    // ExportMenuEntries supplies the file-type captions in both languages, so a format it does not
    // list is not exported here.
    if (entry == entries.end()) return;  // the window's own record files are saved by Save
    // The rows as they are now: the list goes on while the user names the file.
    std::optional<TrafficList> shown;
    if (only) {
        shown.emplace();
        // Each copied row is placed at the copy's current size, so the copy keeps the order of
        // `only`, and a repeated position is copied twice.
        for (const int position : *only) shown->ReplaceAt(shown->size(), m_dlg.m_listTraffic.row(position));
    }
    const std::string fileType = m_dlg.m_bEnglish ? entry->englishFileType : entry->chineseFileType;
    // The filter reads as the caption, a space, then "(*" with RecordFileExtension's text and ")".
    const std::string filter = fileType + " (*" + std::string(RecordFileExtension(format)) + ")";
    const std::optional<SaveChoice> choice = m_dlg.m_platform.AskSaveFile({filter});
    if (!choice) return;
    // Without `only`, the live list is written after the dialog closes, so rows that arrived while
    // the user named the file are included.
    WriteWhole(format, ExportPathFor(choice->path, format), shown ? *shown : m_dlg.m_listTraffic);
}

RecordFormat RecordSaving::AutoSaveFormat() const {
    // Zero picks Text; every other value picks Workbook.
    return m_dlg.m_nAutoSaveFormat == 0 ? RecordFormat::Text : RecordFormat::Workbook;
}

void RecordSaving::OnAutoSaveOption() {
    m_dlg.UpdateData(true);
    // Turning the option off does nothing here; Roll and Append test the same flag before touching
    // the file.
    if (!m_dlg.m_bAutoSave) return;
    // Reset before Start, so that trouble with the new file gets its own message box.
    m_bTroubleTold = false;
    TellTrouble(m_autoSaveFile.Start(AutoSaveFormat(), m_dlg.m_platform.Now(), m_dlg.m_listTraffic, m_dlg.m_bEnglish));
}

void RecordSaving::Roll() {
    if (!m_dlg.m_bAutoSave) return;
    m_bTroubleTold = false;
    TellTrouble(m_autoSaveFile.Roll(AutoSaveFormat(), m_dlg.m_platform.Now(), m_dlg.m_listTraffic, m_dlg.m_bEnglish));
}

RecordFileResult RecordSaving::Append(int position) {
    // With automatic saving off, the row is not written and a default-constructed result is
    // returned.
    if (!m_dlg.m_bAutoSave) return {};
    return m_autoSaveFile.Append(m_dlg.m_listTraffic.row(position));
}

void RecordSaving::TellTrouble(const RecordFileResult& result) {
    // After one message box, later trouble stays silent until OnAutoSaveOption or Roll clears the
    // flag for the next file.
    if (m_bTroubleTold) return;
    const std::optional<std::string> notice = RecordFileNotice(result, m_autoSaveFile.fileName(), m_dlg.m_bEnglish);
    if (!notice) return;
    m_bTroubleTold = true;  // before the box, which lets more records in
    m_dlg.Message(*notice);
}

}  // namespace tovrin
