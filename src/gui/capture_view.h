// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include <QTimer>
#include <QWidget>

#include "analysis/capture_recorder.h"
#include "app/frame_stream.h"
#include "config/bilingual_text.h"
#include "signals/dbc_set.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

class SignalsPanel;

// The Captures view: while it captures, every frame of the bus goes into a ring, and
// each trigger (the expression, a change of the converter's error state, Mark or
// Ctrl+M) writes the frames from the seconds before it to the seconds after it into
// a log in the folder. A trigger while a capture is open extends that capture, so one
// incident stays in one file. The captures made are listed; a click opens one in the
// traffic list.
class CaptureView : public QWidget {
    Q_OBJECT
public:
    static constexpr int TICK_MS = 200;
    static constexpr int ERROR_POLL_MS = 1000;

    CaptureView(CKelvaraDlg& dlg, const SignalsPanel& signalsPanel, std::function<int64_t()> nowMicros,
                QWidget* parent = nullptr);
    ~CaptureView() override;

    void SetEnglish(bool english);
    void Mark();
    bool Capturing() const { return m_recorder != nullptr; }

    QListWidget& captures() const { return *m_captures; }
    QLabel& status() const { return *m_status; }
    QLineEdit& expression() const { return *m_expression; }
    QLineEdit& folder() const { return *m_folder; }
    std::vector<QWidget*> TabStops() const;

private:
    void ToggleCapturing();
    bool Arm();
    void Disarm();
    void Tick();
    void Collect();
    void ShowState();
    // A problem under the expression: a fault of it, no folder, a file not written.
    void Tell(const QString& problem);
    void ChooseFolder();
    QString Text(const BilingualText& text) const;

    CKelvaraDlg& m_dlg;
    const SignalsPanel& m_signalsPanel;
    std::function<int64_t()> m_now;
    std::unique_ptr<DbcSet> m_dbc;  // the trigger's messages, apart from the Signals view's
    std::unique_ptr<CaptureRecorder> m_recorder;
    FrameStream::ListenerId m_listening;
    int m_busStateListening;
    QLabel* m_expressionLabel;
    QLineEdit* m_expression;
    QLabel* m_expressionError;
    QCheckBox* m_errorTrigger;
    QLabel* m_beforeLabel;
    QDoubleSpinBox* m_before;
    QLabel* m_afterLabel;
    QDoubleSpinBox* m_after;
    QLabel* m_folderLabel;
    QLineEdit* m_folder;
    QPushButton* m_chooseFolder;
    QLabel* m_formatLabel;
    QComboBox* m_format;
    QPushButton* m_arm;
    QPushButton* m_mark;
    QLabel* m_status;
    QListWidget* m_captures;
    QTimer m_tick;
    QTimer m_errorPoll;
    bool m_english = false;
};

}  // namespace tovrin::gui
