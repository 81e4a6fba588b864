// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/control_ids.h"
#include "gui/editable_list_view.h"
#include "gui/traffic_view.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

constexpr const char* kListsWithRows =
    "[RECEIVE SETTING]\ncfgCANA.ini RECEIVE ID=2:0;00000123;1;000007FF;\n"
    "[SEND SETTING]\nMUL FLAMES=1:0;Extended Frame;Data frame;00000000;00 01 02 03 04 05 06 07;\n";

// Reading order: the traffic column top to bottom, then the groups top to bottom and
// each group left to right, then the send rows left to right. Read-only fields (the
// bus state, the custom rate) are no stops.
// The traffic list's filter box is no control of the converter's: FocusedControl names it 0.
constexpr int FILTER_BOX = 0;

std::vector<int> ReadingOrder() {
    std::vector<int> order = {
        id::BUFFER_FRAMES, id::AUTO_SAVE, id::RECEIVE_ONLY, id::STATISTICS, id::CLEAR_LIST, id::PAUSE, id::CONTINUE,
        id::SAVE, FILTER_BOX, id::TRAFFIC_LIST, id::BUS_MONITOR,
        // Configure COM
        id::PORT, id::REFRESH, id::OPEN, id::COM_BAUD, id::CHANGE_BAUD, id::CLOSE,
        // Configure Receive ID, beside it
        id::RECEIVE_ID_LIST, id::RECEIVE_ID_ADD, id::RECEIVE_ID_DELETE, id::RECEIVE_ID_ENABLE, id::RECEIVE_ID_DISABLE,
        // Configure CAN
        id::WORK_MODE, id::FRAME_TYPE, id::FILTER_ID, id::MASK_ID, id::STANDARD_BIT_RATE, id::CUSTOM_BIT_RATE_CHECK,
        id::SJW, id::BS1, id::BS2, id::PRESCALER, id::NO_RETRANSMIT, id::SET_AND_START,
        // Frames/Auto Answer
        id::FRAME_LIST, id::FRAMES_ADD, id::FRAMES_DELETE, id::FRAMES_CLEAR, id::INTERVAL, id::CYCLE, id::AUTO_ANSWER,
        id::STOP_SENDING, id::SEND_MULTIPLE, id::EXIT};
    for (const id::SendRowIds& row : id::SEND_ROWS)
        order.insert(order.end(), {row.frameType, row.identifier, row.data, row.button});
    return order;
}

class KeyboardTest : public WindowTest {
protected:
    // The control whose widget holds the focus, itself or in a part of it; 0 for none.
    int FocusedControl() const {
        for (const QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget())
            for (const auto& [controlId, control] : dlg->controls().All())
                if (window->widgetFor(controlId) == widget) return controlId;
        return 0;
    }

    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, key, modifiers);
    }

    void FocusOn(int controlId) {
        window->widgetFor(controlId)->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(FocusedControl(), controlId);
    }

    gui::EditableListView& List(int controlId) { return Widget<gui::EditableListView>(controlId); }

    // The open cell editor of a list.
    template <class Editor>
    Editor* CellEditor(int controlId) {
        for (Editor* editor : List(controlId).viewport()->template findChildren<Editor*>())
            if (editor->isVisible()) return editor;
        return nullptr;
    }
};

TEST_F(KeyboardTest, TabFollowsReadingOrderAndShiftTabGoesBack) {
    Start(kListsWithRows);
    for (int row = 0; row < 3; ++row) {
        TrafficRecord record(
            {std::to_string(row), "Receive", "14:03:27:045", "Data frame", "Standard frame", "00000123", "0", ""});
        dlg->AddTrafficRecord(record, false);
    }
    window->trafficView().trafficModel().Flush();
    // Every control as it is once the converter runs: all of them stops.
    for (const auto& [controlId, control] : dlg->controls().All()) dlg->controls().Enable(controlId, true);

    const std::vector<int> order = ReadingOrder();
    FocusOn(order.front());
    std::vector<int> forward;
    for (size_t i = 0; i < order.size(); ++i) {
        forward.push_back(FocusedControl());
        Press(Qt::Key_Tab);
    }
    EXPECT_EQ(forward, order);
    EXPECT_EQ(FocusedControl(), order.front()) << "round to the start";

    std::vector<int> backward;
    for (size_t i = 0; i < order.size(); ++i) {
        Press(Qt::Key_Backtab);
        backward.push_back(FocusedControl());
    }
    EXPECT_EQ(backward, std::vector<int>(order.rbegin(), order.rend()));
}

