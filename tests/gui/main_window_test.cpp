// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableView>

#include "app/captions.h"
#include "app/control_ids.h"
#include "box_closer.h"
#include "gui/accessible_names.h"
#include "gui/traffic_view.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

using namespace std::chrono_literals;

// Tries each widget class in turn and returns the text the user sees on it. QPushButton, QCheckBox
// and QRadioButton all match the first cast, so buttons of every kind read their text(). A widget
// of any other class yields "<no text>", which then shows up in the failed comparison instead of
// an empty string.
QString ShownText(const QWidget* widget) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) return group->title();
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) return edit->text();
    if (const auto* field = qobject_cast<const QPlainTextEdit*>(widget)) return field->toPlainText();
    return QStringLiteral("<no text>");
}

// Maps each ControlKind to the Qt class that must carry it; the pointer from qobject_cast turns
// into true only when the widget is of that class.
bool IsWidgetOfKind(const QWidget* widget, ControlKind kind) {
    switch (kind) {
        case ControlKind::Button:
            return qobject_cast<const QPushButton*>(widget);
        case ControlKind::CheckBox:
            return qobject_cast<const QCheckBox*>(widget);
        case ControlKind::OptionButton:
            return qobject_cast<const QRadioButton*>(widget);
        case ControlKind::Edit:
            return qobject_cast<const QLineEdit*>(widget);
        case ControlKind::MultiLineEdit:
            return qobject_cast<const QPlainTextEdit*>(widget);
        // Both combo kinds are QComboBox and differ only by editability: DropDown is editable and
        // lets the user type, DropList is not; the port combo's lineEdit() in later tests relies
        // on the editable kind.
        case ControlKind::DropDown: {
            const auto* combo = qobject_cast<const QComboBox*>(widget);
            return combo && combo->isEditable();
        }
        case ControlKind::DropList: {
            const auto* combo = qobject_cast<const QComboBox*>(widget);
            return combo && !combo->isEditable();
        }
        case ControlKind::List:
            return qobject_cast<const QTableView*>(widget);
        case ControlKind::Static:
            return qobject_cast<const QLabel*>(widget);
        case ControlKind::Group:
            return qobject_cast<const QGroupBox*>(widget);
    }
    // Reached only for a kind value that none of the cases names, so such a control fails the kind
    // check.
    return false;
}

class MainWindowTest : public WindowTest {
protected:
    // The second menu on the bar is View, and its first entry is the language switch; at() stops
    // the test if the menu layout no longer has these positions.
    QAction& LanguageEntry() const { return *window->findChild<QMenuBar*>()->actions().at(1)->menu()->actions().at(0); }

    // Checks three sets in one language: every caption row against the text its widget shows,
    // every accessible name taken from a caption, and the language entry. Accessible names drop
    // the spaces around a caption through trimmed(), and the language entry carries an ampersand
    // in front for its mnemonic.
    void ExpectCaptions(bool english) {
        for (const Caption& caption : CaptionTable()) {
            const QString expected = QString::fromUtf8(english ? caption.english : caption.chinese);
            EXPECT_EQ(ShownText(window->widgetFor(caption.id)), expected) << "control " << caption.id;
        }
        for (const gui::NamedBy& entry : gui::AccessibleNameSources()) {
            const QString expected = QString::fromUtf8(CaptionFor(entry.captionId, english)).trimmed();
            EXPECT_EQ(window->widgetFor(entry.controlId)->accessibleName(), expected) << "control " << entry.controlId;
        }
        EXPECT_EQ(LanguageEntry().text(), QStringLiteral("&") + QString::fromUtf8(CaptionFor(id::LANGUAGE, english)));
    }
};

// Walks every control the model holds. The ASSERT stops the test on a missing widget before it is
// dereferenced, and the description "control N" ties each widget back to its id so the model's
// visibility and enabled state can be compared one to one.
TEST_F(MainWindowTest, EveryControlHasOneWidgetOfItsKindThatShowsWhatTheModelShows) {
    Start();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tovrin V7.10A"));
    for (const auto& [controlId, control] : dlg->controls().All()) {
        const QWidget* widget = window->widgetFor(controlId);
        ASSERT_NE(widget, nullptr) << "control " << controlId;
        EXPECT_EQ(widget->accessibleDescription(), QStringLiteral("control %1").arg(controlId));
        EXPECT_TRUE(IsWidgetOfKind(widget, control.kind)) << "control " << controlId;
        EXPECT_EQ(widget->isVisible(), control.visible) << "control " << controlId;
        EXPECT_EQ(widget->isEnabled(), control.enabled) << "control " << controlId;
    }
}

