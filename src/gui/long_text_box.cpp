// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/long_text_box.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace tovrin::gui {
namespace {

// Lines a box shows whole: well within the shortest screen the window fits.
constexpr qsizetype LINES_SHOWN_WHOLE = 12;

}  // namespace

void ScrollLongText(QMessageBox& box) {
    const QStringList lines = box.text().trimmed().split(u'\n');
    if (lines.size() <= LINES_SHOWN_WHOLE) return;
    box.setText(lines.front());
    box.setDetailedText(lines.mid(1).join(u'\n'));
    // The details are what the user came for: open from the start.
    for (QAbstractButton* button : box.buttons())
        if (box.buttonRole(button) == QMessageBox::ActionRole) button->click();
}

}  // namespace tovrin::gui
