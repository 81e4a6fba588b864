// SPDX-License-Identifier: GPL-3.0-or-later
// The Log view in the real window: File, Open log offers every format, the log shows in
// a view of its own while live rows stay in the traffic list, Go to finds rows and
// times, and files that cannot be read are told in the view.
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QWheelEvent>

#include <cstdio>
#include <optional>
#include <string>

#include "file_dialog_answer.h"
#include "gui/log_view_panel.h"
#include "gui/traffic_view.h"
#include "gui/workspace.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

constexpr int WAIT_MS = 20000;
constexpr int ROWS = 3000;

class LogViewWindow : public WindowTest {
protected:
    void SetUp() override { Start(); }

    // File, Open log, and the path typed into the file dialog.
    QStringList OpenLogFromMenu(const std::string& path) {
        FileDialogAnswer answer(path);
        UseMenu(Qt::Key_F, Qt::Key_O);
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return answer.nameFilters;
    }

    gui::LogViewPanel& View() const { return *window->findChild<gui::LogViewPanel*>(); }
    uint64_t Rows() const { return View().model().Rows(); }
    QString Cell(uint64_t row, int column) const { return View().model().Text(row, column).toString(); }
    // The log's row the table's current row stands for, when it is on the screen.
    std::optional<uint64_t> CurrentRowShown() const {
        const QTableView& table = View().table();
        if (!table.viewport()->rect().contains(table.visualRect(table.currentIndex()))) return std::nullopt;
        return View().CurrentRow();
    }

    template <class W>
    W& Named(const QString& name) const {
        for (W* widget : window->findChildren<W*>())
            if (widget->accessibleName() == name) return *widget;
        throw std::logic_error("nothing named " + name.toStdString());
    }

    QString State() const {
        // The first label of the view's bar tells the log and its state.
        return View().findChildren<QLabel*>().front()->text();
    }

    // ROWS frames a millisecond apart, every third sent, and a
    // line that holds no frame after the first.
    std::string WriteLog() {
        std::string log;
        for (int k = 0; k < ROWS; ++k) {
            const long long micros = 1796997807000000LL + 1000LL * k;
            char line[80];
            std::snprintf(line, sizeof line, "(%lld.%06lld) can0 %03X#%02X %c\n", micros / 1'000'000,
                          micros % 1'000'000, 0x100 + k % 256, k & 0xFF, k % 3 == 0 ? 'T' : 'R');
            log += line;
            if (k == 0) log += "not a frame\n";
        }
        const std::string path = dir.File("bus.log");
        WriteFileBytes(path, log);
        return path;
    }
};

TEST_F(LogViewWindow, OpenLogOffersEveryFormatAndShowsTheLogApartFromTheTraffic) {
    const QStringList filters = OpenLogFromMenu(WriteLog());
    ASSERT_EQ(filters.size(), 2);
    for (const char* pattern : {"*.log ", "*.asc ", "*.csv ", "*.trc ", "*.blf ", "*.pcap ", "*.pcapng ", "*.log.gz ",
                                "*.blf.gz ", "*.pcapng.gz)"})
        EXPECT_TRUE(filters[0].contains(QLatin1String(pattern))) << filters[0].toStdString() << " lacks " << pattern;
    EXPECT_TRUE(filters[0].startsWith(QStringLiteral("Bus logs (")));

    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == ROWS && State().contains("3,000 frames"); }, WAIT_MS))
        << State().toStdString();
    EXPECT_TRUE(State().contains(QStringLiteral("1 lines could not be read"))) << State().toStdString();
    EXPECT_FALSE(window->workspace().DockOf(View())->visibleRegion().isEmpty()) << "the Log view is in front";
    EXPECT_EQ(window->trafficView().trafficModel().rowCount(), 0);
    EXPECT_EQ(View().table().model()->columnCount(), 8);
    EXPECT_EQ(View().table().model()->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Frame ID"));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(Cell(0, 1), QStringLiteral("Send"));
    EXPECT_EQ(Cell(1, 1), QStringLiteral("Receive"));
    EXPECT_EQ(Cell(2999, 5), QStringLiteral("000001b7"));
    EXPECT_EQ(Cell(2999, 0), QStringLiteral("3000"));
    EXPECT_EQ(dlg->replay().Path(), View().Path()) << "File, Replay sends the log the view shows";
}

