// SPDX-License-Identifier: GPL-3.0-or-later
// The bus state monitor: one query per click, one text per report.
#include "app/kelvara_dlg.h"
#include "records/bus_state_text.h"

#include <utility>

namespace tovrin {

void CKelvaraDlg::OnBusMonitor() { RequestWrite(BuildBusStateQuery()); }

int CKelvaraDlg::ListenBusState(BusStateListener listener) {
    m_busStateListeners.emplace_back(m_nextBusStateListener, std::move(listener));
    return m_nextBusStateListener++;
}

void CKelvaraDlg::StopListeningBusState(int listenerId) {
    std::erase_if(m_busStateListeners, [listenerId](const auto& entry) { return entry.first == listenerId; });
}

// Not through the button: the window's fields are neither read nor written.
bool CKelvaraDlg::PollBusState() {
    if (!m_converterPort.Usable() || !RequestWrite(BuildBusStateQuery())) return false;
    m_busStatePoll.Sent(m_platform.Now().epochMicros);
    return true;
}

void CKelvaraDlg::ShowBusState(const uint8_t fields[6]) {
    m_strBusState = BusStateText(BusStateFields(fields, 6), m_bEnglish);
    UpdateData(false);
}

}  // namespace tovrin
