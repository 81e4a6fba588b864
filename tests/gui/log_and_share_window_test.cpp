// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "app/control_ids.h"
#include "box_closer.h"
#include "file_dialog_answer.h"
#include "gui/log_view_panel.h"
#include "gui/replay_dialog.h"
#include "gui/share_dialog.h"
#include "gui/traffic_view.h"
#include "records/traffic_record.h"
#include "sim/virtual_converter.h"
#include "support/slcan_client.h"
#include "support/socketcand_client.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

using namespace std::chrono_literals;

// An upper bound only: each qWaitFor returns as soon as its condition holds.
constexpr int WAIT_MS = 20000;

// Matches the full text, mnemonic "&" included, so the same button needs a different string in
// each language. Throws when nothing matches, which fails the test.
QPushButton& Button(QWidget& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>())
        if (button->text() == text) return *button;
    throw std::logic_error("no button " + text.toStdString());
}

// The value the form shows beside a caption.
QLabel& Value(QWidget& dialog, const QString& caption) {
    // Only the first QFormLayout in the dialog is searched.
    auto* form = dialog.findChild<QFormLayout*>();
    for (QLabel* label : dialog.findChildren<QLabel*>()) {
        if (label->text() != caption) continue;
        int row = -1;
        QFormLayout::ItemRole role;
        // Finds the caption's row, then takes the widget in that row's field column.
        form->getWidgetPosition(label, &row, &role);
        if (auto* value = qobject_cast<QLabel*>(form->itemAt(row, QFormLayout::FieldRole)->widget())) return *value;
    }
    throw std::logic_error("no value beside " + caption.toStdString());
}

uint16_t PortOf(const QLineEdit& address) {
    // The part after the first colon of "host:port". toUInt gives 0 for text that is not a number.
    return static_cast<uint16_t>(address.text().section(QLatin1Char(':'), 1).toUInt());
}

class LogAndShareWindow : public WindowTest {
protected:
    void SetUp() override {
        // The converter runs before Start, so the window opens with the converter's device as its
        // one listed port.
        converter.Start();
        platform.ports = {{converter.DevicePath(), ""}};
        Start();
    }

    void OpenPort() {
        QTest::mouseClick(&Widget<QPushButton>(id::OPEN), Qt::LeftButton);
        // A fatal failure in a helper returns only from the helper, and the calling test goes on.
        ASSERT_TRUE(dlg->port().IsOpen());
    }

    std::string WriteLog(const std::string& text) {
        // Every call writes the same file, "bus.log", replacing the previous log.
        const std::string path = dir.File("bus.log");
        WriteFileBytes(path, text);
        return path;
    }

    // File, Open log, and the path typed into the file dialog.
    void OpenLogFromMenu(const std::string& path) {
        // Built before the menu opens the file dialog, so its timer is already polling when the
        // dialog appears.
        FileDialogAnswer answer(path);
        UseMenu(Qt::Key_F, Qt::Key_O);
        ActivateWindow();
    }

