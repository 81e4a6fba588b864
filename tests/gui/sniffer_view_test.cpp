// SPDX-License-Identifier: GPL-3.0-or-later
// The Sniffer view in the real window, fed through the window's frame stream and
// driven by keys and typing on its widgets.
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

#include "gui/sniffer_bytes_delegate.h"
#include "gui/sniffer_heat_map.h"
#include "gui/sniffer_table_model.h"
#include "gui/sniffer_view.h"
#include "gui/workspace.h"
#include "support/can_frames.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

class SnifferViewTest : public WindowTest {
protected:
    void SetUp() override {
        Start();
        window->workspace().ShowAnalysisLayout();
        window->workspace().Raise(View());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&Table()));
    }

    gui::SnifferView& View() const { return window->snifferView(); }
    QTableView& Table() const { return View().Table(); }
    gui::SnifferTableModel& Model() const { return View().Model(); }

    void Send(uint32_t id, const Bytes& data, FrameFormat format = FrameFormat::Standard) {
        FrameEvent event;
        event.epochMicros = platform.Now().epochMicros;
        event.frame = MakeFrame(id, format, FrameType::Data, data);
        dlg->frameStream().Publish(event);
    }

    // The identifiers in the table's order, as the table shows them.
    QStringList Ids() const {
        QStringList ids;
        for (int row = 0; row < Model().rowCount(); ++row)
            ids << Model().index(row, gui::SnifferTableModel::IdColumn).data().toString();
        return ids;
    }
    uint64_t Changed(int row) const {
        return Model()
            .index(row, gui::SnifferTableModel::DataColumn)
            .data(gui::SnifferTableModel::ChangedBitsRole)
            .toULongLong();
    }
    bool WaitForRows(int count) const {
        return QTest::qWaitFor([&] { return Model().rowCount() == count; }, 5000);
    }
    void ClickRow(int row) {
        const QRect cell = Table().visualRect(Model().index(row, gui::SnifferTableModel::IdColumn));
        QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, cell.center());
    }
    template <class W>
    W& Named(const char* name) const {
        for (W* widget : View().findChildren<W*>())
            if (widget->accessibleName() == QString::fromUtf8(name)) return *widget;
        throw std::logic_error(std::string("no widget named ") + name);
    }
};

// Standard and extended identifiers of the same number are rows of their own; the
// bits that changed show as changed, with the bytes, count and length.
TEST_F(SnifferViewTest, ARowPerIdentifierWithItsChangedBits) {
    Send(0x100, {0x00, 0x11});
    Send(0x100, {0x81, 0x11});
    Send(0x100, {0x81, 0x13});
    Send(0x100, {0xAA}, FrameFormat::Extended);
    ASSERT_TRUE(WaitForRows(2));
    EXPECT_EQ(Ids(), (QStringList{"100", "00000100"}));
    const auto cell = [&](int row, int column) { return Model().index(row, column).data().toString(); };
    EXPECT_EQ(cell(0, gui::SnifferTableModel::DataColumn), "81 13");
    EXPECT_EQ(cell(0, gui::SnifferTableModel::CountColumn), "3");
    EXPECT_EQ(cell(0, gui::SnifferTableModel::LengthColumn), "2");
    EXPECT_EQ(cell(1, gui::SnifferTableModel::DataColumn), "AA");
    EXPECT_EQ(Changed(0), 0x0281u);  // bits 0 and 7, then bit 9
    EXPECT_EQ(Changed(1), 0u);       // a single frame changed nothing
    // A second later the highlight is gone without another frame.
    EXPECT_TRUE(QTest::qWaitFor([&] { return Changed(0) == 0; }, 5000));
}

// N notches the current row's changing bits and U un-notches them; with Shift both
// act on every row. Notched bits no longer show when they change again.
TEST_F(SnifferViewTest, NotchKeysPerRowAndForAll) {
    const auto churn = [&](uint8_t step) {
        Send(0x200, {step, 0});
        Send(0x300, {0, step});
    };
    churn(1);
    churn(2);
    ASSERT_TRUE(WaitForRows(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Changed(0) != 0 && Changed(1) != 0; }, 5000));
    ClickRow(0);
    QTest::keyClick(&Table(), Qt::Key_N);
    EXPECT_EQ(Changed(0), 0u);
    EXPECT_EQ(Changed(1), 0x0300u);
    churn(3);  // bits 0 and 1 of 200 change once more: still notched
    View().Redraw();
    EXPECT_EQ(Changed(0), 0u);

    QTest::keyClick(&Table(), Qt::Key_U);
    EXPECT_EQ(Changed(0), 0x3u);
    QTest::keyClick(&Table(), Qt::Key_N, Qt::ShiftModifier);
    EXPECT_EQ(Changed(0), 0u);
    EXPECT_EQ(Changed(1), 0u);
    QTest::keyClick(&Table(), Qt::Key_U, Qt::ShiftModifier);
    EXPECT_EQ(Changed(0), 0x3u);
    EXPECT_EQ(Changed(1), 0x0300u);
}

