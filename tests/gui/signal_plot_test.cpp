// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signal_plot.h"

#include <gtest/gtest.h>

#include <qcustomplot.h>
#include <QAccessible>
#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWheelEvent>

#include <cmath>

#include "event_waits.h"
#include "signals/physical_text.h"
#include "support/temp_dir.h"

namespace tovrin::gui {
namespace {

using namespace std::chrono_literals;

QToolButton* Button(SignalPlot& plot, const QString& name) {
    for (QToolButton* button : plot.findChildren<QToolButton*>()) {
        if (button->accessibleName() == name) return button;
    }
    ADD_FAILURE() << "no button " << name.toStdString();
    return nullptr;
}

double MaxValue(QCPGraph* graph) {
    double high = -INFINITY;
    for (const QCPGraphData& point : *graph->data()) high = std::max(high, point.value);
    return high;
}

// Three signals fed at 1 kHz for 60 s; one of them has a single-sample spike.
class SignalPlotTest : public ::testing::Test {
protected:
    void SetUp() override {
        plot.resize(900, 500);
        plot.show();
        speed = plot.AddSignal("EngSpeed", "rpm");
        temp = plot.AddSignal("Temp", "°C");
        gear = plot.AddSignal("Gear", "");
        Feed(0, 60000);
        plot.Redraw();
    }

    void Feed(int from, int to) {
        for (int i = from; i < to; ++i) {
            const double t = i / 1000.0;
            plot.Append(speed, t, i == 55555 ? 9000 : 1000 + 100 * std::sin(t));
            plot.Append(temp, t, -40 + t);
            if (i % 100 == 0) plot.Append(gear, t, (i / 100) % 6);
        }
    }

    QCPRange TimeRange() { return plot.Plot().xAxis->range(); }

    SignalPlot plot;
    int speed = 0, temp = 0, gear = 0;
};

TEST_F(SignalPlotTest, DrawsEachUnitOnItsOwnAxisReducedToThePixelColumns) {
    QCustomPlot& chart = plot.Plot();
    ASSERT_EQ(chart.graphCount(), 3);
    EXPECT_EQ(chart.graph(0)->valueAxis()->label(), "rpm");
    EXPECT_EQ(chart.graph(1)->valueAxis()->label(), "°C");
    EXPECT_EQ(chart.graph(2)->valueAxis()->label(), "(no unit)");
    EXPECT_NE(chart.graph(0)->pen().color(), chart.graph(1)->pen().color());
    // A second signal in rpm shares the axis; the time axis starts at the first point.
    plot.AddSignal("Idle", "rpm");
    EXPECT_EQ(chart.graph(3)->valueAxis(), chart.graph(0)->valueAxis());
    EXPECT_EQ(chart.axisRect()->axes(QCPAxis::atLeft).size(), 1 + 3);  // the hidden default and three units
    plot.SetFollowSpan(100);
    plot.Redraw();
    EXPECT_EQ(TimeRange().lower, 0);
    plot.SetFollowSpan(10);
    plot.Redraw();

    // Follow mode shows the newest 10 s.
    EXPECT_DOUBLE_EQ(TimeRange().upper, 59.999);
    EXPECT_DOUBLE_EQ(TimeRange().size(), 10);
    const int columns = chart.axisRect()->width();
    for (int g = 0; g < 3; ++g) {
        EXPECT_GT(chart.graph(g)->dataCount(), 0);
        EXPECT_LE(chart.graph(g)->dataCount(), 2 * columns + 2);
    }
    // A single sample among 10,000 is still drawn, and the axis reaches it.
    EXPECT_EQ(MaxValue(chart.graph(0)), 9000);
    EXPECT_GE(chart.graph(0)->valueAxis()->range().upper, 9000);
}

TEST_F(SignalPlotTest, PauseFreezesThePictureWhileDataGoOnArriving) {
    QTest::mouseClick(Button(plot, "Pause plot"), Qt::LeftButton);
    ASSERT_TRUE(plot.Paused());
    const QCPRange before = TimeRange();
    Feed(60000, 61000);
    EXPECT_TRUE(test::HoldsThroughout(150ms, [&] { return TimeRange() == before; }));  // several redraw ticks

    QTest::mouseClick(Button(plot, "Pause plot"), Qt::LeftButton);
    // Follows again, with what came meanwhile.
    EXPECT_TRUE(QTest::qWaitFor([&] { return TimeRange().upper == 60.999; }, 10000));
    EXPECT_DOUBLE_EQ(TimeRange().upper, 60.999);
}

TEST_F(SignalPlotTest, ZoomingTheTimeAxisLeavesFollowMode) {
    QCustomPlot& chart = plot.Plot();
    const QPointF centre = chart.axisRect()->rect().center();
    QWheelEvent wheel(centre, chart.mapToGlobal(centre.toPoint()), QPoint(), QPoint(0, 240), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &wheel);
    EXPECT_FALSE(plot.Following());
    EXPECT_FALSE(Button(plot, "Plot follows the newest values")->isChecked());
    EXPECT_LT(TimeRange().size(), 10);

    const QCPRange zoomed = TimeRange();
    Feed(60000, 61000);
    // The view stays where the user put it.
    EXPECT_TRUE(test::HoldsThroughout(150ms, [&] { return TimeRange() == zoomed; }));

    QTest::mouseClick(Button(plot, "Plot follows the newest values"), Qt::LeftButton);
    EXPECT_DOUBLE_EQ(TimeRange().upper, 60.999);
}

TEST_F(SignalPlotTest, ExportsThePointsInViewAsCsvAndThePictureAsPng) {
    test::TempDir dir;
    const QString csv = QString::fromStdString(dir.File("plot.csv"));
    ASSERT_TRUE(plot.ExportCsv(csv));
    EXPECT_EQ(plot.Status(), "Wrote the 20102 rows in view to " + QDir::toNativeSeparators(csv));
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = file.readAll().split('\n');
    EXPECT_EQ(lines.front(), "time_s,signal,value,unit");
    // 49.999 s to 59.999 s of two 1 kHz signals and one 10 Hz signal, and the final line end.
    EXPECT_EQ(lines.size(), 1 + 10001 * 2 + 100 + 1);
    EXPECT_TRUE(lines.contains("55.555,EngSpeed,9000,rpm"));

    const QString png = QString::fromStdString(dir.File("plot.png"));
    ASSERT_TRUE(plot.ExportPng(png));
    const QImage image(png);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(1920, 1080));  // drawn anew, not the 900 x 500 on screen
    EXPECT_EQ(plot.Plot().width(), plot.Plot().rect().width());
    const QColor speedColour = plot.Plot().graph(0)->pen().color();
    int speedPixels = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) speedPixels += QColor(image.pixel(x, y)) == speedColour;
    }
    EXPECT_GT(speedPixels, 100);  // the line is in the picture
    EXPECT_FALSE(plot.ExportCsv(QString::fromStdString(dir.File("missing/plot.csv"))));
}

