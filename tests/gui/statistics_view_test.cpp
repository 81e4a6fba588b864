// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

#include "app/control_ids.h"
#include "gui/signal_plot.h"
#include "gui/signal_views.h"
#include "gui/statistics_view.h"
#include "gui/workspace.h"
#include "sim/virtual_converter.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

// Upper bound in milliseconds for every wait in this file; each wait ends early as soon as its
// condition holds.
constexpr int WAIT_MS = 5000;

// Each test calls Start itself rather than SetUp doing it, so a test can first set the platform's
// ports and start a virtual converter before the window comes up.
class StatisticsViewTest : public WindowTest {
protected:
    gui::StatisticsView& View() const { return window->statisticsView(); }

    // Raising the dock may make the view visible only once events are processed, so the helper
    // polls for visibility instead of checking at once.
    void ShowView() {
        window->workspace().Raise(View());
        ASSERT_TRUE(QTest::qWaitFor([this] { return View().isVisible(); }, WAIT_MS));
    }

    // Every frame carries the same two bytes, 12 34, so any row's data column reads "12 34"; only
    // identifier, time and source differ between calls.
    void Publish(uint32_t id, int64_t micros, FrameSource source = FrameSource::Converter) {
        FrameEvent event;
        event.epochMicros = micros;
        event.frame.id = id;
        event.frame.length = event.frame.carried = 2;
        event.frame.data[0] = 0x12;
        event.frame.data[1] = 0x34;
        event.source = source;
        dlg->frameStream().Publish(event);
    }

    QString Cell(int row, int column) const {
        const QAbstractItemModel& model = *View().table().model();
        return model.data(model.index(row, column)).toString();
    }

    // Clicks the centre of the section where it sits in the header's viewport, so the click lands
    // on the wanted column whatever its width.
    void ClickHeader(int column) {
        QHeaderView& header = *View().table().horizontalHeader();
        const QPoint at(header.sectionViewportPosition(column) + header.sectionSize(column) / 2, header.height() / 2);
        QTest::mouseClick(header.viewport(), Qt::LeftButton, {}, at);
    }

    // The '&' Qt uses to mark a mnemonic is stripped before comparing, so "Plot load" finds a
    // button whose text is "&Plot load".
    QPushButton& Button(const QString& text) const {
        for (QPushButton* button : View().findChildren<QPushButton*>())
            if (QString(button->text()).remove(QLatin1Char('&')) == text) return *button;
        throw std::logic_error("no button " + text.toStdString());
    }
};

