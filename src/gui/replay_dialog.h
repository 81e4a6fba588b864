// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>

#include <QDialog>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

// The open log's replay: how far it has come, Pause (then Continue) and Stop. It
// follows the controller's replay; closing it stops the replay.
class ReplayDialog : public QDialog {
    Q_OBJECT
public:
    ReplayDialog(CKelvaraDlg& dlg, QWidget* parent);
    ~ReplayDialog() override;

    // Starts the replay; false when the controller refused it (and said why).
    bool Begin();
    bool Busy() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ShowCaptions(bool english);
    void Refresh();
    void PauseOrContinue();

    CKelvaraDlg& m_dlg;
    QLabel* m_count;
    QProgressBar* m_progress;
    QPushButton* m_pause;
    QPushButton* m_stop;
    QTimer m_refresh;
    std::optional<bool> m_english;  // the language of the captions shown
};

}  // namespace tovrin::gui
