// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/ecu_services.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "protocols/diagnostic_codes.h"

namespace tovrin::sim {
namespace {

constexpr uint8_t NRC_SERVICE_NOT_SUPPORTED = 0x11;
constexpr uint8_t NRC_SUB_FUNCTION_NOT_SUPPORTED = 0x12;
constexpr uint8_t NRC_INCORRECT_LENGTH = 0x13;
constexpr uint8_t NRC_OUT_OF_RANGE = 0x31;

// Status bits of a fault code: confirmed, and the one that lights the lamp.
constexpr uint8_t STATUS_CONFIRMED = 0x08;
// Fault codes with this bit are listed by OBD mode 07.
constexpr uint8_t STATUS_PENDING = 0x04;
// Sent as the third byte of every positive service 0x19 answer.
constexpr uint8_t STATUS_AVAILABILITY = 0x2F;

// Seventeen characters, returned by OBD mode 09 PID 02 and by data identifier 0xF190.
const std::string VIN = "TVRSIM00000000042";

// Pads with zero bytes up to `length` but never shortens: "ECM-EngineControl" (17 characters) with
// length 20 gains three zeros.
Bytes Text(const std::string& text, size_t length = 0) {
    Bytes bytes(text.begin(), text.end());
    if (bytes.size() < length) bytes.resize(length, 0x00);
    return bytes;
}

// A negative answer is always three bytes: the marker, the rejected service and the reason code.
Bytes Negative(uint8_t sid, uint8_t nrc) { return {NEGATIVE_ANSWER, sid, nrc}; }

// A value that moves between `low` and `high` over `period` seconds.
double Swing(double seconds, double low, double high, double period) {
    // Starts at `low` when seconds is 0 and reaches `high` halfway through the period: Swing(10,
    // 780, 3200, 20) is 3200.
    return low + (high - low) * (1 - std::cos(2 * M_PI * seconds / period)) / 2;
}

// Rounds to the nearest integer and clamps to 0..255, so negative or large values saturate.
uint8_t Byte(double value) { return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)); }
// Writes a big-endian 16-bit value, rounded and clamped to 0..65535.
void Word(Bytes& out, double value) {
    const long word = std::clamp(std::lround(value), 0L, 65535L);
    out.push_back(static_cast<uint8_t>(word >> 8));
    out.push_back(static_cast<uint8_t>(word));
}

// Each PID here has its own case in mode 01's switch, and the bitmap answers are built from this
// list.
const uint8_t CURRENT_PIDS[] = {0x01, 0x04, 0x05, 0x0B, 0x0C, 0x0D, 0x0F, 0x10, 0x11,
                                0x1F, 0x21, 0x2F, 0x31, 0x33, 0x42, 0x46, 0x5C};
const uint8_t INFO_PIDS[] = {0x02, 0x04, 0x0A};

// The bitmap of PID `base`: its 32 successors that are supported, and the next range
// when any PID beyond is.
template <size_t N>
Bytes Supported(uint8_t base, const uint8_t (&pids)[N]) {
    // Bit 31 stands for base+1 and bit 0 for base+0x20; any PID past that range also sets bit 0.
    // For base 0x40, 0x42 sets bit 30, 0x46 bit 26, 0x5C bit 4, and bit 0 stays clear since no
    // listed PID exceeds 0x60.
    uint32_t bits = 0;
    for (const uint8_t pid : pids) {
        if (pid > base && pid <= base + 0x20) bits |= 1u << (31 - (pid - base - 1));
        if (pid > base + 0x20) bits |= 1u;
    }
    return {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits)};
}

template <size_t N>
bool Has(const uint8_t (&pids)[N], uint8_t pid) {
    return std::find(std::begin(pids), std::end(pids), pid) != std::end(pids);
}

}  // namespace

// Only service 0x19 counts as slow.
bool EcuServices::Slow(const Bytes& request) { return !request.empty() && request[0] == 0x19; }

std::optional<Bytes> EcuServices::Answer(const Bytes& request, bool toEveryEcu, double seconds) {
    if (request.empty()) return std::nullopt;
    // Requests for modes 0x01..0x0A go to the OBD handler whether or not they are addressed to
    // every ECU.
    if (request[0] >= 0x01 && request[0] <= 0x0A) return AnswerObd(request, toEveryEcu, seconds);
    if (toEveryEcu && request[0] != 0x3E) return std::nullopt;  // diagnostics one ECU at a time
    return AnswerUds(request);
}

