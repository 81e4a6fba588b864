// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "gui/traffic_table_model.h"

namespace tovrin::test {
namespace {

// Each row gets eight column texts, and the number goes into the first column, so a cell read back
// shows which row it came from: Row(30) shows "30" in column 0.
TrafficRecord Row(int number) {
    return TrafficRecord(
        {std::to_string(number), "Receive", "14:03:27:045", "Data frame", "Standard frame", "00000123", "0", ""});
}

// The view learns of changes only when the model flushes, in one batch.
class TrafficTableModelTest : public ::testing::Test {
protected:
    void Append(int count) {
        // ReplaceAt at index size() adds a row at the end, and each new row is numbered by the
        // list's size at that moment, so Append(5) on an empty list makes rows "0" to "4".
        for (int i = 0; i < count; ++i) list.ReplaceAt(list.size(), Row(list.size()));
    }
    QString Cell(int row, int column) const { return model.data(model.index(row, column), Qt::DisplayRole).toString(); }

    TrafficList list;
    // The list is declared before the model and the spies after it, so each is constructed after
    // what it refers to.
    gui::TrafficTableModel model{list};
    // Each spy stores the arguments of every emission; for rowsInserted these are parent, first
    // and last, so [n][1] is the first new row and [n][2] the last, inclusive.
    QSignalSpy inserted{&model, &QAbstractItemModel::rowsInserted};
    QSignalSpy changed{&model, &QAbstractItemModel::dataChanged};
    QSignalSpy reset{&model, &QAbstractItemModel::modelReset};
    QSignalSpy flushed{&model, &gui::TrafficTableModel::Flushed};
};

TEST_F(TrafficTableModelTest, AppendedRowsAreAnnouncedTogetherAtTheFlush) {
    Append(3);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(inserted.count(), 0);

    model.Flush();
    EXPECT_EQ(model.rowCount(), 3);
    // One signal covers all three rows, 0 to 2, rather than one per append.
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 2);
    EXPECT_EQ(Cell(2, 0), QStringLiteral("2"));
    EXPECT_EQ(flushed.count(), 1);
}

TEST_F(TrafficTableModelTest, ReplacedRowsAreRepaintedOnceAndNewRowsFollow) {
    Append(5);
    model.Flush();
    list.ReplaceAt(3, Row(30));
    list.ReplaceAt(1, Row(10));
    Append(1);
    model.Flush();

    // Rows 3 and 1 were replaced, and one dataChanged spans top-left row 1 to bottom-right row 3,
    // which takes in the untouched row 2 too.
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toModelIndex().row(), 1);
    EXPECT_EQ(changed[0][1].toModelIndex().row(), 3);
    // The first insertion is the earlier flush of rows 0 to 4; the second covers only the appended
    // row 5.
    ASSERT_EQ(inserted.count(), 2);
    EXPECT_EQ(inserted[1][1].toInt(), 5);
    EXPECT_EQ(inserted[1][2].toInt(), 5);
    EXPECT_EQ(Cell(1, 0), QStringLiteral("10"));
}

// Rows made from their frames show their texts in the language each was made in.
TEST_F(TrafficTableModelTest, RowsMadeFromFramesShowTheirTextsInTheirOwnLanguage) {
    CanFrame frame;
    frame.id = 0x18ff0001;
    frame.format = FrameFormat::Extended;
    // Two bytes are carried but only data[0] is set, so the expected data text is "ab 00 ", with a
    // trailing space.
    frame.length = frame.carried = 2;
    frame.data[0] = 0xab;
    const LocalTime time{2026, 3, 4, 14, 3, 27, 45, 0};
    // The first record is made in English and the second not, so row 0 shows the English texts and
    // row 1 the Chinese ones.
    for (const bool english : {true, false})
        list.ReplaceAt(list.size(), TrafficRecord(frame, Direction::Receive, time, english));
    model.Flush();
    const QStringList texts[] = {
        {"", "Receive", "14:03:27:045", "Data frame", "Extended frame", "18ff0001", "2", "ab 00 "},
        {"", "接受", "14:03:27:045", "数据帧", "扩展帧", "18ff0001", "2", "ab 00 "},
    };
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < TRAFFIC_COLUMN_COUNT; ++column)
            EXPECT_EQ(Cell(row, column), texts[row][column]) << row << "," << column;
}

TEST_F(TrafficTableModelTest, AFlushWithNothingNewSaysNothing) {
    Append(2);
    model.Flush();
    model.Flush();
    // The second flush has nothing pending, so it emits neither Flushed nor any row signal.
    EXPECT_EQ(flushed.count(), 1);
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(TrafficTableModelTest, TheTimerFlushesWithoutBeingAsked) {
    Append(4);
    // Flush is never called here; qWaitFor runs the event loop for up to a second so the model's
    // own timer can flush.
    EXPECT_TRUE(QTest::qWaitFor([&] { return model.rowCount() == 4; }, 1000));
    EXPECT_EQ(inserted.count(), 1);
}

TEST_F(TrafficTableModelTest, ClearingEmptiesTheTableAtOnceAndDropsWhatWasPending) {
    Append(3);
    model.Flush();
    Append(2);
    list.ReplaceAt(0, Row(7));
    // Clear resets the model at once, without a flush, and drops the two pending appends and the
    // replacement of row 0.
    list.Clear();
    EXPECT_EQ(reset.count(), 1);
    EXPECT_EQ(model.rowCount(), 0);

    model.Flush();
    // The pending work was dropped, so this flush adds nothing to the single insertion made before
    // the clear.
    EXPECT_EQ(inserted.count(), 1);
    EXPECT_EQ(changed.count(), 0);
    Append(1);
    model.Flush();
    // After the clear, appending starts again at row 0.
    EXPECT_EQ(model.rowCount(), 1);
}

}  // namespace
}  // namespace tovrin::test
