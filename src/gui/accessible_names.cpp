// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/accessible_names.h"

#include <array>

#include "app/control_ids.h"

namespace tovrin::gui {
namespace {

// One caption may name more than one control: the CAN bit-rate label names both the standard and
// the custom bit-rate controls.
constexpr std::array<NamedBy, 17> kFixed = {{
    {id::PORT_LABEL, id::PORT},
    {id::COM_BAUD_LABEL, id::COM_BAUD},
    {id::MODE_LABEL, id::WORK_MODE},
    {id::TYPE_LABEL, id::FRAME_TYPE},
    {id::CAN_BPS_LABEL, id::STANDARD_BIT_RATE},
    {id::CAN_BPS_LABEL, id::CUSTOM_BIT_RATE},
    {id::FILTER_LABEL, id::FILTER_ID},
    {id::MASK_LABEL, id::MASK_ID},
    {id::SJW_LABEL, id::SJW},
    {id::BS1_LABEL, id::BS1},
    {id::BS2_LABEL, id::BS2},
    {id::PRESCALER_LABEL, id::PRESCALER},
    {id::TOTAL_LABEL, id::BUFFER_FRAMES},
    {id::INTERVAL_LABEL, id::INTERVAL},
    {id::RECEIVE_ID_GROUP, id::RECEIVE_ID_LIST},
    {id::FRAMES_GROUP, id::FRAME_LIST},
    {id::BUS_STATE_GROUP, id::BUS_STATE},
}};

// Evaluated once at compile time: the fixed pairs first, then for each send row three pairs, its
// type, identifier and data, each named by that row's own label.
constexpr auto kAll = [] {
    std::array<NamedBy, kFixed.size() + 3 * 8> all{};
    size_t n = 0;
    for (const NamedBy& entry : kFixed) all[n++] = entry;
    for (const id::SendRowIds& row : id::SEND_ROWS) {
        all[n++] = {row.typeLabel, row.frameType};
        all[n++] = {row.idLabel, row.identifier};
        all[n++] = {row.dataLabel, row.data};
    }
    return all;
}();

// The plot beside the list has a Pause of its own.
constexpr std::array<SpelledOut, 2> kSpelledOut = {{
    {id::PAUSE, "暂停报文列表", "Pause traffic list"},
    {id::CONTINUE, "继续报文列表", "Continue traffic list"},
}};

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const NamedBy> AccessibleNameSources() { return kAll; }

// Each entry holds both languages; the caller picks the one in use.
std::span<const SpelledOut> SpelledOutNames() { return kSpelledOut; }

}  // namespace tovrin::gui
