// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <string>

namespace tovrin::test {

// Types the path into the next file dialog that opens and presses Enter, as a user does.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(const std::string& path) {
        QObject::connect(&m_timer, &QTimer::timeout, [this, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog) return;
            m_timer.stop();
            nameFilters = dialog->nameFilters();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            name->setText(QString::fromStdString(path));
            QTest::keyClick(name, Qt::Key_Return);
        });
        m_timer.start(10);
    }

    QStringList nameFilters;  // the dialog's, as it showed them

private:
    QTimer m_timer;
};

}  // namespace tovrin::test
