// SPDX-License-Identifier: GPL-3.0-or-later
#include <QAccessible>
#include <QAccessibleEditableTextInterface>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/control_ids.h"
#include "box_closer.h"
#include "support/host_line.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

// The widget that takes the keys typed into a control: a drop-down's own field.
QWidget& KeyTarget(QWidget& widget) {
    // An editable drop-down takes keys in its line edit; any other widget, including a drop-down
    // without one, takes them itself.
    if (auto* combo = qobject_cast<QComboBox*>(&widget); combo && combo->lineEdit()) return *combo->lineEdit();
    return widget;
}

QString Shown(const QWidget& widget) {
    if (const auto* combo = qobject_cast<const QComboBox*>(&widget)) return combo->currentText();
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) return edit->text();
    // Any widget that is neither a drop-down nor a line edit is taken to be a QPlainTextEdit.
    return qobject_cast<const QPlainTextEdit*>(&widget)->toPlainText();
}

struct Typing {
    int controlId;
    QString text;
    // An empty string means the test checks no settings line for this control.
    std::string stored;  // the settings line the text change writes, if any
};

// Six fixed controls plus an identifier and a data field for each of the eight send rows, 22
// entries in all.
std::vector<Typing> EveryTextControl() {
    std::vector<Typing> all = {
        {id::PORT, QStringLiteral("/dev/ttyS"), ""},  // begins the listed /dev/ttyS0
        {id::COM_BAUD, QStringLiteral("11520"), ""},  // begins 115200
        {id::FILTER_ID, QStringLiteral("1ABC"), "Filter ID=1ABC"},
        {id::MASK_ID, QStringLiteral("7FF"), "Mask ID=7FF"},
        {id::INTERVAL, QStringLiteral("250"), "INTERVAL=250"},
        {id::BUFFER_FRAMES, QStringLiteral("1200"), "Total=1200"},
    };
    for (int row = 0; row < 8; ++row) {
        // Row 0's settings keys carry no number, so it writes "ID=00000120" and "DATA=01 00",
        // while row 3 writes "ID3=00000123" and "DATA3=01 03".
        const std::string suffix = row == 0 ? "" : std::to_string(row);
        const QString identifier = QStringLiteral("0000012%1").arg(row);
        all.push_back({id::SEND_ROWS[row].identifier, identifier, "ID" + suffix + "=" + identifier.toStdString()});
        all.push_back({id::SEND_ROWS[row].data, QStringLiteral("01 0%1").arg(row),
                       "DATA" + suffix + "=01 0" + std::to_string(row)});
    }
    return all;
}

class TypingTest : public WindowTest {
protected:
    // Clicks into the control, selects everything and types over it, as a user does.
    void TypeOver(int controlId, const QString& text) {
        // The click gives focus, Ctrl+A selects the whole text, and the typed keys replace it.
        QWidget& target = KeyTarget(*window->widgetFor(controlId));
        QTest::mouseClick(&target, Qt::LeftButton);
        QTest::keyClick(&target, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&target, text);
    }

    // A frame arrives; the next refresh tick writes every field back to its control.
    void LetTheRefreshTickRun() {
        TrafficRecord row({"0", "Receive", "14:03:27:045", "Data frame", "Standard frame", "00000123", "0", ""});
        // The new record gives the refresh tick something to show, making it run its full refresh.
        dlg->AddTrafficRecord(row, false);
        // The timer handler is called directly with the refresh id instead of waiting for the
        // timer, and processEvents then delivers what it posted.
        dlg->OnTimer(REFRESH_TIMER);
        QCoreApplication::processEvents();
    }

    // The text the controller holds for a control, which may differ from what the widget shows.
    const std::string& ModelText(int controlId) const { return dlg->controls().Get(controlId).text; }
};

TEST_F(TypingTest, WhatIsTypedStaysShownAndIsWhatTheControllerHas) {
    Start();
    const std::vector<Typing> typings = EveryTextControl();
    for (const Typing& t : typings) TypeOver(t.controlId, t.text);
    // The refresh comes after all the typing, so each check shows that the refresh kept the typed
    // text instead of writing back something older.
    LetTheRefreshTickRun();
    for (const Typing& t : typings) {
        EXPECT_EQ(Shown(*window->widgetFor(t.controlId)), t.text) << "control " << t.controlId;
        EXPECT_EQ(ModelText(t.controlId), t.text.toStdString()) << "control " << t.controlId;
        if (!t.stored.empty()) {
            EXPECT_TRUE(SettingsHave(t.stored)) << t.stored;
        }
    }
}

