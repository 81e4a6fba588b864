// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstdlib>

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "app/port_target.h"
#include "app/selector_restore.h"
#include "link/port_error.h"

namespace tovrin {

void CKelvaraDlg::EnumerateSerialPorts() {
    const auto ports = m_platform.ListSerialPorts();
    if (!ports) return;
    std::vector<std::string> names;
    for (const PortInfo& p : *ports) names.push_back(p.name);
    names.push_back(VIRTUAL_PORT_NAME);
    m_controls.SetItems(id::PORT, names);
}

void CKelvaraDlg::OnOpenPort() {
    UpdateData(true);
    if (m_strPort.size() >= 4) {
        m_virtualConverter.reset();
        PortTarget target = PreparePort(m_strPort);
        const unsigned baud = static_cast<unsigned>(std::strtoul(m_strComBaud.c_str(), nullptr, 10));
        const int dataBits = m_strDataBits.empty() ? 0 : m_strDataBits[0] - '0';
        const char parity = m_strParity.empty() ? 'N' : m_strParity[0];
        const int stopBits = std::atoi(m_strStopBits.c_str());

        if (target.refusal.empty() &&
            m_port.OpenPort(this, target.devicePath, target.portNumber, baud, parity, dataBits, stopBits)) {
            m_virtualConverter = std::move(target.converter);
            m_port.StartMonitor();
            m_bPortOpen = true;
            m_commands.ForgetStart();
            m_controls.Enable(id::OPEN, false);
            EnableControls({id::CLOSE, id::SET_AND_START, id::BUS_MONITOR, id::TRANSPARENT, id::RECEIVE_ID_DISABLE,
                            id::RECEIVE_ID_ENABLE, id::CHANGE_BAUD},
                           true);
            m_profile.WriteText("COM", "COM", m_strPort);
            m_profile.WriteText("COM", "COM Baud rate", m_strComBaud);
        } else {
            ReportOpenFailure(target);
        }
    }
    UpdateData(false);
}

// A device that is simply not there gets the short message; every other reason is told.
void CKelvaraDlg::ReportOpenFailure(const PortTarget& target) {
    std::string text = "该端口不存在";
    if (!target.refusal.empty())
        text += "\n\n" + target.refusal;
    else if (m_port.LastOpenError() != ENOENT)
        text += "\n\n" + OpenFailureText(target.devicePath, m_port.LastOpenError(), m_port.LastOpenHolder());
    Message(text, BoxIcon::Warning);
    m_controls.SetItems(id::PORT, {});
    m_controls.SetText(id::PORT, "");
    m_strPort.clear();
}

void CKelvaraDlg::OnClosePort() {
    UpdateData(true);
    if (m_bPortOpen) {
        ReleasePort();
        m_controls.Enable(id::CLOSE, false);
        m_controls.Enable(id::OPEN, true);
        EnableControls({id::SET_AND_START, id::STATISTICS, id::BUS_MONITOR, id::TRANSPARENT, id::RECEIVE_ID_DISABLE,
                        id::RECEIVE_ID_ENABLE, id::CHANGE_BAUD},
                       false);
    }
    m_frameList.EndRun();
    UpdateData(false);
}

// An empty box (after a failed open) takes the first port, as at start-up, so that
// the box shows what Open will use.
void CKelvaraDlg::OnRefreshPorts() {
    const std::string current = m_controls.Get(id::PORT).text;
    EnumerateSerialPorts();
    const int found = FindBySelectorRule(m_controls.Get(id::PORT).items, current);
    if (found >= 0)
        m_controls.Select(id::PORT, found);
    else if (current.empty())
        m_controls.Select(id::PORT, 0);
}

}  // namespace tovrin
