// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/transparent_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "gui/qt_text.h"

namespace tovrin::gui {
namespace {

// Copies the view into a std::string because that is the form FromUtf8 is called with here; the
// QString comes back by value.
QString Text(std::string_view text) { return FromUtf8(std::string(text)); }

QLineEdit* IdentifierEdit(QWidget* parent) {
    // The field starts with TRANSPARENT_INITIAL_ID and is a child of `parent`, so the dialog
    // deletes it.
    auto* edit = new QLineEdit(Text(TRANSPARENT_INITIAL_ID), parent);
    // The field is at least as wide as twelve '0' characters in its own font, whatever font size
    // the system uses.
    edit->setMinimumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("000000000000")));
    return edit;
}

}  // namespace

TransparentDialogResult RunTransparentDialog(bool english, QWidget* parent) {
    const TransparentDialogTexts& texts = TransparentDialogFor(english);
    // The dialog lives on the stack, and its child edits and layouts go with it when the function
    // returns. Their text must therefore be read before the return.
    QDialog dialog(parent);
    dialog.setWindowTitle(Text(texts.title));
    QLineEdit* local = IdentifierEdit(&dialog);
    QLineEdit* remote = IdentifierEdit(&dialog);
    local->setAccessibleDescription(QStringLiteral("control %1").arg(TRANSPARENT_LOCAL_ID_EDIT));
    remote->setAccessibleDescription(QStringLiteral("control %1").arg(TRANSPARENT_REMOTE_ID_EDIT));

    // The layout is made without a parent; once it is added to the dialog's QVBoxLayout, it is
    // installed in the dialog.
    auto* fields = new QFormLayout;
    fields->addRow(Text(texts.localIdLabel), local);
    fields->addRow(Text(texts.remoteIdLabel), remote);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(Text(texts.okCaption));
    buttons->button(QDialogButtonBox::Cancel)->setText(Text(texts.cancelCaption));
    // These connections make exec() return Accepted for the Ok caption and Rejected for the Cancel
    // caption or closing the window.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addLayout(fields);
    layout->addWidget(buttons);

    // Cancel keeps nothing of what was typed.
    if (dialog.exec() != QDialog::Accepted) return {};
    // The text is taken as typed, with no trimming or check of its form, while the edits still
    // exist.
    return {true, ToUtf8(local->text()), ToUtf8(remote->text())};
}

}  // namespace tovrin::gui
