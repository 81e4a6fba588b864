#include "gui/window_placement.h"

#include <algorithm>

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
    window.winId();  // the frame belongs to the native window
    const QMargins frame = window.windowHandle()->frameMargins();
    if (!frame.isNull()) return frame;
    return {0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window), 0, 0};
}

QSize Outer(const QMargins& frame) { return {frame.left() + frame.right(), frame.top() + frame.bottom()}; }

// Shrinks the window to the available area and moves it in, where it is not there.
void KeepInside(QWidget& window) {
    const QRect area = window.screen()->availableGeometry();
    const QSize frame = Outer(FrameOf(window));
    const QSize size = window.size().boundedTo(area.size() - frame).expandedTo(window.minimumSize());
    const QSize outer = size + frame;
    const int x = std::clamp(window.x(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(window.y(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    window.resize(size);
    window.move(x, y);
}

// The screen the stored corner lies on, or the window's own when none has it.
void MoveToScreenAt(QWidget& window, const QPoint& corner) {
    if (QScreen* there = window.screen()->virtualSiblingAt(corner)) window.setScreen(there);
}

bool Restore(QWidget& window, const Profile& settings) {
    const std::optional<WindowPlace> place = ParseWindowPlace(settings.ReadText(SECTION, KEY, ""));
    if (!place) return false;
    MoveToScreenAt(window, {place->left, place->top});
    window.resize(place->width, place->height);
    window.move(place->left, place->top);
    return true;
}

// As large as the window would like, but no larger than the screen, at its top in
// the middle.
void Fit(QWidget& window) {
    const QRect area = window.screen()->availableGeometry();
    const QSize outer = window.sizeHint().expandedTo(window.minimumSizeHint()) + Outer(FrameOf(window));
    window.resize(window.sizeHint());
    window.move(area.left() + std::max(0, (area.width() - outer.width()) / 2), area.top());
}

}  // namespace

void PlaceWindow(QWidget& window, const Profile& settings) {
    window.winId();  // a native window places its frame, not its inside, where it is moved to
    if (!Restore(window, settings)) Fit(window);
    KeepInside(window);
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