    // The offscreen platform hands the activation back to the main window only when asked.
    void ActivateWindow() {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    // `count` frames `gapMs` apart, identifiers 0x100, 0x101, ...
    static std::string EvenLog(int count, int gapMs) {
        std::string log;
        for (int k = 0; k < count; ++k) {
            // Microseconds from a fixed start. For k = 2 and gapMs = 20 this is the start plus
            // 40000, printed as "(1700000000.040000) can0 102#02". The identifier is 0x100 + k and
            // the one data byte is k & 0xFF.
            const long long micros = 1'700'000'000'000'000LL + 1000LL * k * gapMs;
            char line[64];
            std::snprintf(line, sizeof line, "(%lld.%06lld) can0 %03X#%02X\n", micros / 1'000'000, micros % 1'000'000,
                          0x100 + k, k & 0xFF);
            log += line;
        }
        return log;
    }

    // The port open, a log of `count` frames open, then File, Replay: the replay's window.
    gui::ReplayDialog* ReplayFromMenu(int count, int gapMs) {
        OpenPort();
        OpenLogFromMenu(WriteLog(EvenLog(count, gapMs)));
        // Taken before the menu entry, so no frame can be due earlier than this moment plus its
        // gap.
        replayAsked = std::chrono::steady_clock::now();
        UseMenu(Qt::Key_F, Qt::Key_R);
        // nullptr if no replay window was made.
        return window->findChild<gui::ReplayDialog*>();
    }

    int ModelRows() const { return window->trafficView().trafficModel().rowCount(); }

    // Counts the traffic rows whose column 1 reads "Send".
    int SentRowsShown() const {
        const auto& model = window->trafficView().trafficModel();
        int sent = 0;
        for (int row = 0; row < model.rowCount(); ++row)
            sent += model.data(model.index(row, 1), Qt::DisplayRole).toString() == QStringLiteral("Send");
        return sent;
    }

    // Frames the virtual converter has received from the host, in arrival order.
    size_t AtConverter() const { return converter.State().hostFrames.size(); }

    sim::VirtualConverter converter;
    std::chrono::steady_clock::time_point replayAsked;
};

// The log shows in the Log view, not in the traffic list; the lines it could not read
// are counted there and named, a line each, where the pointer rests on the count.
TEST_F(LogAndShareWindow, FileOpenLogShowsTheLogInTheLogViewAndNamesTheLinesItCouldNotRead) {
    std::string junk;
    for (int line = 1; line <= 150; ++line) junk += "junk line " + std::to_string(line) + "\n";
    BoxCloser boxes;
    const std::string path = WriteLog("(1.000000) can0 123#11 T\nnot a frame\n(2.000000) can0 125#R\n" + junk);
    OpenLogFromMenu(path);
    auto& view = *window->findChild<gui::LogViewPanel*>();
    const auto& model = view.model();
    // The first QLabel in the panel is the one carrying the state text and the tooltip.
    QLabel& state = *view.findChildren<QLabel*>().front();
    // Waits for both rows and the tooltip, since the log may load after the menu call returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return model.Rows() == 2 && !state.toolTip().isEmpty(); }, WAIT_MS));
    EXPECT_EQ(model.Text(0, 1).toString(), QStringLiteral("Send"));
    // The identifier "125" is shown padded to eight digits.
    EXPECT_EQ(model.Text(1, 5).toString(), QStringLiteral("00000125"));
    EXPECT_EQ(ModelRows(), 0) << "the traffic list keeps to live frames";
    EXPECT_TRUE(state.text().endsWith(QStringLiteral("; 151 lines could not be read"))) << state.text().toStdString();
    const QString lines = state.toolTip();
    EXPECT_TRUE(lines.startsWith(QString::fromStdString(path + ":2: "))) << lines.toStdString();
    EXPECT_TRUE(lines.contains(QString::fromStdString(path + ":100: ")));
    // The other 151 − 100 = 51 lines are summed up in one line.
    EXPECT_TRUE(lines.contains(QString::fromStdString(path + ": 51 more lines could not be read")));
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(LogAndShareWindow, FileReplaySendsTheOpenLogWithProgressAndSentRows) {
    auto* dialog = ReplayFromMenu(5, 20);
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->isVisible());
    // The replay counts as done only once all five frames have arrived and it no longer runs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return AtConverter() == 5 && !dlg->replay().Progress().running; }, WAIT_MS));
    auto* progress = dialog->findChild<QProgressBar*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->value() == 5; }, WAIT_MS));
    EXPECT_EQ(progress->maximum(), 5);
    // Frames arrive in log order: identifiers 0x100 to 0x104.
    for (size_t k = 0; k < 5; ++k) EXPECT_EQ(converter.State().hostFrames[k].frame.id, 0x100 + k);
    // Gaps of 20 ms, not all at once: no frame reaches the converter before its moment
    // counted from the menu entry. Load only makes them later, so this holds on a busy
    // machine too, where the first frame may be read late and the gaps look shorter.
    for (int k = 1; k < 5; ++k)
        EXPECT_GE(converter.State().hostFrames[k].arrived - replayAsked, k * 20ms) << "frame " << k;
    // Each replayed frame also appears in the traffic list as a "Send" row.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SentRowsShown() == 5; }, WAIT_MS));
}

