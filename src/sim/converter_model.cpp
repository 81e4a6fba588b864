// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/converter_model.h"

#include <algorithm>
#include <array>

namespace tovrin::sim {
namespace {

// Reads four bytes little-endian: 78 56 34 12 at `offset` gives 0x12345678. The caller must supply
// offset+4 bytes.
uint32_t IdAt(const Bytes& p, size_t offset) {
    uint32_t id = 0;
    for (size_t i = 0; i < 4; ++i) id |= static_cast<uint32_t>(p[offset + i]) << (8 * i);
    return id;
}

FrameFormat FormatAt(const Bytes& p, size_t offset) {
    // Only 1 means standard; any other byte is taken as extended.
    return p[offset] == 1 ? FrameFormat::Standard : FrameFormat::Extended;
}

StartCommand DecodeStart(const Bytes& p) {
    StartCommand start;
    start.settings.format = FormatAt(p, 4);
    start.settings.filterId = IdAt(p, 5);
    start.settings.maskId = IdAt(p, 9);
    // The plain start carries a bit-rate code at byte 3, the work mode at 13 and a retransmit-off
    // flag at 14.
    if (p[2] == CMD_START) {
        start.bitRateCode = p[3];
        start.settings.workMode = p[13];
        start.settings.noRetransmit = p[14] != 0;
    } else {
        // The custom start uses the opposite sense at byte 3 (0 means no retransmit), three timing
        // bytes at 13..15, a little-endian 16-bit value at 16..17 and the work mode at 18.
        start.settings.noRetransmit = p[3] == 0;
        start.timing = CustomTiming{p[13], p[14], p[15], static_cast<uint16_t>(p[16] | (p[17] << 8))};
        start.settings.workMode = p[18];
    }
    return start;
}

// Transparent mode is on only when byte 3 is 0xAA.
TransparentSetup DecodeTransparent(const Bytes& p) { return {p[3] == 0xAA, FormatAt(p, 4), IdAt(p, 5), IdAt(p, 9)}; }

std::vector<uint32_t> DecodeReceiveIds(const Bytes& p) {
    // Byte 3 holds the count; with a count of 2 the ids are read from offsets 4 and 8.
    std::vector<uint32_t> ids(p[3]);
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = IdAt(p, 4 + 4 * i);
    return ids;
}

SettingsPacket AsSettingsPacket(const Bytes& p) {
    SettingsPacket packet{};
    // Copies the leading SettingsPacket-sized part; `p` must be at least that long.
    std::copy_n(p.begin(), packet.size(), packet.begin());
    return packet;
}

// Work modes 1 and 3 echo host frames back.
bool LoopsBack(const StartCommand& start) { return start.settings.workMode == 1 || start.settings.workMode == 3; }

}  // namespace

std::optional<unsigned> ComBaudRate(uint8_t code) {
    static constexpr std::array<unsigned, 6> RATES{2000000, 1228800, 115200, 38400, 19200, 9600};
    // Code 2 gives 115200; codes 6 and above give nothing.
    if (code >= RATES.size()) return std::nullopt;
    return RATES[code];
}

Bytes EncodeFrame(const CanFrame& frame, PacketForm form) {
    if (form == PacketForm::DataPacket) return BuildDataPacket(frame);
    const SettingsPacket packet = BuildFramePacket(frame);
    return Bytes(packet.begin(), packet.end());
}

Bytes ConverterModel::Take(const Bytes& p, std::chrono::steady_clock::time_point arrived) {
    // Any packet whose byte 1 is not the settings mark is a data packet carrying a frame.
    if (p[1] != SETTINGS_MARK) return TakeFrame({DecodeDataPacket(p), PacketForm::DataPacket, arrived});
    if (p[2] == CMD_RECEIVE_IDS) {
        // A new list replaces the old one; a count of zero clears it and lets every id through.
        m_state.receiveIds = DecodeReceiveIds(p);
        return {};
    }
    switch (p[2]) {
        case CMD_FRAME:
            return TakeFrame({DecodeFramePacket(AsSettingsPacket(p)), PacketForm::FramePacket, arrived});
        case CMD_BUS_STATE:
            ++m_state.busStateQueries;
            return BusStateReport();
        case CMD_COM_BAUD:
            m_state.comBaudCode = p[3];
            break;
        case CMD_TRANSPARENT:
            m_state.transparent = DecodeTransparent(p);
            break;
        case CMD_START:
        case CMD_START_CUSTOM:
            m_state.start = DecodeStart(p);
            break;
        default:
            break;
    }
    // Settings commands change state without answering; only frame echoes and bus-state queries
    // produce bytes.
    return {};
}

bool ConverterModel::Accepts(const CanFrame& frame) const {
    if (!m_state.start) return false;
    const StartSettings& s = m_state.start->settings;
    // Example: filter 0x100 with mask 0x700 passes 0x1AB (0x1AB & 0x700 = 0x100) but not 0x2AB.
    if ((frame.id & s.maskId) != (s.filterId & s.maskId)) return false;
    const auto& ids = m_state.receiveIds;
    return ids.empty() || std::find(ids.begin(), ids.end(), frame.id) != ids.end();
}

Bytes ConverterModel::TakeFrame(const HostFrame& frame) {
    // Every host frame is recorded, even before a start; an echo needs a loop-back work mode and a
    // frame the filters accept, and it uses the form the host sent.
    m_state.hostFrames.push_back(frame);
    if (m_state.start && LoopsBack(*m_state.start) && Accepts(frame.frame)) return EncodeFrame(frame.frame, frame.form);
    return {};
}

Bytes ConverterModel::BusStateReport() const {
    const ErrorState& e = m_state.errors;
    // Only the low three bits of the last error code are sent.
    const uint8_t fields[] = {e.receiveErrors,
                              e.transmitErrors,
                              static_cast<uint8_t>(e.busOff),
                              static_cast<uint8_t>(e.errorPassive),
                              static_cast<uint8_t>(e.errorWarning),
                              static_cast<uint8_t>(e.lastErrorCode & 0x07)};
    const SettingsPacket packet = BuildSettingsPacket(CMD_BUS_STATE, fields);
    return Bytes(packet.begin(), packet.end());
}

}  // namespace tovrin::sim
