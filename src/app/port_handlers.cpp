// SPDX-License-Identifier: GPL-3.0-or-later
#include <cerrno>
#include <cstdlib>

#include "app/control_ids.h"
#include "app/converter_port.h"
#include "app/kelvara_dlg.h"
#include "app/port_target.h"
#include "app/selector_restore.h"
#include "link/port_error.h"
#include "sim/virtual_converter.h"

namespace tovrin {

// Only a reference to the dialog is kept, so the dialog must outlive this object.
ConverterPort::ConverterPort(CKelvaraDlg& dlg) : m_dlg(dlg) {}

ConverterPort::~ConverterPort() = default;

// When the system list cannot be read, the drop-down keeps its old items. Otherwise the system's
// ports come first and the virtual entry last, so an empty system list still gives one item.
void ConverterPort::ListPorts() {
    const auto ports = m_dlg.m_platform.ListSerialPorts();
    if (!ports) return;
    std::vector<std::string> names;
    for (const PortInfo& p : *ports) names.push_back(p.name);
    names.push_back(VIRTUAL_PORT_NAME);
    m_dlg.m_controls.SetItems(id::PORT, names);
}

void ConverterPort::Open() {
    m_dlg.UpdateData(true);
    // A port text shorter than 4 characters skips the open; "COM1" is exactly 4.
    if (m_dlg.m_strPort.size() >= 4) {
        // Any earlier virtual converter is dropped before a new target is prepared.
        m_virtualConverter.reset();
        PortTarget target = PreparePort(m_dlg.m_strPort);
        // Each field is parsed loosely: a baud of "abc" gives 0, data bits take the first digit
        // ("8" gives 8), parity takes its first letter and is 'N' when empty, and atoi reads "1.5"
        // stop bits as 1.
        const unsigned baud = static_cast<unsigned>(std::strtoul(m_dlg.m_strComBaud.c_str(), nullptr, 10));
        const int dataBits = m_dlg.m_strDataBits.empty() ? 0 : m_dlg.m_strDataBits[0] - '0';
        const char parity = m_dlg.m_strParity.empty() ? 'N' : m_dlg.m_strParity[0];
        const int stopBits = std::atoi(m_dlg.m_strStopBits.c_str());

        // A refusal short-circuits the check, so OpenPort is never tried for a text that names no
        // port.
        if (target.refusal.empty() &&
            m_dlg.m_port.OpenPort(&m_dlg, target.devicePath, target.portNumber, baud, parity, dataBits, stopBits)) {
            // The converter is kept only after a successful open. On failure it is destroyed
            // together with target when this block ends.
            m_virtualConverter = std::move(target.converter);
            m_dlg.m_port.StartMonitor();
            m_dlg.m_bPortOpen = true;
            m_dlg.m_commands.ForgetStart();
            m_dlg.m_controls.Enable(id::OPEN, false);
            m_dlg.EnableControls({id::CLOSE, id::SET_AND_START, id::BUS_MONITOR, id::TRANSPARENT,
                                  id::RECEIVE_ID_DISABLE, id::RECEIVE_ID_ENABLE, id::CHANGE_BAUD},
                                 true);
            // The port and its baud are saved to the profile only after an open that succeeds.
            m_dlg.m_profile.WriteText("COM", "COM", m_dlg.m_strPort);
            m_dlg.m_profile.WriteText("COM", "COM Baud rate", m_dlg.m_strComBaud);
        } else {
            ReportOpenFailure(target);
        }
    }
    m_dlg.UpdateData(false);
}

// A device that is simply not there gets the short message; every other reason is told.
void ConverterPort::ReportOpenFailure(const PortTarget& target) {
    // A missing device (ENOENT) gets only this sentence. A refusal, or any other error with the
    // device path and the holder of the port, is appended after a blank line.
    std::string text = "该端口不存在";
    if (!target.refusal.empty())
        text += "\n\n" + target.refusal;
    else if (m_dlg.m_port.LastOpenError() != ENOENT)
        text +=
            "\n\n" + OpenFailureText(target.devicePath, m_dlg.m_port.LastOpenError(), m_dlg.m_port.LastOpenHolder());
    m_dlg.Message(text, BoxIcon::Warning);
    // The list, the box text and m_strPort are emptied, so a following Refresh selects the first
    // port.
    m_dlg.m_controls.SetItems(id::PORT, {});
    m_dlg.m_controls.SetText(id::PORT, "");
    m_dlg.m_strPort.clear();
}

// EndRun runs even when no port was open. STATISTICS is disabled here, though Open does not enable
// it.
void ConverterPort::Close() {
    m_dlg.UpdateData(true);
    if (m_dlg.m_bPortOpen) {
        Release();
        m_dlg.m_controls.Enable(id::CLOSE, false);
        m_dlg.m_controls.Enable(id::OPEN, true);
        m_dlg.EnableControls({id::SET_AND_START, id::STATISTICS, id::BUS_MONITOR, id::TRANSPARENT,
                              id::RECEIVE_ID_DISABLE, id::RECEIVE_ID_ENABLE, id::CHANGE_BAUD},
                             false);
    }
    m_dlg.m_frameList.EndRun();
    m_dlg.UpdateData(false);
}

// An empty box (after a failed open) takes the first port, as at start-up, so that
// the box shows what Open will use.
void ConverterPort::Refresh() {
    // The current text is looked up in the new list. If it is still there, it stays selected. If
    // it is gone, the box is left as it is, unless it was empty, in which case item 0 is selected.
    const std::string current = m_dlg.m_controls.Get(id::PORT).text;
    ListPorts();
    const int found = FindBySelectorRule(m_dlg.m_controls.Get(id::PORT).items, current);
    if (found >= 0)
        m_dlg.m_controls.Select(id::PORT, found);
    else if (current.empty())
        m_dlg.m_controls.Select(id::PORT, 0);
}

// The close takes back what a run queued and the line has not begun.
void ConverterPort::Release() {
    // Runs before the open check, so replay and sharing are stopped even when no port is open.
    Lost("the converter's port was closed",
         m_dlg.m_bEnglish ? "the converter's port was closed" : "转换器的端口已关闭");
    if (!m_dlg.m_bPortOpen) return;
    m_dlg.m_port.ClosePort();
    m_virtualConverter.reset();
    m_dlg.m_bPortOpen = false;
    m_dlg.m_commands.ForgetStart();
}

// Used when the line drops on its own rather than being closed by the user.
void ConverterPort::Lost() {
    Lost("the converter is gone", m_dlg.m_bEnglish ? "the converter is gone" : "转换器已断开");
}

void ConverterPort::Lost(const std::string& why, const std::string& notice) {
    m_dlg.m_replay.Stop();
    m_dlg.m_share.End(why, notice);
}

// All three must hold: the dialog's flag, the port's own open state, and a line that is not gone.
bool ConverterPort::Usable() const { return m_dlg.m_bPortOpen && m_dlg.m_port.IsOpen() && !m_dlg.m_port.LineGone(); }

// Tells the user and returns false when the port cannot be used.
bool ConverterPort::UsableOrSaySo() {
    if (Usable()) return true;
    m_dlg.Message(m_dlg.m_bEnglish ? "Open the converter's port first." : "请先打开转换器的端口。");
    return false;
}

}  // namespace tovrin
