// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractButton>
#include <QAccessible>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSignalSpy>

#include <fstream>

#include "app/profile.h"
#include "gui/signal_plot.h"
#include "gui/signal_views.h"
#include "gui/signals_panel.h"
#include "gui/traffic_view.h"
#include "gui/workspace.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

class WorkspaceTest : public WindowTest {
protected:
    gui::Workspace& Views() const { return window->workspace(); }
    QDockWidget& Traffic() const { return *Views().DockOf(window->trafficView()); }
    QDockWidget& Signals() const { return *Views().DockOf(window->signalViews().panel()); }
    QDockWidget& Plot() const { return *Views().DockOf(window->signalViews().plot()); }
    std::vector<QDockWidget*> AllViews() const { return {&Traffic(), &Signals(), &Plot()}; }
    QDockWidget& Converter() const { return Views().converter(); }

    void Settle() const { QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest); }

    // The rows the traffic list has room for.
    int TrafficRows() const {
        const gui::TrafficView& list = window->trafficView();
        return list.viewport()->height() / list.verticalHeader()->defaultSectionSize();
    }

    // Floats a view with its title bar's float button, as the mouse does.
    void Float(QDockWidget& dock) {
        auto* button = dock.findChild<QAbstractButton*>(QStringLiteral("qt_dockwidget_floatbutton"));
        ASSERT_TRUE(button && button->isVisible()) << dock.objectName().toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dock.isFloating() && dock.isVisible(); }));
    }

    static QString AccessibleName(QWidget& widget) {
        return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name);
    }

    // Takes the View menu's entry whose mnemonic is the key's, as a click on it would.
    void ViewMenu(Qt::Key key) {
        const QMenuBar& bar = *window->findChild<QMenuBar*>();
        QMenu* view = bar.actions().at(1)->menu();
        for (QAction* entry : view->actions()) {
            const QString text = entry->text();
            const qsizetype mark = text.indexOf(u'&');
            if (mark >= 0 && text.at(mark + 1).toUpper() == QChar(key)) {
                entry->trigger();
                return;
            }
        }
        FAIL() << "no View entry for key " << key;
    }

    void ExitByMenu() {
        QSignalSpy ended(window.get(), &gui::MainWindow::RunEnded);
        UseMenu(Qt::Key_F, Qt::Key_X);
        ASSERT_EQ(ended.count(), 1);
    }

    void StartAgain() {
        window.reset();
        dlg.reset();
        Start();
    }
};

// Filling the screen, the analysis layout gives the views the window and the list
// room for 30 rows; the converter layout is the window as it was; Reset brings the
// default back from wherever the user left the views.
TEST_F(WorkspaceTest, TheViewMenuSwitchesBetweenTheLayouts) {
    Start();
    // The window fills the screen's room, its frame included.
    const QRect area = window->screen()->availableGeometry();
    const QMargins frame = window->windowHandle()->frameMargins();
    window->setGeometry(area.marginsRemoved(frame));
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->frameGeometry() == area; }));
    EXPECT_TRUE(Converter().isVisible());
    EXPECT_TRUE(window->trafficView().isVisible());
    EXPECT_FALSE(window->signalViews().panel().isVisible());

    ViewMenu(Qt::Key_A);
    Settle();
    EXPECT_FALSE(Converter().isVisible());
    for (QDockWidget* view : AllViews()) EXPECT_TRUE(view->widget()->isVisible()) << view->objectName().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return TrafficRows() >= 30; })) << TrafficRows() << " rows";
    // The list and its tabs take half the window, the Signals and the plot the other.
    EXPECT_GE(Traffic().width(), area.width() * 2 / 5);
    EXPECT_GE(Plot().width(), area.width() * 2 / 5);

    ViewMenu(Qt::Key_O);
    Settle();
    EXPECT_TRUE(Converter().isVisible());
    EXPECT_TRUE(window->trafficView().isVisible());
    EXPECT_FALSE(window->signalViews().panel().isVisible());
    EXPECT_FALSE(window->signalViews().plot().isVisible());

    Float(Plot());
    ViewMenu(Qt::Key_T);  // the converter's controls go, and come back
    EXPECT_FALSE(Converter().isVisible());
    ViewMenu(Qt::Key_T);
    EXPECT_TRUE(Converter().isVisible());
    ViewMenu(Qt::Key_A);
    ViewMenu(Qt::Key_R);
    Settle();
    EXPECT_FALSE(Plot().isFloating());
    EXPECT_TRUE(Converter().isVisible());
    EXPECT_TRUE(window->trafficView().isVisible());
    EXPECT_FALSE(window->signalViews().plot().isVisible());
}

// A wider window widens the views, not the converter's controls beside them.
TEST_F(WorkspaceTest, TheRoomAWindowGainsGoesToTheViews) {
    Start();
    QWidget& controls = *Converter().widget();
    const int asked = controls.sizeHint().width();
    const int before = window->width();
    const int viewsBefore = Traffic().width();
    window->resize(before + 600, window->height());
    Settle();
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->width() == before + 600; }));
    EXPECT_EQ(controls.width(), asked);
    EXPECT_GE(Traffic().width() - viewsBefore, 400);
}

