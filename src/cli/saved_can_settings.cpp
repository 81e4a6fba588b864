// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/saved_can_settings.h"

#include <string>
#include <vector>

#include "app/captions.h"
#include "app/selector_restore.h"
#include "frame/frame_names.h"

namespace tovrin::cli {
namespace {

int RestoredEntry(LanguageEntries entriesOf, const Profile& settings, const std::string& key, int fallback) {
    // A stored text that matches no entry, the empty default included, gives the fallback.
    const int found = FindStoredSelection(entriesOf, true, settings.ReadText("CAN", key, ""));
    return found < 0 ? fallback : found;
}

std::vector<std::string> StandardRateTexts() {
    std::vector<std::string> texts;
    for (const StandardBitRate& rate : STANDARD_BIT_RATES) texts.emplace_back(rate.text);
    return texts;
}

}  // namespace

StartCommandInput SavedStartInput(const Profile& settings) {
    StartCommandInput input;
    // A positive "AUTO SET CAN BSP" selects a custom rate. The standard entry is looked up only
    // otherwise, and keeps the StartCommandInput default when the rate is custom.
    input.customBitRate = settings.ReadInt("CAN", "AUTO SET CAN BSP", 0) > 0;
    if (!input.customBitRate) {
        // With nothing stored, "250kbps" is looked up; a text that matches no rate gives
        // DEFAULT_STANDARD_ENTRY.
        const int found = FindBySelectorRule(StandardRateTexts(), settings.ReadText("CAN", "CAN Baud rate", "250kbps"));
        input.standardEntry = found < 0 ? DEFAULT_STANDARD_ENTRY : found;
    }
    // BS1 and BS2 are read whatever the rate mode, and clamped into their ranges.
    input.bs1Entry = ClampBs1Entry(settings.ReadInt("CAN", "BP1", DEFAULT_BS1_ENTRY));
    input.bs2Entry = ClampBs2Entry(settings.ReadInt("CAN", "BP2", DEFAULT_BS2_ENTRY));
    // The prescaler is stored as text; its default is DEFAULT_PRESCALER written as digits.
    input.prescaler = StartUpPrescaler(settings.ReadText("CAN", "Pre F", std::to_string(DEFAULT_PRESCALER)));
    // Frame type falls back to entry 1, work mode to entry 0.
    input.frameTypeEntry = RestoredEntry(FrameFormatEntries, settings, "TYPE", 1);
    input.workModeEntry = RestoredEntry(WorkModeEntries, settings, "MODE", 0);
    // Filter and mask are passed on as the stored text, not parsed here.
    input.filterId = settings.ReadText("CAN", "Filter ID", "00000000");
    input.maskId = settings.ReadText("CAN", "Mask ID", "00000000");
    return input;
}

}  // namespace tovrin::cli