// These controls have widgets laid out in the window, yet the model never makes them visible.
TEST_F(MainWindowTest, ControlsLaidOutButNeverShownStayHidden) {
    Start();
    for (int hidden : {id::DATA_BITS, id::PARITY, id::STOP_BITS, id::LANGUAGE, id::TRANSPARENT, id::AUTO_SAVE_TXT,
                       id::AUTO_SAVE_XLS})
        EXPECT_FALSE(window->widgetFor(hidden)->isVisible()) << "control " << hidden;
    // Standard timing at start: the rate list shows, the custom rate display does not.
    EXPECT_TRUE(window->widgetFor(id::STANDARD_BIT_RATE)->isVisible());
    // The custom rate display only appears once custom timing is chosen, so at start it stays
    // hidden.
    EXPECT_FALSE(window->widgetFor(id::CUSTOM_BIT_RATE)->isVisible());
}

TEST_F(MainWindowTest, StartsEnglishAndTheLanguageMenuSwitchesEveryCaptionBothWays) {
    Start();
    ExpectCaptions(true);
    EXPECT_EQ(Widget<QComboBox>(id::FRAME_TYPE).currentText(), QStringLiteral("Extended Frame"));

    // View, Chinese: the entries' mnemonics change with the language, so View, English is reached
    // later by V then E.
    UseMenu(Qt::Key_V, Qt::Key_C);
    ExpectCaptions(false);
    EXPECT_EQ(Widget<QComboBox>(id::FRAME_TYPE).currentText(), QStringLiteral("扩展帧"));
    EXPECT_EQ(Widget<QComboBox>(id::WORK_MODE).currentText(), QStringLiteral("正常模式"));
    // The traffic list's header follows the language switch as well as the controls.
    EXPECT_EQ(window->trafficView().model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("序号"));

    UseMenu(Qt::Key_V, Qt::Key_E);
    ExpectCaptions(true);
    EXPECT_EQ(window->trafficView().model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("No"));
}

// What Tab reaches, a screen reader names; the traffic list by what it is.
TEST_F(MainWindowTest, EveryControlTabReachesHasANameOnTheAccessibilityBus) {
    Start();
    for (const auto& [controlId, control] : dlg->controls().All()) {
        QWidget* widget = window->widgetFor(controlId);
        // Only visible widgets whose focus policy includes the Tab bit count; StrongFocus has that
        // bit, ClickFocus alone does not.
        if (!widget->isVisible() || !(widget->focusPolicy() & Qt::TabFocus)) continue;
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name).isEmpty())
            << "control " << controlId;
    }
    // Queries the interface on each call, so the name is read again after the language changes.
    auto trafficName = [&] {
        return QAccessible::queryAccessibleInterface(&window->trafficView())->text(QAccessible::Name).toStdString();
    };
    EXPECT_EQ(trafficName(), "Traffic list");
    UseMenu(Qt::Key_V, Qt::Key_C);
    EXPECT_EQ(trafficName(), "报文列表");
}

TEST_F(MainWindowTest, EnterAndEscapeEndNothingWhereverTheFocusIs) {
    Start();
    // The spy counts RunEnded, so any Enter or Escape that ended the run would show as a nonzero
    // count.
    QSignalSpy ended(window.get(), &gui::MainWindow::RunEnded);
    QLineEdit& identifier = Widget<QLineEdit>(id::SEND_ROWS[0].identifier);
    QPlainTextEdit& data = Widget<QPlainTextEdit>(id::SEND_ROWS[0].data);
    QLineEdit* port = Widget<QComboBox>(id::PORT).lineEdit();
    const QString dataBefore = data.toPlainText();

    // Covers the window itself, a one-line edit, the multi-line data field, the port combo's edit
    // and a button, each getting Return, Enter and Escape in turn.
    for (QWidget* target :
         std::initializer_list<QWidget*>{window.get(), &identifier, &data, port, window->widgetFor(id::REFRESH)}) {
        target->setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) QTest::keyClick(target, key);
    }
    // The window must stay open and the run unended for the whole 20 ms, not only at one instant.
    EXPECT_TRUE(HoldsThroughout(20ms, [&] { return window->isVisible() && ended.count() == 0; }));
    EXPECT_EQ(data.toPlainText(), dataBefore);  // Enter adds no line to a data field
}

TEST_F(MainWindowTest, TheWindowShowsTheProgramsIconAtEverySize) {
    Start();
    const QIcon icon = window->windowIcon();
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size << " pixels";
    const QImage small = icon.pixmap(16).toImage();
    ASSERT_FALSE(small.isNull());
    // In the 16-pixel image, the pixel at x 8, y 1 lies in the top row's background, above the
    // drawn frames.
    EXPECT_EQ(small.pixelColor(8, 1), QColor(0x17, 0x50, 0x6b)) << "the background above the frames";
}

TEST_F(MainWindowTest, TheAboutEntryShowsTheVersionBoxWithTheIcon) {
    Start();
    // BoxCloser closes each message box that opens and keeps its text and picture, so the test
    // does not block on the box.
    BoxCloser boxes;
    UseMenu(Qt::Key_H, Qt::Key_A);
    // Exactly one box must appear within one second.
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.texts.size() == 1; }, 1000));
    EXPECT_EQ(boxes.texts[0], QStringLiteral("软件版本 v7.10A 硬件版本 V.2.00"));
    EXPECT_EQ(boxes.pictures[0].toImage(), window->windowIcon().pixmap(64).toImage());
}

