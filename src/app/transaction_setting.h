// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "app/profile.h"
#include "protocols/protocol_decoder.h"

namespace tovrin {

inline bool operator==(const ProtocolChoice& a, const ProtocolChoice& b) {
    return a.isoTp == b.isoTp && a.uds == b.uds && a.obd == b.obd && a.j1939 == b.j1939;
}

// What the Transactions view watches: the protocols, and ISO-TP pairs beyond those it
// finds by itself ("7E0:7E8,18DA10F1:18DAF110").
struct TransactionWatch {
    ProtocolChoice choice{true, true, true, true};
    std::string pairs;

    bool operator==(const TransactionWatch&) const = default;
};

// Kept in a section of its own ("[TRANSACTIONS]": Protocols=isotp,uds,obd,j1939 and
// Pairs=...), so that every other section stays as it is. Without the section every
// protocol is watched; names it does not know are passed over.
// The pairs given, none for a blank text. Throws std::invalid_argument as ParseIsoTpPairs.
std::vector<IsoTpPair> WatchedPairs(const TransactionWatch& watch);

TransactionWatch ReadTransactionWatch(const Profile& profile);
bool WriteTransactionWatch(const Profile& profile, const TransactionWatch& watch);

}  // namespace tovrin
