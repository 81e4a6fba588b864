// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "analysis/signal_discovery.h"
#include "signals/dbc_model.h"

namespace tovrin {

// The node a DBC file names when it names none.
inline constexpr const char* DBC_NO_NODE = "Vector__XXX";

// Discovery's findings as the DBC reader's model: a message per identifier (ID_123,
// ID_18FF0001), keeping its identifier and length; a signal per field, named
// S<start>_<length>, or COUNTER and CHECKSUM (COUNTER_1, COUNTER_2 … when a message has
// several), raw values with factor 1 and the range seen, and a comment whose first word
// is the kind, followed by the evidence.
DbcDatabase DiscoveredDatabase(const std::vector<DiscoveredMessage>& messages);

// ID_123 for a standard identifier, ID_18FF0001 for an extended one.
std::string DiscoveredMessageName(uint32_t id, bool extended);

// The DBC text of such a database: messages, integer signals and their comments, which
// is all discovery gives. Every reader of DBC files takes it.
std::string DiscoveredDbcText(const DbcDatabase& database);

}  // namespace tovrin
