// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/start_command.h"

#include <algorithm>

#include "config/identifier_text.h"
#include "frame/frame_names.h"

namespace tovrin {
namespace {

// A position outside the selector takes the fallback; every position here fits a byte.
uint8_t EntryOr(int entry, size_t entryCount, int fallback) {
    return static_cast<uint8_t>(entry >= 0 && static_cast<size_t>(entry) < entryCount ? entry : fallback);
}

constexpr size_t WORK_MODE_COUNT = 4;

// An empty text passes the length checks and becomes identifier 0.
uint32_t IdentifierOrZero(const std::string& text) { return ParseIdentifierText(text).value_or(0); }

// Positions outside their selectors fall back to SJW 1 tq and the 250kbps phase buffers, 6 and 5
// quanta.
CustomTiming TimingOf(const StartCommandInput& in) {
    // The converter takes prescalers of 1..1024 only.
    return {EntryOr(in.sjwEntry, SJW_ENTRY_TEXTS.size(), 0),
            EntryOr(in.bs1Entry, BS1_ENTRY_TEXTS.size(), DEFAULT_BS1_ENTRY),
            EntryOr(in.bs2Entry, Bs2EntryTexts().size(), DEFAULT_BS2_ENTRY),
            static_cast<uint16_t>(std::clamp(in.prescaler, PRESCALER_MIN, PRESCALER_MAX))};
}

}  // namespace

Checked<SettingsPacket> BuildStartCommand(const StartCommandInput& in) {
    // Only texts over eight characters are refused; any other unreadable filter or mask text
    // becomes 0.
    if (IsIdentifierTextTooLong(in.filterId)) return Checked<SettingsPacket>::Refuse(FILTER_ID_TOO_LONG_MESSAGE);
    if (IsIdentifierTextTooLong(in.maskId)) return Checked<SettingsPacket>::Refuse(MASK_ID_TOO_LONG_MESSAGE);

    // A work mode outside the four modes becomes mode 0.
    const StartSettings settings{FrameFormatOfEntry(in.frameTypeEntry), IdentifierOrZero(in.filterId),
                                 IdentifierOrZero(in.maskId), EntryOr(in.workModeEntry, WORK_MODE_COUNT, 0),
                                 in.noRetransmit};
    // The clamp makes a prescaler of 0 go out as 1 and 2000 as 1024.
    if (in.customBitRate) return Checked<SettingsPacket>::Accept(BuildStartCustomPacket(TimingOf(in), settings));
    // A standard position outside the table sends the code of 250kbps, 5.
    const uint8_t code =
        STANDARD_BIT_RATES[EntryOr(in.standardEntry, STANDARD_BIT_RATES.size(), DEFAULT_STANDARD_ENTRY)].code;
    return Checked<SettingsPacket>::Accept(BuildStartPacket(code, settings));
}

int StartedBitRate(const StartCommandInput& input) {
    // The custom rate is worked out from the four fields as given.
    if (input.customBitRate) return ComputeCustomRate(input.sjwEntry, input.bs1Entry, input.bs2Entry, input.prescaler);
    const StandardBitRate standard =
        StandardBitRateAt(input.standardEntry).value_or(STANDARD_BIT_RATES[DEFAULT_STANDARD_ENTRY]);
    // Standard rates count SJW entry 0: for 500kbps, 1 + 6 + 5 = 12 quanta and 36,000,000 / 12 / 6
    // = 500,000.
    return ComputeCustomRate(0, standard.bs1Entry, standard.bs2Entry, standard.prescaler);
}

}  // namespace tovrin
