// SPDX-License-Identifier: GPL-3.0-or-later
#include <qcustomplot.h>
#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSortFilterProxyModel>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>

#include <chrono>
#include <filesystem>

#include "app/control_ids.h"
#include "box_closer.h"
#include "gui/demo_start.h"
#include "gui/editable_list_view.h"
#include "gui/log_view_panel.h"
#include "gui/signal_plot.h"
#include "gui/signal_send_dialog.h"
#include "gui/signal_table_model.h"
#include "gui/signal_views.h"
#include "gui/signals_panel.h"
#include "gui/sniffer_view.h"
#include "gui/traffic_view.h"
#include "gui/transaction_view.h"
#include "gui/workspace.h"
#include "link/packet.h"
#include "transmit/frame_list_row.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

// Two files, as a vehicle's DBC often comes: the engine's, cyclic every 100 ms, and
// the gearbox's with a value table.
constexpr const char* kEngineDbc = R"(VERSION ""
BO_ 256 Engine: 8 ECU
 SG_ EngSpeed : 0|16@1+ (0.25,0) [0|16000] "rpm" Vector__XXX
 SG_ Coolant : 16|8@1- (1,0) [-40|120] "degC" Vector__XXX
BA_DEF_ BO_ "GenMsgCycleTime" INT 0 10000;
BA_ "GenMsgCycleTime" BO_ 256 100;
)";
constexpr const char* kGearboxDbc =
    "VERSION \"\"\r\nBO_ 2147484160 Gearbox: 1 TCU\r\n"
    " SG_ Gear : 0|4@1+ (1,0) [0|15] \"\" Vector__XXX\r\n"
    "VAL_ 2147484160 Gear 0 \"Park\" 3 \"Drive\";\r\n";
constexpr const char* kSettings = "[COM]\r\nCOM=/dev/ttyS1\r\nCOM Baud rate=2000000\r\n";

// Chooses every DBC file of a directory in the open dialog as a user does: goes to the
// directory, selects all its files with Ctrl+A and presses Enter in the name field,
// which then holds their names.
class OpenDialogUser {
public:
    explicit OpenDialogUser(QString directory) : m_directory(std::move(directory)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
        m_timer.start(10);
    }

private:
    void Step() {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        auto* files = dialog->findChild<QListView*>(QStringLiteral("listView"));
        if (m_chosen || ++m_ticks > 300) {  // the files were refused, or never listed
            dialog->reject();
            return;
        }
        if (dialog->directory().absolutePath() != m_directory) dialog->setDirectory(m_directory);
        if (files->model()->rowCount(files->rootIndex()) < 2) return;  // still listing
        m_chosen = true;
        files->setFocus();
        QTest::keyClick(files, Qt::Key_A, Qt::ControlModifier);
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QMetaObject::invokeMethod(
            name, [name] { QTest::keyClick(name, Qt::Key_Return); }, Qt::QueuedConnection);
    }

    QString m_directory;
    bool m_chosen = false;
    int m_ticks = 0;
    QTimer m_timer;
};