// The filter takes identifiers and ranges as typed; a text that is not one keeps the
// last filter and says what is wrong.
TEST_F(SnifferViewTest, FilterByIdentifierOrRange) {
    for (const uint32_t id : {0x100u, 0x250u, 0x2FFu, 0x300u}) Send(id, {1});
    Send(0x250, {1}, FrameFormat::Extended);
    ASSERT_TRUE(WaitForRows(5));
    auto& filter = Named<QLineEdit>("Sniffer identifier filter");
    filter.setFocus();
    QTest::keyClicks(&filter, "200-2FF");
    EXPECT_EQ(Ids(), (QStringList{"250", "2FF"}));
    QTest::keyClicks(&filter, ",00000250");
    EXPECT_EQ(Ids(), (QStringList{"250", "2FF", "00000250"}));
    QTest::keyClicks(&filter, ",zz");
    EXPECT_EQ(Ids(), (QStringList{"250", "2FF", "00000250"}));
    EXPECT_FALSE(filter.toolTip().isEmpty());
    filter.clear();
    EXPECT_EQ(Model().rowCount(), 5);
    EXPECT_TRUE(filter.toolTip().isEmpty());
}

// S switches to rate order, fastest first, and back; the current row stays current.
TEST_F(SnifferViewTest, OrderByRateKeepsTheCurrentRow) {
    // 0x700 comes ten times as often as 0x010 within the last second.
    Send(0x010, {1});
    for (int i = 0; i < 10; ++i) Send(0x700, {static_cast<uint8_t>(i)});
    ASSERT_TRUE(WaitForRows(2));
    ClickRow(1);
    auto& order = Named<QComboBox>("Sniffer order");
    // The rates count whole tenths of a second, so wait until they show.
    QTest::keyClick(&Table(), Qt::Key_S);
    EXPECT_EQ(order.currentIndex(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Ids() == QStringList({"700", "010"}); }, 5000));
    EXPECT_EQ(Table().currentIndex().row(), 0);  // still 700
    QTest::keyClick(&Table(), Qt::Key_S);
    EXPECT_EQ(Ids(), (QStringList{"010", "700"}));
    EXPECT_EQ(Table().currentIndex().row(), 1);
}

// B opens the row's 64-cell grid beneath its bytes and closes it again; the grid goes
// with the identifier when rows move.
TEST_F(SnifferViewTest, BitGridOnDemand) {
    Send(0x300, {1});
    Send(0x100, {1});
    ASSERT_TRUE(WaitForRows(2));
    const int plain = Table().rowHeight(0);
    ClickRow(1);
    QTest::keyClick(&Table(), Qt::Key_B);
    EXPECT_TRUE(Model().GridShown(1));
    EXPECT_GE(Table().rowHeight(1), 8 * gui::SnifferBytesDelegate::GRID_CELL);
    EXPECT_EQ(Table().rowHeight(0), plain);
    Send(0x200, {1});  // comes between them
    ASSERT_TRUE(WaitForRows(3));
    EXPECT_TRUE(Model().GridShown(2));
    EXPECT_EQ(Table().rowHeight(1), plain);
    EXPECT_GE(Table().rowHeight(2), 8 * gui::SnifferBytesDelegate::GRID_CELL);
    QTest::keyClick(&Table(), Qt::Key_B);
    EXPECT_FALSE(Model().GridShown(2));
    EXPECT_EQ(Table().rowHeight(2), plain);
}

// H shows the heat map of the current row's identifier: changes per bit over every
// frame seen and each bit's share of ones; it follows the current row.
TEST_F(SnifferViewTest, HeatMapOfTheCurrentRow) {
    // Bit 0 of 0x100 toggles each frame, bit 9 is always set; 0x200 never changes.
    for (int i = 0; i < 10; ++i) Send(0x100, {static_cast<uint8_t>(i & 1), 0x02});
    Send(0x200, {0xFF});
    ASSERT_TRUE(WaitForRows(2));
    gui::SnifferHeatMap& heat = View().HeatMap();
    EXPECT_FALSE(heat.isVisible());
    ClickRow(0);
    QTest::keyClick(&Table(), Qt::Key_H);
    ASSERT_TRUE(heat.isVisible());
    EXPECT_EQ(heat.accessibleName(), "Bit heat map");
    EXPECT_TRUE(heat.Title().contains("100"));
    EXPECT_TRUE(heat.Title().contains("10"));
    EXPECT_EQ(heat.Cells()[0].changes, 9u);
    EXPECT_DOUBLE_EQ(heat.Cells()[0].onesShare, 0.5);
    EXPECT_EQ(heat.Cells()[9].changes, 0u);
    EXPECT_DOUBLE_EQ(heat.Cells()[9].onesShare, 1);
    EXPECT_DOUBLE_EQ(heat.Cells()[40].onesShare, 0);  // beyond the two bytes

    QTest::keyClick(&Table(), Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return heat.Title().contains("200"); }, 5000));
    EXPECT_EQ(heat.Cells()[0].changes, 0u);
    EXPECT_DOUBLE_EQ(heat.Cells()[7].onesShare, 1);
    QTest::keyClick(&Table(), Qt::Key_H);
    EXPECT_FALSE(heat.isVisible());
}

}  // namespace
}  // namespace tovrin::test
