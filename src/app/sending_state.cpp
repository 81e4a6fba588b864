// SPDX-License-Identifier: GPL-3.0-or-later
// Which sending commands are usable, derived in one place from the port, the start
// command, the run and the automatic answer, whichever of them changed last.
#include "app/control_ids.h"
#include "app/kelvara_dlg.h"

namespace tovrin {

void CKelvaraDlg::ShowSendingState() {
    const bool sendable = m_bPortOpen && m_commands.Started();
    const bool answering = m_bAutoAnswer;
    for (const id::SendRowIds& row : id::SEND_ROWS) m_controls.Enable(row.button, sendable);
    // Row 1 holds the answer's pattern while the answer runs.
    if (answering && m_frameList.Running()) m_controls.Enable(id::SEND_ROWS[0].button, false);
    m_controls.Enable(id::SEND_MULTIPLE, sendable && !answering && !m_frameList.Running());
    m_controls.Enable(id::STOP_SENDING, sendable && m_frameList.Running());
    // The answer runs the list once: a cyclic run would answer for ever.
    m_controls.Enable(id::CYCLE, !answering);
}

}  // namespace tovrin
