// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/demo_start.h"

#include <algorithm>

#include <QDir>
#include <QFileInfo>

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "app/port_target.h"
#include "gui/qt_text.h"
#include "gui/signal_views.h"
#include "gui/signals_panel.h"

namespace tovrin::gui {

std::optional<std::string> FindDemoDbc(const QString& programDir) {
    const QDir dir(programDir);
    // Candidates are tried in order, installed data folder first. The first regular file wins, and
    // its path is returned cleaned of "..", as UTF-8.
    for (const QString& candidate :
         {dir.filePath(QStringLiteral("../share/tovrin/demo.dbc")), dir.filePath(QStringLiteral("data/demo.dbc"))}) {
        if (QFileInfo(candidate).isFile()) return ToUtf8(QDir::cleanPath(candidate));
    }
    return std::nullopt;
}

void StartDemo(CKelvaraDlg& dlg, SignalViews& views, const QString& programDir) {
    // The demo DBC is loaded only when no DBC is in use. If it is not found, the demo still runs
    // without it.
    if (views.panel().Files().empty()) {
        if (const std::optional<std::string> demoDbc = FindDemoDbc(programDir)) views.panel().LoadFiles({*demoDbc});
    }
    const auto& ports = dlg.controls().Get(id::PORT).items;
    const auto found = std::find(ports.begin(), ports.end(), VIRTUAL_PORT_NAME);
    // Without the virtual port in the list, no step is taken.
    if (found == ports.end()) return;
    // The steps follow the user's order: choose the port by its list position, open it, then set
    // it up and start.
    dlg.Choose(id::PORT, static_cast<int>(found - ports.begin()));
    dlg.Click(id::OPEN);
    dlg.Click(id::SET_AND_START);
}

}  // namespace tovrin::gui
