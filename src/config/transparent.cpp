// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/transparent.h"

#include <optional>

#include "config/identifier_text.h"
#include "frame/frame_names.h"

namespace tovrin {

// The Chinese texts are returned for false, so the caller's choice of language is a plain flag.
const TransparentDialogTexts& TransparentDialogFor(bool english) {
    return english ? TRANSPARENT_DIALOG_ENGLISH : TRANSPARENT_DIALOG_CHINESE;
}

// On Cancel the edits are never parsed, so whatever text they hold cannot cause a refusal.
Checked<SettingsPacket> BuildTransparentCommand(const TransparentDialogResult& result, int frameTypeEntry) {
    TransparentSetup setup;
    setup.format = FrameFormatOfEntry(frameTypeEntry);
    if (!result.confirmed) {
        setup.cancel = true;
        return Checked<SettingsPacket>::Accept(BuildTransparentPacket(setup));
    }
    // The remote identifier is parsed first. A failure returns at once, so the local text is never
    // looked at and setup is never filled in half.
    const std::optional<uint32_t> remote = ParseIdentifierText(result.remoteId);
    if (!remote) return Checked<SettingsPacket>::Refuse(ID_ERROR_MESSAGE);
    const std::optional<uint32_t> local = ParseIdentifierText(result.localId);
    if (!local) return Checked<SettingsPacket>::Refuse(ID_ERROR_MESSAGE);
    setup.remoteId = *remote;
    setup.localId = *local;
    return Checked<SettingsPacket>::Accept(BuildTransparentPacket(setup));
}

}  // namespace tovrin