std::optional<Bytes> EcuServices::AnswerObd(const Bytes& request, bool toEveryEcu, double seconds) {
    const uint8_t mode = request[0];
    // Every positive OBD answer starts with the mode plus ANSWER_OFFSET; the lambda below appends
    // to this same buffer.
    Bytes answer{static_cast<uint8_t>(mode + ANSWER_OFFSET)};
    const auto dtcList = [&](uint8_t statusBit) {
        Bytes codes;
        // Each code sends only its top two bytes, dropping the failure type, so 0x030100 becomes
        // 03 01; the count byte goes before them.
        for (const Dtc& dtc : m_dtcs)
            if (dtc.status & statusBit) {
                codes.push_back(static_cast<uint8_t>(dtc.code >> 16));
                codes.push_back(static_cast<uint8_t>(dtc.code >> 8));
            }
        answer.push_back(static_cast<uint8_t>(codes.size() / 2));
        answer.insert(answer.end(), codes.begin(), codes.end());
        return answer;
    };
    switch (mode) {
        case 0x01:
            // Several PIDs may share one request; each supported PID is appended with its data,
            // and unsupported ones are skipped.
            for (size_t i = 1; i < request.size(); ++i) {
                const uint8_t pid = request[i];
                // 0x00, 0x20 and 0x40 are bitmap PIDs; they reach the default case below.
                const bool bitmap = pid % 0x20 == 0 && pid <= 0x40;
                if (!bitmap && !Has(CURRENT_PIDS, pid)) continue;
                answer.push_back(pid);
                const double rpm = Swing(seconds, 780, 3200, 20);
                switch (pid) {
                    case 0x01: {
                        // With the stock codes, statuses 0x2F and 0x08 carry the confirmed bit, so
                        // the first byte is 0x80 | 2 = 0x82.
                        const auto confirmed = std::count_if(m_dtcs.begin(), m_dtcs.end(),
                                                             [](const Dtc& d) { return d.status & STATUS_CONFIRMED; });
                        answer.insert(answer.end(),
                                      {static_cast<uint8_t>((confirmed ? 0x80 : 0) | confirmed), 0x07, 0xE5, 0x00});
                        break;
                    }
                    case 0x04:
                        // Percent values are scaled by 2.55, so 100 % gives 255.
                        answer.push_back(Byte(Swing(seconds, 20, 75, 13) * 2.55));
                        break;
                    case 0x05:
                        // The byte holds the temperature plus 40; the temperature starts at 20 and
                        // rises one degree per second until it is capped at 90 after 70 s.
                        answer.push_back(Byte(40 + std::min(90.0, 20 + seconds)));
                        break;
                    case 0x0B:
                        answer.push_back(Byte(Swing(seconds, 30, 95, 13)));
                        break;
                    case 0x0C:
                        // Speed is sent in quarter units: 780 at the start gives 3120.
                        Word(answer, rpm * 4);
                        break;
                    case 0x0D:
                        answer.push_back(Byte(Swing(seconds, 0, 120, 60)));
                        break;
                    case 0x0F:
                        answer.push_back(Byte(40 + 24));
                        break;
                    case 0x10:
                        // At the start, 780 stands for 7.80 g/s.
                        Word(answer, rpm);
                        break;  // air flow: a hundredth of the speed, in g/s
                    case 0x11:
                        answer.push_back(Byte(Swing(seconds, 15, 80, 13) * 2.55));
                        break;
                    case 0x1F:
                        // Run time in whole seconds, saturating at 65535.
                        Word(answer, seconds);
                        break;
                    case 0x21:
                        Word(answer, 0);
                        break;
                    case 0x2F:
                        // Fuel level falls one percent per minute from 80 to a floor of 5; at 1200
                        // s it is 60, sent as 153.
                        answer.push_back(Byte(std::max(5.0, 80 - seconds / 60) * 2.55));
                        break;
                    case 0x31:
                        Word(answer, 1234);
                        break;
                    case 0x33:
                        answer.push_back(101);
                        break;
                    case 0x42:
                        // In millivolts, moving between 13800 and 14400 every 7 s.
                        Word(answer, Swing(seconds, 13800, 14400, 7));
                        break;
                    case 0x46:
                        answer.push_back(Byte(40 + 18));
                        break;
                    case 0x5C:
                        // Also offset by 40; the temperature reaches its cap of 95 after 150 s.
                        answer.push_back(Byte(40 + std::min(95.0, 20 + seconds / 2)));
                        break;
                    // Only the bitmap PIDs land here, since every listed PID has its own case.
                    default: {
                        const Bytes bits = Supported(pid, CURRENT_PIDS);
                        answer.insert(answer.end(), bits.begin(), bits.end());
                    }
                }
            }
            // A size above 1 means at least one PID was answered; otherwise a request to every ECU
            // gets no answer and a single-ECU request gets out of range.
            if (answer.size() > 1) return answer;
            return toEveryEcu ? std::nullopt : std::optional<Bytes>(Negative(mode, NRC_OUT_OF_RANGE));
        case 0x03:
            // With the stock codes, this gives a count of 2 followed by 03 01 04 20.
            return dtcList(STATUS_CONFIRMED);
        case 0x07:
            // Status 0x2F also has the pending bit, so the stock list yields two codes here.
            return dtcList(STATUS_PENDING);
        case 0x0A:
            // Mode 0A reads the same confirmed bit as mode 03.
            return dtcList(STATUS_CONFIRMED);
        case 0x04:
            // Clearing zeroes the statuses but keeps the codes, and the answer is only the answer
            // byte for the mode.
            Clear();
            return answer;
        case 0x09: {
            // A missing PID byte, or a PID not handled below, breaks to the
            // sub-function-not-supported answer at the end.
            if (request.size() < 2) break;
            const uint8_t pid = request[1];
            answer.push_back(pid);
            Bytes data;
            if (pid == 0x00) {
                data = Supported(0x00, INFO_PIDS);
            } else if (pid == 0x02) {
                data = Text(VIN);
                // The leading byte is the item count: one VIN here, two calibration texts for PID
                // 04.
                data.insert(data.begin(), 1);
            } else if (pid == 0x04) {
                data = Text("TOVRINSIM-CAL-01");
                const Bytes second = Text("TOVRINSIM-CAL-02");
                data.insert(data.end(), second.begin(), second.end());
                data.insert(data.begin(), 2);
            } else if (pid == 0x0A) {
                data = Text("ECM-EngineControl", 20);
                data.insert(data.begin(), 1);
            } else {
                break;
            }
            answer.insert(answer.end(), data.begin(), data.end());
            return answer;
        }
        default:
            break;
    }
    return toEveryEcu ? std::nullopt : std::optional<Bytes>(Negative(mode, NRC_SUB_FUNCTION_NOT_SUPPORTED));
}

