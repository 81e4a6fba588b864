// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/scroll_panel.h"

#include <QApplication>
#include <QEvent>
#include <QScrollBar>

#include "gui/focus_within.h"

namespace tovrin::gui {

ScrollPanel::ScrollPanel(QWidget* contents, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(contents);
    // A scroll bar that comes or goes changes the room the panel wants.
    verticalScrollBar()->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && IsWithin(now, widget())) ensureWidgetVisible(now);
    });
}

// The contents' own width, plus the scroll bar while one shows: the panel then keeps
// its width and only its height gives way.
QSize ScrollPanel::sizeHint() const {
    const QScrollBar* bar = verticalScrollBar();
    const int barWidth = bar->isVisibleTo(this) ? bar->sizeHint().width() : 0;
    return widget()->sizeHint() + QSize(barWidth + 2 * frameWidth(), 2 * frameWidth());
}

QSize ScrollPanel::minimumSizeHint() const { return {sizeHint().width(), QScrollArea::minimumSizeHint().height()}; }

bool ScrollPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

}  // namespace tovrin::gui