// Does what a user does with a menu and the save dialog that follows: takes the menu
// entry by its mnemonic, then types a name in the directory and presses Enter.
class ExportUser {
public:
    ExportUser(QString directory, Qt::Key entry, QString typed)
        : m_directory(std::move(directory)), m_entry(entry), m_typed(std::move(typed)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
        m_timer.start(10);
    }

    QString title;  // of the save dialog

private:
    void Step() {
        // Keys that open a dialog go through the event loop, not this tick, which the
        // dialog would otherwise hold up.
        if (QWidget* menu = QApplication::activePopupWidget(); menu && !m_chosen) {
            m_chosen = true;
            QMetaObject::invokeMethod(
                menu, [menu, key = m_entry] { QTest::keyClick(menu, key); }, Qt::QueuedConnection);
        } else if (auto* asked = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                   asked && !qobject_cast<QFileDialog*>(asked) && !m_sized) {
            // The picture's size: the offered one.
            m_sized = true;
            QMetaObject::invokeMethod(
                asked, [asked] { QTest::keyClick(asked->focusWidget(), Qt::Key_Return); }, Qt::QueuedConnection);
        } else if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
                   dialog && title.isEmpty()) {
            title = dialog->windowTitle();
            dialog->setDirectory(m_directory);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QTest::keyClicks(name, m_typed);
            QMetaObject::invokeMethod(
                name, [name] { QTest::keyClick(name, Qt::Key_Return); }, Qt::QueuedConnection);
        }
    }

    QString m_directory;
    Qt::Key m_entry;
    QString m_typed;
    bool m_chosen = false;
    bool m_sized = false;
    QTimer m_timer;
};

