// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/transaction_setting.h"

#include <string_view>

namespace tovrin {
namespace {

// Both keys, Protocols and Pairs, live in this section.
constexpr const char* kSection = "TRANSACTIONS";
// Passed as the default when the Protocols key is read, so a profile without it watches every
// protocol.
constexpr const char* kAll = "isotp,uds,obd,j1939";

// Gives the choice's flag for a protocol. nullptr is reached only for a value outside the enum.
bool* Flag(ProtocolChoice& choice, Protocol protocol) {
    switch (protocol) {
        case Protocol::IsoTp:
            return &choice.isoTp;
        case Protocol::Uds:
            return &choice.uds;
        case Protocol::Obd:
            return &choice.obd;
        case Protocol::J1939:
            return &choice.j1939;
    }
    return nullptr;
}

}  // namespace

// A text of only spaces and tabs, or an empty one, gives no pairs without calling the parser.
std::vector<IsoTpPair> WatchedPairs(const TransactionWatch& watch) {
    if (watch.pairs.find_first_not_of(" \t") == std::string::npos) return {};
    return ParseIsoTpPairs(watch.pairs);
}

TransactionWatch ReadTransactionWatch(const Profile& profile) {
    TransactionWatch watch;
    // Starts with every flag off, so only the names listed turn a protocol on.
    watch.choice = {};
    const std::string names = profile.ReadWholeText(kSection, "Protocols", kAll);
    size_t start = 0;
    // `<=` lets the piece after the last comma be read, even an empty one. "uds,,obd" yields
    // "uds", "" and "obd". The empty piece and unknown names get no protocol and are skipped.
    while (start <= names.size()) {
        const size_t comma = std::min(names.find(',', start), names.size());
        if (const std::optional<Protocol> protocol =
                ProtocolNamed(std::string_view(names).substr(start, comma - start)))
            *Flag(watch.choice, *protocol) = true;
        start = comma + 1;
    }
    watch.pairs = profile.ReadWholeText(kSection, "Pairs", "");
    return watch;
}

bool WriteTransactionWatch(const Profile& profile, const TransactionWatch& watch) {
    std::string names;
    // A copy, because Flag takes a non-const choice.
    ProtocolChoice choice = watch.choice;
    // Names are written in this fixed order, joined by commas, so "isotp,j1939" means isoTp and
    // j1939. Pairs is not written if writing Protocols fails.
    for (const Protocol protocol : {Protocol::IsoTp, Protocol::Uds, Protocol::Obd, Protocol::J1939}) {
        if (!*Flag(choice, protocol)) continue;
        if (!names.empty()) names += ',';
        names += ProtocolName(protocol);
    }
    return profile.WriteText(kSection, "Protocols", names) && profile.WriteText(kSection, "Pairs", watch.pairs);
}

}  // namespace tovrin