std::optional<Bytes> EcuServices::AnswerUds(const Bytes& request) {
    const uint8_t sid = request[0];
    // The suppress bit matters only for 0x10 and 0x3E, the cases that reach the end; negative
    // answers are never suppressed.
    const bool suppress = request.size() >= 2 && (request[1] & SUPPRESS_POSITIVE_BIT);
    const uint8_t sub = request.size() >= 2 ? request[1] & ~SUPPRESS_POSITIVE_BIT : 0;
    Bytes answer;
    switch (sid) {
        case 0x10:
            if (request.size() != 2) return Negative(sid, NRC_INCORRECT_LENGTH);
            if (sub < 0x01 || sub > 0x03) return Negative(sid, NRC_SUB_FUNCTION_NOT_SUPPORTED);
            // The session must be 1..3 and is reported later through data identifier 0xF186.
            m_session = sub;
            answer = {0x50, sub, 0x00, 0x32, 0x01, 0xF4};
            break;
        case 0x3E:
            if (request.size() != 2) return Negative(sid, NRC_INCORRECT_LENGTH);
            if (sub != 0x00) return Negative(sid, NRC_SUB_FUNCTION_NOT_SUPPORTED);
            answer = {0x7E, 0x00};
            break;
        case 0x22:
            return ReadData(request);
        case 0x19:
            return ReadDtcs(request);
        case 0x14:
            // Exactly a service byte and three group bytes; every stored status is cleared,
            // whatever group is named.
            if (request.size() != 4) return Negative(sid, NRC_INCORRECT_LENGTH);
            Clear();
            return Bytes{0x54};
        default:
            return Negative(sid, NRC_SERVICE_NOT_SUPPORTED);
    }
    if (suppress) return std::nullopt;
    return answer;
}

