// The open converter shared with other CAN tools while the window keeps showing traffic.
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

void CKelvaraDlg::StartShare(uint16_t tcpPort) {
    if (m_share) return;
    if (!PortUsable()) {
        Message(m_bEnglish ? "Open the converter's port first." : "请先打开转换器的端口。");
        return;
    }
    auto shared =
        std::make_unique<bridge::Bridge>([this](const std::string& notice) { m_shareStatus.notice = notice; });
    ShareStatus status;
    try {
        status.ptyPath = shared->OpenSlcan("");
        status.tcpAddress = std::string(SHARE_ADDRESS) + ":" + std::to_string(OpenSocketcand(*shared, tcpPort));
    } catch (const std::system_error& error) {
        Message((m_bEnglish ? "The converter cannot be shared:\n" : "无法共享转换器：\n") + std::string(error.what()));
        return;
    }
    status.active = true;
    m_shareStatus = status;
    m_share = std::move(shared);
    m_platform.StartTimer(SHARE_TIMER, SHARE_PERIOD_MS);
}

void CKelvaraDlg::StopShare() { EndShare("sharing was stopped", m_bEnglish ? "sharing stopped" : "已停止共享"); }

// socketcand clients hear why; the SLCAN client sees the terminal hang up.
void CKelvaraDlg::EndShare(const std::string& why, const std::string& notice) {
    m_platform.StopTimer(SHARE_TIMER);
    if (!m_share) return;
    m_share->Close(why);
    m_share.reset();
    m_shareStatus.active = false;
    m_shareStatus.notice = notice;
}

// What the clients ask goes to the converter, their frames shown as sent; what the
// converter sent since the last tick goes out to them.
void CKelvaraDlg::OnShareTimer() {
    if (!m_share) return;
    m_share->PollOnce({}, std::chrono::milliseconds(0));
    const size_t pending = m_port.PendingWriteBytes();
    const size_t room = pending >= SHARE_SEND_WINDOW ? 0 : SHARE_SEND_WINDOW - pending;
    for (const bridge::ConverterRequest& request : m_share->TakeConverterRequests(room)) {
        RequestWrite(request.packet);
        if (request.sentFrame) RecordOutgoingFrame(*request.sentFrame, FrameSource::ShareClient);
    }
    m_share->Flush();
}

ShareStatus CKelvaraDlg::shareStatus() const {
    ShareStatus status = m_shareStatus;
    status.clients = m_share ? m_share->ClientCount() : 0;
    return status;
}

void CKelvaraDlg::ConverterLost() {
    StopReplay();
    EndShare("the converter is gone", m_bEnglish ? "the converter is gone" : "转换器已断开");
}

}  // namespace tovrin
