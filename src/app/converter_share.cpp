// SPDX-License-Identifier: GPL-3.0-or-later
// The open converter shared with other CAN tools while the window keeps showing traffic.
#include "app/converter_share.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <system_error>

#include "app/kelvara_dlg.h"
#include "bridge/bridge.h"

namespace tovrin {
namespace {

constexpr char SHARE_ADDRESS[] = "127.0.0.1";
constexpr char SHARE_BUS[] = "can0";
// What the clients' frames may fill of the port's transmit queue: the rest waits in
// the bridge, which holds back only the clients that send.
constexpr size_t SHARE_SEND_WINDOW = 16 * 1024;

// The port asked for, or any free one when another program has it.
uint16_t OpenSocketcand(bridge::Bridge& bridge, uint16_t tcpPort) {
    try {
        return bridge.OpenSocketcand(SHARE_ADDRESS, tcpPort, SHARE_BUS);
    } catch (const std::system_error& error) {
        if (tcpPort == 0 || error.code().value() != EADDRINUSE) throw;
    }
    return bridge.OpenSocketcand(SHARE_ADDRESS, 0, SHARE_BUS);
}

}  // namespace

ConverterShare::ConverterShare(CKelvaraDlg& dlg) : m_dlg(dlg) {
    dlg.frameStream().Listen("share", [this](const FrameEvent& event) {
        if (m_bridge) m_bridge->FromStream(event);
    });
}

ConverterShare::~ConverterShare() = default;

void ConverterShare::Start(uint16_t tcpPort) {
    if (m_bridge) return;
    const bool english = m_dlg.m_bEnglish;
    if (!m_dlg.m_converterPort.UsableOrSaySo()) return;
    auto shared = std::make_unique<bridge::Bridge>([this](const std::string& notice) { m_status.notice = notice; });
    ShareStatus status;
    try {
        status.ptyPath = shared->OpenSlcan("");
        status.tcpAddress = std::string(SHARE_ADDRESS) + ":" + std::to_string(OpenSocketcand(*shared, tcpPort));
    } catch (const std::system_error& error) {
        m_dlg.Message((english ? "The converter cannot be shared:\n" : "无法共享转换器：\n") +
                      std::string(error.what()));
        return;
    }
    status.active = true;
    m_status = status;
    m_bridge = std::move(shared);
    m_dlg.m_platform.StartTimer(SHARE_TIMER, SHARE_PERIOD_MS);
}

void ConverterShare::Stop() { End("sharing was stopped", m_dlg.m_bEnglish ? "sharing stopped" : "已停止共享"); }

// socketcand clients hear why; the SLCAN client sees the terminal hang up.
void ConverterShare::End(const std::string& why, const std::string& notice) {
    m_dlg.m_platform.StopTimer(SHARE_TIMER);
    if (!m_bridge) return;
    m_bridge->Close(why);
    m_bridge.reset();
    m_status.active = false;
    m_status.notice = notice;
}

// What the clients ask goes to the converter, their frames shown as sent; what the
// converter sent since the last tick goes out to them.
void ConverterShare::OnTimer() {
    if (!m_bridge) return;
    m_bridge->PollOnce({}, std::chrono::milliseconds(0));
    const size_t pending = m_dlg.m_port.PendingWriteBytes();
    const size_t room = pending >= SHARE_SEND_WINDOW ? 0 : SHARE_SEND_WINDOW - pending;
    for (const bridge::ConverterRequest& request : m_bridge->TakeConverterRequests(room)) {
        m_dlg.RequestWrite(request.packet);
        if (request.sentFrame) m_dlg.RecordOutgoingFrame(*request.sentFrame, FrameSource::ShareClient);
    }
    m_bridge->Flush();
}

ShareStatus ConverterShare::Status() const {
    ShareStatus status = m_status;
    status.clients = m_bridge ? m_bridge->ClientCount() : 0;
    return status;
}

void ConverterShare::BusStateFromConverter(const uint8_t fields[6]) {
    if (!m_bridge) return;
    bridge::BusStateReport report;
    std::copy(fields, fields + report.size(), report.begin());
    m_bridge->BusStateFromConverter(report);
}

}  // namespace tovrin
