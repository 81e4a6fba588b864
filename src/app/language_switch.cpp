// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/captions.h"
#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "app/selector_restore.h"
#include "controls/list_syntax.h"
#include "frame/frame_names.h"
#include "records/bus_state_text.h"

namespace tovrin {
namespace {

// One column per heading, in heading order, each with the text and width of the chosen language.
std::vector<ListColumn> ColumnsOf(std::span<const Heading> headings, bool english) {
    std::vector<ListColumn> columns;
    for (const Heading& h : headings)
        columns.push_back({english ? h.english : h.chinese, english ? h.englishWidth : h.chineseWidth});
    return columns;
}

// The entries in the window's language, the stored one selected, or the fallback.
void FillSelector(ControlModel& controls, const Profile& profile, bool english, int controlId,
                  LanguageEntries entriesOf, const std::string& section, const std::string& key, int fallback) {
    // The items are replaced before the lookup, so the index found refers to the new list. A
    // negative result means the stored text matched no entry, and the fallback index is selected.
    controls.SetItems(controlId, entriesOf(english));
    const int found = FindStoredSelection(entriesOf, english, profile.ReadText(section, key, ""));
    controls.Select(controlId, found >= 0 ? found : fallback);
}

}  // namespace

void CKelvaraDlg::OnLanguageSwitch() {
    m_bEnglish = !m_bEnglish;
    const bool en = m_bEnglish;

    FillSelector(m_controls, m_profile, en, id::FRAME_TYPE, FrameFormatEntries, "CAN", "TYPE", 1);
    for (int row = 0; row < 8; ++row) {
        // Row 0 reads the key "FORMAT"; rows 1 to 7 read "FORMAT1" through "FORMAT7".
        const std::string key = row == 0 ? "FORMAT" : "FORMAT" + std::to_string(row);
        FillSelector(m_controls, m_profile, en, id::SEND_ROWS[row].frameType, FrameTypeEntries, "SEND SETTING", key, 0);
    }
    FillSelector(m_controls, m_profile, en, id::WORK_MODE, WorkModeEntries, "CAN", "MODE", 0);

    std::vector<std::string> headings;
    for (const Heading& h : TrafficListHeadings()) headings.push_back(en ? h.english : h.chinese);
    m_controls.SetItems(id::TRAFFIC_LIST, headings);

    m_listReceiveIds.SetColumns(ColumnsOf(ReceiveIdListHeadings(), en));
    // Both lists are refilled from the profile, not kept from their current rows. Whatever the
    // profile last stored is what appears after the switch.
    m_listReceiveIds.ReplaceRows(
        ParseListValue(m_profile.ReadWholeText("RECEIVE SETTING", "cfgCANA.ini RECEIVE ID", ""), 2));
    m_listFrames.SetColumns(ColumnsOf(FrameListHeadings(), en));
    m_listFrames.ReplaceRows(ParseListValue(m_profile.ReadWholeText("SEND SETTING", "MUL FLAMES", ""), 5));

    // Reading the controls into the fields before the captions change, and writing them back
    // afterwards, keeps the user's entries across the switch. The write-back also carries the new
    // bus state text.
    UpdateData(true);
    for (const Caption& c : CaptionTable()) m_controls.SetText(c.id, en ? c.english : c.chinese);
    m_strBusState = BusStateNormalText(en);
    // While automatic answer is on, the first send row's button keeps the automatic answer caption
    // in place of the one the caption table just set.
    if (m_bAutoAnswer) m_controls.SetText(id::SEND_ROWS[0].button, AutoAnswerButtonCaption(en));
    UpdateData(false);
}

}  // namespace tovrin
