// SPDX-License-Identifier: GPL-3.0-or-later
// The Transactions view in the real window: fed by the frame stream, driven by the
// keyboard and the mouse, and answered by the virtual converter's simulated ECU.
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTreeWidget>

#include <atomic>
#include <string>
#include <vector>

#include "app/control_ids.h"
#include "app/port_target.h"
#include "gui/transaction_view.h"
#include "gui/workspace.h"
#include "support/frame_script.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

class TransactionViewTest : public WindowTest {
protected:
    void StartInEnglish() {
        Start();
        // If the window comes up in Chinese, the View menu's E entry switches it to English.
        if (!dlg->english()) UseMenu(Qt::Key_V, Qt::Key_E);
        ASSERT_TRUE(dlg->english());
    }
};

// Six scripted frames which, as the first test expects, make up two messages: a UDS read of F190
// and a J1939 DM1.
const std::vector<std::string> READ_VIN = {
    "0 7E0#0322F190 T",        "20 7E8#101462F190545652", "21 7E0#300000 T",
    "22 7E8#2153494D30303030", "23 7E8#2230303030303432", "24 18FECA00#40FF6E000003FFFF",
};

QString Cell(const QTableView& table, int row, int column) {
    // Reads the display role of the table's current model, which is the filtered view once a
    // filter is typed.
    return table.model()->data(table.model()->index(row, column)).toString();
}

// The detail pane's fields as "name: value", those under a heading too.
std::vector<std::string> Details(const QTreeWidget& tree) {
    std::vector<std::string> lines;
    // The iterator walks every item depth-first, children included; it needs a non-const tree,
    // hence the cast.
    QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree));
    for (; *it; ++it) {
        const QString value = (*it)->text(1);
        // An item without a value, such as a heading, gives its bare name, e.g. "Request".
        lines.push_back(((*it)->text(0) + (value.isEmpty() ? QString() : QStringLiteral(": ") + value)).toStdString());
    }
    return lines;
}

bool Holds(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

void ClickRow(QTableView& table, int row) {
    // Clicks the centre of the row's column 4 cell, which selects the row and fills the detail
    // pane.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, table.visualRect(table.model()->index(row, 4)).center());
}

TEST_F(TransactionViewTest, ShowsTheStreamsMessagesAndEveryFieldOfTheOneChosen) {
    StartInEnglish();
    gui::TransactionView& view = window->transactionView();
    EXPECT_EQ(window->workspace().DockOf(view)->objectName(), QStringLiteral("transactions"));
    // The view takes events from the stream asynchronously, so the test waits up to two seconds
    // for both rows.
    for (const FrameEvent& event : FrameScript(READ_VIN)) dlg->frameStream().Publish(event);
    QTableView& table = view.table();
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.model()->rowCount() == 2; }, 2000));
    EXPECT_EQ(Cell(table, 0, 1), QStringLiteral("UDS"));
    EXPECT_EQ(Cell(table, 0, 2), QStringLiteral("7E0 → 7E8"));
    EXPECT_EQ(Cell(table, 0, 4), QStringLiteral("ReadDataByIdentifier F190 VIN = TVRSIM00000000042"));
    EXPECT_EQ(Cell(table, 1, 3), QStringLiteral("DM1"));

    ClickRow(table, 0);
    const std::vector<std::string> details = Details(view.details());
    EXPECT_TRUE(Holds(details, "Request")) << details.size();
    EXPECT_TRUE(Holds(details, "Data identifier F190: VIN = TVRSIM00000000042"));
    // The arrow key moves to the next line, and the pane follows.
    QTest::keyClick(&table, Qt::Key_Down);
    // Row 1 is the DM1, so after the arrow key the pane shows its trouble code.
    EXPECT_TRUE(Holds(Details(view.details()), "DTC 1: SPN 110 FMI 0 ×3"));

    QTest::keyClicks(&view.filter(), "j1939");
    // Typing "j1939" into the filter leaves only the DM1 of the two messages, and the label counts
    // shown against all.
    EXPECT_EQ(table.model()->rowCount(), 1);
    EXPECT_EQ(view.shownCount().text(), QStringLiteral("1 of 2 shown"));
    auto name = [](QWidget& widget) {
        return QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name).toStdString();
    };
    EXPECT_EQ(name(table), "Transaction list");
    EXPECT_EQ(name(view.filter()), "Transaction filter");
    // The View menu's C entry switches to Chinese; accessible names and header texts change with
    // it.
    UseMenu(Qt::Key_V, Qt::Key_C);
    EXPECT_EQ(name(table), "诊断事务列表");
    EXPECT_EQ(table.model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("摘要"));
}

