// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/captions.h"
#include "app/control_ids.h"
#include "box_closer.h"
#include "gui/traffic_view.h"
#include "support/host_line.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

using namespace std::chrono_literals;

using UserActionTest = WindowTest;

TrafficRecord Row(const std::string& number, const std::string& frameId) {
    TrafficRecord row({number, "Receive", "14:03:27:045", "Data frame", "Standard frame", frameId, "2", "01 ff "});
    return row;
}

TEST_F(UserActionTest, TypedTextReachesTheHandlersWhileModelChangesNeverComeBack) {
    Start();
    QTest::keyClicks(&Widget<QLineEdit>(id::FILTER_ID), "7");
    QPlainTextEdit& data = Widget<QPlainTextEdit>(id::SEND_ROWS[0].data);
    data.moveCursor(QTextCursor::End);
    QTest::keyClicks(&data, " 99");
    EXPECT_TRUE(SettingsHave("Filter ID=000000007"));
    EXPECT_TRUE(SettingsHave("DATA=11 22 33 44 55 66 77 88 99"));

    dlg->controls().SetText(id::MASK_ID, "ABC");
    dlg->controls().SetText(id::SEND_ROWS[1].data, "01 02");
    dlg->controls().Select(id::WORK_MODE, 2);
    EXPECT_EQ(Widget<QLineEdit>(id::MASK_ID).text(), QStringLiteral("ABC"));
    EXPECT_EQ(Widget<QPlainTextEdit>(id::SEND_ROWS[1].data).toPlainText(), QStringLiteral("01 02"));
    EXPECT_EQ(Widget<QComboBox>(id::WORK_MODE).currentIndex(), 2);
    EXPECT_FALSE(SettingsHave("Mask ID="));
    EXPECT_FALSE(SettingsHave("DATA1="));
    EXPECT_FALSE(SettingsHave("MODE="));
}

TEST_F(UserActionTest, AChoiceInADropDownReachesItsHandler) {
    Start();
    QComboBox& type = Widget<QComboBox>(id::FRAME_TYPE);
    type.setFocus();
    QTest::keyClick(&type, Qt::Key_Up);
    EXPECT_EQ(dlg->controls().Get(id::FRAME_TYPE).selection, 0);
    EXPECT_TRUE(SettingsHave("TYPE=Standard frame"));
}

// Ticking the automatic answer never makes a sending command usable without a port, and
// a paused display can still be resumed.
TEST_F(UserActionTest, TheAutomaticAnswerLeavesSendingToThePortAndTheDisplayToPause) {
    Start();
    QCheckBox& answer = Widget<QCheckBox>(id::AUTO_ANSWER);
    QTest::mouseClick(&Widget<QPushButton>(id::PAUSE), Qt::LeftButton);
    for (int tick = 0; tick < 2; ++tick) {
        QTest::mouseClick(&answer, Qt::LeftButton);
        for (int sending : {id::SEND_MULTIPLE, id::STOP_SENDING, id::SEND_ROWS[0].button})
            EXPECT_FALSE(Widget<QPushButton>(sending).isEnabled()) << sending;
        EXPECT_TRUE(Widget<QPushButton>(id::CONTINUE).isEnabled());
    }
    QTest::mouseClick(&Widget<QPushButton>(id::CONTINUE), Qt::LeftButton);
    EXPECT_TRUE(Widget<QPushButton>(id::PAUSE).isEnabled());
}

TEST_F(UserActionTest, DigitsOnlyFieldsRefuseOtherCharacters) {
    Start();
    QLineEdit& total = Widget<QLineEdit>(id::BUFFER_FRAMES);
    total.selectAll();
    QTest::keyClicks(&total, "12a-3");
    EXPECT_EQ(total.text(), QStringLiteral("123"));
    EXPECT_EQ(dlg->controls().Get(id::BUFFER_FRAMES).text, "123");
    EXPECT_TRUE(SettingsHave("Total=123"));
}

