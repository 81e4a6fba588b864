// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/obd_decoder.h"

#include "protocols/diagnostic_codes.h"
#include "protocols/hex_text.h"
#include "protocols/obd_pids.h"
#include "protocols/uds_names.h"

namespace tovrin {
namespace {

// First bytes 01–0A are taken as requests, and the same modes plus the answer offset as answers.
constexpr uint8_t MODE_FIRST = 0x01;
constexpr uint8_t MODE_LAST = 0x0A;

constexpr uint8_t CURRENT_DATA = 0x01;
constexpr uint8_t FREEZE_FRAME = 0x02;
constexpr uint8_t STORED_DTCS = 0x03;
constexpr uint8_t CLEAR_DTCS = 0x04;
constexpr uint8_t PENDING_DTCS = 0x07;
constexpr uint8_t VEHICLE_INFO = 0x09;
constexpr uint8_t PERMANENT_DTCS = 0x0A;

constexpr uint8_t INFO_VIN = 0x02;
constexpr uint8_t INFO_CALIBRATION_IDS = 0x04;
constexpr uint8_t INFO_CALIBRATION_NUMBERS = 0x06;
constexpr uint8_t INFO_ECU_NAME = 0x0A;
constexpr size_t CALIBRATION_ID_LENGTH = 16;
constexpr size_t CALIBRATION_NUMBER_LENGTH = 4;

bool IsMode(uint8_t byte) { return byte >= MODE_FIRST && byte <= MODE_LAST; }
bool ListsDtcs(uint8_t mode) { return mode == STORED_DTCS || mode == PENDING_DTCS || mode == PERMANENT_DTCS; }

std::string ModeText(uint8_t mode) { return "OBD " + HexText(mode, 2); }

std::string_view DtcKind(uint8_t mode) {
    if (mode == STORED_DTCS) return "stored DTCs";
    if (mode == PENDING_DTCS) return "pending DTCs";
    return "permanent DTCs";
}

std::string_view InfoName(uint8_t pid) {
    switch (pid) {
        case INFO_VIN:
            return "VIN";
        case INFO_CALIBRATION_IDS:
            return "calibration IDs";
        case INFO_CALIBRATION_NUMBERS:
            return "calibration verification numbers";
        case INFO_ECU_NAME:
            return "ECU name";
        default:
            // Supported-PID bitmap PIDs share one name, and other unlisted PIDs get an empty name.
            return IsSupportedPidBitmap(pid) ? "supported PIDs" : "";
    }
}

// The PID in hex, followed by its name only when one is known.
std::string PidLabel(uint8_t pid, std::string_view name) {
    std::string label = HexText(pid, 2);
    if (!name.empty()) label += " " + std::string(name);
    return label;
}

// One parameter of a mode 01/02 answer from `data` on; how many bytes it took.
size_t DecodeValue(uint8_t pid, std::span<const uint8_t> data, ObdValue& out) {
    out.pid = pid;
    const std::optional<ObdPid> known = FindObdPid(pid);
    // For an unknown PID or one with too few bytes, the rest is shown as hex and all of it is
    // consumed. Its length cannot be known, so no later PID in the same answer is decoded.
    if (!known || data.size() < known->bytes) {
        out.text = PidLabel(pid, known ? known->name : "") + " = " + BytesHex(data);
        return data.size();
    }
    out.name = std::string(known->name);
    out.unit = std::string(known->unit);
    const std::span<const uint8_t> bytes = data.first(known->bytes);
    std::string shown;
    // A PID with a formula gives a number with its unit, and a bitmap PID lists the PIDs it marks.
    if (known->value) {
        out.value = known->value(bytes);
        shown = NumberText(*out.value, known->decimals) + " " + out.unit;
    } else if (IsSupportedPidBitmap(pid)) {
        shown = SupportedPidsText(pid, bytes);
    } else if (pid == 0x01) {
        // Bit 7 is the MIL and the low 7 bits are the code count. Example: 0x83 shows "MIL on, 3
        // DTCs".
        shown = std::string(bytes[0] & 0x80 ? "MIL on, " : "MIL off, ") + std::to_string(bytes[0] & 0x7F) + " DTCs";
    } else {
        // Any other PID in the table is shown as a trouble code built from its first two bytes.
        shown = ObdDtcText(bytes[0], bytes[1]);
    }
    out.text = PidLabel(pid, out.name) + " = " + shown;
    return known->bytes;
}

void DecodeCurrentData(std::span<const uint8_t> params, bool freezeFrame, ObdMessage& message) {
    while (!params.empty()) {
        const uint8_t pid = params[0];
        params = params.subspan(1);
        std::optional<uint8_t> frame;
        // In freeze-frame answers, each PID is followed by its frame number, which is read before
        // the value.
        if (freezeFrame && !params.empty()) {
            frame = params[0];
            params = params.subspan(1);
        }
        ObdValue value;
        params = params.subspan(DecodeValue(pid, params, value));
        if (frame) value.text += " (frame " + std::to_string(*frame) + ")";
        message.pids.push_back(pid);
        // The first value follows a space and the later ones follow commas.
        message.text += (message.values.empty() ? " " : ", ") + value.text;
        message.values.push_back(std::move(value));
    }
}

void DecodeDtcs(std::span<const uint8_t> params, ObdMessage& message) {
    message.text += " " + std::string(DtcKind(message.mode)) + ":";
    // On CAN the answer starts with the count; the pairs after it are the codes.
    const size_t count = params.empty() ? 0 : params[0];
    for (size_t at = 1; at + 1 < params.size() && message.dtcs.size() < count; at += 2)
        message.dtcs.push_back(ObdDtcText(params[at], params[at + 1]));
    if (message.dtcs.empty()) message.text += " none";
    for (size_t i = 0; i < message.dtcs.size(); ++i) message.text += (i ? ", " : " ") + message.dtcs[i];
}

std::vector<std::string> TextsOf(std::span<const uint8_t> data, size_t length) {
    std::vector<std::string> texts;
    for (size_t at = 0; at + length <= data.size(); at += length) texts.push_back(ValueText(data.subspan(at, length)));
    return texts;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) joined += (joined.empty() ? "" : ", ") + text;
    return joined;
}

void DecodeVehicleInfo(std::span<const uint8_t> params, ObdMessage& message) {
    if (params.empty()) return;
    const uint8_t pid = params[0];
    message.pids.push_back(pid);
    message.text += " " + PidLabel(pid, InfoName(pid)) + " = ";
    std::span<const uint8_t> data = params.subspan(1);
    if (IsSupportedPidBitmap(pid)) {
        // A bitmap answer uses at most its first four bytes.
        message.text += SupportedPidsText(pid, data.first(std::min<size_t>(data.size(), 4)));
        return;
    }
    // On CAN a count of data items comes first.
    if (!data.empty()) data = data.subspan(1);
    switch (pid) {
        case INFO_VIN:
            // The VIN is all the bytes after the count, turned into text as a whole.
            message.vin = ValueText(data);
            message.text += *message.vin;
            return;
        case INFO_CALIBRATION_IDS:
            // Calibration IDs are read in 16-byte pieces, and a partial piece at the end is
            // dropped.
            message.calibrationIds = TextsOf(data, CALIBRATION_ID_LENGTH);
            message.text += Joined(message.calibrationIds);
            return;
        case INFO_CALIBRATION_NUMBERS: {
            std::vector<std::string> numbers;
            // Verification numbers are 4-byte pieces shown as hex.
            for (size_t at = 0; at + CALIBRATION_NUMBER_LENGTH <= data.size(); at += CALIBRATION_NUMBER_LENGTH)
                numbers.push_back(BytesHex(data.subspan(at, CALIBRATION_NUMBER_LENGTH)));
            message.text += Joined(numbers);
            return;
        }
        default:
            message.text += ValueText(data);
            return;
    }
}

ObdMessage Request(std::span<const uint8_t> payload) {
    ObdMessage message;
    message.mode = payload[0];
    message.text = ModeText(message.mode);
    const std::span<const uint8_t> params = payload.subspan(1);
    if (ListsDtcs(message.mode)) {
        message.text += " read " + std::string(DtcKind(message.mode));
    } else if (message.mode == CLEAR_DTCS) {
        message.text += " clear DTCs";
    } else if (message.mode == CURRENT_DATA || message.mode == FREEZE_FRAME || message.mode == VEHICLE_INFO) {
        // A freeze-frame request pairs each PID with a frame number, so only every other byte is a
        // PID.
        const size_t step = message.mode == FREEZE_FRAME ? 2 : 1;
        for (size_t at = 0; at < params.size(); at += step) {
            const uint8_t pid = params[at];
            message.pids.push_back(pid);
            // Mode 09 PIDs are named from the info list, and the others from the PID table.
            const std::optional<ObdPid> known = message.mode == VEHICLE_INFO ? std::nullopt : FindObdPid(pid);
            message.text += (at ? ", " : " ") + PidLabel(pid, message.mode == VEHICLE_INFO ? InfoName(pid)
                                                              : known                      ? known->name
                                                                                           : "");
        }
    } else if (!params.empty()) {
        message.text += " " + BytesHex(params);
    }
    return message;
}

ObdMessage Answer(std::span<const uint8_t> payload) {
    ObdMessage message;
    message.answer = true;
    message.mode = payload[0] - ANSWER_OFFSET;
    message.text = ModeText(message.mode);
    const std::span<const uint8_t> params = payload.subspan(1);
    if (message.mode == CURRENT_DATA || message.mode == FREEZE_FRAME) {
        DecodeCurrentData(params, message.mode == FREEZE_FRAME, message);
    } else if (ListsDtcs(message.mode)) {
        DecodeDtcs(params, message);
    } else if (message.mode == CLEAR_DTCS) {
        message.text += " DTCs cleared";
    } else if (message.mode == VEHICLE_INFO) {
        DecodeVehicleInfo(params, message);
    } else if (!params.empty()) {
        message.text += " " + BytesHex(params);
    }
    return message;
}

}  // namespace