// Export CSV asks which points go out, those in view or all that are kept; a name typed
// without its extension gets it, for the picture too.
TEST_F(SignalPlotTest, ExportSaysWhichPointsAndNamesGetTheirExtension) {
    test::TempDir dir;
    const QString directory = QString::fromStdString(dir.path().string());
    plot.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&plot));
    const struct {
        Qt::Key entry;
        const char* typed;
        int lines;  // with the header and the final line end
    } cases[] = {{Qt::Key_V, "view", 1 + 10001 * 2 + 100 + 1}, {Qt::Key_A, "all", 1 + 60000 * 2 + 600 + 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ExportUser user(directory, c.entry, QString::fromLatin1(c.typed));
        QToolButton* csv = Button(plot, "Export plot as CSV...");
        csv->setFocus();
        QTest::keyClick(csv, Qt::Key_Space);
        EXPECT_EQ(user.title, "Export plot as CSV");
        QFile file(QString::fromStdString(dir.File(std::string(c.typed) + ".csv")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().split('\n').size(), c.lines);
    }
    ExportUser user(directory, Qt::Key_unknown, QStringLiteral("picture"));
    QTest::mouseClick(Button(plot, "Export plot as PNG..."), Qt::LeftButton);
    EXPECT_EQ(QImage(QString::fromStdString(dir.File("picture.png"))).size(), QSize(1920, 1080));
}

QPoint PlotPoint(SignalPlot& plot, double fx, double fy) {
    const QRect area = plot.Plot().axisRect()->rect();
    return QPoint(area.left() + static_cast<int>(area.width() * fx), area.top() + static_cast<int>(area.height() * fy));
}

void Wheel(QWidget& widget, QPoint at, Qt::KeyboardModifiers modifiers) {
    QWheelEvent wheel(at, widget.mapToGlobal(at), QPoint(), QPoint(0, 240), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(&widget, &wheel);
}

// The wheel zooms time only, Ctrl+wheel the values only; Shift+drag zooms into a box, and
// the full view shows everything again.
TEST_F(SignalPlotTest, ZoomsTimeAndValuesApartByBoxAndBackToTheFullView) {
    QCustomPlot& chart = plot.Plot();
    QCPAxis* speedAxis = chart.graph(0)->valueAxis();
    const QCPRange values = speedAxis->range();
    Wheel(chart, PlotPoint(plot, 0.5, 0.5), Qt::NoModifier);
    EXPECT_LT(TimeRange().size(), 10);
    EXPECT_EQ(speedAxis->range(), values);

    const QCPRange time = TimeRange();
    Wheel(chart, PlotPoint(plot, 0.5, 0.5), Qt::ControlModifier);
    EXPECT_EQ(TimeRange(), time);
    EXPECT_LT(speedAxis->range().size(), values.size());

    const QPoint from = PlotPoint(plot, 0.25, 0.25), to = PlotPoint(plot, 0.75, 0.75);
    const double expectLower = chart.xAxis->pixelToCoord(from.x()), expectUpper = chart.xAxis->pixelToCoord(to.x());
    QTest::mousePress(&chart, Qt::LeftButton, Qt::ShiftModifier, from);
    QTest::mouseMove(&chart, to);
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::ShiftModifier, to);
    EXPECT_NEAR(TimeRange().lower, expectLower, 1e-9);
    EXPECT_NEAR(TimeRange().upper, expectUpper, 1e-9);

    QTest::mouseClick(Button(plot, "Show the whole plot"), Qt::LeftButton);
    EXPECT_EQ(TimeRange().lower, 0);
    EXPECT_EQ(TimeRange().upper, 59.999);
    EXPECT_GE(speedAxis->range().upper, 9000);
    EXPECT_FALSE(plot.Following());
}

// The legend is an accessible list of the plotted signals; Delete and its menu remove
// one, Clear all of them.
TEST_F(SignalPlotTest, LegendRemovesSignalsAndClearEmptiesThePlot) {
    QListWidget& legend = plot.Legend(0);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&legend);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), "Plotted signals");
    ASSERT_EQ(list->childCount(), 3);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name).toStdString(),
              "EngSpeed\n= " + ShortestText(1000 + 100 * std::sin(59.999)) + " rpm");

    legend.setFocus();
    legend.setCurrentRow(1);
    QTest::keyClick(&legend, Qt::Key_Delete);
    EXPECT_EQ(plot.SignalsIn(0), (std::vector<std::string>{"EngSpeed", "Gear"}));
    EXPECT_EQ(plot.Plot().graphCount(), 2);
    EXPECT_EQ(plot.Plot().axisRect()->axes(QCPAxis::atLeft).size(), 1 + 2);  // the °C axis went with it

    QTimer::singleShot(0, [] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_R);
    });
    const QRect gear = legend.visualItemRect(legend.item(1));
    QContextMenuEvent open(QContextMenuEvent::Mouse, gear.center(), legend.viewport()->mapToGlobal(gear.center()));
    QApplication::sendEvent(legend.viewport(), &open);
    EXPECT_TRUE(QTest::qWaitFor([&] { return plot.SignalCount() == 1; }, 5000));
    EXPECT_EQ(plot.SignalsIn(0), (std::vector<std::string>{"EngSpeed"}));

    QTest::mouseClick(Button(plot, "Clear plot"), Qt::LeftButton);
    EXPECT_EQ(plot.SignalCount(), 0);
    EXPECT_EQ(plot.Plot().graphCount(), 0);
    EXPECT_EQ(legend.count(), 0);
}

