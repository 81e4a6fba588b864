// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/save_file_dialog.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QRegularExpression>

namespace tovrin::gui {
namespace {

// The extension of a filter such as "Text (*.txt)".
QString ExtensionOf(const QString& filter) {
    // Captures the dot and the text up to a space or ')'. "Text (*.txt)" gives ".txt", and a
    // filter with no "(*." such as "All (*)" gives an empty string.
    static const QRegularExpression pattern(QStringLiteral("\\(\\*(\\.[^ )]+)"));
    return pattern.match(filter).captured(1);
}

}  // namespace

SaveFileDialog::SaveFileDialog(const QStringList& filters, QWidget* parent) : QFileDialog(parent) {
    setOption(QFileDialog::DontUseNativeDialog);  // a native one would skip accept()
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(filters);
}

QString SaveFileDialog::WithExtension(const QString& path) const {
    // A folder is returned as it is, with nothing appended.
    if (QFileInfo(path).isDir()) return path;
    for (const QString& filter : nameFilters()) {
        const QString extension = ExtensionOf(filter);
        // Any offered type's extension counts, ignoring case, so "data.TXT" stays as typed. The
        // size test keeps a bare ".txt" from counting as a complete name.
        if (!extension.isEmpty() && path.size() > extension.size() && path.endsWith(extension, Qt::CaseInsensitive))
            return path;
    }
    // Otherwise the selected type's extension is appended: "data" with "Text (*.txt)" becomes
    // "data.txt". A filter without an extension leaves the name unchanged.
    return path + ExtensionOf(selectedNameFilter());
}

// The dialog itself asks about the name as typed; a completed name is asked about here.
void SaveFileDialog::accept() {
    const QStringList files = selectedFiles();
    // When the name needs no completion, the question is left to QFileDialog::accept, so it is
    // never asked twice.
    if (files.size() == 1) {
        const QString complete = WithExtension(files.front());
        // Refusing returns without accepting, so the dialog stays open for another name.
        if (complete != files.front() && QFileInfo::exists(complete) && !MayReplace(complete)) return;
    }
    QFileDialog::accept();
}

QString SaveFileDialog::ChosenFile() const {
    const QStringList files = selectedFiles();
    // Empty when nothing was selected; callers treat that as no choice.
    return files.isEmpty() ? QString() : WithExtension(files.front());
}

bool SaveFileDialog::MayReplace(const QString& path) {
    const QString question = tr("%1 already exists.\nDo you want to replace it?").arg(QFileInfo(path).fileName());
    // No is the default button, so pressing Enter does not replace the file.
    return QMessageBox::warning(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
           QMessageBox::Yes;
}

}  // namespace tovrin::gui