Bytes EcuServices::ReadData(const Bytes& request) const {
    // A valid request is the service byte plus whole identifier pairs, so its length is odd and at
    // least 3.
    if (request.size() < 3 || request.size() % 2 == 0) return Negative(0x22, NRC_INCORRECT_LENGTH);
    Bytes answer{0x62};
    for (size_t i = 1; i + 1 < request.size(); i += 2) {
        // Example: 22 F1 90 returns 62 F1 90 followed by the VIN; a single unknown identifier
        // turns the whole answer into NRC 0x31.
        const uint16_t did = static_cast<uint16_t>(request[i] << 8 | request[i + 1]);
        const std::optional<Bytes> value = DataValue(did);
        if (!value) return Negative(0x22, NRC_OUT_OF_RANGE);
        answer.push_back(request[i]);
        answer.push_back(request[i + 1]);
        answer.insert(answer.end(), value->begin(), value->end());
    }
    return answer;
}

std::optional<Bytes> EcuServices::DataValue(uint16_t did) const {
    static const std::pair<uint16_t, const char*> TEXTS[] = {
        {0xF187, "TOVRIN-ECU-7"},   {0xF188, "SW-0710"}, {0xF189, "7.10"},   {0xF18A, "TOVRIN"},
        {0xF18C, "TVR-SIM-000042"}, {0xF191, "HW-0042"}, {0xF197, "ENGINE"},
    };
    // The current session byte, as set by service 0x10.
    if (did == 0xF186) return Bytes{m_session};
    if (did == 0xF18B) return Bytes{0x26, 0x12, 0x13};  // manufactured 2026-12-13, in BCD
    if (did == 0xF190) return Text(VIN);
    for (const auto& [known, text] : TEXTS)
        if (known == did) return Text(text);
    return std::nullopt;
}

Bytes EcuServices::ReadDtcs(const Bytes& request) const {
    if (request.size() < 2) return Negative(0x19, NRC_INCORRECT_LENGTH);
    const uint8_t sub = request[1];
    // Sub-functions 01 and 02 filter by a status mask byte and need three request bytes; 0A lists
    // every code, including cleared ones with status 0, and needs two.
    const bool byMask = sub == 0x01 || sub == 0x02;
    if (!byMask && sub != 0x0A) return Negative(0x19, NRC_SUB_FUNCTION_NOT_SUPPORTED);
    if (request.size() != (byMask ? 3u : 2u)) return Negative(0x19, NRC_INCORRECT_LENGTH);
    const uint8_t mask = byMask ? request[2] : 0xFF;
    Bytes answer{0x59, sub, STATUS_AVAILABILITY};
    uint16_t count = 0;
    for (const Dtc& dtc : m_dtcs) {
        if (byMask && !(dtc.status & mask)) continue;
        ++count;
        // Sub-function 01 only counts, without listing records.
        if (sub == 0x01) continue;
        answer.insert(answer.end(), {static_cast<uint8_t>(dtc.code >> 16), static_cast<uint8_t>(dtc.code >> 8),
                                     static_cast<uint8_t>(dtc.code), dtc.status});
    }
    // For 01 the answer ends with a format byte 0x01 and the count in big-endian order: mask 0x08
    // with the stock codes gives 59 01 2F 01 00 02.
    if (sub == 0x01) answer.insert(answer.end(), {0x01, static_cast<uint8_t>(count >> 8), static_cast<uint8_t>(count)});
    return answer;
}

void EcuServices::Clear() {
    // The codes stay stored, so service 0x19 sub-function 0A still lists them with status 0.
    for (Dtc& dtc : m_dtcs) dtc.status = 0;
}

}  // namespace tovrin::sim
