// SPDX-License-Identifier: GPL-3.0-or-later
#include <array>

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"

namespace tovrin {
namespace {

// One route: a control, the notification it raises, and the dialog call to make. The handler is a
// plain function pointer, so that whole tables of routes can be constexpr.
struct RouteEntry {
    int controlId;
    Notify code;
    void (*handler)(CKelvaraDlg&);
};

// Adapts a member function that takes no arguments to the free-function form that RouteEntry
// holds. For example, Call<&D::OnExit> calls dlg.OnExit(). Each method gets its own instantiation.
template <void (CKelvaraDlg::*Method)()>
void Call(CKelvaraDlg& dlg) {
    (dlg.*Method)();
}

// Builds the four routes of one send row. Row is the 0-based index into id::SEND_ROWS, while the
// handlers get Row + 1, so Row 0 calls OnSendRow(1). The lambdas capture nothing, because Row is a
// template parameter, so they convert to function pointers.
template <int Row>
constexpr std::array<RouteEntry, 4> SendRowRoutes() {
    // The row's ids are read in a constant expression, so Row must be a valid index of
    // id::SEND_ROWS.
    constexpr id::SendRowIds ids = id::SEND_ROWS[Row];
    return {{
        {ids.button, Notify::Clicked, [](CKelvaraDlg& d) { d.OnSendRow(Row + 1); }},
        {ids.frameType, Notify::SelChange, [](CKelvaraDlg& d) { d.sendRows().OnTypeChange(Row + 1); }},
        {ids.identifier, Notify::TextChange, [](CKelvaraDlg& d) { d.sendRows().OnIdChange(Row + 1); }},
        {ids.data, Notify::TextChange, [](CKelvaraDlg& d) { d.sendRows().OnDataChange(Row + 1); }},
    }};
}

using D = CKelvaraDlg;
// The fixed routes. Route takes the first entry that matches both id and code, so a repeated pair
// would hide the later one. Several controls can share a handler: the three auto-save ids share
// OnAutoSaveOption, and BS1 and BS2 share OnSegmentSelect. The handler is not told which control
// fired.
constexpr RouteEntry kRoutes[] = {
    {id::OPEN, Notify::Clicked, Call<&D::OnOpenPort>},
    {id::CLOSE, Notify::Clicked, Call<&D::OnClosePort>},
    {id::REFRESH, Notify::Clicked, Call<&D::OnRefreshPorts>},
    {id::EXIT, Notify::Clicked, Call<&D::OnExit>},
    {id::CLEAR_LIST, Notify::Clicked, Call<&D::OnClearList>},
    {id::PAUSE, Notify::Clicked, Call<&D::OnPause>},
    {id::CONTINUE, Notify::Clicked, Call<&D::OnContinue>},
    {id::BUFFER_FRAMES, Notify::TextChange, Call<&D::OnBufferFramesChange>},
    {id::RECEIVE_ONLY, Notify::Clicked, Call<&D::OnReceiveOnly>},
    {id::BUS_MONITOR, Notify::Clicked, Call<&D::OnBusMonitor>},
    {id::SAVE, Notify::Clicked, Call<&D::OnSaveRecords>},
    {id::AUTO_SAVE, Notify::Clicked, Call<&D::OnAutoSaveOption>},
    {id::AUTO_SAVE_TXT, Notify::Clicked, Call<&D::OnAutoSaveOption>},
    {id::AUTO_SAVE_XLS, Notify::Clicked, Call<&D::OnAutoSaveOption>},
    {id::TRAFFIC_LIST, Notify::DoubleClick, Call<&D::OnTrafficListDblClk>},
    {id::FRAMES_CLEAR, Notify::Clicked, Call<&D::OnClearFrameRows>},
    {id::FRAMES_ADD, Notify::Clicked, Call<&D::OnAddFrameRow>},
    {id::FRAMES_DELETE, Notify::Clicked, Call<&D::OnDeleteFrameRow>},
    {id::SEND_MULTIPLE, Notify::Clicked, Call<&D::OnSendMultiple>},
    {id::STOP_SENDING, Notify::Clicked, Call<&D::OnStopSending>},
    {id::AUTO_ANSWER, Notify::Clicked, Call<&D::OnAutoAnswerCheck>},
    {id::INTERVAL, Notify::TextChange, Call<&D::OnIntervalChange>},
    {id::FRAME_LIST, Notify::KillFocus, Call<&D::OnFrameListKillFocus>},
    {id::CUSTOM_BIT_RATE_CHECK, Notify::Clicked, Call<&D::OnCustomBitRateCheck>},
    {id::STANDARD_BIT_RATE, Notify::SelChange, Call<&D::OnStandardBitRateSelect>},
    {id::BS1, Notify::SelChange, Call<&D::OnSegmentSelect>},
    {id::BS2, Notify::SelChange, Call<&D::OnSegmentSelect>},
    {id::PRESCALER, Notify::TextChange, Call<&D::OnPrescalerEdit>},
    {id::SET_AND_START, Notify::Clicked, Call<&D::OnSetAndStart>},
    {id::FRAME_TYPE, Notify::SelChange, Call<&D::OnFrameTypeSelect>},
    {id::WORK_MODE, Notify::SelChange, Call<&D::OnWorkModeSelect>},
    {id::FILTER_ID, Notify::TextChange, Call<&D::OnFilterIdEdit>},
    {id::MASK_ID, Notify::TextChange, Call<&D::OnMaskIdEdit>},
    {id::RECEIVE_ID_ADD, Notify::Clicked, Call<&D::OnAddReceiveId>},
    {id::RECEIVE_ID_DELETE, Notify::Clicked, Call<&D::OnDeleteReceiveId>},
    {id::RECEIVE_ID_ENABLE, Notify::Clicked, Call<&D::OnEnableReceiveIds>},
    {id::RECEIVE_ID_DISABLE, Notify::Clicked, Call<&D::OnDisableReceiveIds>},
    {id::RECEIVE_ID_LIST, Notify::KillFocus, Call<&D::OnReceiveIdListKillFocus>},
    {id::TRANSPARENT, Notify::Clicked, Call<&D::OnTransparent>},
    {id::CHANGE_BAUD, Notify::Clicked, Call<&D::OnChangeConverterBaud>},
    {id::LANGUAGE, Notify::Clicked, Call<&D::OnLanguageSwitch>},
};

// One table for each of the eight send rows, with Row 0 to 7; the handlers see rows 1 to 8.
constexpr auto kRow1 = SendRowRoutes<0>(), kRow2 = SendRowRoutes<1>(), kRow3 = SendRowRoutes<2>(),
               kRow4 = SendRowRoutes<3>(), kRow5 = SendRowRoutes<4>(), kRow6 = SendRowRoutes<5>(),
               kRow7 = SendRowRoutes<6>(), kRow8 = SendRowRoutes<7>();
// Pointers to the separate row tables, so that Route can walk all of them in one loop.
constexpr const std::array<RouteEntry, 4>* kRowRoutes[] = {&kRow1, &kRow2, &kRow3, &kRow4,
                                                           &kRow5, &kRow6, &kRow7, &kRow8};

}  // namespace

// A linear search that stops at the first match. The fixed table is searched before the send rows,
// and a pair that matches nothing does nothing. For example, the button id of row 3 with Clicked
// finds no entry in kRoutes, then matches in kRow3 and calls OnSendRow(3).
void CKelvaraDlg::Route(int controlId, Notify code) {
    for (const RouteEntry& r : kRoutes)
        if (r.controlId == controlId && r.code == code) return r.handler(*this);
    for (const auto* rows : kRowRoutes)
        for (const RouteEntry& r : *rows)
            if (r.controlId == controlId && r.code == code) return r.handler(*this);
}

// Acts as a user's click. A control that is disabled or hidden ignores it. State changes before
// routing, so the handler reads the new check state.
void CKelvaraDlg::Click(int controlId) {
    const Control& c = m_controls.Get(controlId);
    if (!c.enabled || !c.visible) return;
    // A check box flips between 0 and 1 before its handler runs.
    if (c.kind == ControlKind::CheckBox) m_controls.SetCheck(controlId, c.check ? 0 : 1);
    // Any option button makes the two auto-save options exclusive. Clicking AUTO_SAVE_TXT sets TXT
    // to 1 and XLS to 0. Any other option button clears both.
    if (c.kind == ControlKind::OptionButton) {
        m_controls.SetCheck(id::AUTO_SAVE_TXT, controlId == id::AUTO_SAVE_TXT);
        m_controls.SetCheck(id::AUTO_SAVE_XLS, controlId == id::AUTO_SAVE_XLS);
    }
    Route(controlId, Notify::Clicked);
}

// Disabled or read-only controls refuse the text. Text equal to what is already there sends no
// TextChange, so handlers run only on a real change.
void CKelvaraDlg::Type(int controlId, const std::string& text) {
    const Control& c = m_controls.Get(controlId);
    if (!c.enabled || c.readOnly || c.text == text) return;
    m_controls.SetText(controlId, text);
    Route(controlId, Notify::TextChange);
}

// Only the enabled flag is checked. SelChange is routed even when the index chosen is the one
// already selected.
void CKelvaraDlg::Choose(int controlId, int index) {
    if (!m_controls.Get(controlId).enabled) return;
    m_controls.Select(controlId, index);
    Route(controlId, Notify::SelChange);
}

// Focus loss and double clicks are routed without any enabled or visible check.
void CKelvaraDlg::LoseFocus(int controlId) { Route(controlId, Notify::KillFocus); }

void CKelvaraDlg::DoubleClick(int controlId) { Route(controlId, Notify::DoubleClick); }

}  // namespace tovrin
