// SPDX-License-Identifier: GPL-3.0-or-later
// Any byte stream: the assembler's index stays within its buffer and every packet it
// hands over is well formed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "link/assembler.h"

namespace {

using namespace tovrin;

void Require(bool condition) {
    if (!condition) std::abort();
}

// Byte 1 may be a DataPacket type: a DataPacket with a bad end byte runs on to 20 bytes
// and is then tested as a SettingsPacket.
void RequireGoodSettingsPacket(const SettingsPacket& p) {
    Require(p[0] == PACKET_START && (p[1] == SETTINGS_MARK || (p[1] & 0xC0) == 0xC0) && HasGoodChecksum(p));
}

// Every frame handed over holds no more bytes than it announces or than fit. Its
// identifier is whatever the converter sent: a frame packet carries four bytes of it
// even for a standard frame, and the list shows them as they came.
class CheckingSink : public RxSink {
public:
    void OnFrame(const CanFrame& frame) override {
        Require(frame.carried <= frame.length && frame.carried <= frame.data.size());
    }
    void OnAnswerOffer(const SettingsPacket& packet) override { RequireGoodSettingsPacket(packet); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckingSink sink;
    RxAssembler assembler;
    for (size_t i = 0; i < size; ++i) {
        assembler.Feed(data[i], sink);
        Require(assembler.index() >= 0 && assembler.index() < static_cast<int>(SETTINGS_PACKET_SIZE));
    }
    return 0;
}