// Each menu and entry as the menu bar shows it, separators as empty texts.
QStringList MenuTexts(const QMenuBar& bar) {
    // Top-level menus appear flush left and their entries indented by two spaces; a separator has
    // empty text, so it becomes two spaces alone. A submenu such as Export appears as its one
    // entry without its own items.
    QStringList texts;
    for (const QAction* menu : bar.actions()) {
        texts << menu->text();
        for (const QAction* entry : menu->menu()->actions()) texts << QStringLiteral("  ") + entry->text();
    }
    return texts;
}

TEST_F(MainWindowTest, MenusCarryMnemonicsInBothLanguagesAndWorkFromTheKeyboard) {
    Start();
    const QMenuBar& bar = *window->findChild<QMenuBar*>();
    EXPECT_EQ(MenuTexts(bar), (QStringList{"&File",
                                           "  Open &DBC...",
                                           "  C&lose DBC",
                                           "  ",
                                           "  &Save...",
                                           "  &Export",
                                           "  ",
                                           "  &Open log...",
                                           "  &Replay...",
                                           "  ",
                                           "  E&xit",
                                           "&View",
                                           "  &Chinese",
                                           "  ",
                                           "  &Analysis layout",
                                           "  C&onverter layout",
                                           "  &Reset layout",
                                           "  Show or hide conver&ter controls",
                                           "&Tools",
                                           "  &Share converter...",
                                           "&Help",
                                           "  关于 Kelvara(&A)..."}));
    // In Chinese the mnemonics move into parentheses, but the language entry becomes &English and
    // keeps V, E working.
    UseMenu(Qt::Key_V, Qt::Key_C);
    EXPECT_EQ(MenuTexts(bar), (QStringList{"文件(&F)",
                                           "  打开 DBC(&D)...",
                                           "  关闭 DBC(&L)",
                                           "  ",
                                           "  保存(&S)...",
                                           "  导出(&E)",
                                           "  ",
                                           "  打开日志(&O)...",
                                           "  回放(&R)...",
                                           "  ",
                                           "  退出(&X)",
                                           "视图(&V)",
                                           "  &English",
                                           "  ",
                                           "  分析布局(&A)",
                                           "  转换器布局(&O)",
                                           "  重置布局(&R)",
                                           "  显示/隐藏转换器控件(&T)",
                                           "工具(&T)",
                                           "  共享转换器(&S)...",
                                           "帮助(&H)",
                                           "  关于 Kelvara(&A)..."}));
    // The export entries speak the window's language too.
    const QList<QAction*> fileEntries = bar.actions().at(0)->menu()->actions();
    // The Export entry is found by carrying a submenu and by its Chinese text rather than by
    // position.
    const auto exportEntry = std::find_if(fileEntries.begin(), fileEntries.end(),
                                          [](QAction* a) { return a->menu() && a->text() == "导出(&E)"; });
    ASSERT_NE(exportEntry, fileEntries.end());
    const QMenu& exports = *(*exportEntry)->menu();
    // The submenu holds one action per export entry, and the first speaks Chinese after the
    // switch.
    ASSERT_EQ(exports.actions().size(), static_cast<qsizetype>(ExportMenuEntries().size()));
    EXPECT_EQ(exports.actions().at(0)->text(), QString::fromUtf8(ExportMenuEntries()[0].chinese));

    QSignalSpy ended(window.get(), &gui::MainWindow::RunEnded);
    // File, Exit by keyboard must end the run once and hide the window.
    UseMenu(Qt::Key_F, Qt::Key_X);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, ExitEndsTheRunAndClosesTheWindow) {
    Start();
    QSignalSpy ended(window.get(), &gui::MainWindow::RunEnded);
    QTest::mouseClick(&Widget<QPushButton>(id::EXIT), Qt::LeftButton);
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MainWindowTest, ClosingTheWindowReleasesAnOpenPortAndEndsTheRun) {
    Start();
    // The port combo is editable, so the virtual port's name is typed into its line edit before
    // Open.
    QLineEdit& port = *Widget<QComboBox>(id::PORT).lineEdit();
    port.selectAll();
    QTest::keyClicks(&port, VIRTUAL_PORT_NAME);
    QTest::mouseClick(&Widget<QPushButton>(id::OPEN), Qt::LeftButton);
    ASSERT_TRUE(dlg->port().IsOpen());

    QSignalSpy ended(window.get(), &gui::MainWindow::RunEnded);
    // close() returns true when the close is accepted; the run ends once and the open port is
    // released.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(dlg->port().IsOpen());
}

}  // namespace
}  // namespace tovrin::test