// What a replay sends is numbered and kept within Total like live rows, and the list
// shows the row placed last instead of jumping to the top.
TEST_F(LogAndShareWindow, SentRowsOfALogLongerThanTotalStayInView) {
    QLineEdit& total = Widget<QLineEdit>(id::BUFFER_FRAMES);
    total.selectAll();
    // Total is set to 3, so the list keeps only 3 of the 60 sent rows.
    QTest::keyClicks(&total, "3");
    constexpr int LOG_ROWS = 60;
    // Frames 1 ms apart, so the list overflows Total quickly.
    auto* dialog = ReplayFromMenu(LOG_ROWS, 1);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return AtConverter() == LOG_ROWS && SentRowsShown() == 3 && !dlg->replay().Progress().running; },
        WAIT_MS));

    const auto& model = window->trafficView().trafficModel();
    ASSERT_EQ(model.rowCount(), 3);
    const int last = dlg->traffic().LastPlacedRow();
    gui::TrafficView& view = window->trafficView();
    // The view follows on its next refresh.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Model row `last` is mapped through the shown model to the row the view draws. The
            // check passes once any part of that row is inside the viewport.
            const QModelIndex shown = view.model()->index(view.shownModel().shown().ShownRowOf(last), 0);
            return view.viewport()->rect().intersects(view.visualRect(shown));
        },
        WAIT_MS))
        << "the row placed last is out of view; the view shows from row " << view.rowAt(0);
}

TEST_F(LogAndShareWindow, ReplayPauseHoldsItAndAfterStopNothingMoreGoesOut) {
    auto* dialog = ReplayFromMenu(200, 20);
    ASSERT_NE(dialog, nullptr);
    // At least three frames out, so the pause falls in mid-replay.
    ASSERT_TRUE(QTest::qWaitFor([&] { return AtConverter() >= 3; }, WAIT_MS));

    QTest::mouseClick(&Button(*dialog, QStringLiteral("&Pause")), Qt::LeftButton);
    EXPECT_TRUE(dlg->replay().Progress().paused);
    // A frame that left before the pause may still be on its way to the converter.
    const size_t paused = dlg->replay().Progress().sent;
    // The count can still rise to `paused` from a frame already under way.
    ASSERT_TRUE(QTest::qWaitFor([&] { return AtConverter() >= paused; }, WAIT_MS));
    EXPECT_TRUE(HoldsThroughout(200ms, [&] { return AtConverter() == paused; }));  // ten gaps
    QTest::mouseClick(&Button(*dialog, QStringLiteral("&Continue")), Qt::LeftButton);
    // Continue lets at least three more frames go out.
    ASSERT_TRUE(QTest::qWaitFor([&] { return AtConverter() >= paused + 3; }, WAIT_MS));

    QPushButton& stop = Button(*dialog, QStringLiteral("S&top"));
    QTest::mouseClick(&stop, Qt::LeftButton);
    // The count when Stop is pressed. The converter may still get one more frame, but no further
    // ones.
    const uint64_t sent = dlg->replay().Progress().sent;
    ASSERT_TRUE(QTest::qWaitFor([&] { return AtConverter() >= sent; }, WAIT_MS));  // the one on its way
    EXPECT_TRUE(HoldsThroughout(200ms, [&] { return AtConverter() == sent; }));
    // With 20 ms gaps, 200 frames take about four seconds, so a stop that worked leaves fewer than
    // 200.
    EXPECT_LT(sent, 200u);
    EXPECT_TRUE(dlg->replay().Progress().stopped);
    EXPECT_FALSE(stop.isEnabled());
    // The bar shows exactly the number sent when the replay stopped.
    EXPECT_EQ(dialog->findChild<QProgressBar*>()->value(), static_cast<int>(sent));
    ASSERT_TRUE(QTest::qWaitFor([&] { return SentRowsShown() == static_cast<int>(sent); }, WAIT_MS));
}

