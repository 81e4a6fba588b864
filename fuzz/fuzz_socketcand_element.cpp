// SPDX-License-Identifier: GPL-3.0-or-later
// socketcand elements come from anyone who reaches the port: cutting the stream never
// fails, and a send it takes is a frame the converter can carry.
#include <cstdint>
#include <string_view>

#include "bridge/socketcand_element.h"
#include "bridge/socketcand_session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    tovrin::bridge::SocketcandElementReader reader;
    reader.Append(bytes);
    while (const auto element = reader.Next()) {
        if (element->malformed && !element->words.empty()) __builtin_trap();
        if (const auto frame = tovrin::bridge::ParseSocketcandSend(element->words))
            if (frame->length > 8 || frame->id > 0x1FFFFFFF || (!frame->extended() && frame->id > 0x7FF))
                __builtin_trap();
    }
    tovrin::bridge::ClientOutput out;
    std::vector<tovrin::bridge::ConverterRequest> requests;
    tovrin::bridge::SessionIo io{out, requests};
    tovrin::bridge::SocketcandSession session("can0");
    session.Begin(io);
    session.Take(bytes, {}, io);
    return 0;
}
