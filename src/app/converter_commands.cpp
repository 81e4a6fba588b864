// SPDX-License-Identifier: GPL-3.0-or-later
// The commands that configure the converter: the start command and its settings, the
// receive identifiers, transparent transmission and the converter's COM baud rate.
#include "app/converter_commands.h"

#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "config/com_baud.h"
#include "config/receive_id_filter.h"
#include "config/start_command.h"
#include "config/transparent.h"
#include "controls/list_syntax.h"

namespace tovrin {
namespace {

constexpr size_t ID_COLUMN = 1;

}  // namespace

// The identifier fields and the custom-mode flag are current: their own handlers pull.
void ConverterCommands::SetAndStart() {
    // The box has no handler; read it now, or a click just before Set and Start
    // would go out with the state it had at the last tick.
    m_dlg.m_bNoRetransmit = m_dlg.m_controls.Get(id::NO_RETRANSMIT).check != 0;

    const StartCommandInput input = ControlsInput();
    const Checked<SettingsPacket> command = BuildStartCommand(input);
    if (!command.value) {
        m_dlg.Message(std::string(command.refusal.For(m_dlg.m_bEnglish)));
        return;
    }
    m_dlg.RequestWrite(*command.value);
    m_bStarted = true;
    m_startedBitRate = StartedBitRate(input);
    m_dlg.ShowSendingState();
}

StartCommandInput ConverterCommands::ControlsInput() const {
    StartCommandInput input;
    input.customBitRate = m_dlg.m_bCustomBitRate;
    input.standardEntry = m_dlg.m_controls.Get(id::STANDARD_BIT_RATE).selection;
    input.sjwEntry = m_dlg.m_controls.Get(id::SJW).selection;
    input.bs1Entry = m_dlg.m_controls.Get(id::BS1).selection;
    input.bs2Entry = m_dlg.m_controls.Get(id::BS2).selection;
    input.prescaler = m_dlg.m_nPrescaler;
    input.frameTypeEntry = m_dlg.m_controls.Get(id::FRAME_TYPE).selection;
    input.workModeEntry = m_dlg.m_controls.Get(id::WORK_MODE).selection;
    input.filterId = m_dlg.m_strFilterId;
    input.maskId = m_dlg.m_strMaskId;
    input.noRetransmit = m_dlg.m_bNoRetransmit;
    return input;
}

int ConverterCommands::BitRate() const { return m_bStarted ? m_startedBitRate : StartedBitRate(ControlsInput()); }

void ConverterCommands::OnFrameTypeSelect() {
    m_dlg.m_profile.WriteText("CAN", "TYPE", m_dlg.m_controls.Get(id::FRAME_TYPE).text);
}

void ConverterCommands::OnWorkModeSelect() {
    m_dlg.m_profile.WriteText("CAN", "MODE", m_dlg.m_controls.Get(id::WORK_MODE).text);
}

void ConverterCommands::OnFilterIdEdit() {
    m_dlg.UpdateData(true);
    m_dlg.m_profile.WriteText("CAN", "Filter ID", m_dlg.m_strFilterId);
}

void ConverterCommands::OnMaskIdEdit() {
    m_dlg.UpdateData(true);
    m_dlg.m_profile.WriteText("CAN", "Mask ID", m_dlg.m_strMaskId);
}

void ConverterCommands::AddReceiveId() {
    m_dlg.UpdateData(true);
    const size_t at = m_dlg.m_listReceiveIds.RowCount();
    const Checked<ReceiveIdRow> row = NewReceiveIdRow(at);
    if (!row.value) {
        m_dlg.Message(std::string(row.refusal.For(m_dlg.m_bEnglish)));
        return;
    }
    m_dlg.m_listReceiveIds.InsertRow(at, {row.value->number, row.value->id});
    m_dlg.m_listReceiveIds.EnsureVisible(at);
    m_dlg.m_listReceiveIds.SelectRow(at);
    m_dlg.UpdateData(false);
    SaveReceiveIdList();
}

// Always the last row, whatever row is selected, so the numbers stay without gaps.
void ConverterCommands::DeleteReceiveId() {
    m_dlg.UpdateData(true);
    if (const auto last = ReceiveIdRowToDelete(m_dlg.m_listReceiveIds.RowCount())) {
        m_dlg.m_listReceiveIds.DeleteRow(*last);
        if (*last > 0) m_dlg.m_listReceiveIds.SelectRow(*last - 1);
    }
    m_dlg.UpdateData(false);
    m_dlg.UpdateData(true);
    SaveReceiveIdList();
}

void ConverterCommands::EnableReceiveIds() {
    m_dlg.UpdateData(true);
    std::vector<std::string> ids;
    for (size_t row = 0; row < m_dlg.m_listReceiveIds.RowCount(); ++row)
        ids.push_back(m_dlg.m_listReceiveIds.Cell(row, ID_COLUMN));
    const Checked<Bytes> packet = BuildEnableReceiveIds(ids);
    if (!packet.value) {
        m_dlg.Message(std::string(packet.refusal.For(m_dlg.m_bEnglish)));
        return;
    }
    m_dlg.RequestWrite(*packet.value);
}

// Neither the list nor the settings change: Enable sends the same list again.
void ConverterCommands::DisableReceiveIds() { m_dlg.RequestWrite(BuildDisableReceiveIds()); }

void ConverterCommands::OnReceiveIdListKillFocus() {
    m_dlg.UpdateData(true);
    SaveReceiveIdList();
}

void ConverterCommands::SaveReceiveIdList() {
    m_dlg.m_profile.WriteText("RECEIVE SETTING", "cfgCANA.ini RECEIVE ID",
                              FormatListValue(m_dlg.m_listReceiveIds.Rows()));
}

// Nothing of the mode is kept: each press asks afresh and only sends.
void ConverterCommands::Transparent() {
    const TransparentDialogResult answer = m_dlg.m_platform.RunTransparentDialog(m_dlg.m_bEnglish);
    m_dlg.UpdateData(true);
    const Checked<SettingsPacket> command =
        BuildTransparentCommand(answer, m_dlg.m_controls.Get(id::FRAME_TYPE).selection);
    if (!command.value) {
        m_dlg.Message(std::string(command.refusal.For(m_dlg.m_bEnglish)));
        return;
    }
    m_dlg.RequestWrite(*command.value);
}

// The port stays at its rate: the user reopens it at the new one, as the dialog says.
void ConverterCommands::ChangeConverterBaud() {
    m_dlg.UpdateData(true);
    const std::optional<int> entry =
        m_dlg.m_platform.RunChangeBaudDialog(m_dlg.m_bEnglish, CONVERTER_BAUD_INITIAL_ENTRY);
    if (const auto command = BuildComBaudCommand(entry.has_value(), entry.value_or(-1))) m_dlg.RequestWrite(*command);
}

}  // namespace tovrin
