// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/kelvara_dlg.h"

#include <utility>

#include "app/captions.h"
#include "app/control_ids.h"
#include "app/selector_restore.h"

namespace tovrin {
// The profile reports any problem reading the settings through this callback to the start-up part.
// The port takes the platform's arrival clock for stamping the bytes it receives.
CKelvaraDlg::CKelvaraDlg(Platform& platform, std::string settingsPath)
    : m_platform(platform),
      m_profile(std::move(settingsPath),
                [this](const std::string& problem) { m_startup.TellSettingsProblem(problem); }),
      m_port(platform.ArrivalClock()) {
    m_startup.CreateControls();
    // The traffic list registers here under the name "traffic list", so from construction on it
    // hears every frame published on the stream.
    m_stream.Listen("traffic list", [this](const FrameEvent& event) { m_traffic.Take(event); });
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

void CKelvaraDlg::OnTimer(int timerId) {
    // The controls are read before any timer part runs, so each part works with the values the
    // view shows now.
    UpdateData(true, BadNumber::KeepQuiet);
    if (timerId == SEND_TIMER) {
        OnSendTimer();
    } else if (timerId == REPLAY_TIMER) {
        m_replay.OnTimer();
    } else if (timerId == SHARE_TIMER) {
        m_share.OnTimer();
    } else if (timerId == REFRESH_TIMER && m_bRecordsChanged) {
        m_bRecordsChanged = false;
        UpdateData(false);
    }
}

void CKelvaraDlg::OnRxByte(uint8_t byte, long portNumber, int64_t arrivalMicros) {
    // A byte from a port number outside 1 to 255 is dropped before the controls are read.
    if (portNumber < 1 || portNumber > 255) return;
    UpdateData(true, BadNumber::KeepQuiet);
    // The stamp is stored before Feed because OnFrame and OnBusStateReport read it when Feed
    // completes a packet. That gives each packet the arrival time of its last byte.
    m_nRxArrivalMicros = arrivalMicros;
    m_rx.Feed(byte, *this);
}

// The box is the one report of a converter gone; the clients of a share hear of it first.
void CKelvaraDlg::OnPortError(const std::string& text, const std::string& caption) {
    // The converter port is told it is lost only when the line itself is gone. Other port errors
    // just show the box.
    if (m_port.LineGone()) m_converterPort.Lost();
    m_platform.MessageBox(text, caption, BoxIcon::Stop);
}

void CKelvaraDlg::OnFrame(const CanFrame& frame) {
    m_stream.Publish({m_nRxArrivalMicros, frame, false, FrameSource::Converter});
}

void CKelvaraDlg::OnBusStateReport(const BusStateReport& fields) {
    m_share.BusStateFromConverter(fields.data());
    // The share gets the raw fields first, then every listener gets the decoded sample in
    // registration order. The window shows the report only when the poll does not claim it at the
    // current time.
    const BusErrorSample sample = ReadBusErrorSample(fields.data(), m_nRxArrivalMicros);
    for (const auto& [listenerId, listener] : m_busStateListeners) listener(sample);
    if (!m_busStatePoll.Claim(m_platform.Now().epochMicros)) ShowBusState(fields.data());
}

void CKelvaraDlg::OnAnswerOffer(const SettingsPacket& packet) {
    if (m_bAutoAnswer) CheckAutoAnswer(packet);
}

void CKelvaraDlg::SystemCommand(int command) {
    // The low four bits are masked off, so any command value from 16 through 31 opens About.
    if ((command & 0xFFF0) == 16) m_platform.ShowAbout();
}

void CKelvaraDlg::OnExit() {
    m_converterPort.Release();
    // The port is released even if reading the controls fails. In that case the dialog stays open
    // rather than ending with 1.
    if (UpdateData(true)) m_platform.EndDialog(1);
}

void CKelvaraDlg::CloseWindow() {
    m_converterPort.Release();
    // Unlike OnExit, the dialog ends with 2 without reading the controls, so a bad value never
    // keeps it open.
    m_platform.EndDialog(2);
}

}  // namespace tovrin