TEST_F(UserActionTest, FramesOfTheVirtualConverterReachTheTrafficList) {
    Start();
    QLineEdit& port = *Widget<QComboBox>(id::PORT).lineEdit();
    port.selectAll();
    QTest::keyClicks(&port, VIRTUAL_PORT_NAME);

    QTest::mouseClick(&Widget<QPushButton>(id::OPEN), Qt::LeftButton);
    EXPECT_TRUE(Widget<QPushButton>(id::CLOSE).isEnabled());
    EXPECT_FALSE(Widget<QPushButton>(id::OPEN).isEnabled());
    ASSERT_TRUE(Widget<QPushButton>(id::SET_AND_START).isEnabled());

    // The converter passes bus traffic once it has been started.
    QTest::mouseClick(&Widget<QPushButton>(id::SET_AND_START), Qt::LeftButton);
    const QAbstractItemModel& rows = *window->trafficView().model();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows.rowCount() > 0; }, 5000));
    EXPECT_EQ(rows.data(rows.index(0, 0)).toString(), QStringLiteral("0"));
    EXPECT_EQ(rows.data(rows.index(0, 1)).toString(), QStringLiteral("Receive"));

    QTest::mouseClick(&Widget<QPushButton>(id::CLOSE), Qt::LeftButton);
    EXPECT_TRUE(Widget<QPushButton>(id::OPEN).isEnabled());
    EXPECT_FALSE(Widget<QPushButton>(id::SET_AND_START).isEnabled());
}

// The selection, not the row under the pointer, says what the double click shows:
// in the empty area below the rows it shows the rows selected before.
TEST_F(UserActionTest, DoubleClickShowsOneBoxPerSelectedRowInListOrder) {
    Start();
    for (const char* frameId : {"00000100", "00000200", "00000300"})
        dlg->trafficList().ReplaceAt(dlg->trafficList().size(),
                                     Row(std::to_string(dlg->trafficList().size()), frameId));
    gui::TrafficView& view = window->trafficView();
    view.trafficModel().Flush();
    const QAbstractItemModel& rows = *view.model();
    auto cellCentre = [&](int row) { return view.visualRect(rows.index(row, 3)).center(); };
    // Through the window, as the system delivers it: press, release, press, double click.
    auto doubleClick = [&](QPoint at) {
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, view.viewport()->mapTo(window.get(), at));
    };
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre(2));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, cellCentre(0));
    {
        BoxCloser boxes;
        doubleClick(cellCentre(2) + QPoint(0, 4 * view.rowHeight(2)));
        EXPECT_EQ(dlg->traffic().Selection(), (std::vector<int>{0, 2}));
        ASSERT_EQ(boxes.texts.size(), 2);
        EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("00000100"))) << boxes.texts[0].toStdString();
        EXPECT_TRUE(boxes.texts[1].contains(QStringLiteral("00000300"))) << boxes.texts[1].toStdString();
    }
    // On a row, the double click's first press selects that row alone.
    BoxCloser boxes;
    doubleClick(cellCentre(1));
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("00000200"))) << boxes.texts[0].toStdString();
}

// A 10 ms cyclic list into a 9600 baud line that takes nothing: the run stops at the
// first frame the line has no room for, with one box, and only frames that will go out
// are in the list.
TEST_F(UserActionTest, ACyclicRunTooFastForTheLineStopsWithOneBox) {
    HostLine line;
    line.PrepareHold();
    platform.ports = {{line.DevicePath(), ""}};
    Start("[COM]\nCOM Baud rate=9600\n");
    const auto press = [&](int button) { QTest::mouseClick(&Widget<QPushButton>(button), Qt::LeftButton); };
    press(id::OPEN);
    ASSERT_TRUE(dlg->port().IsOpen());
    press(id::SET_AND_START);
    ASSERT_EQ(line.Next(20).size(), 20u);
    line.Hold();
    dlg->frameList().ReplaceRows({{"0", "Standard frame", "Data frame", "123", "00 01 02 03 04 05 06 07"}});
    QLineEdit& interval = Widget<QLineEdit>(id::INTERVAL);
    interval.selectAll();
    QTest::keyClicks(&interval, "10");
    QTest::mouseClick(&Widget<QCheckBox>(id::CYCLE), Qt::LeftButton);

    BoxCloser boxes;
    press(id::SEND_MULTIPLE);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Widget<QPushButton>(id::SEND_MULTIPLE).isEnabled(); }, 10000));
    // Ten ticks that would come after the refusal send nothing and tell nothing more.
    EXPECT_TRUE(HoldsThroughout(100ms, [&] {
        return !Widget<QPushButton>(id::STOP_SENDING).isEnabled() && boxes.texts.size() == 1 &&
               dlg->trafficList().size() == 240 / 13;
    }));
    EXPECT_FALSE(Widget<QPushButton>(id::STOP_SENDING).isEnabled());
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(boxes.texts[0].toStdString(), RunOutpacesLineText(dlg->english()));
    EXPECT_EQ(dlg->trafficList().size(), 240 / 13);  // the run's quarter second at 960 bytes a second

    line.Resume();
    EXPECT_EQ(line.Next(1 << 20, std::chrono::milliseconds(500)).size(), 240u / 13 * 13);
}

}  // namespace
}  // namespace tovrin::test