// Frames from the stream fill a row per identifier; a frame a log shows does not count.
// A header click sorts by that column, a second one turns the order round.
TEST_F(StatisticsViewTest, RowsPerIdentifierSortedByHeaderClicks) {
    Start();
    ShowView();
    const int64_t now = platform.Now().epochMicros;
    // Three frames of 0x300 spaced 10 000 µs apart give a count of 3 and two gaps of 10 ms each,
    // whose mean the cycle column shows as "10.000".
    for (int i = 0; i < 3; ++i) Publish(0x300, now + i * 10'000);
    Publish(0x100, now);
    Publish(0x200, now, FrameSource::Log);
    ASSERT_TRUE(QTest::qWaitFor([&] { return View().table().model()->rowCount() == 2; }, WAIT_MS));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("100"));
    EXPECT_EQ(Cell(1, 0), QStringLiteral("300"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("3"));
    EXPECT_EQ(Cell(1, 3), QStringLiteral("10.000"));  // the cycle's mean
    EXPECT_EQ(Cell(1, 8), QStringLiteral("12 34"));
    // The total is 3 frames of 0x300 plus 1 of 0x100; the log frame counts neither as a row nor
    // here.
    EXPECT_TRUE(View().figures().text().contains(QStringLiteral("4 frames")));

    // An ascending count puts 0x100 (one frame) above 0x300 (three); the second click reverses it.
    ClickHeader(1);  // Count: fewest first
    EXPECT_EQ(Cell(0, 0), QStringLiteral("100"));
    ClickHeader(1);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("300"));
    EXPECT_EQ(View().table().model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Count"));
}

// The load goes to the plot by its button, and comes back by name with a kept arrangement.
TEST_F(StatisticsViewTest, PlotLoadPutsTheLoadInThePlotAndTheArrangementFindsIt) {
    Start();
    ShowView();
    QTest::mouseClick(&Button(QStringLiteral("Plot load")), Qt::LeftButton);
    gui::SignalPlot& plot = window->signalViews().plot();
    EXPECT_EQ(plot.SignalsIn(0), (std::vector<std::string>{"Bus load"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return plot.isVisible(); }, WAIT_MS));
    QTest::mouseClick(&Button(QStringLiteral("Plot errors")), Qt::LeftButton);
    // Semicolons separate plot rows and commas the signals within one, so the three error signals
    // form a second row beneath the load.
    EXPECT_EQ(plot.Arrangement(), "Bus load;Receive errors,Transmit errors,Error flag");
    plot.RemoveSignals();
    // After the plot is emptied, the arrangement alone puts each named signal back, in the rows
    // and order it lists.
    plot.TakeArrangement("Error flag;Bus load");
    EXPECT_EQ(plot.SignalsIn(0), (std::vector<std::string>{"Error flag"}));
    EXPECT_EQ(plot.SignalsIn(1), (std::vector<std::string>{"Bus load"}));
}

// While the view is on the screen and the port open, the converter's error state is
// asked at the interval and shown; the window's bus state field keeps its word. Behind
// another view it is not asked.
TEST_F(StatisticsViewTest, ErrorStateIsPolledWhileTheViewIsShownOnly) {
    sim::VirtualConverter converter;
    converter.Start();
    converter.SetErrors({.receiveErrors = 4, .transmitErrors = 97, .errorWarning = true, .lastErrorCode = 1});
    platform.ports = {{converter.DevicePath(), ""}};
    Start();
    QTest::mouseClick(&Widget<QPushButton>(id::OPEN), Qt::LeftButton);
    ASSERT_TRUE(dlg->port().IsOpen());
    ShowView();
    // Two queries show the state is asked again and again, not only once when the view appears.
    ASSERT_TRUE(QTest::qWaitFor([&] { return converter.State().busStateQueries >= 2; }, WAIT_MS));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return View().errors().text() ==
                   QStringLiteral("Receive errors 4   transmit errors 97   error flag: warning");
        },
        WAIT_MS))
        << View().errors().text().toStdString();
    // The error warning shows in the view's line only; the window's own bus state field still
    // reads "Normal".
    EXPECT_EQ(dlg->controls().Get(id::BUS_STATE).text, "Normal");

    window->workspace().Raise(window->signalViews().plot());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !View().isVisible(); }, WAIT_MS));
    const size_t asked = converter.State().busStateQueries;
    // Over the next 1.5 seconds the query count must stay where it was while the view is hidden.
    QTest::qWait(1500);
    EXPECT_EQ(converter.State().busStateQueries, asked);
    // The converter is a local of this test and is destroyed when the test body ends, so window
    // and dialog are torn down first, while the port they opened still has a converter behind it.
    window.reset();
    dlg.reset();
}

TEST_F(StatisticsViewTest, TheViewSpeaksTheWindowsLanguage) {
    Start();
    ShowView();
    // One switch from the default language changes headers, accessible names, figures and the dock
    // title at once.
    dlg->OnLanguageSwitch();
    EXPECT_EQ(View().table().model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("标识符"));
    EXPECT_EQ(View().table().accessibleName(), QStringLiteral("各标识符的统计"));
    EXPECT_TRUE(View().figures().text().startsWith(QStringLiteral("负载 ")));
    EXPECT_EQ(window->workspace().DockOf(View())->windowTitle(), QStringLiteral("统计"));
}

}  // namespace
}  // namespace tovrin::test
