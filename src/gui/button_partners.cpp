// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/button_partners.h"

#include <array>
#include <utility>

#include "app/control_ids.h"

namespace tovrin::gui {
namespace {

constexpr std::array<std::pair<int, int>, 3> kPartners = {{
    {id::OPEN, id::CLOSE},
    {id::PAUSE, id::CONTINUE},
    {id::SEND_MULTIPLE, id::STOP_SENDING},
}};

}  // namespace

std::optional<int> PartnerOf(int controlId) {
    // Looked up both ways, so Close leads back to Open as Open leads to Close; a control in no
    // pair has no partner.
    for (const auto& [one, other] : kPartners) {
        if (controlId == one) return other;
        if (controlId == other) return one;
    }
    return std::nullopt;
}

}  // namespace tovrin::gui
