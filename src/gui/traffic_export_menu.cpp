// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/traffic_export_menu.h"

#include <QMenu>

#include "app/captions.h"
#include "app/kelvara_dlg.h"
#include "gui/qt_text.h"

namespace tovrin::gui {

// Hands each chosen format to the controller's own export, which writes every row; `dlg` is
// captured by reference, so it has to outlive the menu.
QMenu* MakeExportMenu(CKelvaraDlg& dlg, QWidget* parent) {
    return MakeExportMenu(dlg, parent, [&dlg](RecordFormat format) { dlg.OnExportRecords(format); });
}

// Each action's slot keeps its own copy of `exportAs` and its format, and uses `menu` as context,
// so the connections go when the menu is deleted.
QMenu* MakeExportMenu(CKelvaraDlg& dlg, QWidget* parent, std::function<void(RecordFormat)> exportAs) {
    auto* menu = new QMenu(parent);
    for (const ExportEntry& entry : ExportMenuEntries()) {
        QAction* action = menu->addAction(FromUtf8(dlg.english() ? entry.english : entry.chinese));
        QObject::connect(action, &QAction::triggered, menu, [exportAs, format = entry.format] { exportAs(format); });
    }
    return menu;
}

}  // namespace tovrin::gui
