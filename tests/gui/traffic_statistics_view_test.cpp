// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QMenu>
#include <QTimer>

#include "app/control_ids.h"
#include "gui/traffic_view.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

// Columns 8 and 9 are Count and Cycle; StatisticsShown needs both visible and StatisticsHidden
// both hidden, so a state with one of each fails both checks.
class TrafficViewExtras : public WindowTest {
protected:
    gui::TrafficView& View() const { return window->trafficView(); }
    QString Heading(int column) const { return View().model()->headerData(column, Qt::Horizontal).toString(); }
    QString Cell(int row, int column) const { return View().model()->index(row, column).data().toString(); }
    bool StatisticsShown() const { return !View().isColumnHidden(8) && !View().isColumnHidden(9); }
    bool StatisticsHidden() const { return View().isColumnHidden(8) && View().isColumnHidden(9); }
};

// Only the identifier text and the time are set, so records from this helper all share identifier
// 00000123.
TrafficRecord FrameAt(int64_t epochMicros) {
    TrafficRecord record;
    record[TrafficColumn::FrameId] = "00000123";
    record.epochMicros = epochMicros;
    return record;
}

TEST_F(TrafficViewExtras, CountAndCycleColumnsShowOnlyInStatisticsMode) {
    Start();
    EXPECT_TRUE(StatisticsHidden());
    EXPECT_EQ(Heading(8), QStringLiteral("Count"));
    EXPECT_EQ(Heading(9), QStringLiteral("Cycle (ms)"));

    Widget<QCheckBox>(id::RECEIVE_ONLY).click();
    // Receive only by itself leaves the statistics columns hidden; the Statistics box shows them.
    EXPECT_TRUE(StatisticsHidden());
    Widget<QCheckBox>(id::STATISTICS).click();
    EXPECT_TRUE(StatisticsShown());

    // The two records of the same identifier merge into one row: count 2, and 1 002 500 − 1 000
    // 000 = 2 500 µs, shown as a cycle of 2.5 ms.
    dlg->MergeTrafficRecord(FrameAt(1'000'000));
    dlg->MergeTrafficRecord(FrameAt(1'002'500));
    View().trafficModel().Flush();
    EXPECT_EQ(Cell(0, 8), QStringLiteral("2"));
    EXPECT_EQ(Cell(0, 9), QStringLiteral("2.5"));

    dlg->OnLanguageSwitch();
    EXPECT_EQ(Heading(8), QStringLiteral("计数"));
    EXPECT_EQ(Heading(9), QStringLiteral("周期(ms)"));
    EXPECT_TRUE(StatisticsShown());

    Widget<QCheckBox>(id::RECEIVE_ONLY).click();  // turns statistics mode off as well
    EXPECT_TRUE(StatisticsHidden());
}

TEST_F(TrafficViewExtras, RightClickOffersTheExportsAndAnEntryAsksForItsFile) {
    Start();
    // On an empty list the point clicked does not matter; the menu is then looked up among the
    // view's children.
    emit View().customContextMenuRequested(QPoint(10, 10));
    auto* rowMenu = View().findChild<QMenu*>();
    ASSERT_NE(rowMenu, nullptr);
    ASSERT_EQ(rowMenu->actions().size(), 1) << "an empty list has nothing but the exports";
    EXPECT_EQ(rowMenu->actions()[0]->text(), QStringLiteral("Export all rows"));
    QMenu* menu = rowMenu->actions()[0]->menu();
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (const QAction* action : menu->actions()) entries << action->text();
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Export as candump log…"),
                                    QStringLiteral("Export as candump log with direction…"),
                                    QStringLiteral("Export as Vector ASC…"), QStringLiteral("Export as CSV…")}));

    // Triggering an entry opens a modal file dialog, so a timer polls every 10 ms, records the
    // dialog's name filters and rejects it, which writes nothing; the last entry is the CSV
    // export.
    QStringList askedFilters;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            askedFilters = dialog->nameFilters();
            dialog->reject();
        }
    });
    closer.start(10);
    menu->actions().back()->trigger();
    EXPECT_EQ(askedFilters, QStringList{QStringLiteral("CSV (*.csv)")});
    rowMenu->close();
}

}  // namespace
}  // namespace tovrin::test
