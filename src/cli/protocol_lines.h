// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "protocols/decoded_message.h"

namespace tovrin::cli {

// How decode --protocol prints a message.
class ProtocolLines {
public:
    virtual ~ProtocolLines() = default;
    virtual std::string Line(const DecodedMessage& message) const = 0;
};

// "text": TIME PROTOCOL SRC>DST SUMMARY, identifiers in hex ("error: ..." for a broken
// message, with the bytes that came).
// "json": one object per line with the keys t, protocol, src, dst (left out when not
// known), pgn and priority (J1939), data, and text, or error for a broken message.
// Nothing for another format.
std::unique_ptr<ProtocolLines> MakeProtocolLines(std::string_view format);

}  // namespace tovrin::cli
