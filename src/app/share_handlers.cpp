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

// The clients see the terminal hang up and their connections close.
void CKelvaraDlg::StopShare() {
    m_platform.StopTimer(SHARE_TIMER);
    if (!m_share) return;
    m_share.reset();
    m_shareStatus.active = false;
    m_shareStatus.notice = m_bEnglish ? "sharing stopped" : "已停止共享";
}

// What the clients ask goes to the converter, their frames shown as sent; what the
// converter sent since the last tick goes out to them.
void CKelvaraDlg::OnShareTimer() {
    if (!m_share) return;
    m_share->PollOnce({}, std::chrono::milliseconds(0));
    for (const bridge::ConverterRequest& request : m_share->TakeConverterRequests()) {
        RequestWrite(request.packet);
        if (request.sentFrame) RecordOutgoingFrame(*request.sentFrame);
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
    if (!m_share) return;
    m_platform.StopTimer(SHARE_TIMER);
    m_share->ConverterGone();
    m_share.reset();
    m_shareStatus.active = false;
    m_shareStatus.notice = m_bEnglish ? "the converter is gone" : "转换器已断开";
}

}  // namespace tovrin