bool IsObdPayload(std::span<const uint8_t> payload) {
    if (payload.empty()) return false;
    const uint8_t first = payload[0];
    // A negative answer needs at least 3 bytes, and its rejected service must be an OBD mode.
    if (first == NEGATIVE_ANSWER) return payload.size() >= 3 && IsMode(payload[1]);
    // The check `first > ANSWER_OFFSET` keeps the subtraction from wrapping for small bytes.
    return IsMode(first) || (first > ANSWER_OFFSET && IsMode(first - ANSWER_OFFSET));
}

std::optional<ObdMessage> DecodeObd(std::span<const uint8_t> payload) {
    if (!IsObdPayload(payload)) return std::nullopt;
    if (payload[0] == NEGATIVE_ANSWER) {
        ObdMessage message;
        message.answer = true;
        message.mode = payload[1];
        message.nrc = payload[2];
        message.text = ModeText(message.mode) + " negative response " + std::string(NegativeResponseName(payload[2]));
        return message;
    }
    // Only requests and answers reach this point, so a first byte that is not a mode must be an
    // answer.
    return IsMode(payload[0]) ? Request(payload) : Answer(payload);
}

std::string ObdDtcText(uint8_t high, uint8_t low) {
    static constexpr char LETTERS[] = "PCBU";
    // The top 2 bits pick the letter, the next 2 bits give the digit, and the low 12 bits give
    // three hex digits. Example: C1 00 gives U0100, and 01 33 gives P0133.
    std::string text(1, LETTERS[high >> 6]);
    text += static_cast<char>('0' + (high >> 4 & 0x03));
    AppendHex(text, (high & 0x0Fu) << 8 | low, 3);
    return text;
}

}  // namespace tovrin
