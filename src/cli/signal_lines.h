// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

#include "logs/log_text.h"
#include "signals/frame_signals.h"

namespace tovrin::cli {

// One line per frame, its time in seconds since 1970 first:
//   1796997807.045123 EEC1 EngSpeed=1250rpm Torque=-25% Gear="Drive"
// A value-table text stands in quotes instead of the number; a unit follows the number
// straight away, in quotes when it holds a space, a quote or a control character. Names
// are bare words too, in quotes when they hold one of those or '=' (a long name from
// the DBC's attributes may be any text). Quoted texts escape what could break the line (see EscapedText). A frame whose
// identifier is in no DBC keeps candump's frame syntax: "1796997807.045123 123#1122".
class SignalLines final : public LogText {
public:
    explicit SignalLines(const MessageIndex& messages) : m_decoder(messages) {}
    std::string Opening() override { return {}; }
    std::string FrameLines(const FrameEvent& logged) override;
    std::string Closing() const override { return {}; }

private:
    FrameSignalDecoder m_decoder;
};

}  // namespace tovrin::cli
