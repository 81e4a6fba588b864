// SPDX-License-Identifier: GPL-3.0-or-later
// The window's start-up, in the order the window has always started.
#include "app/window_startup.h"

#include <utility>

#include "app/captions.h"
#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "app/selector_restore.h"

namespace tovrin {

// Every control of the window with its kind; captions start as the Chinese ones and
// the language switch at start-up turns them English.
void WindowStartup::CreateControls() {
    using K = ControlKind;
    // Registers a control under its id with its Chinese caption and returns the new entry, so the
    // caller can set its text, enablement or input rules in the same statement.
    auto add = [this](int controlId, K kind) -> Control& {
        return m_dlg.m_controls.Add(controlId, kind, CaptionFor(controlId, false));
    };

    for (int group : {id::PORT_GROUP, id::CAN_GROUP, id::RECEIVE_ID_GROUP, id::FRAMES_GROUP, id::BUS_STATE_GROUP})
        add(group, K::Group);
    for (int label :
         {id::PORT_LABEL, id::COM_BAUD_LABEL, id::MODE_LABEL, id::TYPE_LABEL, id::CAN_BPS_LABEL, id::FILTER_LABEL,
          id::MASK_LABEL, id::SJW_LABEL, id::BS1_LABEL, id::BS2_LABEL, id::PRESCALER_LABEL, id::PRESCALER_LIMIT_LABEL,
          id::FORMULA_LABEL, id::TOTAL_LABEL, id::INTERVAL_LABEL})
        add(label, K::Static);
    for (int button : {id::EXIT,
                       id::CHANGE_BAUD,
                       id::REFRESH,
                       id::CLOSE,
                       id::OPEN,
                       id::TRANSPARENT,
                       id::SET_AND_START,
                       id::CLEAR_LIST,
                       id::PAUSE,
                       id::CONTINUE,
                       id::SAVE,
                       id::RECEIVE_ID_DELETE,
                       id::RECEIVE_ID_ADD,
                       id::RECEIVE_ID_DISABLE,
                       id::RECEIVE_ID_ENABLE,
                       id::FRAMES_CLEAR,
                       id::FRAMES_DELETE,
                       id::FRAMES_ADD,
                       id::STOP_SENDING,
                       id::SEND_MULTIPLE,
                       id::LANGUAGE,
                       id::BUS_MONITOR})
        add(button, K::Button);
    for (int box : {id::CUSTOM_BIT_RATE_CHECK, id::NO_RETRANSMIT, id::RECEIVE_ONLY, id::STATISTICS, id::AUTO_SAVE,
                    id::CYCLE, id::AUTO_ANSWER})
        add(box, K::CheckBox);
    // These two option buttons keep fixed captions, and both are hidden at the end of this
    // function.
    add(id::AUTO_SAVE_TXT, K::OptionButton).text = "txt";
    add(id::AUTO_SAVE_XLS, K::OptionButton).text = "xls";

    add(id::PORT, K::DropDown);
    add(id::COM_BAUD, K::DropDown);
    // The serial framing lists start disabled; Run fills them and selects their first entries.
    for (int framing : {id::DATA_BITS, id::PARITY, id::STOP_BITS}) add(framing, K::DropList).enabled = false;
    for (int selector : {id::WORK_MODE, id::FRAME_TYPE, id::STANDARD_BIT_RATE, id::SJW, id::BS1, id::BS2})
        add(selector, K::DropList);
    // SJW is added enabled like the other selectors and is then disabled through the model.
    m_dlg.m_controls.Enable(id::SJW, false);

    add(id::CUSTOM_BIT_RATE, K::Edit).readOnly = true;
    add(id::FILTER_ID, K::Edit);
    add(id::MASK_ID, K::Edit);
    add(id::PRESCALER, K::Edit).digitsOnly = true;
    add(id::BUFFER_FRAMES, K::Edit).digitsOnly = true;
    add(id::INTERVAL, K::Edit);
    add(id::BUS_STATE, K::MultiLineEdit).readOnly = true;

    for (int list : {id::TRAFFIC_LIST, id::RECEIVE_ID_LIST, id::FRAME_LIST}) add(list, K::List);

    // Each send row gets three labels, a frame type list, an identifier edit, a multi-line data
    // edit and its button.
    for (const id::SendRowIds& row : id::SEND_ROWS) {
        for (int label : {row.typeLabel, row.idLabel, row.dataLabel}) add(label, K::Static);
        add(row.frameType, K::DropList);
        add(row.identifier, K::Edit);
        add(row.data, K::MultiLineEdit);
        add(row.button, K::Button);
    }

    // Laid out but never shown.
    for (int hidden : {id::DATA_BITS, id::PARITY, id::STOP_BITS, id::LANGUAGE, id::TRANSPARENT, id::AUTO_SAVE_TXT,
                       id::AUTO_SAVE_XLS})
        m_dlg.m_controls.Show(hidden, false);
}

void WindowStartup::Run() {
    ControlModel& controls = m_dlg.m_controls;
    Profile& profile = m_dlg.m_profile;
    m_dlg.UpdateData(false);
    m_dlg.EnumerateSerialPorts();

    // The remembered port is looked up among the ports just enumerated. FindBySelectorRule returns
    // a negative index when nothing matches.
    const std::string remembered = profile.ReadText("COM", "COM", "");
    if (int found = FindBySelectorRule(controls.Get(id::PORT).items, remembered); found >= 0) {
        controls.Select(id::PORT, found);
    } else {
        // With no match, whatever text the port control holds at this point is stored as the
        // remembered port, and the first port is selected.
        profile.WriteText("COM", "COM", controls.Get(id::PORT).text);
        controls.Select(id::PORT, 0);
    }

    // Index 5 is 2000000, the default. A stored rate found in the list, such as 115200 at index 3,
    // replaces it; otherwise 2000000 is written back to the profile.
    controls.SetItems(id::COM_BAUD, {"9600", "19200", "38400", "115200", "1228800", "2000000"});
    controls.Select(id::COM_BAUD, 5);
    const std::string rate = profile.ReadText("COM", "COM Baud rate", "");
    if (int found = FindBySelectorRule(controls.Get(id::COM_BAUD).items, rate); found >= 0) {
        controls.Select(id::COM_BAUD, found);
    } else {
        controls.Select(id::COM_BAUD, 5);
        profile.WriteText("COM", "COM Baud rate", "2000000");
    }

    controls.SetItems(id::DATA_BITS, {"8", "7", "6"});
    controls.SetItems(id::PARITY, {"NONE", "ODD", "EVEN", "MARK", "SPACE"});
    controls.SetItems(id::STOP_BITS, {"1", "1.5", "2"});
    // The framing lists always start on their first entries: 8, NONE and 1.
    for (int framing : {id::DATA_BITS, id::PARITY, id::STOP_BITS}) controls.Select(framing, 0);

    m_dlg.UpdateData(true);
    ReadSettings();
    m_dlg.RestoreBitTiming();
    PrepareEditableLists();

    // Only Open is enabled here; Close, Set and start, Continue and the other listed actions start
    // disabled.
    controls.Enable(id::OPEN, true);
    m_dlg.EnableControls({id::CLOSE, id::SET_AND_START, id::CONTINUE, id::STATISTICS, id::BUS_MONITOR, id::TRANSPARENT,
                          id::RECEIVE_ID_DISABLE, id::RECEIVE_ID_ENABLE, id::CHANGE_BAUD},
                         false);
    m_dlg.ShowSendingState();

    m_dlg.UpdateData(false);
    // The language switch settles the window's language, so settings problems are told only after
    // it, in that language.
    m_dlg.OnLanguageSwitch();
    m_dlg.m_platform.StartTimer(REFRESH_TIMER, REFRESH_PERIOD_MS);
    // m_bStarted is set before the queue is drained, so each TellSettingsProblem call below shows
    // its message instead of queuing it again. std::exchange empties the queue before the loop
    // walks it.
    m_bStarted = true;
    for (const std::string& problem : std::exchange(m_settingsProblems, {})) TellSettingsProblem(problem);
}

void WindowStartup::TellSettingsProblem(const std::string& problem) {
    // Until Run has finished, the problem is only queued, because the window's language is not
    // settled yet.
    if (!m_bStarted) return m_settingsProblems.push_back(problem);
    m_dlg.Message(problem + (m_dlg.m_bEnglish
                                 ? "\n\nThe file is left as it is. Settings changed now last until the window closes."
                                 : "\n\n该文件保持原样。现在更改的设置只保留到窗口关闭。"));
}

void WindowStartup::ReadSettings() {
    CKelvaraDlg& dlg = m_dlg;
    dlg.m_strFilterId = dlg.m_profile.ReadText("CAN", "Filter ID", "00000000");
    dlg.m_strMaskId = dlg.m_profile.ReadText("CAN", "Mask ID", "00000000");
    dlg.m_sendRows.ReadSettings();
    dlg.m_nInterval = dlg.m_profile.ReadInt("SEND SETTING", "INTERVAL", 1000);
    // An interval below 1, such as 0 or a negative stored value, falls back to 1000.
    if (dlg.m_nInterval < 1) dlg.m_nInterval = 1000;
    dlg.m_nBufferFrames = dlg.m_profile.ReadInt("RECEIVE SETTING", "Total", 5000);
    // Likewise, a buffer size below 1 falls back to 5000 frames.
    if (dlg.m_nBufferFrames < 1) dlg.m_nBufferFrames = 5000;
}

// Both lists edit in place; column 0 holds the row number and is never edited.
void WindowStartup::PrepareEditableLists() {
    ListModel& frames = m_dlg.m_listFrames;
    ListModel& receiveIds = m_dlg.m_listReceiveIds;
    // In the frame list, columns 1 and 2 pick from combo lists, column 3 takes hex digits, and
    // column 4 takes hex digits and spaces.
    frames.AddReadOnlyColumn(0);
    frames.AddComboColumn(1);
    frames.AddComboColumn(2);
    frames.SetColumnChars(3, "0123456789abcdefABCDEF");
    frames.SetColumnChars(4, "0123456789abcdefABCDEF ");
    // A column's combo items come from the dialog's OnFrameListGetItems. The second callback
    // ignores every edit it is handed.
    frames.SetOwner([this](size_t column) { return m_dlg.OnFrameListGetItems(column); },
                    [](size_t, size_t, const std::string&) {});

    receiveIds.AddReadOnlyColumn(0);
    receiveIds.SetColumnChars(1, "0123456789abcdefABCDEF");
    // The receive ID list offers no combo items and also ignores the edits handed to it.
    receiveIds.SetOwner([](size_t) { return std::vector<std::string>{}; }, [](size_t, size_t, const std::string&) {});
}

}  // namespace tovrin
