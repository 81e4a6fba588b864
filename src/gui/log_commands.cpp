// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/log_commands.h"

#include <QFileDialog>

#include "app/kelvara_dlg.h"
#include "gui/qt_text.h"
#include "gui/replay_dialog.h"
#include "gui/share_dialog.h"

namespace tovrin::gui {
namespace {

// One window of each kind: the command brings forward the one still at work, or
// starts anew.
template <class Dialog>
void ShowOnce(QWidget& window, CKelvaraDlg& dlg) {
    auto* dialog = window.findChild<Dialog*>(QString(), Qt::FindDirectChildrenOnly);
    if (dialog && !dialog->Busy()) {
        delete dialog;
        dialog = nullptr;
    }
    if (!dialog) {
        dialog = new Dialog(dlg, &window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        if (!dialog->Begin()) {
            delete dialog;
            return;
        }
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace

void OpenLogCommand(QWidget& window, CKelvaraDlg& dlg) {
    QFileDialog dialog(&window, dlg.english() ? QStringLiteral("Open log") : QStringLiteral("打开日志"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);  // the same dialog everywhere, tests included
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({dlg.english() ? QStringLiteral("Bus logs (*.log *.asc *.csv)")
                                         : QStringLiteral("总线日志 (*.log *.asc *.csv)"),
                           dlg.english() ? QStringLiteral("All files (*)") : QStringLiteral("所有文件 (*)")});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().size() != 1) return;
    dlg.replay().Open(ToUtf8(dialog.selectedFiles().front()));
}

void ReplayCommand(QWidget& window, CKelvaraDlg& dlg) { ShowOnce<ReplayDialog>(window, dlg); }

void ShareCommand(QWidget& window, CKelvaraDlg& dlg) { ShowOnce<ShareDialog>(window, dlg); }

}  // namespace tovrin::gui
