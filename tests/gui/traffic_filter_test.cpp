// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include "gui/signal_views.h"
#include "gui/signals_panel.h"
#include "gui/traffic_filter_bar.h"
#include "gui/traffic_search_bar.h"
#include "gui/traffic_tools.h"
#include "gui/traffic_view.h"
#include "support/temp_dir.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

// SetUp places frames numbered 0 to 5: even numbers are 0x100 and odd ones 0x200, with data 11
// (20+i) 33, so frame 3 carries 11 23 33.
class TrafficFilterTest : public WindowTest {
protected:
    void SetUp() override {
        Start();
        // Rows 0..5: 0x100 and 0x200 by turns, the data telling them apart.
        for (int i = 0; i < 6; ++i) Place(i % 2 ? 0x200 : 0x100, {0x11, static_cast<uint8_t>(0x20 + i), 0x33});
        Flush();
    }

    // Bytes past the given size are left as the event starts with; length and carried both take
    // the vector's size.
    void Place(uint32_t id, std::vector<uint8_t> data) {
        FrameEvent event;
        event.frame.id = id;
        event.frame.length = event.frame.carried = static_cast<uint8_t>(data.size());
        std::copy(data.begin(), data.end(), event.frame.data.begin());
        // Times rise by one millisecond per placed frame, the first at 1000 µs.
        event.epochMicros = ++m_micros * 1000;
        dlg->frameStream().Publish(event);
    }
    // Placed frames reach the view only on a flush, so tests flush before reading rows.
    void Flush() { View().trafficModel().Flush(); }

    gui::TrafficView& View() const { return window->trafficView(); }
    gui::TrafficFilterBar& Filter() const { return window->trafficTools().filterBar(); }
    gui::TrafficSearchBar& Search() const { return window->trafficTools().searchBar(); }
    QString Cell(int row, int column) const { return View().model()->index(row, column).data().toString(); }
    // The No column of every shown row.
    QStringList Numbers() const {
        QStringList numbers;
        for (int row = 0; row < View().model()->rowCount(); ++row) numbers << Cell(row, 0);
        return numbers;
    }
    int CurrentNumber() const { return View().currentIndex().siblingAtColumn(0).data().toInt(); }

    // Select all and Delete empty the box first, so the text replaces the filter; typing key by
    // key lets the filter be taken up as it is typed, and an empty text removes it.
    void TypeFilter(const QString& text) {
        Filter().edit().setFocus();
        QTest::keyClick(&Filter().edit(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&Filter().edit(), Qt::Key_Delete);
        QTest::keyClicks(&Filter().edit(), text);
    }

    // Right-clicks the shown row and gives back the menu that opens.
    QMenu& MenuAt(int row) {
        const QRect cell = View().visualRect(View().model()->index(row, 1));
        emit View().customContextMenuRequested(cell.center());
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) throw std::logic_error("no menu opened");
        return *menu;
    }
    // Gives nullptr when no entry has that text, which lets tests check that an entry is absent.
    static QAction* Entry(const QMenu& menu, const QString& text) {
        for (QAction* action : menu.actions())
            if (action->text() == text) return action;
        return nullptr;
    }

    int64_t m_micros = 0;
};

TEST_F(TrafficFilterTest, TheFilterShowsMatchingRowsWithTheirNumbersAndFollowsNewOnes) {
    // Of frames 0, 2 and 4 of 0x100, with data[1] 0x20, 0x22 and 0x24, only 2 and 4 reach 0x22.
    TypeFilter(QStringLiteral("id == 0x100 and data[1] >= 0x22"));
    EXPECT_EQ(Numbers(), (QStringList{"2", "4"}));
    EXPECT_EQ(Filter().count().text(), QStringLiteral("2 of 6 rows shown"));

    // The new 0x100 frame, number 6, has data[1] 0x30 and passes; number 7 of 0x200 does not.
    Place(0x100, {0x11, 0x30});
    Place(0x200, {0x11, 0x30});
    Flush();
    EXPECT_EQ(Numbers(), (QStringList{"2", "4", "6"}));
    EXPECT_EQ(dlg->trafficList().size(), 8) << "the list keeps every row";
    EXPECT_EQ(Filter().count().text(), QStringLiteral("3 of 8 rows shown"));

    TypeFilter(QString());
    EXPECT_EQ(View().model()->rowCount(), 8);
    EXPECT_TRUE(Filter().count().isHidden());
}