// Go to takes a row as the No column counts it, or a time of day as the Time column
// shows it; what it cannot take it says.
TEST_F(LogViewWindow, GoToFindsRowsAndTimes) {
    OpenLogFromMenu(WriteLog());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == ROWS && State().contains("frames"); }, WAIT_MS));
    auto& goTo = Named<QLineEdit>(QStringLiteral("Go to"));
    const auto type = [&](const QString& typed) {
        goTo.selectAll();
        QTest::keyClicks(&goTo, typed);
        QTest::keyClick(&goTo, Qt::Key_Return);
    };
    // Times as the Time column shows them, to the millisecond of the local time of day.
    const QString time2500 = Cell(2500, 2), last = Cell(ROWS - 1, 2);
    ASSERT_EQ(time2500.size(), 12) << time2500.toStdString();
    struct Case {
        QString typed;
        int row;
    };
    for (const Case& c : {Case{"2048", 2047}, Case{time2500, 2500}, Case{time2500 + "4", 2501}, Case{"99999", 2999},
                          Case{Cell(0, 2).left(8), 0}}) {
        type(c.typed);
        EXPECT_EQ(CurrentRowShown(), static_cast<uint64_t>(c.row)) << c.typed.toStdString();
    }
    const auto noteSays = [&](const QString& typed, const QString& note) {
        type(typed);
        bool shown = false;
        for (QLabel* label : View().findChildren<QLabel*>()) shown |= label->text() == note;
        EXPECT_TRUE(shown) << typed.toStdString();
    };
    noteSays(last + "5", "No frame at or after " + last + "5");
    noteSays("row five", QStringLiteral("Type a row number or a time such as 14:03:27:045"));
}

// The table holds only the rows on the screen: the keys and the wheel move through the
// whole log all the same, the current row staying on the screen.
TEST_F(LogViewWindow, KeysAndWheelMoveThroughTheWholeLog) {
    OpenLogFromMenu(WriteLog());
    ASSERT_TRUE(QTest::qWaitFor([&] { return Rows() == ROWS && State().contains("frames"); }, WAIT_MS));
    QTableView& table = View().table();
    ASSERT_LT(table.model()->rowCount(), ROWS) << "the table holds the rows on the screen only";
    const int shown = table.model()->rowCount();
    table.setFocus();
    QTest::keyClick(&table, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(CurrentRowShown(), ROWS - 1u);
    EXPECT_EQ(table.model()->data(table.currentIndex()).toString(), QStringLiteral("3000"));
    QTest::keyClick(&table, Qt::Key_PageUp);
    EXPECT_EQ(CurrentRowShown(), ROWS - 1u - shown);
    QTest::keyClick(&table, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(CurrentRowShown(), 0u);
    for (int k = 0; k < shown + 5; ++k) QTest::keyClick(&table, Qt::Key_Down);
    EXPECT_EQ(CurrentRowShown(), shown + 5u) << "Down past the last row on the screen moves the rows";
    EXPECT_EQ(table.model()->data(table.currentIndex()).toString(), QString::number(shown + 6));
    QWheelEvent wheel(QPointF(5, 5), table.viewport()->mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    const uint64_t top = View().model().Top();
    QApplication::sendEvent(table.viewport(), &wheel);
    EXPECT_EQ(View().model().Top(), top + 3);
}

// Whatever the file, the view tells what it found and goes on working.
TEST_F(LogViewWindow, FilesThatCannotBeReadAreToldInTheView) {
    struct Case {
        const char* name;
        std::string bytes;
        const char* state;
    };
    const Case cases[] = {
        {"garbage.bin", std::string(5000, '\x01'), "The log cannot be opened: "},
        {"empty.log", "", "There are no frames in empty.log"},
        {"cut.log.gz", std::string("\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03", 10), "The log cannot be opened: "},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        WriteFileBytes(path, c.bytes);
        OpenLogFromMenu(path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return State().startsWith(QString::fromLatin1(c.state)); }, WAIT_MS))
            << c.name << ": " << State().toStdString();
        EXPECT_EQ(Rows(), 0u) << c.name;
    }
}

}  // namespace
}  // namespace tovrin::test