// A screen reader reads the count as the label shows it; the bar's name says what it is.
TEST_F(LogAndShareWindow, TheReplaysCountIsReadAsItIsShown) {
    auto* dialog = ReplayFromMenu(200, 20);
    ASSERT_NE(dialog, nullptr);
    QTest::mouseClick(&Button(*dialog, QStringLiteral("&Pause")), Qt::LeftButton);
    // The first QLabel in the replay window is the count.
    auto* count = dialog->findChild<QLabel*>();
    EXPECT_TRUE(count->text().endsWith(QStringLiteral(" of 200 frames sent, paused"))) << count->text().toStdString();
    // The accessible name must be the label's exact text, not a separate wording.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(count)->text(QAccessible::Name).toStdString(),
              count->text().toStdString());
    auto* bar = QAccessible::queryAccessibleInterface(dialog->findChild<QProgressBar*>());
    EXPECT_EQ(bar->text(QAccessible::Name).toStdString(), "Frames sent");
    // Stops the replay before the fixture is torn down.
    QTest::mouseClick(&Button(*dialog, QStringLiteral("S&top")), Qt::LeftButton);
}

TEST_F(LogAndShareWindow, ToolsShareConverterServesBothDoorsWhileTheWindowShowsTheTraffic) {
    BoxCloser boxes;
    OpenPort();
    UseMenu(Qt::Key_T, Qt::Key_S);
    auto* dialog = window->findChild<gui::ShareDialog*>();
    ASSERT_NE(dialog, nullptr);
    const std::string pty = dialog->ptyPath().text().toStdString();
    const QString address = dialog->tcpAddress().text();
    // The TCP side listens on the loopback address only.
    ASSERT_TRUE(address.startsWith(QStringLiteral("127.0.0.1:"))) << address.toStdString();
    QTest::mouseClick(&Button(*dialog, QStringLiteral("&Copy terminal")), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), pty);
    QTest::mouseClick(&Button(*dialog, QStringLiteral("Copy &address")), Qt::LeftButton);
    // Each copy button puts its own field's text on the clipboard.
    EXPECT_EQ(QApplication::clipboard()->text(), address);

    SocketcandClient tcp(static_cast<uint16_t>(address.section(QLatin1Char(':'), 1).toUInt()));
    std::string fromTcp;
    // Keeps everything read in `fromTcp`, so a later call also matches text read earlier. That is
    // why `fromTcp` is cleared before the second "< ok >" is awaited.
    const auto tcpGot = [&](const std::string& text) {
        return QTest::qWaitFor(
            [&] {
                fromTcp += tcp.ReadAvailable();
                return fromTcp.find(text) != std::string::npos;
            },
            WAIT_MS);
    };
    // The socketcand handshake: greeting, open can0, then raw mode.
    ASSERT_TRUE(tcpGot("< hi >"));
    tcp.Send("< open can0 >");
    ASSERT_TRUE(tcpGot("< ok >"));
    fromTcp.clear();
    tcp.Send("< rawmode >");
    ASSERT_TRUE(tcpGot("< ok >"));
    SlcanClient slcan(pty);
    // S6 sets a bit rate and O opens the channel. After that the second client counts.
    slcan.Write("S6\rO\r");
    QLabel& clients = Value(*dialog, QStringLiteral("Clients:"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clients.text() == QStringLiteral("2"); }, WAIT_MS));
    const auto settled = RawModeSettledAt();
    // Generated traffic waits until RawModeSettledAt's moment has passed.
    ASSERT_TRUE(QTest::qWaitFor([&] { return std::chrono::steady_clock::now() >= settled; }, WAIT_MS));

    sim::TrafficPlan plan;
    plan.count = 2;
    plan.firstId = 0x321;
    plan.length = 1;
    plan.raw = true;
    // Two frames from 0x321, each with one data byte.
    converter.Generate(plan);
    std::string fromSlcan;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            fromSlcan += slcan.ReadAvailable();
            // In the SLCAN form, "t" is followed by the three-digit identifier 321 and the length
            // 1.
            return fromSlcan.find("t3211") != std::string::npos;
        },
        WAIT_MS));
    EXPECT_TRUE(tcpGot("< frame 321 "));

    tcp.Send("< send 123 2 AA BB >");
    slcan.Write("t4561CC\r");
    // One frame from each client. Both become Send rows and reach the converter.
    ASSERT_TRUE(QTest::qWaitFor([&] { return SentRowsShown() == 2; }, WAIT_MS));
    const auto& frames = converter.State().hostFrames;
    ASSERT_EQ(frames.size(), 2u);
    // The two clients' frames may arrive in either order.
    EXPECT_TRUE((frames[0].frame.id == 0x123 && frames[1].frame.id == 0x456) ||
                (frames[0].frame.id == 0x456 && frames[1].frame.id == 0x123));

    converter.Vanish();
    // Losing the converter is reported to the TCP client, and then both clients are dropped.
    ASSERT_TRUE(tcpGot("< error the converter is gone >"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return tcp.Closed() && slcan.HungUp(); }, WAIT_MS));
    QPushButton& stop = Button(*dialog, QStringLiteral("S&top sharing"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !stop.isEnabled(); }, WAIT_MS));
    // Exactly one message box text, recorded by `boxes`, and no second one within 100 ms.
    EXPECT_TRUE(HoldsThroughout(100ms, [&] { return boxes.texts.size() == 1; }));
}