// Unticked protocols are kept in a section of their own and come back at the next start;
// pairs that cannot be read are said so and neither used nor kept.
TEST_F(TransactionViewTest, TheWatchedProtocolsAreKeptInTheSettingsFile) {
    StartInEnglish();
    gui::TransactionView& view = window->transactionView();
    for (const Protocol protocol : {Protocol::IsoTp, Protocol::Uds, Protocol::Obd, Protocol::J1939})
        EXPECT_TRUE(view.protocol(protocol).isChecked());
    QTest::mouseClick(&view.protocol(Protocol::J1939), Qt::LeftButton);
    // Unticking J1939 writes the section at once, with an empty Pairs line.
    EXPECT_TRUE(SettingsHave("[TRANSACTIONS]\nProtocols=isotp,uds,obd\nPairs=\n"));
    for (const FrameEvent& event : FrameScript(READ_VIN)) dlg->frameStream().Publish(event);
    // Drain takes in the published events at once instead of waiting for them.
    view.Drain();
    EXPECT_EQ(view.table().model()->rowCount(), 1);  // no DM1

    QTest::keyClicks(&view.pairs(), "7E0:7E8,nonsense");
    QTest::keyClick(&view.pairs(), Qt::Key_Return);
    // One unreadable entry keeps the whole Pairs text out of the settings, and the problem label
    // says why.
    EXPECT_FALSE(SettingsHave("nonsense"));
    EXPECT_TRUE(view.pairsProblem().text().startsWith(QStringLiteral("Pairs not read: ")))
        << view.pairsProblem().text().toStdString();

    // The window is destroyed before the controller it refers to; Start then builds both again
    // over the same settings file.
    window.reset();
    dlg.reset();
    Start();
    EXPECT_FALSE(window->transactionView().protocol(Protocol::J1939).isChecked());
    EXPECT_TRUE(window->transactionView().protocol(Protocol::Obd).isChecked());
}

// The virtual converter's ECU answers a request typed into a send row: the VIN comes in
// three frames once the flow control, sent from another row, lets it.
TEST_F(TransactionViewTest, TheSimulatedEcuAnswersASendRowsRequest) {
    StartInEnglish();
    QComboBox& format = Widget<QComboBox>(id::FRAME_TYPE);  // OBD-II's 11-bit identifiers
    format.setFocus();
    // One step up from the default entry of the frame type box is the standard frame.
    QTest::keyClick(&format, Qt::Key_Up);
    ASSERT_EQ(format.currentText(), QStringLiteral("Standard frame"));
    QLineEdit& port = *Widget<QComboBox>(id::PORT).lineEdit();
    port.selectAll();
    QTest::keyClicks(&port, VIRTUAL_PORT_NAME);
    QTest::mouseClick(&Widget<QPushButton>(id::OPEN), Qt::LeftButton);
    ASSERT_TRUE(dlg->port().IsOpen());
    QTest::mouseClick(&Widget<QPushButton>(id::SET_AND_START), Qt::LeftButton);

    // Replaces the identifier and the data bytes of one send row with the texts given.
    auto typeRow = [&](const id::SendRowIds& row, const char* identifier, const char* data) {
        QLineEdit& id = Widget<QLineEdit>(row.identifier);
        id.selectAll();
        QTest::keyClicks(&id, identifier);
        QPlainTextEdit& bytes = Widget<QPlainTextEdit>(row.data);
        bytes.selectAll();
        QTest::keyClicks(&bytes, data);
    };
    typeRow(id::SEND_ROWS[0], "7DF", "02 09 02");
    // Row 0 sends the request to 7DF; row 1 holds the flow control frame sent to 7E0 once the
    // answer begins.
    typeRow(id::SEND_ROWS[1], "7E0", "30 00 00");
    // Atomic because the listener writes the flag while the wait loop reads it.
    std::atomic<bool> firstFrame = false;
    const FrameStream::ListenerId listening = dlg->frameStream().Listen("test", [&](const FrameEvent& event) {
        // A 7E8 frame whose first byte has the high nibble 1 is an ISO-TP first frame, after which
        // the ECU waits for flow control.
        if (event.frame.id == 0x7E8 && (event.frame.data[0] >> 4) == 1) firstFrame = true;
    });
    QTest::mouseClick(&Widget<QPushButton>(id::SEND_ROWS[0].button), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstFrame.load(); }, 5000));
    QTest::mouseClick(&Widget<QPushButton>(id::SEND_ROWS[1].button), Qt::LeftButton);
    // The listener captures firstFrame by reference, so it stops before that local goes out of
    // scope.
    dlg->frameStream().StopListening(listening);

    gui::TransactionView& view = window->transactionView();
    QTest::keyClicks(&view.filter(), "OBD-II");
    QTableView& table = view.table();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return table.model()->rowCount() == 1 && Cell(table, 0, 5).contains("→"); }, 5000))
        << table.model()->rowCount();
    EXPECT_EQ(Cell(table, 0, 2), QStringLiteral("7DF → 7E8"));
    EXPECT_EQ(Cell(table, 0, 4), QStringLiteral("OBD 09 02 VIN = TVRSIM00000000042"));
    ClickRow(table, 0);
    EXPECT_TRUE(Holds(Details(view.details()), "VIN: TVRSIM00000000042"));
}

}  // namespace
}  // namespace tovrin::test