// The arrangement is kept when the window closes, by File → Exit or by the title bar,
// in a section of its own after the others, which keep their bytes.
TEST_F(WorkspaceTest, TheArrangementComesBackAtTheNextStart) {
    const std::string others = "[CAN]\r\nBaud=7\r\n\r\n[Mine]\nkey = value with spaces\n";
    Start(others);
    ViewMenu(Qt::Key_A);
    ExitByMenu();
    const std::string kept = Settings();
    ASSERT_EQ(kept.compare(0, others.size(), others), 0) << kept;
    EXPECT_NE(kept.find("[Workspace]", others.size()), std::string::npos);

    StartAgain();
    Settle();
    EXPECT_FALSE(Converter().isVisible());
    for (QDockWidget* view : AllViews()) EXPECT_TRUE(view->widget()->isVisible()) << view->objectName().toStdString();

    ViewMenu(Qt::Key_O);
    window->close();  // the title bar's close button
    StartAgain();
    Settle();
    EXPECT_TRUE(Converter().isVisible());
    EXPECT_FALSE(window->signalViews().panel().isVisible());
}

// Which plots hold which signals comes back with the window, also for signals that
// wait for their first frame; a change of DBC files keeps them by name.
TEST_F(WorkspaceTest, ThePlotsKeepTheirSignalsAcrossRuns) {
    Start();
    gui::SignalPlot& plot = window->signalViews().plot();
    plot.TakeArrangement("Engine.EngSpeed,Engine.Coolant;Gearbox.Gear");
    ExitByMenu();

    StartAgain();
    gui::SignalPlot& again = window->signalViews().plot();
    EXPECT_EQ(again.PaneCount(), 2);
    EXPECT_EQ(again.Arrangement(), "Engine.EngSpeed,Engine.Coolant;Gearbox.Gear");
    const std::string dbc = dir.File("engine.dbc");
    std::ofstream(dbc)
        << "VERSION \"\"\n\nBO_ 256 Engine: 8 ECU\n SG_ EngSpeed : 0|16@1+ (0.25,0) [0|16383.75] \"rpm\" ECU\n";
    ASSERT_TRUE(window->signalViews().panel().LoadFiles({dbc}).replaced);
    EXPECT_EQ(again.Arrangement(), "Engine.EngSpeed,Engine.Coolant;Gearbox.Gear");
}

// What no arrangement of this window wrote leaves the default layout.
TEST_F(WorkspaceTest, ADamagedArrangementGivesTheDefaultLayout) {
    const QByteArray valid = [] {
        QMainWindow other;
        return other.saveState(1);
    }();
    const auto written = [](const QByteArray& bytes) {
        return std::to_string(qChecksum(bytes)) + ' ' + bytes.toBase64().toStdString();
    };
    for (const std::string& state :
         {std::string("not base64 !"), written("garbage"), "1 " + valid.toBase64().toStdString(),
          valid.toBase64().toStdString(), written(QMainWindow().saveState(7)), std::string(5000, 'A')}) {
        SCOPED_TRACE(state.substr(0, 40));
        window.reset();
        dlg.reset();
        Start("[Workspace]\nState=" + state + "\n");
        Settle();
        EXPECT_TRUE(Converter().isVisible());
        EXPECT_TRUE(window->trafficView().isVisible());
        EXPECT_FALSE(window->signalViews().panel().isVisible());
    }
}

// Floated views keep their titles and names in step with the window's language.
TEST_F(WorkspaceTest, FloatedViewsFollowTheLanguageSwitch) {
    Start();
    for (QDockWidget* view : AllViews()) Float(*view);
    const std::vector<QStringList> names = {{"Traffic", "Signals", "Plot"}, {"报文", "信号", "曲线"}};
    for (const bool english : {true, false}) {
        if (dlg->english() != english) UseMenu(Qt::Key_V, english ? Qt::Key_E : Qt::Key_C);
        ASSERT_EQ(dlg->english(), english);
        const QStringList& expected = names[english ? 0 : 1];
        for (size_t i = 0; i < AllViews().size(); ++i) {
            QDockWidget& view = *AllViews()[i];
            EXPECT_TRUE(view.isFloating());
            EXPECT_EQ(view.windowTitle(), expected[static_cast<int>(i)]);
            EXPECT_EQ(AccessibleName(view), expected[static_cast<int>(i)]);
        }
    }
}

// Qt's own buttons speak the window's language.
TEST_F(WorkspaceTest, QtsOwnButtonsFollowTheLanguageSwitch) {
    Start();
    const auto okText = [] {
        QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
        return box.button(QMessageBox::Cancel)->text();
    };
    if (!dlg->english()) UseMenu(Qt::Key_V, Qt::Key_E);
    EXPECT_EQ(okText(), "Cancel");
    UseMenu(Qt::Key_V, Qt::Key_C);
    EXPECT_EQ(okText(), "取消");
    UseMenu(Qt::Key_V, Qt::Key_E);
    EXPECT_EQ(okText(), "Cancel");
}

// A view's own part of the arrangement goes out as it closes and comes back to it.
TEST_F(WorkspaceTest, AViewKeepsItsOwnTextAcrossRuns) {
    const Profile profile(dir.File("views.ini"));
    const QString text = QStringLiteral("plot 1: Engine.EngSpeed\nplot 2: 转速 = x");
    {
        QMainWindow first;
        gui::Workspace views(first);
        views.AddConverter(*new QLabel(&first));
        views.AddView("view", {"视图", "View"}, *new QLabel(&first), {[&] { return text; }, {}});
        views.Remember(profile);
    }
    QMainWindow second;
    gui::Workspace views(second);
    views.AddConverter(*new QLabel(&second));
    QString restored;
    views.AddView("view", {"视图", "View"}, *new QLabel(&second), {{}, [&](const QString& kept) { restored = kept; }});
    views.Restore(profile);
    EXPECT_EQ(restored, text);
}

}  // namespace
}  // namespace tovrin::test
