// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "signals/dbc_model.h"

namespace tovrin::test {

// The folder of these tests, with their data and scripts.
std::string SignalsTestDir();

// tests/signals/data/vehicle.dbc: one message for each kind of signal layout that
// decoders get wrong, written with CR LF and a Windows-1252 unit.
std::string VehicleDbcPath();
const DbcDatabase& VehicleDbc();

// The message of that name; throws (failing the test) when there is none.
const MessageDef& MessageNamed(const DbcDatabase& database, std::string_view name);

}  // namespace tovrin::test
