// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/vehicle_dbc.h"

#include <stdexcept>

#include "signals/dbc_reader.h"

namespace tovrin::test {

// TOVRIN_SIGNALS_TEST_DIR comes from the build, not from this file.
std::string SignalsTestDir() { return TOVRIN_SIGNALS_TEST_DIR; }

std::string VehicleDbcPath() { return SignalsTestDir() + "/data/vehicle.dbc"; }

const DbcDatabase& VehicleDbc() {
    // The local static reads the file once, on the first call, and every later call returns the
    // same object. References from MessageNamed therefore stay valid for the whole run.
    static const DbcDatabase database = ReadDbcFile(VehicleDbcPath());
    return database;
}

const MessageDef& MessageNamed(const DbcDatabase& database, std::string_view name) {
    for (const MessageDef& message : database.messages) {
        if (message.name == name) return message;
    }
    // The error names the database's file, so a typo in a test's message name is easy to trace.
    throw std::runtime_error("no message " + std::string(name) + " in " + database.file);
}

}  // namespace tovrin::test