TEST_F(TrafficFilterTest, AFaultIsToldWithItsColumnInTheUsersLanguageAndTheRowsStay) {
    TypeFilter(QStringLiteral("id == 0x200"));
    ASSERT_EQ(Numbers(), (QStringList{"1", "3", "5"}));
    // Pasted whole: typed, it would pass through "id == 0x12", a good filter of its own.
    QApplication::clipboard()->setText(QStringLiteral("id == 0x12G"));
    QTest::keyClick(&Filter().edit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&Filter().edit(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Filter().fault().text(), QStringLiteral("column 9: 0x12G is not a number"));
    EXPECT_FALSE(Filter().fault().isHidden());
    EXPECT_EQ(Numbers(), (QStringList{"1", "3", "5"})) << "the last good filter stays in force";

    // The fault already shown is retranslated in place, without typing the filter again.
    dlg->OnLanguageSwitch();
    EXPECT_EQ(Filter().fault().text(), QStringLiteral("第 9 列：0x12G 不是数字"));
    TypeFilter(QStringLiteral("id == 0x100"));
    EXPECT_TRUE(Filter().fault().isHidden()) << "a good expression clears the fault";
    EXPECT_EQ(Filter().edit().accessibleName(), QStringLiteral("过滤"));
}

TEST_F(TrafficFilterTest, MessagesOfTheLoadedDbcFilesFilterAndAClosedFileTakesItsFilterAlong) {
    TempDir dir;
    // Message 512 is 0x200, and Step starts at bit 8 with 8 bits, so it is data[1]: frames 1, 3
    // and 5 carry 0x21, 0x23 and 0x25, and only 3 and 5 reach 0x23.
    WriteFileBytes(dir.File("motor.dbc"), "BO_ 512 Motor: 3 Car\n SG_ Step : 8|8@1+ (1,0) [0|255] \"\" Car\n");
    window->signalViews().panel().LoadFiles({dir.File("motor.dbc")});
    TypeFilter(QStringLiteral("Motor.Step >= 0x23"));
    EXPECT_EQ(Numbers(), (QStringList{"3", "5"}));

    // With the file closed the expression no longer resolves; after the next flush the filter is
    // dropped, leaving all seven rows, the six and the one just placed.
    window->signalViews().panel().CloseFiles({dir.File("motor.dbc")});
    Place(0x200, {0x11, 0x30});
    Flush();
    EXPECT_EQ(Filter().fault().text(), QStringLiteral("column 1: Motor is not a field (a message needs a DBC file)"));
    EXPECT_EQ(View().model()->rowCount(), 7) << "no filter is left that names a message gone";
}

TEST_F(TrafficFilterTest, CtrlFFindsBytesOrAnExpressionAndF3StepsRoundTheMatches) {
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_FALSE(Search().isHidden());
    ASSERT_TRUE(Search().edit().hasFocus());

    QTest::keyClicks(&Search().edit(), QStringLiteral("23 33"));  // row 3 only
    EXPECT_EQ(CurrentNumber(), 3);
    EXPECT_EQ(Search().count().text(), QStringLiteral("match 1 of 1"));

    Search().edit().clear();
    QTest::keyClicks(&Search().edit(), QStringLiteral("id == 0x200"));
    // 0x200 matches frames 1, 3 and 5, and frame 3, already current, is the second of them.
    EXPECT_EQ(CurrentNumber(), 3) << "the current row matches: the search stays on it";
    EXPECT_EQ(Search().count().text(), QStringLiteral("match 2 of 3"));
    QTest::keyClick(&Search().edit(), Qt::Key_F3);
    EXPECT_EQ(CurrentNumber(), 5);
    QTest::keyClick(&Search().edit(), Qt::Key_F3);
    EXPECT_EQ(CurrentNumber(), 1) << "round past the end";
    QTest::keyClick(&Search().edit(), Qt::Key_F3, Qt::ShiftModifier);
    EXPECT_EQ(CurrentNumber(), 5) << "and back";
    EXPECT_EQ(Search().count().text(), QStringLiteral("match 3 of 3"));

    Search().edit().clear();
    QTest::keyClicks(&Search().edit(), QStringLiteral("id =="));
    // While the search text does not parse, the count label shows the fault in place of a match
    // count.
    EXPECT_EQ(Search().count().text(), QStringLiteral("column 6: a value is missing after =="));

    QTest::keyClick(&Search().edit(), Qt::Key_Escape);
    EXPECT_TRUE(Search().isHidden());
    EXPECT_TRUE(View().hasFocus());
}

TEST_F(TrafficFilterTest, TheSearchCountsOnlyTheShownRows) {
    TypeFilter(QStringLiteral("data[1] <= 0x23"));  // rows 0..3
    View().setFocus();
    QTest::keyClick(&View(), Qt::Key_F, Qt::ControlModifier);
    QTest::keyClicks(&Search().edit(), QStringLiteral("11"));
    // Frames 4 and 5 also start with 11 but are filtered out, so only the four shown rows count.
    EXPECT_EQ(Search().count().text(), QStringLiteral("match 1 of 4"));
}

TEST_F(TrafficFilterTest, TheRowMenuHidesAndShowsAnIdentifierThroughTheFilterBoxAndCtrlZUndoes) {
    QMenu& menu = MenuAt(1);  // row 1, of 0x200
    Entry(menu, QStringLiteral("Hide this identifier"))->trigger();
    menu.close();
    // The menu writes its expression into the filter box; "std" limits it to standard frames, so
    // an extended 0x200 would still show.
    EXPECT_EQ(Filter().Expression(), QStringLiteral("not (std and id == 0x200)"));
    EXPECT_EQ(Numbers(), (QStringList{"0", "2", "4"}));

    QMenu& again = MenuAt(0);
    Entry(again, QStringLiteral("Show only this identifier"))->trigger();
    again.close();
    EXPECT_EQ(Filter().Expression(), QStringLiteral("std and id == 0x100"));

    Filter().edit().setFocus();
    QTest::keyClick(&Filter().edit(), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Z in the box undoes only the last menu entry, going back to the hiding expression
    // rather than to an empty filter.
    EXPECT_EQ(Filter().Expression(), QStringLiteral("not (std and id == 0x200)"));
    EXPECT_EQ(Numbers(), (QStringList{"0", "2", "4"}));
}

TEST_F(TrafficFilterTest, TheRowMenuCopiesTheSelectedRowsAsCandumpLinesAndAsText) {
    View().selectRow(1);
    QTest::keyClick(&View(), Qt::Key_Down, Qt::ShiftModifier);  // rows 1 and 2
    QMenu& menu = MenuAt(2);
    Entry(menu, QStringLiteral("Copy as candump lines"))->trigger();
    menu.close();
    const QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    // Two lines and the empty piece after the trailing newline; frame 1 is 0x200 with 11 21 33,
    // frame 2 is 0x100 with 11 22 33.
    ASSERT_EQ(lines.size(), 3) << lines.join('|').toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" tovrin0 200#112133"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" tovrin0 100#112233"))) << lines[1].toStdString();

    QMenu& text = MenuAt(2);
    Entry(text, QStringLiteral("Copy as the list's text"))->trigger();
    text.close();
    const QStringList rows = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    ASSERT_EQ(rows.size(), 3);
    // Eight tab-separated fields per row, the first being the row's number, here 1.
    EXPECT_EQ(rows[0].split(QLatin1Char('\t')).size(), 8);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("1\t"))) << rows[0].toStdString();
}

