// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "app/transaction_log.h"

namespace tovrin {

// The texts of a line's columns, as the table shows them and the filter searches them.
// Time of day with milliseconds, local.
std::string TransactionTime(const Transaction& line);
// "ISO-TP", "UDS", "OBD-II", "J1939".
std::string ProtocolTitle(Protocol protocol);
std::string TransactionProtocol(const Transaction& line);
// "7E0 → 7E8" (CAN identifiers); "0x00 → 0xFF" (J1939 addresses); a request to every
// ECU goes to the one that answered it; the source alone when the target is not known.
std::string TransactionRoute(const Transaction& line);
// The UDS service, the OBD-II mode or the J1939 parameter group.
std::string TransactionService(const Transaction& line);
// The answer's summary when one came (it names what was asked), else the message's;
// a broken transfer's reason.
std::string TransactionSummary(const Transaction& line);
// The bytes in hex, the answer's after an arrow; long messages cut short.
std::string TransactionBytes(const Transaction& line);

std::string TimeOfDay(int64_t epochMicros);
// A CAN identifier in hex, or a J1939 address as 0xXX.
std::string AddressText(const DecodedMessage& message, uint32_t value);
// A message's bytes as hex pairs, at most `most` of them, then "…".
std::string SpacedHex(const Bytes& bytes, size_t most);

}  // namespace tovrin
