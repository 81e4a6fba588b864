// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/plot_size_dialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include "app/plot_texts.h"
#include "gui/language_pick.h"

namespace tovrin::gui {
namespace {

constexpr int kLargest = 16384;  // pixels a side: larger pictures exhaust memory

// The box itself keeps each side between 16 and kLargest pixels, and setValue pulls an offered
// size outside that range into it, so the size returned never has a zero or negative side.
QSpinBox* SideBox(QWidget* parent, int value, const QString& name) {
    auto* box = new QSpinBox(parent);
    box->setRange(16, kLargest);
    box->setValue(value);
    box->setAccessibleName(name);
    return box;
}

QString Text(PlotText text, bool english) { return QString::fromUtf8(PlotTextFor(text, english)); }

}  // namespace

std::optional<QSize> AskPictureSize(QWidget* parent, QSize size, bool english) {
    QDialog dialog(parent);
    dialog.setWindowTitle(Text(PlotText::PngSize, english));
    // The accessible name is the row caption with its '&' mnemonic marker removed, so a screen
    // reader does not read it out; the form row below keeps the marker for its keyboard shortcut.
    QSpinBox* width = SideBox(&dialog, size.width(), Text(PlotText::PngWidth, english).remove('&'));
    QSpinBox* height = SideBox(&dialog, size.height(), Text(PlotText::PngHeight, english).remove('&'));
    auto* form = new QFormLayout(&dialog);
    form->addRow(Text(PlotText::PngWidth, english), width);
    form->addRow(Text(PlotText::PngHeight, english), height);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    // Cancel, Escape or closing the window all give std::nullopt; only OK reads the two boxes.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return QSize(width->value(), height->value());
}

}  // namespace tovrin::gui
