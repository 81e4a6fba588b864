// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/control_ids.h"
#include "support/host_line.h"

namespace tovrin {
namespace {

using test::Hex;
using test::HostLineTest;
using test::ToHex;

// Fixture over HostLineTest, which supplies StartOnLine and Next for reading the bytes the window
// sends.
class ReceiveIds : public HostLineTest {
protected:
    // The stored form is a count, a colon, then "row;id;" for each row, for example
    // "2:0;00000000;1;00000000;". "<absent>" tells a missing key apart from an empty one.
    std::string Stored() const {
        return dlg->profile().ReadWholeText("RECEIVE SETTING", "cfgCANA.ini RECEIVE ID", "<absent>");
    }
    ListModel& List() { return dlg->receiveIdList(); }

    // As the user does it: click into the cell, type, leave the editor.
    void EditId(size_t row, const std::string& text) {
        // Column 1 holds the identifier, and column 0 holds the row number.
        List().BeginEditAt(row, 1);
        List().EndEdit(text);
    }
    void AddRows(int count) {
        for (int i = 0; i < count; ++i) dlg->Click(id::RECEIVE_ID_ADD);
    }
};

TEST_F(ReceiveIds, TenAddsNumberTheRowsAndTheEleventhIsRefused) {
    Start();
    AddRows(10);
    ASSERT_EQ(List().RowCount(), 10u);
    // The value is built as the list must store it: "10:" then "0;00000000;" through
    // "9;00000000;".
    std::string expected = "10:";
    for (size_t row = 0; row < 10; ++row) {
        EXPECT_EQ(List().Cell(row, 0), std::to_string(row));
        EXPECT_EQ(List().Cell(row, 1), "00000000");
        expected += std::to_string(row) + ";00000000;";
    }
    // The row just added becomes both the selected and the focused row.
    EXPECT_EQ(List().SelectedRow(), 9u);
    EXPECT_EQ(List().FocusedRow(), 9u);
    EXPECT_EQ(Stored(), expected);
    EXPECT_TRUE(platform.boxes.empty());

    // The eleventh Add is refused with a box, and both the list and the stored value stay as they
    // were.
    dlg->Click(id::RECEIVE_ID_ADD);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(platform.boxes[0].text, "Set ID can not be more than 10");
    EXPECT_EQ(platform.boxes[0].caption, APP_TITLE);
    EXPECT_EQ(List().RowCount(), 10u);
    EXPECT_EQ(Stored(), expected);

    // A language switch reloads the list from the stored value and shows later messages in
    // Chinese.
    dlg->OnLanguageSwitch();
    EXPECT_EQ(List().RowCount(), 10u) << "reloaded from the stored value";
    dlg->Click(id::RECEIVE_ID_ADD);
    ASSERT_EQ(platform.boxes.size(), 2u);
    EXPECT_EQ(platform.boxes[1].text, "设置不能超过10个ID");
}

TEST_F(ReceiveIds, DeleteRemovesTheLastRowWhateverIsSelected) {
    Start();
    AddRows(3);
    List().SelectRow(0);
    dlg->Click(id::RECEIVE_ID_DELETE);
    ASSERT_EQ(List().RowCount(), 2u);
    EXPECT_EQ(List().Cell(1, 0), "1");
    // The selection and focus move to what is now the last row.
    EXPECT_EQ(List().SelectedRow(), 1u) << "the new last row";
    EXPECT_EQ(List().FocusedRow(), 1u);
    EXPECT_EQ(Stored(), "2:0;00000000;1;00000000;");

    // There are three deletes on two rows: the extra delete on an empty list keeps it empty, and
    // the stored value becomes "0:".
    dlg->Click(id::RECEIVE_ID_DELETE);
    dlg->Click(id::RECEIVE_ID_DELETE);
    dlg->Click(id::RECEIVE_ID_DELETE);
    EXPECT_EQ(List().RowCount(), 0u);
    EXPECT_EQ(Stored(), "0:");
}

TEST_F(ReceiveIds, EditedCellsAreStoredWhenTheListLosesFocusAndComeBack) {
    Start();
    AddRows(2);
    EditId(1, "000007FF");
    // Editing alone stores nothing; the list is written only when it loses focus.
    EXPECT_EQ(Stored(), "2:0;00000000;1;00000000;") << "not yet";
    dlg->LoseFocus(id::RECEIVE_ID_LIST);
    EXPECT_EQ(Stored(), "2:0;00000000;1;000007FF;");

    // A fresh Start reloads the list from the settings file.
    Start();
    ASSERT_EQ(List().RowCount(), 2u);
    EXPECT_EQ(List().Cell(1, 1), "000007FF");
}

TEST_F(ReceiveIds, EnableSendsTheIdentifiersInListOrder) {
    // The packet is AA 55, then 10, the count, each identifier as 4 bytes with the low byte first,
    // and a last byte. That last byte is the low byte of the sum from 10 on: 10+02+01+02 = 15.
    // "7FF" goes out as FF 07 00 00.
    const struct {
        std::vector<std::string> ids;
        const char* packet;
    } cases[] = {
        {{"00000001", "00000002"}, "AA 55 10 02 01 00 00 00 02 00 00 00 15"},
        {{"7FF", "1FFFFFFF"}, "AA 55 10 02 FF 07 00 00 FF FF FF 1F 34"},
        {{}, "AA 55 10 00 10"},
    };
    StartOnLine();
    for (const auto& c : cases) {
        while (List().RowCount() > 0) dlg->Click(id::RECEIVE_ID_DELETE);
        AddRows(static_cast<int>(c.ids.size()));
        for (size_t row = 0; row < c.ids.size(); ++row) EditId(row, c.ids[row]);
        dlg->Click(id::RECEIVE_ID_ENABLE);
        // The packet is 4 bytes per identifier plus 5 fixed bytes.
        EXPECT_EQ(Next(4 * c.ids.size() + 5), ToHex(Hex(c.packet)));
    }
    EXPECT_TRUE(platform.boxes.empty());
}

// A 9-digit identifier and an empty one are both errors, and one bad row is enough to refuse the
// whole list.
TEST_F(ReceiveIds, EnableRefusesTheWholeListForOneBadIdentifier) {
    const struct {
        const char* bad;
        bool english;
        const char* message;
    } cases[] = {
        {"123456789", true, "ID error"},
        {"", true, "ID error"},
        {"123456789", false, "ID有错误"},
    };
    StartOnLine();
    AddRows(2);
    for (const auto& c : cases) {
        // The language is switched only when it differs from what the case expects.
        if (dlg->english() != c.english) dlg->OnLanguageSwitch();
        EditId(0, "00000001");
        EditId(1, c.bad);
        platform.boxes.clear();
        dlg->Click(id::RECEIVE_ID_ENABLE);
        ASSERT_EQ(platform.boxes.size(), 1u) << c.bad;
        EXPECT_EQ(platform.boxes[0].text, c.message);
        EXPECT_EQ(platform.boxes[0].caption, APP_TITLE);

        // Disable sends the empty-list packet. Finding it as the very next 5 bytes shows that
        // Enable sent nothing before it.
        dlg->Click(id::RECEIVE_ID_DISABLE);
        EXPECT_EQ(Next(5), "AA 55 10 00 10") << "the earlier row was not sent either";
    }
}

TEST_F(ReceiveIds, DisableLeavesTheListAndTheSettingsAlone) {
    StartOnLine();
    AddRows(2);
    EditId(0, "123");
    dlg->LoseFocus(id::RECEIVE_ID_LIST);
    // The whole settings text is kept, so any later write by Disable would show up as a
    // difference.
    const std::string before = Settings();
    dlg->Click(id::RECEIVE_ID_DISABLE);
    EXPECT_EQ(Next(5), "AA 55 10 00 10");
    EXPECT_EQ(List().RowCount(), 2u);
    EXPECT_EQ(List().Cell(0, 1), "123");
    EXPECT_EQ(Settings(), before);
}

// Only a hand-edited settings file holds more than ten; all of them are sent.
TEST_F(ReceiveIds, StoredListOfMoreThanTenIsSentWhole) {
    // The ids are one-byte hex texts from "01" to "0C", each of which goes out as that byte
    // followed by 00 00 00.
    std::string value = "12:";
    for (int row = 0; row < 12; ++row)
        value += std::to_string(row) + ";" + ToHex({static_cast<uint8_t>(row + 1)}) + ";";
    WriteSettings("[RECEIVE SETTING]\r\ncfgCANA.ini RECEIVE ID=" + value + "\r\n");
    StartOnLine();
    ASSERT_EQ(List().RowCount(), 12u);
    dlg->Click(id::RECEIVE_ID_ENABLE);
    std::string expected = "AA 55 10 0C";
    // The sum starts from 0x10 and the count 12, then adds the ids 1 to 12 (78), giving 106, which
    // is 0x6A.
    int sum = 0x10 + 12;
    for (int id = 1; id <= 12; ++id) {
        expected += " " + ToHex({static_cast<uint8_t>(id)}) + " 00 00 00";
        sum += id;
    }
    expected += " " + ToHex({static_cast<uint8_t>(sum)});
    EXPECT_EQ(Next(4 * 12 + 5), expected);

    // Add is refused when the list already holds more than ten rows, not only at exactly ten.
    dlg->Click(id::RECEIVE_ID_ADD);
    ASSERT_EQ(platform.boxes.size(), 1u);
    EXPECT_EQ(List().RowCount(), 12u);
}

}  // namespace
}  // namespace tovrin
