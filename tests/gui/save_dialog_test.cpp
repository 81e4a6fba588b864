// SPDX-License-Identifier: GPL-3.0-or-later
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "app/control_ids.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

// Does what the user does in the save dialog: types a name in the given directory and
// presses Enter; answers the question that may follow; then leaves the dialog with
// Cancel if it is still open.
class SaveDialogUser {
public:
    SaveDialogUser(QString directory, QString typed, QMessageBox::StandardButton answer)
        : m_directory(std::move(directory)), m_typed(std::move(typed)), m_answer(answer) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Step(); });
        m_timer.start(10);
    }

    QStringList questions;

private:
    void Step() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            questions << box->text();
            box->button(m_answer)->click();
        } else if (auto* dialog = qobject_cast<QFileDialog*>(modal); dialog && !m_named) {
            m_named = true;
            dialog->setDirectory(m_directory);
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QTest::keyClicks(name, m_typed);
            // Enter may open a question; it must come from the event loop, not this tick.
            QMetaObject::invokeMethod(
                name, [name] { QTest::keyClick(name, Qt::Key_Return); }, Qt::QueuedConnection);
        } else if (dialog) {
            dialog->reject();
        }
    }

    QString m_directory, m_typed;
    QMessageBox::StandardButton m_answer;
    bool m_named = false;
    QTimer m_timer;
};

class SaveDialogTest : public WindowTest {
protected:
    void StartWithARecord() {
        Start();
        TrafficRecord row({"0", "Receive", "14:03:27:045", "Data frame", "Standard frame", "00000123", "2", "01 ff "});
        dlg->AddTrafficRecord(row, false);
    }

    std::string Log() const { return ReadFileBytes(dir.File("log.txt")); }
};

// Typed without its extension, the name is completed before the dialog checks it: the
// existing log.txt is not replaced without the question.
TEST_F(SaveDialogTest, AskToReplaceTheFileThatWillBeWritten) {
    WriteFileBytes(dir.File("log.txt"), "kept");
    StartWithARecord();
    {
        SaveDialogUser user(QString::fromStdString(dir.path().string()), QStringLiteral("log"), QMessageBox::No);
        UseMenu(Qt::Key_F, Qt::Key_S);  // File, Save...
        ASSERT_EQ(user.questions.size(), 1);
        EXPECT_TRUE(user.questions[0].contains(QStringLiteral("log.txt"))) << user.questions[0].toStdString();
    }
    EXPECT_EQ(Log(), "kept");

    SaveDialogUser user(QString::fromStdString(dir.path().string()), QStringLiteral("log"), QMessageBox::Yes);
    QTest::mouseClick(&Widget<QPushButton>(id::SAVE), Qt::LeftButton);
    ASSERT_EQ(user.questions.size(), 1);
    EXPECT_EQ(Log().rfind("NO    Direction", 0), 0u) << Log();
    EXPECT_NE(Log().find("00000123"), std::string::npos) << Log();
}

}  // namespace
}  // namespace tovrin::test