TEST_F(TypingTest, EditingKeysAndPastingChangeTheShownPortAndTheControllersAlike) {
    Start();
    QLineEdit& field = *Widget<QComboBox>(id::PORT).lineEdit();
    QTest::mouseClick(&field, Qt::LeftButton);
    // The field starts with the first listed port, "/dev/ttyS0", so End and Backspace remove the
    // "0".
    QTest::keyClick(&field, Qt::Key_End);
    QTest::keyClick(&field, Qt::Key_Backspace);
    EXPECT_EQ(field.text(), QStringLiteral("/dev/ttyS"));
    EXPECT_EQ(ModelText(id::PORT), "/dev/ttyS");

    QTest::keyClick(&field, Qt::Key_Home);
    // Home moves the cursor to the start, and "x" is inserted there rather than at the end.
    QTest::keyClicks(&field, "x");  // the cursor stays where the user put it
    EXPECT_EQ(field.text(), QStringLiteral("x/dev/ttyS"));

    QApplication::clipboard()->setText(QStringLiteral("/dev/serial/by-id/usb-Converter_01-if00"));
    // Ctrl+A and Ctrl+V replace the whole text with the clipboard's.
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(ModelText(id::PORT), "/dev/serial/by-id/usb-Converter_01-if00");

    // An assistive tool writes the field directly.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&field);
    ASSERT_NE(accessible, nullptr);
    // Writing through the accessible interface bypasses the keyboard, yet the controller still
    // gets the new text.
    accessible->setText(QAccessible::Value, QStringLiteral("COM3"));
    EXPECT_EQ(field.text(), QStringLiteral("COM3"));
    EXPECT_EQ(ModelText(id::PORT), "COM3");
}

TEST_F(TypingTest, AnEntryChosenWithTheKeyboardIsTheControllersChoice) {
    Start();
    QComboBox& ports = Widget<QComboBox>(id::PORT);
    QTest::mouseClick(ports.lineEdit(), Qt::LeftButton);
    // With "/dev/ttyS0" chosen, Down moves to the next listed entry, index 1.
    QTest::keyClick(ports.lineEdit(), Qt::Key_Down);
    EXPECT_EQ(ports.currentText(), QStringLiteral("/dev/ttyS1"));
    EXPECT_EQ(dlg->controls().Get(id::PORT).selection, 1);
    EXPECT_EQ(ModelText(id::PORT), "/dev/ttyS1");
}

TEST_F(TypingTest, TheTypedPortIsTheOneOpened) {
    HostLine line;
    Start();
    // HostLine gives a real device path; it is typed over the listed default, so only the typed
    // path can be opened.
    TypeOver(id::PORT, QString::fromStdString(line.DevicePath()));
    TypeOver(id::COM_BAUD, QStringLiteral("115200"));
    QTest::mouseClick(&Widget<QPushButton>(id::OPEN), Qt::LeftButton);
    ASSERT_TRUE(dlg->port().IsOpen());
    EXPECT_EQ(Widget<QComboBox>(id::PORT).currentText(), QString::fromStdString(line.DevicePath()));
    EXPECT_TRUE(SettingsHave("COM=" + line.DevicePath()));
    EXPECT_TRUE(SettingsHave("COM Baud rate=115200"));

    // The start command goes down exactly this line.
    QTest::mouseClick(&Widget<QPushButton>(id::SET_AND_START), Qt::LeftButton);
    // Reading 20 bytes from the line proves the start command reached this device rather than
    // another port.
    EXPECT_EQ(line.Next(20).size(), 20u);
}

TEST_F(TypingTest, AfterAFailedOpenAndRefreshTheBoxShowsThePortOpenUses) {
    HostLine line;
    // Only the host line is listed, so after a refresh it is the only entry.
    platform.ports = {{line.DevicePath(), ""}};
    Start();
    QComboBox& ports = Widget<QComboBox>(id::PORT);
    TypeOver(id::PORT, QStringLiteral("/dev/tovrin-no-such-port"));
    {
        // The BoxCloser in this scope collects and closes the message box that the failed open
        // shows.
        BoxCloser boxes;
        QTest::mouseClick(&Widget<QPushButton>(id::OPEN), Qt::LeftButton);
        ASSERT_EQ(boxes.texts.size(), 1);
        // The window starts in Chinese here, so the box reads in Chinese.
        EXPECT_EQ(boxes.texts[0], QStringLiteral("该端口不存在"));
    }
    // After the failed open the drop-down holds no entries and shows no text.
    EXPECT_EQ(ports.count(), 0);
    EXPECT_EQ(ports.currentText(), QString());

    QTest::mouseClick(&Widget<QPushButton>(id::REFRESH), Qt::LeftButton);
    // Refresh relists the ports and picks the host line, and the controller's text follows.
    EXPECT_EQ(ports.currentText(), QString::fromStdString(line.DevicePath()));
    EXPECT_EQ(ModelText(id::PORT), line.DevicePath());
    QTest::mouseClick(&Widget<QPushButton>(id::OPEN), Qt::LeftButton);
    // The first click on Open after the refresh opens the port.
    EXPECT_TRUE(dlg->port().IsOpen()) << "the first click opens";
}

}  // namespace
}  // namespace tovrin::test
