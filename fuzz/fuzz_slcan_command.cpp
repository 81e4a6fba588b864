// SPDX-License-Identifier: GPL-3.0-or-later
// SLCAN lines come from any program that opens the terminal: the parser never fails,
// and what it takes is a frame the converter can carry.
#include <cstdint>
#include <string_view>

#include "bridge/slcan_command.h"
#include "bridge/slcan_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto command = tovrin::bridge::ParseSlcanCommand(bytes)) {
        const tovrin::CanFrame& frame = command->frame;
        if (command->op == tovrin::bridge::SlcanOp::Send &&
            (frame.length > 8 || frame.id > 0x1FFFFFFF || (!frame.extended() && frame.id > 0x7FF)))
            __builtin_trap();
        if (command->op == tovrin::bridge::SlcanOp::SetBitRate && (command->rateIndex < 0 || command->rateIndex > 9))
            __builtin_trap();
    }
    // The same bytes as a stream of commands to a session.
    tovrin::bridge::ClientOutput out;
    std::vector<tovrin::bridge::ConverterRequest> requests;
    tovrin::bridge::SessionIo io{out, requests};
    tovrin::bridge::SlcanSession session;
    session.Take(bytes, {}, io);
    session.ResumeWithBusState(std::nullopt, {}, io);
    for (const auto& request : requests)
        if (request.packet.empty() || request.packet.size() > 20) __builtin_trap();
    return 0;
}