TEST_F(TrafficFilterTest, TheRowMenuAddsTheSelectedFramesToTheFrameList) {
    TypeFilter(QStringLiteral("id == 0x200"));  // list rows 2, 4, 6
    // Shown rows 1 and 2 are frames 3 and 5, whose data 11 23 33 and 11 25 33 are what the frame
    // list receives.
    View().selectRow(1);
    QTest::keyClick(&View(), Qt::Key_Down, Qt::ShiftModifier);
    QMenu& menu = MenuAt(2);
    Entry(menu, QStringLiteral("Add to the frame list"))->trigger();
    menu.close();
    ASSERT_EQ(dlg->frameList().RowCount(), 2u);
    EXPECT_EQ(dlg->frameList().RowCells(0),
              (std::vector<std::string>{"0", "Standard frame", "Data frame", "00000200", "11 23 33"}));
    EXPECT_EQ(dlg->frameList().RowCells(1)[4], "11 25 33");
}

TEST_F(TrafficFilterTest, ExportOffersTheShownRowsOnlyWhileAFilterIsInForce) {
    QMenu& plain = MenuAt(0);
    EXPECT_EQ(Entry(plain, QStringLiteral("Export shown rows only")), nullptr);
    ASSERT_NE(Entry(plain, QStringLiteral("Export all rows")), nullptr);
    plain.close();

    TypeFilter(QStringLiteral("id == 0x200"));
    QMenu& menu = MenuAt(0);
    QAction* shown = Entry(menu, QStringLiteral("Export shown rows only"));
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->menu(), nullptr);
    QAction* candump = Entry(*shown->menu(), QStringLiteral("Export as candump log…"));
    ASSERT_NE(candump, nullptr);

    TempDir dir;
    const QString path = QString::fromStdString(dir.File("shown.log"));
    // The export runs its file dialog modally, so a timer polling every 10 ms finds the dialog,
    // picks the file and accepts it.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(path);
            static_cast<QDialog*>(dialog)->accept();  // as the Save button does
        }
    });
    closer.start(10);
    candump->trigger();
    menu.close();
    const std::string written = ReadFileBytes(dir.File("shown.log"));
    // Three lines, one each for frames 1, 3 and 5 of 0x200, and no frame of 0x100.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3) << written;
    EXPECT_EQ(written.find("100#"), std::string::npos) << written;
}

}  // namespace
}  // namespace tovrin::test
