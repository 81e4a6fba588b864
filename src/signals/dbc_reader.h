// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <string_view>

#include "signals/dbc_model.h"

namespace tovrin {

// Reads a DBC file. Whatever cannot be used, including a file that cannot be opened,
// is listed in the database's problems with file, line and name; the rest loads.
DbcDatabase ReadDbcFile(const std::string& path);

// The same for bytes already in memory; `file` names them in problems.
DbcDatabase ReadDbcText(std::string_view bytes, const std::string& file);

}  // namespace tovrin