TEST_F(KeyboardTest, AButtonThatDisablesItselfHandsTheFocusToItsCounterpart) {
    Start();
    QLineEdit& port = *Widget<QComboBox>(id::PORT).lineEdit();
    port.selectAll();
    QTest::keyClicks(&port, VIRTUAL_PORT_NAME);

    const std::pair<int, int> steps[] = {
        {id::OPEN, id::CLOSE}, {id::CLOSE, id::OPEN}, {id::PAUSE, id::CONTINUE}, {id::CONTINUE, id::PAUSE}};
    for (const auto& [pressed, next] : steps) {
        FocusOn(pressed);
        Press(Qt::Key_Space);
        EXPECT_FALSE(window->widgetFor(pressed)->isEnabled()) << "control " << pressed;
        EXPECT_TRUE(QTest::qWaitFor([&] { return FocusedControl() == next; }, 1000))
            << "after " << pressed << " the focus is on " << FocusedControl();
    }
}

TEST_F(KeyboardTest, TextCellsEditFromTheKeyboard) {
    Start(kListsWithRows);
    FocusOn(id::RECEIVE_ID_LIST);  // on the first row, whose number cannot be edited
    Press(Qt::Key_F2);
    QLineEdit* editor = CellEditor<QLineEdit>(id::RECEIVE_ID_LIST);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->selectedText(), QStringLiteral("00000123"));
    QTest::keyClicks(editor, "1ffffff");
    Press(Qt::Key_Return);
    EXPECT_EQ(dlg->receiveIdList().SelectedRow(), 0u);
    EXPECT_EQ(dlg->receiveIdList().Cell(0, 1), "1ffffff");
    EXPECT_EQ(FocusedControl(), id::RECEIVE_ID_LIST);

    Press(Qt::Key_Return);
    ASSERT_NE(CellEditor<QLineEdit>(id::RECEIVE_ID_LIST), nullptr);
    QTest::keyClicks(CellEditor<QLineEdit>(id::RECEIVE_ID_LIST), "9");
    Press(Qt::Key_Escape);
    EXPECT_EQ(dlg->receiveIdList().Cell(0, 1), "1ffffff");

    // A character typed on the list starts the edit with it; Tab ends it and goes on.
    Press(Qt::Key_Down);
    Press(Qt::Key_7);
    ASSERT_NE(CellEditor<QLineEdit>(id::RECEIVE_ID_LIST), nullptr);
    EXPECT_EQ(CellEditor<QLineEdit>(id::RECEIVE_ID_LIST)->text(), QStringLiteral("7"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(dlg->receiveIdList().Cell(1, 1), "7");
    EXPECT_EQ(FocusedControl(), id::RECEIVE_ID_ADD);
    EXPECT_TRUE(SettingsHave("cfgCANA.ini RECEIVE ID=2:0;1ffffff;1;7;"));
}

TEST_F(KeyboardTest, DropDownCellsOpenWithAltDownAndTakeTheChoice) {
    Start(kListsWithRows);
    FocusOn(id::FRAME_LIST);
    Press(Qt::Key_Right);  // Frame Type: standard or extended
    Press(Qt::Key_Down, Qt::AltModifier);
    QComboBox* editor = CellEditor<QComboBox>(id::FRAME_LIST);
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the drop-down's list is open";
    QAbstractItemView& entries = *editor->view();
    QTest::keyClick(&entries, Qt::Key_Up);
    QTest::keyClick(&entries, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->frameList().Cell(0, 1) == "Standard frame"; }, 1000));

    // The offscreen platform leaves no window active when a popup closes; a desktop
    // gives the activation back to the window.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(FocusedControl(), id::FRAME_LIST);

    // F2 opens it closed: the arrows choose, Enter keeps.
    Press(Qt::Key_Right);  // Frame Format: data or remote
    Press(Qt::Key_F2);
    ASSERT_NE(CellEditor<QComboBox>(id::FRAME_LIST), nullptr);
    Press(Qt::Key_Down);
    Press(Qt::Key_Return);
    EXPECT_EQ(dlg->frameList().Cell(0, 2), "Remote frame");
}

}  // namespace
}  // namespace tovrin::test
