// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/port_target.h"

#include <system_error>

#include "link/port_name.h"

namespace tovrin {

// The virtual entry starts a simulator and takes its device path and port number. Any other text
// is resolved by ResolvePortName, whose device path, number and refusal are copied over.
PortTarget PreparePort(const std::string& portText) {
    PortTarget target;
    if (portText == VIRTUAL_PORT_NAME) {
        try {
            target.converter = std::make_unique<sim::VirtualConverter>();
            target.converter->EnableDemoTraffic();
            target.converter->EnableEcu();
            target.converter->Start();
        } catch (const std::system_error& e) {
            // A converter that failed during set-up or Start is dropped, so the target carries
            // only the refusal and no converter.
            target.converter.reset();
            target.refusal = std::string("the virtual converter cannot start: ") + e.what();
            return target;
        }
        target.devicePath = target.converter->DevicePath();
        target.portNumber = PortNumberOfDevice(target.devicePath);
        return target;
    }
    PortResolution resolved = ResolvePortName(portText);
    target.devicePath = std::move(resolved.devicePath);
    target.portNumber = resolved.portNumber;
    target.refusal = std::move(resolved.refusal);
    return target;
}

}  // namespace tovrin
