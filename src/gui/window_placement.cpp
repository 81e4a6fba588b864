// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window_placement.h"

#include <algorithm>
#include <optional>

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include "app/profile.h"
#include "app/window_place.h"

namespace tovrin::gui {
namespace {

constexpr const char* SECTION = "WINDOW";
constexpr const char* KEY = "Place";

// The frame the window system puts around the window. Before it shows, some systems
// do not know it yet: the style's title bar height stands in for it then.
QMargins FrameOf(QWidget& window) {
    const QMargins frame = window.windowHandle()->frameMargins();
    if (!frame.isNull()) return frame;
    return {0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 0, 0};
}

QSize Outer(const QMargins& frame) { return {frame.left() + frame.right(), frame.top() + frame.bottom()}; }

// `place` is the frame's corner and the inside's size, as the settings file keeps it.
// Shrinks it to the area, frame included, though not below the least size, and moves
// it in where it sticks out.
QRect KeptInside(const QRect& area, const QRect& place, const QMargins& frame, const QSize& least) {
    const QSize size = place.size().boundedTo(area.size() - Outer(frame)).expandedTo(least);
    const QSize outer = size + Outer(frame);
    const int x = std::clamp(place.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(place.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    return {QPoint(x, y), size};
}

// The inside goes where the frame leaves it, so that the frame's corner lands on the
// place's: a plain move would put the inside there on a system that does not know the
// frame yet, and the title bar above the screen.
void PlaceInside(QWidget& window, const QRect& place, const QMargins& frame) {
    const QRect kept = KeptInside(window.screen()->availableGeometry(), place, frame, window.minimumSize());
    window.setGeometry(QRect(kept.topLeft() + QPoint(frame.left(), frame.top()), kept.size()));
}

// The frame a window system tells only once the window shows may differ from the one
// the window was placed with: then it is placed once more, with the frame it got.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget& window, const QRect& place, const QMargins& assumed)
        : QObject(&window), m_window(window), m_place(place), m_assumed(assumed) {
        window.windowHandle()->installEventFilter(this);
    }

protected:
    // Told once the window shows; some systems report nonsense (negative margins) before.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Expose) return false;
        const QMargins frame = m_window.windowHandle()->frameMargins();
        if (std::min({frame.left(), frame.top(), frame.right(), frame.bottom()}) < 0) return false;
        watched->removeEventFilter(this);
        if (frame != m_assumed) {
            QMetaObject::invokeMethod(
                &m_window, [&window = m_window, place = m_place, frame] { PlaceInside(window, place, frame); },
                Qt::QueuedConnection);
        }
        deleteLater();
        return false;
    }

private:
    QWidget& m_window;
    QRect m_place;
    QMargins m_assumed;
};

// The screen the stored corner lies on, or the window's own when none has it.
void MoveToScreenAt(QWidget& window, const QPoint& corner) {
    if (QScreen* there = window.screen()->virtualSiblingAt(corner)) window.setScreen(there);
}

std::optional<QRect> Restored(QWidget& window, const Profile& settings) {
    const std::optional<WindowPlace> place = ParseWindowPlace(settings.ReadText(SECTION, KEY, ""));
    if (!place) return std::nullopt;
    MoveToScreenAt(window, {place->left, place->top});
    return QRect(place->left, place->top, place->width, place->height);
}

// As large as the window would like, but no larger than the screen, at its top in
// the middle.
QRect Fitted(QWidget& window, const QMargins& frame) {
    const QRect area = window.screen()->availableGeometry();
    const QSize outer = window.sizeHint().expandedTo(window.minimumSizeHint()) + Outer(frame);
    return {QPoint(area.left() + std::max(0, (area.width() - outer.width()) / 2), area.top()), window.sizeHint()};
}

}  // namespace

void PlaceWindow(QWidget& window, const Profile& settings) {
    window.winId();  // the frame belongs to the native window
    const QMargins frame = FrameOf(window);
    const std::optional<QRect> restored = Restored(window, settings);
    const QRect place = restored ? *restored : Fitted(window, frame);
    PlaceInside(window, place, frame);
    new FrameWatch(window, place, frame);
}

// A maximised or minimised window keeps the place it has when it is restored again.
void RememberPlacement(const QWidget& window, const Profile& settings) {
    const bool normal = !window.isMaximized() && !window.isMinimized() && !window.isFullScreen();
    const QRect inside = normal ? window.geometry() : window.normalGeometry();
    const QPoint frameCorner = inside.topLeft() - (window.geometry().topLeft() - window.pos());
    const WindowPlace place{frameCorner.x(), frameCorner.y(), inside.width(), inside.height()};
    settings.WriteText(SECTION, KEY, FormatWindowPlace(place));
}

}  // namespace tovrin::gui
