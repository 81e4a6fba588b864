// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>

#include "app/control_ids.h"
#include "gui/editable_list_view.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

// Settings text with two receive rows. The tests read row 0's identifier as 00000123 and row 1's
// as 000007FF, both in column 1.
constexpr const char* kTwoReceiveIds = "[RECEIVE SETTING]\ncfgCANA.ini RECEIVE ID=2:0;00000123;1;000007FF;\n";
// One send row, with "Data frame" in column 2 and "00000000" in column 3.
constexpr const char* kOneFrame =
    "[SEND SETTING]\nMUL FLAMES=1:0;Extended Frame;Data frame;00000000;00 01 02 03 04 05 06 07;\n";

class EditableListTest : public WindowTest {
protected:
    gui::EditableListView& View(int controlId) { return Widget<gui::EditableListView>(controlId); }

    // Clicks the centre of the cell's visual rect in the viewport, the widget that takes a view's
    // mouse events.
    void ClickCell(int controlId, int row, int column) {
        gui::EditableListView& view = View(controlId);
        const QRect cell = view.visualRect(view.model()->index(row, column));
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    }

    // Cell editors are children of the viewport. Only a visible one counts, and the result is
    // nullptr when no editor is open.
    template <class Editor>
    Editor* OpenEditor(int controlId) {
        for (Editor* editor : View(controlId).viewport()->findChildren<Editor*>())
            if (editor->isVisible()) return editor;
        return nullptr;
    }

    // Reads the list's stored data, not the view, so it shows what an edit committed.
    const std::string& ReceiveId(size_t row) const { return dlg->receiveIdList().Cell(row, 1); }

    // Clicks the View menu's title, then its one entry: the language switch.
    void ClickTheLanguageEntry() {
        auto* bar = window->findChild<QMenuBar*>();
        // Index 1 of the menu bar's actions is the View menu.
        QAction* view = bar->actions().at(1);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(view).center());
        QMenu& menu = *view->menu();
        // The popup must be exposed before its entry's geometry is valid to click on.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
        QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(menu.actions().at(0)).center());
    }
};

TEST_F(EditableListTest, AClickOnAnEditableCellSelectsItsRowAndOpensTheEditorOverTheCell) {
    Start(kTwoReceiveIds);
    ClickCell(id::RECEIVE_ID_LIST, 1, 1);
    EXPECT_EQ(dlg->receiveIdList().SelectedRow(), 1u);
    QLineEdit* editor = OpenEditor<QLineEdit>(id::RECEIVE_ID_LIST);
    ASSERT_NE(editor, nullptr);
    gui::EditableListView& view = View(id::RECEIVE_ID_LIST);
    // The editor lies exactly over the cell it edits.
    EXPECT_EQ(editor->geometry(), view.visualRect(view.model()->index(1, 1)));
    EXPECT_EQ(editor->text(), QStringLiteral("000007FF"));
    // The whole text is selected, so the first key typed replaces it, as the later tests rely on.
    EXPECT_EQ(editor->selectedText(), QStringLiteral("000007FF"));
    EXPECT_TRUE(editor->hasFocus());
}

TEST_F(EditableListTest, ClicksThatHitNoEditableCellOpenNoEditor) {
    Start(kTwoReceiveIds);
    ClickCell(id::RECEIVE_ID_LIST, 0, 0);  // the number column is read-only
    EXPECT_EQ(dlg->receiveIdList().SelectedRow(), 0u);
    EXPECT_FALSE(View(id::RECEIVE_ID_LIST).EditorOpen());

    gui::EditableListView& view = View(id::RECEIVE_ID_LIST);
    const QRect lastRow = view.visualRect(view.model()->index(1, 1));
    // Three row heights below the last row is empty viewport. The selection stays on row 0 and no
    // editor opens.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, lastRow.center() + QPoint(0, 3 * lastRow.height()));
    EXPECT_EQ(dlg->receiveIdList().SelectedRow(), 0u);
    EXPECT_FALSE(view.EditorOpen());
}

TEST_F(EditableListTest, TheTextEditorRefusesCharactersOutsideTheColumnsSetButNotEditingKeysOrPastes) {
    Start(kTwoReceiveIds);
    ClickCell(id::RECEIVE_ID_LIST, 1, 1);
    QLineEdit* editor = OpenEditor<QLineEdit>(id::RECEIVE_ID_LIST);
    ASSERT_NE(editor, nullptr);

    // "G" is not a hex digit, so the text stays as it was.
    QTest::keyClicks(editor, "G");
    EXPECT_EQ(editor->text(), QStringLiteral("000007FF"));
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClick(editor, Qt::Key_Backspace);
    // End and Backspace drop the last "F". The lower-case "a" is accepted, which gives "000007Fa".
    QTest::keyClicks(editor, "a");
    EXPECT_EQ(editor->text(), QStringLiteral("000007Fa"));

    // "XYZ" could not be typed here, yet a paste puts it in: only typed characters are filtered.
    QApplication::clipboard()->setText(QStringLiteral("XYZ"));
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor->text(), QStringLiteral("XYZ"));
}

