// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>

#include "app/port_target.h"

namespace tovrin {

class CKelvaraDlg;
namespace sim {
class VirtualConverter;
}

// The converter's port in the window: the list of ports, opening and closing it, and
// what stops with it. The virtual converter behind the demo port lives as long as the
// port is open.
class ConverterPort {
public:
    explicit ConverterPort(CKelvaraDlg& dlg);
    ~ConverterPort();

    void ListPorts();
    void Open();
    void Close();
    void Refresh();
    // Closed without touching the controls, as leaving does; a replay and a share end.
    void Release();
    // The device went away: what uses it stops.
    void Lost();

    bool Usable() const;
    // Says so in a box when the port is not usable: work that needs the converter asks first.
    bool UsableOrSaySo();

private:
    void ReportOpenFailure(const PortTarget& target);
    void Lost(const std::string& why, const std::string& notice);

    CKelvaraDlg& m_dlg;
    std::unique_ptr<sim::VirtualConverter> m_virtualConverter;
};

}  // namespace tovrin
