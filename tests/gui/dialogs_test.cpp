// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <stdexcept>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "config/com_baud.h"
#include "config/transparent.h"
#include "gui/qt_platform.h"
#include "support/case_name.h"

namespace tovrin::test {
namespace {

using test::PrintTo;  // cases print as their names

// Does what the user does in the next modal dialog that opens, then presses a button.
class DialogAnswer {
public:
    // Build the answer before the call that runs the dialog, so its timer is already ticking once
    // that call opens the dialog and waits. Every 10 ms the timer checks for an active modal
    // dialog. It records the title, runs `fill` and presses `press` once, then stops polling.
    DialogAnswer(std::function<void(QDialog&)> fill, QDialogButtonBox::StandardButton press) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, fill, press] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A tick that finds no modal QDialog does nothing, and the timer tries again 10 ms
            // later.
            if (!dialog) return;
            // Stopped before `fill` and the click, so the same dialog, or one opened later, is
            // never answered twice.
            m_timer.stop();
            // Read before the click, which closes the dialog.
            title = dialog->windowTitle();
            fill(*dialog);
            dialog->findChild<QDialogButtonBox*>()->button(press)->click();
        });
        m_timer.start(10);
    }

    // Empty until a dialog has been answered, so comparing it with an expected title also checks
    // that a dialog opened at all.
    QString title;

private:
    // Owned by the answer: the lambda captures `this`, and the timer stops polling when the answer
    // is destroyed.
    QTimer m_timer;
};

// Finds the line edit whose accessible description is "control N" for the given id. The exception
// fails the calling test when no edit matches.
QLineEdit& EditFor(QDialog& dialog, int controlId) {
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (edit->accessibleDescription() == QStringLiteral("control %1").arg(controlId)) return *edit;
    throw std::logic_error("no edit");
}

struct BaudCase {
    const char* name;
    bool english;
    int choose;  // -1: leave the list as it opened
    QDialogButtonBox::StandardButton press;
    // std::nullopt for a dialog that is cancelled, otherwise the index the list was left on.
    std::optional<int> expected;
};

class ChangeBaudDialogTest : public ::testing::TestWithParam<BaudCase> {};

TEST_P(ChangeBaudDialogTest, AnswersTheChosenEntryOnlyAfterChange) {
    const BaudCase& c = GetParam();
    gui::QtPlatform platform;
    DialogAnswer answer(
        [&](QDialog& dialog) {
            auto* list = dialog.findChild<QComboBox*>();
            // Every case opens the dialog on CONVERTER_BAUD_INITIAL_ENTRY, so the list must open
            // on the entry it was given.
            EXPECT_EQ(list->currentIndex(), CONVERTER_BAUD_INITIAL_ENTRY);
            EXPECT_EQ(list->count(), 6);
            if (c.choose >= 0) list->setCurrentIndex(c.choose);
        },
        c.press);
    // Ok returns the index left in the list, even when it is unchanged. Cancel returns
    // std::nullopt whatever was chosen: the ChineseCancel case picks entry 0 and still expects
    // nothing.
    EXPECT_EQ(platform.RunChangeBaudDialog(c.english, CONVERTER_BAUD_INITIAL_ENTRY), c.expected);
    // The `english` flag alone picks the title's language.
    EXPECT_EQ(answer.title, c.english ? QStringLiteral("Change the baud rate") : QStringLiteral("更改波特率"));
}

// CaseName() names each instance by its `name` field. The cases cover both languages, the first
// and last of the six entries, an untouched list and Cancel.
INSTANTIATE_TEST_SUITE_P(Answers, ChangeBaudDialogTest,
                         ::testing::Values(BaudCase{"EnglishChangeAsOpened", true, -1, QDialogButtonBox::Ok, 3},
                                           BaudCase{"ChineseChangeToTheLast", false, 5, QDialogButtonBox::Ok, 5},
                                           BaudCase{"EnglishChangeToTheFirst", true, 0, QDialogButtonBox::Ok, 0},
                                           BaudCase{"ChineseCancel", false, 0, QDialogButtonBox::Cancel, std::nullopt}),
                         CaseName());

TEST(TransparentDialogTest, OkGivesBothIdentifiersAsTyped) {
    gui::QtPlatform platform;
    DialogAnswer answer(
        [](QDialog& dialog) {
            // The remote identifier opens as eight zeros.
            EXPECT_EQ(EditFor(dialog, TRANSPARENT_REMOTE_ID_EDIT).text(), QStringLiteral("00000000"));
            EditFor(dialog, TRANSPARENT_LOCAL_ID_EDIT).setText(QStringLiteral("123"));
            // Nine hex digits. The expectations below show the dialog hands the text back exactly
            // as typed and does not shorten it.
            EditFor(dialog, TRANSPARENT_REMOTE_ID_EDIT).setText(QStringLiteral("1FFFFFFFF"));
        },
        QDialogButtonBox::Ok);
    const TransparentDialogResult result = platform.RunTransparentDialog(true);
    EXPECT_TRUE(result.confirmed);
    EXPECT_EQ(result.localId, "123");
    EXPECT_EQ(result.remoteId, "1FFFFFFFF");
    EXPECT_EQ(answer.title, QStringLiteral("Transparent transmission"));
}

TEST(TransparentDialogTest, CancelKeepsNothingOfWhatWasTyped) {
    gui::QtPlatform platform;
    DialogAnswer answer([](QDialog& dialog) { EditFor(dialog, TRANSPARENT_LOCAL_ID_EDIT).setText("77"); },
                        QDialogButtonBox::Cancel);
    const TransparentDialogResult result = platform.RunTransparentDialog(false);
    EXPECT_FALSE(result.confirmed);
    // Both identifiers come back as the eight zeros the edits open with, even the local one, where
    // "77" was typed before Cancel.
    EXPECT_EQ(result.localId, "00000000");
    EXPECT_EQ(result.remoteId, "00000000");
    EXPECT_EQ(answer.title, QStringLiteral("透明传输"));
}

}  // namespace
}  // namespace tovrin::test
