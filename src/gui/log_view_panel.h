// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>
#include <string>

#include <QTimer>
#include <QWidget>

#include "app/log_view_texts.h"
#include "gui/log_view_model.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollBar;
class QTableView;

namespace tovrin {
class LogIndex;
}

namespace tovrin::gui {

// The Log view: one log file's frames in a table of their own, apart from the live
// traffic. The log shows at once while its index is built in the background, with a
// progress bar and Cancel; Go to finds a row or a time of day; Replay sends the log.
class LogViewPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int POLL_MS = 100;

    explicit LogViewPanel(QWidget* parent = nullptr);
    ~LogViewPanel() override;

    // Shows the log in place of the one shown before.
    void Open(const std::string& path);
    void SetEnglish(bool english);
    const std::string& Path() const { return m_path; }
    QTableView& table() const { return *m_table; }
    const LogViewModel& model() const { return m_model; }
    // The log's row the table's current row stands for.
    uint64_t CurrentRow() const;

signals:
    void Opened();
    void ReplayWanted(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString Text(LogViewText text) const;
    // The table's rows follow the scroll bar; the bar's range follows the log.
    void FitRows();
    void MoveBy(int64_t rows);
    bool TakeKey(int key, Qt::KeyboardModifiers modifiers);
    void Poll();
    void ShowState();
    void GoTo();
    void GoToRow(uint64_t row);

    bool m_english = true;
    std::string m_path;
    std::unique_ptr<LogIndex> m_index;
    LogViewModel m_model;
    QTimer m_poll;
    QLabel* m_state;
    QProgressBar* m_progress;
    QPushButton* m_cancel;
    QLabel* m_goToLabel;
    QLineEdit* m_goTo;
    QLabel* m_note;
    QPushButton* m_replay;
    QTableView* m_table;
    QScrollBar* m_scroll;
};

}  // namespace tovrin::gui