int64_t NowMicros() {
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

class SignalsViewTest : public WindowTest {
protected:
    void WriteDbcFiles() {
        WriteFileBytes(dir.File("engine.dbc"), kEngineDbc);
        WriteFileBytes(dir.File("gearbox.dbc"), kGearboxDbc);
    }

    void OpenBothFiles() {
        OpenDialogUser user(QString::fromStdString(dir.path().string()));
        UseMenu(Qt::Key_F, Qt::Key_D);  // File, Open DBC...
    }

    // A frame as the frame stream hands it out, received or sent.
    void Place(uint32_t id, FrameFormat format, std::vector<uint8_t> data, int64_t micros,
               Direction direction = Direction::Receive) {
        FrameEvent event;
        event.frame.id = id;
        event.frame.format = format;
        event.frame.length = event.frame.carried = static_cast<uint8_t>(data.size());
        std::copy(data.begin(), data.end(), event.frame.data.begin());
        event.epochMicros = micros;
        event.sent = direction == Direction::Send;
        event.source = event.sent ? FrameSource::SendRow : FrameSource::Converter;
        dlg->frameStream().Publish(event);
    }

    gui::SignalsPanel& Panel() const { return window->signalViews().panel(); }
    // The plot draws as many points as it has pixel columns: it must be on the screen.
    gui::SignalPlot& ShownPlot() const {
        // The analysis layout gives the plot room, as a user looking at it would.
        window->workspace().ShowAnalysisLayout();
        EXPECT_TRUE(QTest::qWaitFor([this] { return Panel().plot().width() > window->width() / 3; }, 5000));
        return Panel().plot();
    }
    QTableView& Table() const { return Panel().table(); }

    // The table as shown once the model has refreshed: a line per row, cells joined by
    // '|', from Message on (without the age, which moves, and the identifier).
    std::string Shown(int columns = static_cast<int>(gui::SignalColumn::Since)) const {
        auto& filtered = static_cast<QSortFilterProxyModel&>(*Table().model());
        static_cast<gui::SignalTableModel&>(*filtered.sourceModel()).Refresh();
        std::string text;
        for (int row = 0; row < filtered.rowCount(); ++row)
            for (int column = 0; column < columns; ++column)
                text +=
                    filtered.index(row, column).data().toString().toStdString() + (column + 1 < columns ? "|" : "\n");
        return text;
    }

    // The tooltip of a traffic row, as the pointer resting on it brings it up.
    QString TrafficToolTip(int row) {
        gui::TrafficView& traffic = window->trafficView();
        traffic.trafficModel().Flush();
        const QRect cell = traffic.visualRect(traffic.model()->index(row, 5));
        QHelpEvent help(QEvent::ToolTip, cell.center(), traffic.viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(traffic.viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    // Right-clicks a row of the signals table and takes "Plot" by its mnemonic.
    void PlotByContextMenu(int row) {
        const QRect cell = Table().visualRect(Table().model()->index(row, 1));
        QTest::mouseClick(Table().viewport(), Qt::LeftButton, {}, cell.center());
        QContextMenuEvent menu(QContextMenuEvent::Mouse, cell.center(), Table().viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(Table().viewport(), &menu);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << "no context menu";
        QTest::keyClick(popup, Qt::Key_P);
    }
};

TEST_F(SignalsViewTest, OpenDbcByKeyboardDecodesReceivedAndSentFramesAndRemembersTheFiles) {
    WriteDbcFiles();
    Start(kSettings);
    OpenBothFiles();
    ASSERT_EQ(Panel().Files().size(), 2u);
    EXPECT_TRUE(Panel().isVisible());  // in front of the traffic list
    const std::string engine = dir.File("engine.dbc"), gearbox = dir.File("gearbox.dbc");
    EXPECT_EQ(Settings(),
              std::string(kSettings) + "[DBC FILES]\r\nFile1=" + engine + "\r\nFile2=" + gearbox + "\r\nCount=2\r\n");

    const int64_t now = NowMicros();
    Place(0x100, FrameFormat::Standard, {0x88, 0x13, 0xEC, 0, 0, 0, 0, 0}, now);
    Place(0x200, FrameFormat::Extended, {0x03}, now, Direction::Send);
    Place(0x100, FrameFormat::Standard, {0x10, 0x27, 0x15, 0, 0, 0, 0, 0}, now);
    Place(0x200, FrameFormat::Standard, {0x00}, now);  // a standard 0x200 is not the gearbox
    Place(0x7FF, FrameFormat::Standard, {}, now);
    EXPECT_EQ(Shown(),
              "Engine|EngSpeed|2500|rpm|10000|2\n"
              "Engine|Coolant|21|degC|21|2\n"
              "Gearbox|Gear|Drive||3|1\n");

    EXPECT_EQ(TrafficToolTip(1), "Gearbox\nGear = Drive (raw 3)");
    EXPECT_EQ(TrafficToolTip(0), "Engine\nEngSpeed = 1250 rpm (raw 5000)\nCoolant = -20 degC (raw -20)");
    EXPECT_FALSE(window->trafficView().model()->index(3, 5).data(Qt::ToolTipRole).isValid());

    QTest::keyClicks(&Panel().filter(), "SPEED");
    EXPECT_EQ(Shown(), "Engine|EngSpeed|2500|rpm|10000|2\n");
    QTest::keyClicks(&Panel().filter(), "x");
    EXPECT_EQ(Shown(), "");
    Panel().filter().clear();
    EXPECT_EQ(Shown(2), "Engine|EngSpeed\nEngine|Coolant\nGearbox|Gear\n");
}

// A file with no message in it, such as a binary one given the .dbc name, is neither
// loaded nor remembered, and a box says why; with nothing else chosen, the files in use stay.
TEST_F(SignalsViewTest, AFileWithoutMessagesIsRefusedWithTheReason) {
    std::string binary;
    uint32_t state = 7;
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((state = state * 1103515245 + 12345) >> 24);
    WriteFileBytes(dir.File("engine.dbc"), kEngineDbc);
    WriteFileBytes(dir.File("firmware.dbc"), binary);
    const std::string engine = dir.File("engine.dbc"), firmware = dir.File("firmware.dbc");
    Start(kSettings);
    {
        BoxCloser boxes;
        OpenBothFiles();
        ASSERT_EQ(boxes.texts.size(), 1);
        EXPECT_TRUE(boxes.texts[0].contains(QString::fromStdString(firmware) + " holds no DBC message"))
            << boxes.texts[0].toStdString();
    }
    EXPECT_EQ(Panel().Files(), std::vector<std::string>{engine});
    EXPECT_EQ(Panel().status().text().toStdString(), dlg->english() ? "1 DBC file(s) loaded" : "已加载 1 个 DBC 文件");
    const std::string remembered = std::string(kSettings) + "[DBC FILES]\r\nFile1=" + engine + "\r\nCount=1\r\n";
    EXPECT_EQ(Settings(), remembered);

    std::filesystem::remove(engine);
    WriteFileBytes(dir.File("empty.dbc"), "VERSION \"\"\n");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    BoxCloser boxes;
    OpenBothFiles();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QString::fromStdString(dir.File("empty.dbc"))));
    EXPECT_EQ(Panel().Files(), std::vector<std::string>{engine});
    EXPECT_EQ(Settings(), remembered);
}

// Scaled values read as the decimals the file means, in the table and in the tooltip alike.
TEST_F(SignalsViewTest, ScaledValuesShowWithoutBinaryNoise) {
    WriteFileBytes(dir.File("motor.dbc"),
                   "BO_ 1024 Motor: 4 M\n"
                   " SG_ Current : 0|16@1- (0.1,0) [0|0] \"A\" X\n"
                   " SG_ Temp : 16|16@1- (0.1,-40) [0|0] \"degC\" X\n");
    Start();
    Panel().LoadFiles({dir.File("motor.dbc")});
    Place(0x400, FrameFormat::Standard, {0x54, 0x04, 0x52, 0x00}, NowMicros());  // raw 1108 and 82
    EXPECT_EQ(Shown(5), "Motor|Current|110.8|A|1108\nMotor|Temp|-31.8|degC|82\n");
    EXPECT_EQ(TrafficToolTip(0).toStdString(), "Motor\nCurrent = 110.8 A (raw 1108)\nTemp = -31.8 degC (raw 82)");
}

// Names longer than 32 characters come from the file's attributes.
TEST_F(SignalsViewTest, LongNamesShowWhole) {
    WriteFileBytes(dir.File("long.dbc"),
                   "BO_ 7 ShortMessage: 1 X\n"
                   " SG_ ShortSignal : 0|8@1+ (1,0) [0|0] \"\" X\n"
                   "BA_ \"SystemMessageLongSymbol\" BO_ 7 \"AMessageNameLongerThanThirtyTwoCharacters\";\n"
                   "BA_ \"SystemSignalLongSymbol\" SG_ 7 ShortSignal \"ASignalNameLongerThanThirtyTwoCharacters\";\n");
    Start();
    Panel().LoadFiles({dir.File("long.dbc")});
    Place(7, FrameFormat::Standard, {5}, NowMicros());
    EXPECT_EQ(Shown(3), "AMessageNameLongerThanThirtyTwoCharacters|ASignalNameLongerThanThirtyTwoCharacters|5\n");
    EXPECT_EQ(TrafficToolTip(0).toStdString(),
              "AMessageNameLongerThanThirtyTwoCharacters\nASignalNameLongerThanThirtyTwoCharacters = 5 (raw 5)");
}

TEST_F(SignalsViewTest, TheViewSpeaksTheWindowsLanguage) {
    Start();
    gui::Workspace& views = window->workspace();
    auto texts = [&] {
        return QStringList{views.DockOf(window->trafficView())->windowTitle(), views.DockOf(Panel())->windowTitle(),
                           Table().model()->headerData(0, Qt::Horizontal).toString(), Panel().status().text()};
    };
    const QStringList english{"Traffic", "Signals", "Message", "No DBC file loaded (File → Open DBC...)"};
    const QStringList chinese{"报文", "信号", "报文", "未加载 DBC 文件（文件 → 打开 DBC...）"};
    const bool startedInEnglish = dlg->english();
    EXPECT_EQ(texts(), startedInEnglish ? english : chinese);
    UseMenu(Qt::Key_V, startedInEnglish ? Qt::Key_C : Qt::Key_E);
    ASSERT_NE(dlg->english(), startedInEnglish);
    EXPECT_EQ(texts(), startedInEnglish ? chinese : english);
}

// The views tabbed together turn by Ctrl+Tab from the list to the plot, and back by
// Ctrl+Shift+Tab.
TEST_F(SignalsViewTest, CtrlTabTurnsFromTheTrafficListToTheSignals) {
    Start();
    window->trafficView().setFocus();
    const auto turn = [](Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab,
                        modifiers);
    };
    turn(Qt::ControlModifier);
    EXPECT_TRUE(Panel().isVisible());
    EXPECT_FALSE(window->trafficView().isVisible());
    turn(Qt::ControlModifier);
    EXPECT_TRUE(Panel().plot().isVisible());
    turn(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(Panel().isVisible());
    turn(Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(window->trafficView().isVisible());
}

// A cyclic message past one and a half cycles is marked; one without a cycle never is.
TEST_F(SignalsViewTest, LateMessagesAreMarked) {
    WriteDbcFiles();
    Start();
    OpenBothFiles();
    Place(0x100, FrameFormat::Standard, {0, 0, 0, 0, 0, 0, 0, 0}, NowMicros() - 10'000'000);
    Place(0x200, FrameFormat::Extended, {0}, NowMicros() - 10'000'000);
    Shown();
    auto* model = Table().model();
    const int since = static_cast<int>(gui::SignalColumn::Since);
    const QString late = dlg->english() ? QStringLiteral(" late") : QStringLiteral(" 超时");
    EXPECT_TRUE(model->index(0, since).data().toString().endsWith(late))
        << model->index(0, since).data().toString().toStdString();
    EXPECT_EQ(model->index(0, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_FALSE(model->index(2, since).data().toString().contains(late));

    Place(0x100, FrameFormat::Standard, {0, 0, 0, 0, 0, 0, 0, 0}, NowMicros());
    Shown();
    EXPECT_FALSE(model->index(0, since).data().toString().contains(late));
    EXPECT_FALSE(model->index(0, 0).data(Qt::ForegroundRole).isValid());
}

TEST_F(SignalsViewTest, FilesAreLoadedAgainAtStartUpAndAGoneOneIsNamed) {
    WriteDbcFiles();
    const std::string engine = dir.File("engine.dbc"), gone = dir.File("old.dbc"), broken = dir.File("broken.dbc");
    WriteFileBytes(broken, "VERSION \"\"\nBO_ 512 Body: 8 X\n SG_ Empty : 0|0@1+ (1,0) [0|0] \"\" X\n");
    const std::string settings = std::string(kSettings) + "[DBC FILES]\r\nFile1=" + gone + "\r\nFile2=" + engine +
                                 "\r\nFile3=" + broken + "\r\nCount=3\r\n";
    BoxCloser boxes;
    Start(settings);
    QTRY_COMPARE(boxes.texts.size(), 1);
    EXPECT_TRUE(boxes.texts[0].contains(QString::fromStdString(gone))) << boxes.texts[0].toStdString();
    EXPECT_TRUE(Panel().status().text().contains(QString::fromStdString(gone)));
    EXPECT_TRUE(
        Panel().status().toolTip().startsWith(QString::fromStdString(broken + ":3: signal Empty of message Body")))
        << Panel().status().toolTip().toStdString();

    Place(0x100, FrameFormat::Standard, {0x10, 0x27, 0, 0, 0, 0, 0, 0}, NowMicros());
    EXPECT_EQ(Shown(3), "Engine|EngSpeed|2500\nEngine|Coolant|0\n");
    EXPECT_EQ(Settings(), settings);  // the list stays until the user opens others
}

TEST_F(SignalsViewTest, PlotFromTheContextMenuDrawsTheChosenSignalsAsTheyCome) {
    WriteDbcFiles();
    Start();
    OpenBothFiles();
    const int64_t start = NowMicros();
    Place(0x100, FrameFormat::Standard, {0, 0, 0, 0, 0, 0, 0, 0}, start);
    Place(0x200, FrameFormat::Extended, {0}, start);
    Shown();
    PlotByContextMenu(0);  // EngSpeed
    PlotByContextMenu(2);  // Gear
    PlotByContextMenu(0);  // once only

    for (int i = 1; i <= 20; ++i) {
        const int64_t at = start + i * 100'000;
        const uint16_t raw = static_cast<uint16_t>(i * 400);
        Place(0x100, FrameFormat::Standard,
              {static_cast<uint8_t>(raw), static_cast<uint8_t>(raw >> 8), 0, 0, 0, 0, 0, 0}, at);
        Place(0x200, FrameFormat::Extended, {static_cast<uint8_t>(i % 4)}, at);
    }
    gui::SignalPlot& plot = ShownPlot();
    plot.Redraw();
    QCustomPlot& chart = plot.Plot();
    ASSERT_EQ(chart.graphCount(), 2);
    EXPECT_EQ(chart.graph(0)->name(), "Engine.EngSpeed");
    EXPECT_EQ(chart.graph(0)->valueAxis()->label(), "rpm");
    EXPECT_EQ(chart.graph(1)->valueAxis()->label(), dlg->english() ? "(no unit)" : "(无单位)");
    // A scaled signal is a curve; a whole-number one holds each value until the next.
    EXPECT_EQ(chart.graph(0)->lineStyle(), QCPGraph::lsLine);
    EXPECT_EQ(chart.graph(1)->lineStyle(), QCPGraph::lsStepLeft);
    const auto speed = chart.graph(0)->data();
    ASSERT_EQ(speed->size(), 20);
    EXPECT_DOUBLE_EQ(speed->at(0)->key, 0.0);
    EXPECT_DOUBLE_EQ(speed->at(19)->key, 1.9);
    EXPECT_DOUBLE_EQ(speed->at(19)->value, 2000.0);  // 8000 raw * 0.25

    const std::string csv = dir.File("plot.csv");
    ASSERT_TRUE(plot.ExportCsv(QString::fromStdString(csv)));
    const std::string written = ReadFileBytes(csv);
    EXPECT_TRUE(written.starts_with("time_s,signal,value,unit\n")) << written;
    EXPECT_NE(written.find("1.9,Engine.EngSpeed,2000,rpm\n"), std::string::npos) << written;
    EXPECT_NE(written.find("1.8,Gearbox.Gear,3,\n"), std::string::npos) << written;
}

// Fills in the data dialog: picks the message by typing its name into the drop-down,
// types each value into the field named for its signal, and presses Enter.
class SignalDialogUser {
public:
    SignalDialogUser(QString message, std::vector<std::pair<QString, QString>> values)
        : m_message(std::move(message)), m_values(std::move(values)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<gui::SignalSendDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            m_timer.stop();
            QTest::keyClicks(dialog->findChild<QComboBox*>(), m_message);
            for (const auto& [name, value] : m_values)
                for (QLineEdit* field : dialog->findChildren<QLineEdit*>())
                    if (field->accessibleName() == name) QTest::keyClicks(field, value);
            shownBytes = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        m_timer.start(10);
    }

    bool shownBytes = false;  // OK was offered

private:
    QString m_message;
    std::vector<std::pair<QString, QString>> m_values;
    QTimer m_timer;
};

TEST_F(SignalsViewTest, AFrameListRowIsFilledFromSignalValues) {
    WriteDbcFiles();
    Start();
    OpenBothFiles();
    dlg->Click(id::FRAMES_ADD);
    dlg->Click(id::FRAMES_ADD);
    auto& frames = Widget<gui::EditableListView>(id::FRAME_LIST);
    const QRect cell = frames.visualRect(frames.model()->index(1, 4));
    SignalDialogUser user(QStringLiteral("Engine"), {{"EngSpeed", "1250"}, {"Coolant", "-20"}});
    QContextMenuEvent menu(QContextMenuEvent::Mouse, cell.center(), frames.viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(frames.viewport(), &menu);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr);
    QTest::keyClick(popup, Qt::Key_S);
    EXPECT_TRUE(user.shownBytes);

    const std::vector<std::string> expected = FrameListDataRow(
        "1", FrameFormat::Standard, 0x100, std::vector<uint8_t>{0x88, 0x13, 0xEC, 0, 0, 0, 0, 0}, dlg->english());
    EXPECT_EQ(dlg->frameList().RowCells(1), expected);
    EXPECT_EQ(dlg->frameList().RowCells(0), NewFrameListRow(0, dlg->english()));  // the other row stays
    EXPECT_TRUE(SettingsHave("88 13 EC 00 00 00 00 00")) << Settings();
}

TEST_F(SignalsViewTest, TheDataDialogRefusesValuesItCannotEncode) {
    WriteDbcFiles();
    Start();
    OpenBothFiles();
    gui::SignalSendDialog dialog(*Panel().Dbc(), true, window.get());
    QTest::keyClicks(dialog.findChild<QComboBox*>(), QStringLiteral("Gearbox"));
    QLineEdit* gear = dialog.findChildren<QLineEdit*>().at(0);
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    const struct {
        const char* typed;
        bool encodes;
    } cases[] = {{"Drive", true}, {"3", true}, {"Neutral", false}, {"16", false}, {"", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        gear->clear();
        QTest::keyClicks(gear, QString::fromUtf8(c.typed));
        EXPECT_EQ(ok->isEnabled(), c.encodes);
    }
    QTest::keyClicks(gear, QStringLiteral("Drive"));
    EXPECT_EQ(dialog.message().name, "Gearbox");
    EXPECT_EQ(dialog.data(), std::vector<uint8_t>{0x03});
}

// What a screen reader calls the widget with the keyboard focus: the text of the label
// it is labelled by, or its own name.
QString FocusName() {
    QWidget* focus = QApplication::focusWidget();
    if (!focus) return {};
    QAccessibleInterface* widget = QAccessible::queryAccessibleInterface(focus);
    const auto labels = widget->relations(QAccessible::Label);
    return labels.isEmpty() ? widget->text(QAccessible::Name) : labels.front().first->text(QAccessible::Name);
}

QString AccessibleName(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Tab follows the views as they stand: the Signals view in front of the traffic list,
// then the converter's controls to the right of it; the list's tool rows behind it are
// passed over.
TEST_F(SignalsViewTest, TabGoesThroughTheSignalsViewToTheConverterBesideIt) {
    WriteFileBytes(dir.File("broken.dbc"), "BO_ 512 Body: 8 X\n SG_ Empty : 0|0@1+ (1,0) [0|0] \"\" X\n");
    Start();
    Panel().LoadFiles({dir.File("broken.dbc")});
    window->workspace().Raise(Panel());
    const std::vector<QWidget*> order = {&Panel().problemsButton(), &Panel().filter(), &Table(),
                                         window->widgetFor(id::PORT)};
    order.front()->setFocus(Qt::TabFocusReason);
    for (size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "Tab " << i << " reached " << FocusName().toStdString();
    }
    for (size_t i = order.size() - 1; i-- > 0;) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), order[i])
            << "Shift+Tab to " << i << " reached " << FocusName().toStdString();
    }
}

// Shift+F10 opens the table's context menu at the current row, as the Menu key does.
TEST_F(SignalsViewTest, ShiftF10OpensTheContextMenuOfTheCurrentRow) {
    WriteDbcFiles();
    Start();
    OpenBothFiles();
    Place(0x100, FrameFormat::Standard, {0, 0, 0, 0, 0, 0, 0, 0}, NowMicros());
    Shown();
    Table().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&Table(), Qt::Key_Down);
    QTest::keyClick(&Table(), Qt::Key_Down);
    ASSERT_EQ(Table().currentIndex().row(), 1);
    QTest::keyClick(&Table(), Qt::Key_F10, Qt::ShiftModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "no context menu";
    QTest::keyClick(popup, Qt::Key_P);
    ASSERT_EQ(Panel().PlottedCount(), 1);
    EXPECT_EQ(Panel().plot().Plot().graph(0)->name(), "Engine.Coolant");
}

// The identifier column stands first, as the traffic list writes identifiers; the filter
// finds the name the plot shows and the identifier, and the count says how many it let through.
TEST_F(SignalsViewTest, TheFilterFindsMessageDotSignalAndHexIdentifiers) {
    WriteDbcFiles();
    Start();
    OpenBothFiles();
    Place(0x100, FrameFormat::Standard, {0, 0, 0, 0, 0, 0, 0, 0}, NowMicros());
    Place(0x200, FrameFormat::Extended, {3}, NowMicros());
    Shown();
    const bool english = dlg->english();
    const int identifier = static_cast<int>(gui::SignalColumn::Identifier);
    EXPECT_EQ(Table().horizontalHeader()->logicalIndex(0), identifier);
    EXPECT_EQ(Table().model()->headerData(identifier, Qt::Horizontal).toString(), english ? "Identifier" : "帧ID");
    const auto identifiers = [this, identifier] {
        QStringList texts;
        for (int row = 0; row < Table().model()->rowCount(); ++row)
            texts << Table().model()->index(row, identifier).data().toString();
        return texts.join('|').toStdString();
    };
    EXPECT_EQ(identifiers(), "00000100|00000100|00000200");
    EXPECT_EQ(Table().model()->index(2, identifier).data(Qt::ToolTipRole).toString(),
              english ? "Extended frame" : "扩展帧");

    const auto filtered = [this](const char* typed) {
        Panel().filter().clear();
        QTest::keyClicks(&Panel().filter(), typed);
        return Shown(2);
    };
    EXPECT_EQ(filtered("Engine.Coolant"), "Engine|Coolant\n");
    EXPECT_EQ(filtered("gine.c"), "Engine|Coolant\n");
    EXPECT_EQ(filtered("0x200"), "Gearbox|Gear\n");
    EXPECT_EQ(filtered("00000100"), "Engine|EngSpeed\nEngine|Coolant\n");
    EXPECT_EQ(filtered("Gearbox.Coolant"), "");

    QTest::keyClick(&Panel().filter(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(&Panel().filter(), "gear");
    const QString count = english ? "1 of 3 signals shown" : "显示 1 / 3 个信号";
    EXPECT_EQ(Panel().shownCount().text(), count);
    QAccessibleInterface* label = QAccessible::queryAccessibleInterface(&Panel().shownCount());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(QAccessible::Name), count);
    QAccessibleInterface* view = QAccessible::queryAccessibleInterface(&Panel());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->text(QAccessible::Name), english ? "Signals" : "信号");
}

// Every signal of the files can be listed before the first frame (from the table's
// context menu, on an empty table too) and plotted at once; the plot starts when
// frames come, and the list stays through Clear.
TEST_F(SignalsViewTest, AllSignalsOfTheFilesArePlottedBeforeTheirFirstFrame) {
    WriteDbcFiles();
    Start();
    OpenBothFiles();
    EXPECT_EQ(Shown(), "");
    Table().setFocus();
    QTest::keyClick(&Table(), Qt::Key_F10, Qt::ShiftModifier);
    QWidget* popup = QApplication::activePopupWidget();
    ASSERT_NE(popup, nullptr) << "no context menu";
    QTest::keyClick(popup, Qt::Key_A);
    ASSERT_TRUE(Panel().allSignals().isChecked());
    EXPECT_EQ(Shown(), "Engine|EngSpeed||rpm||0\nEngine|Coolant||degC||0\nGearbox|Gear||||0\n");

    PlotByContextMenu(1);  // Coolant
    ASSERT_EQ(Panel().PlottedCount(), 1);
    const int64_t start = NowMicros();
    for (int i = 0; i < 5; ++i)
        Place(0x100, FrameFormat::Standard, {0, 0, static_cast<uint8_t>(20 + i), 0, 0, 0, 0, 0}, start + i * 100'000);
    Panel().plot().Redraw();
    const auto coolant = Panel().plot().Plot().graph(0)->data();
    ASSERT_EQ(coolant->size(), 5);
    EXPECT_DOUBLE_EQ(coolant->at(0)->key, 0.0);
    EXPECT_DOUBLE_EQ(coolant->at(4)->key, 0.4);
    EXPECT_DOUBLE_EQ(coolant->at(4)->value, 24.0);
    EXPECT_EQ(Shown(), "Engine|EngSpeed|0|rpm|0|5\nEngine|Coolant|24|degC|24|5\nGearbox|Gear||||0\n");

    QTest::mouseClick(&Widget<QPushButton>(id::CLEAR_LIST), Qt::LeftButton);
    EXPECT_EQ(Shown(), "Engine|EngSpeed||rpm||0\nEngine|Coolant||degC||0\nGearbox|Gear||||0\n");
    Place(0x100, FrameFormat::Standard, {0, 0, 30, 0, 0, 0, 0, 0}, NowMicros());
    QTest::mouseClick(&Panel().allSignals(), Qt::LeftButton);
    EXPECT_FALSE(Panel().allSignals().isChecked());
    EXPECT_EQ(Shown(3), "Engine|EngSpeed|0\nEngine|Coolant|30\n");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::keyClick(&Panel().filter(), Qt::Key_A, Qt::AltModifier);  // its mnemonic, a click that shows
    EXPECT_TRUE(QTest::qWaitFor([this] { return Panel().allSignals().isChecked(); }));
}

// File → Close DBC offers each file in use and all of them; a closed file is forgotten
// in the settings file, its key kept.
TEST_F(SignalsViewTest, CloseDbcClosesOneFileOrAllAndForgetsThem) {
    WriteDbcFiles();
    Start(kSettings);
    OpenBothFiles();
    const std::string engine = dir.File("engine.dbc"), gearbox = dir.File("gearbox.dbc");
    const auto closeEntry = [this](Qt::Key key) {
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        UseMenu(Qt::Key_F, Qt::Key_L);  // File, Close DBC
        QWidget* files = QApplication::activePopupWidget();
        ASSERT_NE(files, nullptr);
        QTest::keyClick(files, key);
    };
    closeEntry(Qt::Key_Return);  // the first file
    EXPECT_EQ(Panel().Files(), std::vector<std::string>{gearbox});
    EXPECT_EQ(Settings(), std::string(kSettings) + "[DBC FILES]\r\nFile1=" + gearbox + "\r\nFile2=\r\nCount=1\r\n");
    Place(0x100, FrameFormat::Standard, {0, 0, 0, 0, 0, 0, 0, 0}, NowMicros());
    Place(0x200, FrameFormat::Extended, {3}, NowMicros());
    EXPECT_EQ(Shown(3), "Gearbox|Gear|Drive\n");

    closeEntry(Qt::Key_A);  // Close all
    EXPECT_TRUE(Panel().Files().empty());
    EXPECT_EQ(Settings(), std::string(kSettings) + "[DBC FILES]\r\nFile1=\r\nFile2=\r\nCount=0\r\n");
    EXPECT_EQ(Shown(), "");
    EXPECT_EQ(Panel().status().text().toStdString(),
              dlg->english() ? "No DBC file loaded (File → Open DBC...)" : "未加载 DBC 文件（文件 → 打开 DBC...）");
    Place(0x200, FrameFormat::Extended, {3}, NowMicros());
    EXPECT_EQ(Shown(), "");
}

// Clear empties the Signals view with the list: nothing seen before stays to turn late.
TEST_F(SignalsViewTest, ClearEmptiesTheSignalsWithTheList) {
    WriteDbcFiles();
    Start();
    OpenBothFiles();
    Place(0x100, FrameFormat::Standard, {0, 0, 0, 0, 0, 0, 0, 0}, NowMicros() - 10'000'000);
    Shown();
    PlotByContextMenu(0);
    Place(0x100, FrameFormat::Standard, {0, 0, 0, 0, 0, 0, 0, 0}, NowMicros());
    ASSERT_EQ(Panel().plot().Plot().graphCount(), 1);
    Panel().plot().Redraw();
    ASSERT_GT(Panel().plot().Plot().graph(0)->dataCount(), 0);

    QTest::mouseClick(&Widget<QPushButton>(id::CLEAR_LIST), Qt::LeftButton);
    EXPECT_EQ(Shown(), "");
    Panel().plot().Redraw();
    EXPECT_EQ(Panel().plot().Plot().graph(0)->dataCount(), 0);  // the signal stays chosen, its points go

    Place(0x100, FrameFormat::Standard, {0x10, 0x27, 0, 0, 0, 0, 0, 0}, NowMicros());
    EXPECT_EQ(Shown(4), "Engine|EngSpeed|2500|rpm\nEngine|Coolant|0|degC\n");
}

// Pause stops the traffic list, not the signals: what the converter passes meanwhile
// goes on counting in the table and drawing in the plot.
TEST_F(SignalsViewTest, APausedListLeavesTheSignalsAndThePlotGrowing) {
    WriteDbcFiles();
    Start();
    OpenBothFiles();
    // A frame every 100 ms, so that each takes a column of its own in the plot.
    int64_t at = NowMicros();
    const auto receive = [this, &at](uint16_t raw) {
        at += 100'000;
        CanFrame frame;
        frame.id = 0x100;
        frame.length = 8;
        frame.data[0] = static_cast<uint8_t>(raw);
        frame.data[1] = static_cast<uint8_t>(raw >> 8);
        for (const uint8_t byte : BuildDataPacket(frame)) dlg->OnRxByte(byte, 1, at);
    };
    receive(400);
    Shown();
    PlotByContextMenu(0);  // EngSpeed
    receive(800);

    QTest::mouseClick(&Widget<QPushButton>(id::PAUSE), Qt::LeftButton);
    ASSERT_FALSE(Widget<QPushButton>(id::PAUSE).isEnabled());
    const size_t listed = dlg->trafficList().size();
    for (uint16_t raw = 1200; raw < 1205; ++raw) receive(raw);

    EXPECT_EQ(dlg->trafficList().size(), listed);
    EXPECT_EQ(Shown(6), "Engine|EngSpeed|301|rpm|1204|7\nEngine|Coolant|0|degC|0|7\n");
    ShownPlot().Redraw();
    const auto speed = Panel().plot().Plot().graph(0)->data();
    ASSERT_EQ(speed->size(), 6);
    EXPECT_DOUBLE_EQ(speed->at(5)->key, 0.5);
    EXPECT_DOUBLE_EQ(speed->at(5)->value, 301.0);
}

// --demo on a first start: the virtual converter runs and the demo DBC decodes its
// frames at once, without being remembered; a DBC file in use stays in use.
TEST_F(SignalsViewTest, TheDemoDecodesWithTheDemoDbcWhenNoneIsInUse) {
    const std::optional<std::string> demoDbc = gui::FindDemoDbc(TOVRIN_WINDOW_DIR);
    ASSERT_TRUE(demoDbc.has_value());
    EXPECT_EQ(ReadFileBytes(*demoDbc), ReadFileBytes(TOVRIN_SOURCE_DIR "/data/demo.dbc"));
    Start(kSettings);
    gui::StartDemo(*dlg, window->signalViews(), TOVRIN_WINDOW_DIR);
    EXPECT_EQ(Panel().Files(), std::vector<std::string>{*demoDbc});
    Panel().PlotFirstSignals(3);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Shown().find("MotorStatus|MotorSpeed|") != std::string::npos; }, 10000))
        << Shown();
    EXPECT_TRUE(QTest::qWaitFor([this] { return Panel().PlottedCount() == 3; }, 10000));
    EXPECT_EQ(Settings().find("[DBC FILES]"), std::string::npos);
    dlg->Click(id::CLOSE);
}

TEST_F(SignalsViewTest, TheDemoKeepsTheDbcFilesInUse) {
    WriteDbcFiles();
    Start(std::string(kSettings) + "[DBC FILES]\r\nFile1=" + dir.File("engine.dbc") + "\r\nCount=1\r\n");
    gui::StartDemo(*dlg, window->signalViews(), TOVRIN_WINDOW_DIR);
    EXPECT_EQ(Panel().Files(), std::vector<std::string>{dir.File("engine.dbc")});
    dlg->Click(id::CLOSE);
}

// Each control's name says what it is, the plot's and the traffic list's pause apart.
TEST_F(SignalsViewTest, NamesSayWhatEachControlIs) {
    Start();
    const auto pick = [this](const char* chinese, const char* english) {
        return QString::fromUtf8(dlg->english() ? english : chinese);
    };
    gui::SignalPlot& plot = Panel().plot();
    EXPECT_EQ(AccessibleName(&plot.Plot()), pick("信号曲线图", "Signal plot"));
    QStringList plotButtons;
    for (QToolButton* button : plot.findChildren<QToolButton*>()) plotButtons << AccessibleName(button);
    EXPECT_EQ(
        plotButtons.join('|').toStdString(),
        pick("暂停曲线图|曲线图跟随最新值|显示曲线图的全部数据|清空曲线图|将曲线图导出为 CSV...|将曲线图导出为 PNG...",
             "Pause plot|Plot follows the newest values|Show the whole plot|Clear plot|Export plot as CSV...|"
             "Export plot as PNG...")
            .toStdString());
    EXPECT_EQ(AccessibleName(&Widget<QPushButton>(id::PAUSE)), pick("暂停报文列表", "Pause traffic list"));
    EXPECT_EQ(AccessibleName(&Widget<QPushButton>(id::CONTINUE)), pick("继续报文列表", "Continue traffic list"));
}

// The problems of the files in use are a button away for the keyboard, not only a tooltip.
TEST_F(SignalsViewTest, DbcProblemsAreReachableByKeyboard) {
    WriteFileBytes(dir.File("broken.dbc"),
                   "BO_ 512 Body: 8 X\n SG_ Empty : 0|0@1+ (1,0) [0|0] \"\" X\n"
                   " SG_ Fine : 8|8@1+ (1,0) [0|0] \"\" X\n");
    Start();
    window->workspace().Raise(Panel());
    QAbstractButton& problems = Panel().problemsButton();
    EXPECT_FALSE(problems.isVisible());
    Panel().LoadFiles({dir.File("broken.dbc")});
    ASSERT_TRUE(problems.isVisible());
    Panel().filter().setFocus(Qt::TabFocusReason);
    QTest::keyClick(&Panel().filter(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), &problems);

    QString shown;
    QTimer::singleShot(0, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        auto* text = dialog->findChild<QPlainTextEdit*>();
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([text] { return QApplication::focusWidget() == text; }));
        shown = text->toPlainText();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    QTest::keyClick(&problems, Qt::Key_Space);
    EXPECT_EQ(shown.toStdString(),
              dir.File("broken.dbc") + ":2: signal Empty of message Body: length 0 is not 1-64 bits");
}

// The data dialog reads top to bottom: the labelled message drop-down, each signal's
// field, OK, Cancel. It shows ten fields at once, keeps its width when a long error
// wraps, and offers value-table texts in drop-downs that still take typing.
TEST_F(SignalsViewTest, TheDataDialogGoesTopToBottomAndOffersValueTexts) {
    std::string dbc = "BO_ 1536 Wide: 8 X\n";
    for (int i = 0; i < 12; ++i)
        dbc += " SG_ Field" + std::to_string(i) + " : " + std::to_string(i * 4) + "|4@1+ (1,0) [0|15] \"\" X\n";
    WriteFileBytes(dir.File("wide.dbc"), dbc + "VAL_ 1536 Field2 0 \"Off\" 1 \"On\" 15 \"Error\" ;\n");
    Start();
    Panel().LoadFiles({dir.File("wide.dbc")});
    gui::SignalSendDialog dialog(*Panel().Dbc(), true, window.get());
    dialog.open();
    QTRY_COMPARE(QApplication::activeWindow(), &dialog);
    auto* scroll = dialog.findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    for (int i = 0; i < 10; ++i) {
        QWidget* field = nullptr;
        for (QWidget* widget : scroll->widget()->findChildren<QWidget*>())
            if (widget->accessibleName() == QStringLiteral("Field%1").arg(i)) field = widget;
        ASSERT_NE(field, nullptr);
        const QRect shown(field->mapTo(scroll->viewport(), QPoint(0, 0)), field->size());
        EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << i;
    }

    QStringList order{FocusName()};
    for (int i = 0; i < 15; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << FocusName();
        if (i == 0) QTest::keyClicks(QApplication::focusWidget(), "5");  // goes into the first field
    }
    QStringList expected{"Message"};
    for (int i = 0; i < 12; ++i) expected << QStringLiteral("Field%1").arg(i);
    expected << "OK"
             << "Cancel"
             << "Message";
    EXPECT_EQ(order.join('|').toStdString(), expected.join('|').toStdString());
    EXPECT_EQ(dialog.data(), (std::vector<uint8_t>{5, 0, 0, 0, 0, 0, 0, 0}));

    QComboBox* gear = nullptr;
    for (QComboBox* combo : scroll->widget()->findChildren<QComboBox*>())
        if (combo->accessibleName() == "Field2") gear = combo;
    ASSERT_NE(gear, nullptr);
    EXPECT_TRUE(gear->isEditable());
    ASSERT_EQ(gear->count(), 3);
    EXPECT_EQ(gear->itemText(2), "Error");
    gear->setFocus();
    QTest::keyClick(gear, Qt::Key_Down);
    QTest::keyClick(gear, Qt::Key_Down);
    EXPECT_EQ(gear->currentText(), "On");
    EXPECT_EQ(dialog.data()[1], 0x01);
    gear->clearEditText();
    QTest::keyClicks(gear, "15");
    EXPECT_EQ(dialog.data()[1], 0x0F);

    const int width = dialog.width();
    QTest::keyClicks(gear, QString(60, QLatin1Char('x')));
    QApplication::processEvents();
    EXPECT_EQ(dialog.width(), width);
    QLabel* bytes = nullptr;
    for (QLabel* label : dialog.findChildren<QLabel*>())
        if (label->text().contains("neither a number")) bytes = label;
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(bytes->wordWrap());
    EXPECT_GE(bytes->height(), bytes->heightForWidth(bytes->width()));
}

}  // namespace
}  // namespace tovrin::test
