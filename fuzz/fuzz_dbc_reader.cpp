// SPDX-License-Identifier: GPL-3.0-or-later
// DBC files come from anywhere: reading any bytes must neither crash nor hang, and every
// message read must decode and encode a frame.
#include <cstdint>
#include <string_view>

#include "signals/dbc_reader.h"
#include "signals/signal_decoder.h"
#include "signals/signal_encoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const tovrin::DbcDatabase database = tovrin::ReadDbcText(bytes, "fuzz.dbc");
    tovrin::SignalDecoder decoder;
    for (const tovrin::MessageDef& message : database.messages) {
        for (const tovrin::SignalValue& value : decoder.Decode(message, data, size < 8 ? size : 8)) {
            if (value.signal == nullptr) __builtin_trap();
        }
        const tovrin::EncodedFrame frame = tovrin::EncodeMessage(message, {});
        if (frame.error.empty() && frame.data.size() != message.length) __builtin_trap();
    }
    return 0;
}
