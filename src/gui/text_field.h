// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QPlainTextEdit>

namespace tovrin::gui {

// The window's multi-line edits (send-row data, bus state): the text wraps or
// scrolls, but Enter adds no line, as in every other field of the window. It asks
// for room for the given lines and characters.
class TextField : public QPlainTextEdit {
    Q_OBJECT
public:
    TextField(int visibleLines, int visibleCharacters, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QSize m_size;
};

}  // namespace tovrin::gui
