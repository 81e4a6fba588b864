// SPDX-License-Identifier: GPL-3.0-or-later
#include <functional>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWindow>

#include "app/control_ids.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

// The size of the first screen the offscreen platform's configuration file asks for,
// so that a configuration that did not take cannot pass unnoticed. (ctest can hand a
// discovered test only one environment variable, so the file itself tells.)
QSize ExpectedScreen() {
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    const qsizetype at = platform.indexOf(u"configfile=");
    if (at < 0) return {};
    QFile file(platform.mid(at + 11).section(u':', 0, 0));
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QJsonObject screen = QJsonDocument::fromJson(file.readAll())["screens"][0].toObject();
    return {screen["width"].toInt(), screen["height"].toInt()};
}

// A window manager tells the frame only once the window shows; the window then
// places itself again, and the manager takes a moment to carry it out.
constexpr int SETTLE_MS = 5000;

class WindowPlacementTest : public WindowTest {
protected:
    QRect Area() const { return window->screen()->availableGeometry(); }

    // The expectations that follow tell what did not settle.
    void WaitUntil(const std::function<bool()>& settled) const {
        static_cast<void>(QTest::qWaitFor(settled, SETTLE_MS));
    }

    QRect OnScreen(const QWidget& widget) const { return {widget.mapToGlobal(QPoint(0, 0)), widget.size()}; }

    void ExpectWindowInsideTheArea() {
        WaitUntil([&] { return Area().contains(window->frameGeometry()); });
        const QRect frame = window->frameGeometry();
        EXPECT_TRUE(Area().contains(frame))
            << "window at " << frame.x() << "," << frame.y() << " size " << frame.width() << "x" << frame.height();
    }

    // The window lies inside the area, and every control it shows can be scrolled
    // into view there whole.
    void ExpectEveryControlInsideTheArea() {
        ExpectWindowInsideTheArea();
        // The docks take the window's new size at the layout's next turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto* panel = window->findChild<QScrollArea*>();
        for (const auto& [controlId, control] : dlg->controls().All()) {
            QWidget* widget = window->widgetFor(controlId);
            if (!widget->isVisible()) continue;
            const bool inPanel = panel->widget()->isAncestorOf(widget);
            if (inPanel) {
                const QPoint centre = widget->mapTo(panel->widget(), widget->rect().center());
                panel->ensureVisible(centre.x(), centre.y(), widget->width() / 2 + 1, widget->height() / 2 + 1);
            }
            const QRect shown = OnScreen(*widget);
            EXPECT_TRUE(Area().contains(shown)) << "control " << controlId;
            EXPECT_TRUE(OnScreen(*window).contains(shown)) << "control " << controlId;
            if (inPanel) {
                EXPECT_TRUE(OnScreen(*panel->viewport()).contains(shown)) << "control " << controlId << " clipped";
            }
        }
    }

    // The value the window stored, without its line end.
    std::string StoredPlace() const {
        const std::string settings = Settings();
        const size_t at = settings.find("Place=");
        if (at == std::string::npos) return {};
        const size_t value = at + 6;
        return settings.substr(value, settings.find_first_of("\r\n", value) - value);
    }

    void ExitWithTheButton() {
        QSignalSpy ended(window.get(), &gui::MainWindow::RunEnded);
        QTest::mouseClick(&Widget<QPushButton>(id::EXIT), Qt::LeftButton);
        ASSERT_EQ(ended.count(), 1);
    }

    void StartAgain() {
        window.reset();
        dlg.reset();
        Start();
    }
};

TEST_F(WindowPlacementTest, OpensInsideTheScreenWithEveryControlShown) {
    Start();
    if (!ExpectedScreen().isEmpty()) {
        ASSERT_EQ(window->screen()->size(), ExpectedScreen());
    }
    ExpectEveryControlInsideTheArea();
    // On these screens nothing needs scrolling: the send rows are all in view.
    const QScrollBar* bar = window->findChild<QScrollArea*>()->verticalScrollBar();
    WaitUntil([&] { return !bar->isVisible(); });
    EXPECT_FALSE(bar->isVisible());
}

TEST_F(WindowPlacementTest, ComesBackWhereItWasClosedAndTheOtherSettingsStayAsTheyWere) {
    Start();
    // Once it shows with its frame the window is placed once more: that comes first, as
    // it does before a user can move the window.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
    ExpectWindowInsideTheArea();
    const QMargins margins = window->windowHandle()->frameMargins();
    const QRect placed(Area().topLeft() + QPoint(7 + margins.left(), 9 + margins.top()),
                       QSize(window->minimumWidth() + 40, window->minimumHeight() + 40));
    window->setGeometry(placed);
    // The window manager reports the new frame after the inside has moved.
    WaitUntil([&] { return window->geometry() == placed && window->frameGeometry() == placed.marginsAdded(margins); });
    const QRect frame = window->frameGeometry();
    const std::string before = Settings();
    ExitWithTheButton();

    const std::string after = Settings();
    ASSERT_EQ(after.compare(0, before.size(), before), 0) << "the other lines stay as they were";
    EXPECT_EQ(after.substr(before.size()).rfind("[WINDOW]", 0), 0u) << "a section of its own";
    EXPECT_EQ(StoredPlace(), std::to_string(frame.x()) + " " + std::to_string(frame.y()) + " " +
                                 std::to_string(placed.width()) + " " + std::to_string(placed.height()));

    StartAgain();
    WaitUntil([&] { return window->frameGeometry() == frame; });
    EXPECT_EQ(window->frameGeometry(), frame);
    EXPECT_EQ(window->geometry(), placed);

    // Closed maximised, it comes back at the place it had before.
    window->showMaximized();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->isMaximized(); }));
    ExitWithTheButton();
    StartAgain();
    WaitUntil([&] { return window->geometry() == placed; });
    EXPECT_EQ(window->geometry(), placed);
}

TEST_F(WindowPlacementTest, AStoredPlaceThatNoLongerFitsComesBackInside) {
    for (const char* stored : {"3000 2000 2400 1600", "-900 -700 1500 900", "not a place"}) {
        if (window) {
            window.reset();
            dlg.reset();
        }
        Start(std::string("[WINDOW]\nPlace=") + stored + "\n");
        ExpectEveryControlInsideTheArea();
    }
    // Smaller than it can be: as small as it can be, its controls scroll into view.
    window.reset();
    dlg.reset();
    Start("[WINDOW]\nPlace=30 20 100 80\n");
    ExpectWindowInsideTheArea();
    WaitUntil([&] { return window->size() == window->minimumSize(); });
    EXPECT_EQ(window->size(), window->minimumSize());
}

}  // namespace
}  // namespace tovrin::test