TEST_F(LogAndShareWindow, ShareStopLetsTheClientsGo) {
    OpenPort();
    UseMenu(Qt::Key_T, Qt::Key_S);
    auto* dialog = window->findChild<gui::ShareDialog*>();
    ASSERT_NE(dialog, nullptr);
    SocketcandClient tcp(static_cast<uint16_t>(dialog->tcpAddress().text().section(QLatin1Char(':'), 1).toUInt()));
    QLabel& clients = Value(*dialog, QStringLiteral("Clients:"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clients.text() == QStringLiteral("1"); }, WAIT_MS));
    QTest::mouseClick(&Button(*dialog, QStringLiteral("S&top sharing")), Qt::LeftButton);
    // Sharing reports inactive right after the click.
    EXPECT_FALSE(dlg->share().Status().active);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            tcp.ReadAvailable();  // its greeting
            return tcp.Closed();
        },
        WAIT_MS));
}

// Enter in an address field lets nobody go; Stop and closing the port tell the clients
// why they are let go, and sharing starts again from the same window. A screen reader
// reads the count as its number.
TEST_F(LogAndShareWindow, ShareStopsOnlyOnPurposeTellsTheClientsWhyAndStartsAgain) {
    OpenPort();
    UseMenu(Qt::Key_T, Qt::Key_S);
    auto* dialog = window->findChild<gui::ShareDialog*>();
    ASSERT_NE(dialog, nullptr);
    SocketcandClient first(PortOf(dialog->tcpAddress()));
    QLabel& clients = Value(*dialog, QStringLiteral("Clients:"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return clients.text() == QStringLiteral("1"); }, WAIT_MS));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&clients)->text(QAccessible::Name), QStringLiteral("1"));

    // Return and the keypad's Enter in both fields must leave sharing running.
    for (QLineEdit* field : {&dialog->ptyPath(), &dialog->tcpAddress()}) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
    }
    EXPECT_TRUE(dlg->share().Status().active);
    // Collects everything the client reads until it is closed or WAIT_MS passes. The wait's result
    // is dropped, and the comparison of the returned text reports any failure.
    const auto lastWords = [&](SocketcandClient& client) {
        std::string got;
        [[maybe_unused]] const bool closed = QTest::qWaitFor(
            [&] {
                got += client.ReadAvailable();
                return client.Closed();
            },
            WAIT_MS);
        return got;
    };
    QTest::mouseClick(&Button(*dialog, QStringLiteral("S&top sharing")), Qt::LeftButton);
    // The client gets the greeting and then the reason, with nothing in between.
    EXPECT_EQ(lastWords(first), "< hi >< error sharing was stopped >");

    QPushButton& start = Button(*dialog, QStringLiteral("&Start sharing"));
    ASSERT_TRUE(start.isEnabled());
    QTest::mouseClick(&start, Qt::LeftButton);
    ASSERT_TRUE(dlg->share().Status().active);
    // While sharing runs, Start is disabled. It is enabled again only after a stop.
    EXPECT_FALSE(start.isEnabled());
    // The address is read again after the restart, since the restarted service gives its own.
    SocketcandClient again(PortOf(dialog->tcpAddress()));
    // Waits for the first data and then requires it to equal `element` exactly, so each reply must
    // arrive on its own.
    const auto answered = [&](const std::string& element) {
        std::string got;
        [[maybe_unused]] const bool came = QTest::qWaitFor(
            [&] {
                got += again.ReadAvailable();
                return !got.empty();
            },
            WAIT_MS);
        return got == element;
    };
    ASSERT_TRUE(answered("< hi >"));
    again.Send("< open can0 >");
    ASSERT_TRUE(answered("< ok >"));
    again.Send("< rawmode >");
    ASSERT_TRUE(answered("< ok >"));
    again.Send("< send 7df 1 2 >");
    ASSERT_TRUE(QTest::qWaitFor([&] { return SentRowsShown() == 1; }, WAIT_MS));
    const auto& model = window->trafficView().trafficModel();
    // The last row's column 5 shows identifier 7df padded to eight digits.
    EXPECT_EQ(model.data(model.index(model.rowCount() - 1, 5), Qt::DisplayRole).toString(), QStringLiteral("000007DF"));

    QTest::mouseClick(&Widget<QPushButton>(id::CLOSE), Qt::LeftButton);
    // Closing the port ends sharing with its own reason.
    EXPECT_EQ(lastWords(again), "< error the converter's port was closed >");
}