TEST_F(EditableListTest, EnterKeepsTheTextAndEscapeRestoresIt) {
    Start(kTwoReceiveIds);
    ClickCell(id::RECEIVE_ID_LIST, 1, 1);
    // The "1f" replaces the selected "000007FF", and Return stores it as typed, with no padding to
    // eight digits.
    QTest::keyClicks(OpenEditor<QLineEdit>(id::RECEIVE_ID_LIST), "1f");
    QTest::keyClick(OpenEditor<QLineEdit>(id::RECEIVE_ID_LIST), Qt::Key_Return);
    EXPECT_EQ(ReceiveId(1), "1f");
    EXPECT_FALSE(View(id::RECEIVE_ID_LIST).EditorOpen());
    EXPECT_TRUE(View(id::RECEIVE_ID_LIST).hasFocus());

    ClickCell(id::RECEIVE_ID_LIST, 1, 1);
    QTest::keyClicks(OpenEditor<QLineEdit>(id::RECEIVE_ID_LIST), "2");
    // Escape drops the "2" and keeps the "1f" stored by the earlier Return.
    QTest::keyClick(OpenEditor<QLineEdit>(id::RECEIVE_ID_LIST), Qt::Key_Escape);
    EXPECT_EQ(ReceiveId(1), "1f");
    EXPECT_FALSE(View(id::RECEIVE_ID_LIST).EditorOpen());
    // Escape ends only the edit, not the window.
    EXPECT_TRUE(window->isVisible());
}

TEST_F(EditableListTest, LeavingTheListEndsTheEditAndTheListIsStoredAsShown) {
    Start(kTwoReceiveIds);
    ClickCell(id::RECEIVE_ID_LIST, 1, 1);
    QTest::keyClicks(OpenEditor<QLineEdit>(id::RECEIVE_ID_LIST), "5");
    // Moving the focus to the filter-ID field ends the edit and commits "5".
    QTest::mouseClick(&Widget<QLineEdit>(id::FILTER_ID), Qt::LeftButton);

    EXPECT_EQ(ReceiveId(1), "5");
    EXPECT_FALSE(View(id::RECEIVE_ID_LIST).EditorOpen());
    // The stored line carries "5" in row 1's identifier field, with row 0 unchanged.
    EXPECT_TRUE(SettingsHave("cfgCANA.ini RECEIVE ID=2:0;00000123;1;5;"));
}

TEST_F(EditableListTest, ADropDownCellOpensOnItsEntryAndTakesTheChoiceWhenTheListCloses) {
    Start(kOneFrame);
    // Column 2 holds the frame format, a choice of two entries.
    ClickCell(id::FRAME_LIST, 0, 2);
    QComboBox* editor = OpenEditor<QComboBox>(id::FRAME_LIST);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->count(), 2);
    EXPECT_EQ(editor->currentText(), QStringLiteral("Data frame"));

    editor->showPopup();
    editor->setCurrentIndex(1);
    editor->hidePopup();
    // Polled for up to 1000 ms, because the choice may reach the list only after hidePopup
    // returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->frameList().Cell(0, 2) == "Remote frame"; }, 1000));
    EXPECT_FALSE(View(id::FRAME_LIST).EditorOpen());
}

// The menu takes no focus from the list, and the switch reloads the lists from the
// settings file: the edit must be finished and stored before.
TEST_F(EditableListTest, ALanguageSwitchRightAfterACellEditKeepsTheEdit) {
    // No settings text; FRAMES_ADD adds row 0, whose defaults the stored line below shows.
    Start();
    QTest::mouseClick(&Widget<QPushButton>(id::FRAMES_ADD), Qt::LeftButton);
    ClickCell(id::FRAME_LIST, 0, 3);
    QTest::keyClicks(OpenEditor<QLineEdit>(id::FRAME_LIST), "abc");
    QTest::keyClick(OpenEditor<QLineEdit>(id::FRAME_LIST), Qt::Key_Return);
    ClickTheLanguageEntry();
    EXPECT_EQ(dlg->frameList().Cell(0, 3), "abc");
    // On failure the streamed Settings() prints the settings file.
    EXPECT_TRUE(SettingsHave("MUL FLAMES=1:0;Extended Frame;Data frame;abc;")) << Settings();

    // With the editor still open, and the switch chosen from the keyboard.
    window->activateWindow();
    // The menu leaves the window inactive. It is reactivated so the next clicks and keys reach it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ClickCell(id::FRAME_LIST, 0, 3);
    QTest::keyClicks(OpenEditor<QLineEdit>(id::FRAME_LIST), "def");
    // The switch chosen from the keyboard: View, then the entry under E, while "def" is still in
    // the open editor.
    UseMenu(Qt::Key_V, Qt::Key_E);
    EXPECT_EQ(dlg->frameList().Cell(0, 3), "def");
    EXPECT_TRUE(SettingsHave("MUL FLAMES=1:0;Extended Frame;Data frame;def;")) << Settings();
}

}  // namespace
}  // namespace tovrin::test
