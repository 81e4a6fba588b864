// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QScrollArea>

namespace tovrin::gui {

// A panel that scrolls only where the screen is too small for it. It asks for the
// room its contents want (a plain scroll area asks for far less), and it scrolls the
// control that takes the focus into view, so that Tab reaches every control.
class ScrollPanel : public QScrollArea {
    Q_OBJECT
public:
    ScrollPanel(QWidget* contents, QWidget* parent);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tovrin::gui
