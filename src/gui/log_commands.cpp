// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/log_commands.h"

#include <QFileDialog>

#include "app/kelvara_dlg.h"
#include "app/log_view_texts.h"
#include "gui/log_view_panel.h"
#include "gui/qt_text.h"
#include "gui/replay_dialog.h"
#include "gui/share_dialog.h"
#include "logs/log_formats.h"

namespace tovrin::gui {
namespace {

// One window of each kind: the command brings forward the one still at work, or
// starts anew.
template <class Dialog>
void ShowOnce(QWidget& window, CKelvaraDlg& dlg) {
    // Only dialogs parented directly to the window are found, which is where the dialog made below
    // is put.
    auto* dialog = window.findChild<Dialog*>(QString(), Qt::FindDirectChildrenOnly);
    // An idle dialog is thrown away so that the command starts afresh; a busy one is kept and only
    // brought forward.
    if (dialog && !dialog->Busy()) {
        delete dialog;
        dialog = nullptr;
    }
    if (!dialog) {
        dialog = new Dialog(dlg, &window);
        // Closing frees the dialog, so a later search no longer finds it.
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        // When Begin fails the dialog is freed without ever being shown.
        if (!dialog->Begin()) {
            delete dialog;
            return;
        }
    }
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

// "Bus logs (*.log *.asc … *.log.gz …)": every kind of file the readers take.
QString BusLogsFilter(bool english) {
    // Each extension is listed plain and then again with ".gz", so ".log" yields "*.log" and,
    // later in the list, "*.log.gz".
    QStringList patterns;
    for (const std::string_view extension : LogReadExtensions())
        patterns << QStringLiteral("*") + FromUtf8(std::string(extension));
    for (const std::string_view extension : LogReadExtensions())
        patterns << QStringLiteral("*") + FromUtf8(std::string(extension)) + QStringLiteral(".gz");
    return QString::fromUtf8(LogViewTextFor(LogViewText::BusLogs, english)) + QStringLiteral(" (") +
           patterns.join(QLatin1Char(' ')) + QStringLiteral(")");
}

}  // namespace

void OpenLogCommand(QWidget& window, CKelvaraDlg& dlg) {
    const bool english = dlg.english();
    QFileDialog dialog(&window, QString::fromUtf8(LogViewTextFor(LogViewText::OpenLogTitle, english)));
    dialog.setOption(QFileDialog::DontUseNativeDialog);  // the same dialog everywhere, tests included
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({BusLogsFilter(english),
                           QString::fromUtf8(LogViewTextFor(LogViewText::AllFiles, english)) + QStringLiteral(" (*)")});
    // A cancelled dialog, or any answer other than exactly one file, opens nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().size() != 1) return;
    OpenLog(window, dlg, ToUtf8(dialog.selectedFiles().front()));
}

void OpenLog(QWidget& window, CKelvaraDlg& dlg, const std::string& path) {
    dlg.replay().Take(path);  // File, Replay sends the log the view shows
    // findChild searches all descendants; with no Log view panel only the replay takes the path.
    if (auto* view = window.findChild<LogViewPanel*>()) view->Open(path);
}

void ReplayCommand(QWidget& window, CKelvaraDlg& dlg) { ShowOnce<ReplayDialog>(window, dlg); }

void ShareCommand(QWidget& window, CKelvaraDlg& dlg) { ShowOnce<ShareDialog>(window, dlg); }

}  // namespace tovrin::gui
