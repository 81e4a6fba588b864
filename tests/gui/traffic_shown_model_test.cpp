// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "gui/traffic_shown_model.h"

namespace tovrin::test {
namespace {

TrafficRecord Row(uint32_t id, int number) {
    CanFrame frame;
    frame.id = id;
    TrafficRecord row(frame, Direction::Receive, LocalTime{}, true);
    row.SetNumber(number);
    return row;
}

FilterProgram Program(std::string_view expression) {
    return std::get<FilterProgram>(FilterProgram::Compile(expression, nullptr));
}

// The shown rows follow the table's flushes: new rows at the end, and rows that Total
// overwrites in place coming into view or leaving it where they stand.
class TrafficShownModelTest : public ::testing::Test {
protected:
    void Place(int position, uint32_t id) { list.ReplaceAt(position, Row(id, ++number)); }
    QStringList Numbers() const {
        QStringList numbers;
        for (int row = 0; row < shown.rowCount(); ++row) numbers << shown.index(row, 0).data().toString();
        return numbers;
    }

    TrafficList list;
    gui::TrafficTableModel rows{list};
    gui::TrafficShownModel shown{rows, list};
    int number = 0;
};

TEST_F(TrafficShownModelTest, NewRowsThatPassAreInsertedAtTheEndInOneStepPerFlush) {
    shown.SetFilter(Program("id == 1"));
    QSignalSpy inserted(&shown, &QAbstractItemModel::rowsInserted);
    for (uint32_t id : {1u, 2u, 1u, 1u}) Place(list.size(), id);
    EXPECT_EQ(shown.rowCount(), 0) << "nothing before the flush";
    rows.Flush();
    EXPECT_EQ(Numbers(), (QStringList{"1", "3", "4"}));
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][1].toInt(), 0);
    EXPECT_EQ(inserted[0][2].toInt(), 2);
}

TEST_F(TrafficShownModelTest, RowsOverwrittenInPlaceComeAndGoWhereTheyStand) {
    for (uint32_t id : {1u, 2u, 1u, 2u}) Place(list.size(), id);
    rows.Flush();
    shown.SetFilter(Program("id == 1"));
    ASSERT_EQ(Numbers(), (QStringList{"1", "3"}));
    QSignalSpy layout(&shown, &QAbstractItemModel::layoutChanged);
    QSignalSpy repainted(&shown, &QAbstractItemModel::dataChanged);
    // The user has selected list row 2 (frame 3): it stays selected where it moves.
    QPersistentModelIndex selected = shown.index(1, 0);

    Place(0, 2);  // the list wrapped round: row 0 now holds frame 5, of identifier 2
    Place(1, 1);  // and row 1 frame 6, of identifier 1
    rows.Flush();
    EXPECT_EQ(Numbers(), (QStringList{"6", "3"}));
    EXPECT_EQ(layout.count(), 1) << "one layout change for the batch";
    EXPECT_EQ(selected.row(), 1);
    EXPECT_EQ(selected.data().toString(), QStringLiteral("3"));

    Place(2, 1);  // stays shown, with its new number: repainted, not moved
    rows.Flush();
    EXPECT_EQ(Numbers(), (QStringList{"6", "7"}));
    EXPECT_EQ(layout.count(), 1);
    EXPECT_EQ(repainted.count(), 2);

    Place(1, 2);  // the selected row's neighbour leaves: the selection moves up with its row
    rows.Flush();
    EXPECT_EQ(Numbers(), (QStringList{"7"}));
    EXPECT_EQ(selected.row(), 0);
}

TEST_F(TrafficShownModelTest, AClearEmptiesTheShownRowsAndTheFilterStays) {
    shown.SetFilter(Program("id == 1"));
    for (uint32_t id : {1u, 2u}) Place(list.size(), id);
    rows.Flush();
    list.Clear();
    EXPECT_EQ(shown.rowCount(), 0);
    for (uint32_t id : {2u, 1u}) Place(list.size(), id);
    rows.Flush();
    EXPECT_EQ(Numbers(), (QStringList{"4"}));
}

}  // namespace
}  // namespace tovrin::test
