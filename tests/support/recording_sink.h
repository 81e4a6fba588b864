// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "link/assembler.h"

namespace tovrin::test {

// What an RxSink was handed, in order, as text: "frame std data 123 [2] 11 22",
// "bus state 10 05 00 01 00 03", "answer offer AA 55 ...".
struct RecordingSink : RxSink {
    void OnFrame(const CanFrame& frame) override;
    void OnBusStateReport(const BusStateReport& fields) override;
    void OnAnswerOffer(const SettingsPacket& packet) override;

    std::vector<std::string> events;
};

}  // namespace tovrin::test