// The legend's menu moves a signal to another plot, or a new one, with its points.
TEST_F(SignalPlotTest, TheLegendMovesASignalToAnotherPlot) {
    QListWidget& legend = plot.Legend(0);
    QTimer::singleShot(0, [] {
        QWidget* menu = QApplication::activePopupWidget();
        ASSERT_NE(menu, nullptr);
        QTest::keyClick(menu, Qt::Key_M);  // Move to
        QTimer::singleShot(0, [] {
            QWidget* submenu = QApplication::activePopupWidget();
            ASSERT_NE(submenu, nullptr);
            QTest::keyClick(submenu, Qt::Key_N);  // New plot
        });
    });
    const QRect entry = legend.visualItemRect(legend.item(1));
    QContextMenuEvent open(QContextMenuEvent::Mouse, entry.center(), legend.viewport()->mapToGlobal(entry.center()));
    QApplication::sendEvent(legend.viewport(), &open);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot.PaneCount() == 2; }, 5000));
    EXPECT_EQ(plot.Arrangement(), "EngSpeed,Gear;Temp");
    EXPECT_EQ(plot.Legend(1).count(), 1);
    EXPECT_EQ(legend.count(), 2);
    EXPECT_EQ(plot.Plot().graph(temp)->valueAxis()->axisRect(), plot.Plot().axisRects().at(1));
    // Its points came along, and new ones still reach it by its number.
    plot.Append(temp, 60, 30);
    plot.Redraw();
    ASSERT_FALSE(plot.Plot().graph(temp)->data()->isEmpty());
    EXPECT_EQ((plot.Plot().graph(temp)->data()->constEnd() - 1)->value, 30);
    EXPECT_LT(plot.Plot().graph(temp)->data()->constBegin()->key, 51);
    EXPECT_EQ(plot.Plot().axisRects().at(0)->axes(QCPAxis::atLeft).size(), 1 + 2);  // the °C axis went with it

    plot.MoveSignal("Temp", 0);
    EXPECT_EQ(plot.Arrangement(), "EngSpeed,Temp,Gear;");
}

// "Plot in" offers each plot and a new one; the plots share the time axis and the
// arrangement comes back from its text.
// Signals plotted without a chosen plot fill the first one up to three unit axes, then
// stack a new one, so that the axes never squeeze the data to a sliver.
TEST_F(SignalPlotTest, AFourthUnitStacksANewPlot) {
    // The fixture's plot holds rpm, °C and no unit.
    plot.AddSignal("Battery.Voltage", "V");
    ASSERT_EQ(plot.PaneCount(), 2);
    EXPECT_EQ(plot.SignalsIn(1), (std::vector<std::string>{"Battery.Voltage"}));
    plot.AddSignal("Motor.Speed", "rpm");
    plot.AddSignal("Battery.Current", "A");
    EXPECT_EQ(plot.SignalsIn(0), (std::vector<std::string>{"EngSpeed", "Temp", "Gear", "Motor.Speed"}));
    EXPECT_EQ(plot.SignalsIn(1), (std::vector<std::string>{"Battery.Voltage", "Battery.Current"}));
}

