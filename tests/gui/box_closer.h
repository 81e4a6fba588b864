// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QStringList>
#include <QTimer>

namespace tovrin::test {

// Answers every message box that opens while it lives, and keeps their texts and
// pictures.
class BoxCloser {
public:
    BoxCloser() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts << box->text();
                pictures << box->iconPixmap();
                box->accept();
            }
        });
        m_timer.start(10);
    }

    QStringList texts;
    QList<QPixmap> pictures;

private:
    QTimer m_timer;
};

}  // namespace tovrin::test
