// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kelvara_dlg.h"

#include <utility>

#include "app/captions.h"
#include "app/control_ids.h"
#include "app/selector_restore.h"
#include "sim/virtual_converter.h"

namespace tovrin {
CKelvaraDlg::CKelvaraDlg(Platform& platform, std::string settingsPath)
    : m_platform(platform),
      m_profile(std::move(settingsPath), [this](const std::string& problem) { TellSettingsProblem(problem); }),
      m_port(platform.ArrivalClock()) {
    CreateControls();
    m_stream.Listen("traffic list", [this](const FrameEvent& event) { ListFrame(event); });
}

CKelvaraDlg::~CKelvaraDlg() = default;

BoxResult CKelvaraDlg::Message(const std::string& text, BoxIcon icon, BoxButtons buttons) {
    return m_platform.MessageBox(text, APP_TITLE, icon, buttons);
}

void CKelvaraDlg::EnableControls(std::initializer_list<int> ids, bool enabled) {
    for (int controlId : ids) m_controls.Enable(controlId, enabled);
}

bool CKelvaraDlg::RequestWrite(std::span<const uint8_t> bytes) {
    return m_port.RequestWrite(bytes.data(), bytes.size());
}

void CKelvaraDlg::OnInitDialog() {
    UpdateData(false);
    EnumerateSerialPorts();

    const std::string remembered = m_profile.ReadText("COM", "COM", "");
    if (int found = FindBySelectorRule(m_controls.Get(id::PORT).items, remembered); found >= 0) {
        m_controls.Select(id::PORT, found);
    } else {
        m_profile.WriteText("COM", "COM", m_controls.Get(id::PORT).text);
        m_controls.Select(id::PORT, 0);
    }

    m_controls.SetItems(id::COM_BAUD, {"9600", "19200", "38400", "115200", "1228800", "2000000"});
    m_controls.Select(id::COM_BAUD, 5);
    const std::string rate = m_profile.ReadText("COM", "COM Baud rate", "");
    if (int found = FindBySelectorRule(m_controls.Get(id::COM_BAUD).items, rate); found >= 0) {
        m_controls.Select(id::COM_BAUD, found);
    } else {
        m_controls.Select(id::COM_BAUD, 5);
        m_profile.WriteText("COM", "COM Baud rate", "2000000");
    }

    m_controls.SetItems(id::DATA_BITS, {"8", "7", "6"});
    m_controls.SetItems(id::PARITY, {"NONE", "ODD", "EVEN", "MARK", "SPACE"});
    m_controls.SetItems(id::STOP_BITS, {"1", "1.5", "2"});
    for (int framing : {id::DATA_BITS, id::PARITY, id::STOP_BITS}) m_controls.Select(framing, 0);

    UpdateData(true);
    ReadStartupSettings();
    RestoreBitTiming();
    PrepareEditableLists();

    m_controls.Enable(id::OPEN, true);
    EnableControls({id::CLOSE, id::SET_AND_START, id::CONTINUE, id::STATISTICS, id::BUS_MONITOR, id::TRANSPARENT,
                    id::RECEIVE_ID_DISABLE, id::RECEIVE_ID_ENABLE, id::CHANGE_BAUD},
                   false);
    ShowSendingState();

    UpdateData(false);
    OnLanguageSwitch();
    m_platform.StartTimer(REFRESH_TIMER, REFRESH_PERIOD_MS);
    m_bStarted = true;
    for (const std::string& problem : std::exchange(m_settingsProblems, {})) TellSettingsProblem(problem);
}

// Told in the language the window has settled on, so a problem met while it starts waits.
void CKelvaraDlg::TellSettingsProblem(const std::string& problem) {
    if (!m_bStarted) return m_settingsProblems.push_back(problem);
    Message(problem + (m_bEnglish ? "\n\nThe file is left as it is. Settings changed now last until the window closes."
                                  : "\n\n该文件保持原样。现在更改的设置只保留到窗口关闭。"));
}

void CKelvaraDlg::ReadStartupSettings() {
    m_strFilterId = m_profile.ReadText("CAN", "Filter ID", "00000000");
    m_strMaskId = m_profile.ReadText("CAN", "Mask ID", "00000000");
    m_sendRows.ReadSettings();
    m_nInterval = m_profile.ReadInt("SEND SETTING", "INTERVAL", 1000);
    if (m_nInterval < 1) m_nInterval = 1000;
    m_nBufferFrames = m_profile.ReadInt("RECEIVE SETTING", "Total", 5000);
    if (m_nBufferFrames < 1) m_nBufferFrames = 5000;
}

void CKelvaraDlg::OnTimer(int timerId) {
    UpdateData(true, BadNumber::KeepQuiet);
    if (timerId == SEND_TIMER) {
        OnSendTimer();
    } else if (timerId == REPLAY_TIMER) {
        OnReplayTimer();
    } else if (timerId == SHARE_TIMER) {
        OnShareTimer();
    } else if (timerId == REFRESH_TIMER && m_bRecordsChanged) {
        m_bRecordsChanged = false;
        UpdateData(false);
    }
}

void CKelvaraDlg::OnRxByte(uint8_t byte, long portNumber, int64_t arrivalMicros) {
    if (portNumber < 1 || portNumber > 255) return;
    UpdateData(true, BadNumber::KeepQuiet);
    m_nRxArrivalMicros = arrivalMicros;
    m_rx.Feed(byte, *this);
}

// The box is the one report of a converter gone; the clients of a share hear of it first.
void CKelvaraDlg::OnPortError(const std::string& text, const std::string& caption) {
    if (m_port.LineGone()) ConverterLost();
    m_platform.MessageBox(text, caption, BoxIcon::Stop);
}

bool CKelvaraDlg::PortUsable() const { return m_bPortOpen && m_port.IsOpen() && !m_port.LineGone(); }

bool CKelvaraDlg::PortUsableOrSaySo() {
    if (PortUsable()) return true;
    Message(m_bEnglish ? "Open the converter's port first." : "请先打开转换器的端口。");
    return false;
}

void CKelvaraDlg::OnFrame(const CanFrame& frame) {
    m_stream.Publish({m_nRxArrivalMicros, frame, false, FrameSource::Converter});
}

void CKelvaraDlg::OnBusStateReport(const BusStateReport& fields) {
    m_share.BusStateFromConverter(fields.data());
    ShowBusState(fields.data());
}

void CKelvaraDlg::OnAnswerOffer(const SettingsPacket& packet) {
    if (m_bAutoAnswer) CheckAutoAnswer(packet);
}

void CKelvaraDlg::SystemCommand(int command) {
    if ((command & 0xFFF0) == 16) m_platform.ShowAbout();
}

// The close takes back what a run queued and the line has not begun.
void CKelvaraDlg::ReleasePort() {
    StopReplay();
    m_share.End("the converter's port was closed",
                m_bEnglish ? "the converter's port was closed" : "转换器的端口已关闭");
    if (!m_bPortOpen) return;
    m_port.ClosePort();
    m_virtualConverter.reset();
    m_bPortOpen = false;
    m_commands.ForgetStart();
}

void CKelvaraDlg::StopShare() { m_share.End("sharing was stopped", m_bEnglish ? "sharing stopped" : "已停止共享"); }

void CKelvaraDlg::ConverterLost() {
    StopReplay();
    m_share.End("the converter is gone", m_bEnglish ? "the converter is gone" : "转换器已断开");
}

void CKelvaraDlg::OnExit() {
    ReleasePort();
    if (UpdateData(true)) m_platform.EndDialog(1);
}

void CKelvaraDlg::CloseWindow() {
    ReleasePort();
    m_platform.EndDialog(2);
}

}  // namespace tovrin