TEST_F(SignalPlotTest, SignalsGoToTheChosenPlotOfSeveralOnOneTimeAxis) {
    SignalHistory pressure, flow;
    for (int i = 0; i < 1000; ++i) pressure.Append(i * 0.06, i), flow.Append(i * 0.06, -i);
    QMenu menu;
    plot.FillPlotInMenu(menu, [&](int pane) { plot.AddSignal("Oil.Pressure", "bar", &pressure, false, pane); });
    QStringList entries;
    for (QAction* action : menu.actions()) entries << action->text();
    EXPECT_EQ(entries.join('|'), "Plot 1|&New plot");
    menu.popup(plot.mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    QTest::keyClick(&menu, Qt::Key_N);
    ASSERT_EQ(plot.PaneCount(), 2);
    EXPECT_EQ(plot.SignalsIn(1), (std::vector<std::string>{"Oil.Pressure"}));
    plot.AddSignal("Oil.Flow", "l/min", &flow, true, 1);
    EXPECT_EQ(plot.Plot().graph(4)->lineStyle(), QCPGraph::lsStepLeft);
    EXPECT_EQ(plot.Plot().graph(3)->lineStyle(), QCPGraph::lsLine);
    plot.Redraw();
    QCPAxisRect* second = plot.Plot().axisRects().at(1);
    EXPECT_EQ(second->axis(QCPAxis::atBottom)->range(), TimeRange());
    EXPECT_EQ(plot.PaneAt(plot.Legend(1).geometry().center()), 1);

    const std::string arrangement = plot.Arrangement();
    EXPECT_EQ(arrangement, "EngSpeed,Temp,Gear;Oil.Pressure,Oil.Flow");
    std::vector<std::string> asked;
    plot.AddFinder([&](const std::string& name) -> std::optional<SignalPlot::Source> {
        asked.push_back(name);
        if (name == "Oil.Flow") return SignalPlot::Source{"l/min", &flow, true};
        return std::nullopt;
    });
    plot.TakeArrangement("Oil.Flow;Nowhere.Seen");
    EXPECT_EQ(plot.PaneCount(), 2);
    EXPECT_EQ(plot.SignalsIn(0), (std::vector<std::string>{"Oil.Flow"}));
    EXPECT_EQ(plot.Arrangement(), "Oil.Flow;Nowhere.Seen");  // the unseen one waits in its place
    EXPECT_EQ(asked, (std::vector<std::string>{"Oil.Flow", "Nowhere.Seen"}));
}

// The legend reads every signal at the cursor line's time.
TEST_F(SignalPlotTest, TheCursorLineReadsEverySignalAtItsTime) {
    QCustomPlot& chart = plot.Plot();
    const QPoint at = PlotPoint(plot, 0.5, 0.5);
    QTest::mouseMove(&chart, at);
    const double time = chart.xAxis->pixelToCoord(at.x());
    const double sample = std::floor(time * 1000) / 1000;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return plot.Legend(0).item(1)->text().toStdString() == "Temp\n= " + ShortestText(-40 + sample) + " °C"; },
        2000))
        << plot.Legend(0).item(1)->text().toStdString() << " at " << time;
    // Where the legend is too narrow for it, the whole entry is its tooltip.
    EXPECT_EQ(plot.Legend(0).item(1)->toolTip(), plot.Legend(0).item(1)->text());
    EXPECT_EQ(plot.Legend(0).textElideMode(), Qt::ElideMiddle);
}

// Tick labels are the ticks' shortest decimals: a clock far from 0 still reads tick by
// tick, and steps of 0.05 carry no binary noise.
TEST(SignalPlotTicks, LabelsAreTheShortestDecimalsOfTheTicks) {
    SignalPlot plot;
    plot.resize(900, 500);
    plot.show();
    const int current = plot.AddSignal("Current", "A");
    for (int i = 0; i <= 100; ++i) plot.Append(current, 97172234.0 + i * 0.1, i * 0.003);
    plot.Redraw();
    QCPAxis* time = plot.Plot().xAxis;
    QCPAxis* value = plot.Plot().graph(0)->valueAxis();
    for (QCPAxis* axis : {time, value}) {
        const QVector<double> ticks = axis->tickVector();
        const QVector<QString> labels = axis->tickVectorLabels();
        ASSERT_GE(labels.size(), 3);
        for (int i = 0; i < labels.size(); ++i) {
            SCOPED_TRACE(labels[i].toStdString());
            EXPECT_EQ(labels[i].toStdString(), ShortestText(ticks[i]));
            EXPECT_LE(labels[i].size(), 11);  // "97172240.5", "0.15": no noise digits
            if (i > 0) {
                EXPECT_NE(labels[i], labels[i - 1]);
            }
        }
    }
}

}  // namespace
}  // namespace tovrin::gui
