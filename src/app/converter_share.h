// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/share_status.h"

namespace tovrin {

class CKelvaraDlg;

constexpr uint16_t SHARE_TCP_PORT = 29536;  // socketcand's own

namespace bridge {
class Bridge;
}

// The open converter shared with other CAN tools: an SLCAN pseudo-terminal and a
// socketcand server on 127.0.0.1 in front of the window's port.
class ConverterShare {
public:
    explicit ConverterShare(CKelvaraDlg& dlg);
    ~ConverterShare();

    // An SLCAN pseudo-terminal and a socketcand server on 127.0.0.1 (tcpPort, or any
    // free port when another program has that one) in front of the open port.
    void Start(uint16_t tcpPort = SHARE_TCP_PORT);
    // The user ends it.
    void Stop();
    // Lets the clients go, telling them why, and shows the notice.
    void End(const std::string& why, const std::string& notice);
    void OnTimer();
    ShareStatus Status() const;
    bool Active() const { return m_bridge != nullptr; }

    // The converter's bus state, passed on to the clients; its frames reach them from
    // the window's frame stream, paused list or not.
    void BusStateFromConverter(const uint8_t fields[6]);

private:
    CKelvaraDlg& m_dlg;
    std::unique_ptr<bridge::Bridge> m_bridge;
    ShareStatus m_status;
};

}  // namespace tovrin
