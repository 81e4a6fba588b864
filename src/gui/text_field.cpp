// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/text_field.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTextDocument>

namespace tovrin::gui {

// One line is as high as a line edit; each further line adds the font's line spacing.
// The width shows the given number of characters.
TextField::TextField(int visibleLines, int visibleCharacters, QWidget* parent) : QPlainTextEdit(parent) {
    const int margins = 2 * (frameWidth() + static_cast<int>(document()->documentMargin())) + 2;
    m_size = {fontMetrics().horizontalAdvance(QString(visibleCharacters, u'0')) + margins,
              QLineEdit().sizeHint().height() + (visibleLines - 1) * fontMetrics().lineSpacing()};
    setTabChangesFocus(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(visibleLines > 1 ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setLineWrapMode(visibleLines > 1 ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize TextField::sizeHint() const { return m_size; }

QSize TextField::minimumSizeHint() const { return {fontMetrics().averageCharWidth() * 8, m_size.height()}; }

void TextField::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

}  // namespace tovrin::gui