// 500 frames 20 ms apart, about ten seconds, so the replay is still open when the language
// switches.
TEST_F(LogAndShareWindow, OpenReplayAndShareWindowsFollowTheLanguageSwitch) {
    OpenPort();
    OpenLogFromMenu(WriteLog(EvenLog(500, 20)));
    UseMenu(Qt::Key_F, Qt::Key_R);
    ActivateWindow();
    UseMenu(Qt::Key_T, Qt::Key_S);
    auto* replay = window->findChild<gui::ReplayDialog*>();
    auto* share = window->findChild<gui::ShareDialog*>();
    ASSERT_TRUE(replay && share);
    // The English caption is found before the switch, so the Chinese checks below show a change.
    EXPECT_NO_THROW(Button(*share, QStringLiteral("S&top sharing")));

    ActivateWindow();
    UseMenu(Qt::Key_V, Qt::Key_C);
    // Polled, so the new title may arrive after UseMenu returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return share->windowTitle() == QStringLiteral("共享转换器"); }, WAIT_MS));
    EXPECT_NO_THROW(Button(*share, QStringLiteral("停止共享(&T)")));
    EXPECT_NO_THROW(Button(*share, QStringLiteral("复制终端(&C)")));
    // No client has connected in this test, so the count is 0. The caption uses a full-width
    // colon.
    EXPECT_EQ(Value(*share, QStringLiteral("客户端：")).text(), QStringLiteral("0"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return replay->windowTitle().startsWith(QStringLiteral("回放")); }, WAIT_MS));
    EXPECT_NO_THROW(Button(*replay, QStringLiteral("停止(&T)")));
}

}  // namespace
}  // namespace tovrin::test
