// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/replay_dialog.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "app/kelvara_dlg.h"
#include "gui/language_pick.h"
#include "gui/qt_text.h"

namespace tovrin::gui {
namespace {

// The progress is read back from the controller every this many milliseconds while the replay
// runs.
constexpr int REFRESH_MS = 50;

}  // namespace

ReplayDialog::ReplayDialog(CKelvaraDlg& dlg, QWidget* parent)
    : QDialog(parent),
      m_dlg(dlg),
      m_count(new QLabel(this)),
      m_progress(new QProgressBar(this)),
      m_pause(new QPushButton(this)),
      m_stop(new QPushButton(this)) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pause);
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_count);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);
    // The minimum width is fifty widths of 'x' in the dialog's font, so it grows with the font
    // size.
    setMinimumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 50);

    connect(m_pause, &QPushButton::clicked, this, &ReplayDialog::PauseOrContinue);
    // Refresh runs right after Stop, so the buttons turn off without waiting for the next tick.
    connect(m_stop, &QPushButton::clicked, this, [this] {
        m_dlg.replay().Stop();
        Refresh();
    });
    connect(&m_refresh, &QTimer::timeout, this, &ReplayDialog::Refresh);
}

// Destroying the dialog stops the replay as well, so a replay never outlives its dialog.
ReplayDialog::~ReplayDialog() { m_dlg.replay().Stop(); }

void ReplayDialog::ShowCaptions(bool english) {
    m_english = english;
    // The title ends with the log's file name, without its folder.
    setWindowTitle(Pick(english, "回放", "Replay") + QStringLiteral(" - ") +
                   QFileInfo(FromUtf8(m_dlg.replay().Path())).fileName());
    m_progress->setAccessibleName(Pick(english, "已发送帧", "Frames sent"));
    m_stop->setText(Pick(english, "停止(&T)", "S&top"));
}

bool ReplayDialog::Begin() {
    // Start may refuse. A running replay afterwards is the only sign of success, and the refresh
    // timer starts only then.
    m_dlg.replay().Start();
    if (!Busy()) return false;
    m_refresh.start(REFRESH_MS);
    Refresh();
    return true;
}

bool ReplayDialog::Busy() const { return m_dlg.replay().Progress().running; }

void ReplayDialog::closeEvent(QCloseEvent* event) {
    // The window's close button ends the replay before the dialog hides.
    m_dlg.replay().Stop();
    QDialog::closeEvent(event);
}

void ReplayDialog::PauseOrContinue() {
    // The paused state is read fresh from the controller, so the button always does the opposite
    // of the current state.
    if (m_dlg.replay().Progress().paused)
        m_dlg.replay().Resume();
    else
        m_dlg.replay().Pause();
    Refresh();
}

// Also follows the main window's language, which may change while this one is open.
void ReplayDialog::Refresh() {
    const ReplayProgress progress = m_dlg.replay().Progress();
    const bool english = m_dlg.english();
    // m_english starts empty, so the first Refresh always sets the captions.
    if (english != m_english) ShowCaptions(english);
    // The counts are uint64_t but the bar takes int, so both are capped at INT32_MAX instead of
    // wrapping to a negative value in the cast.
    m_progress->setMaximum(static_cast<int>(std::min<uint64_t>(progress.total, INT32_MAX)));
    m_progress->setValue(static_cast<int>(std::min<uint64_t>(progress.sent, INT32_MAX)));
    QString state;
    // Stopped is checked before paused, and "done" shows only when the replay has neither stopped
    // nor paused and no longer runs. A running, unpaused replay shows no state word.
    if (progress.stopped)
        state = Pick(english, "，已停止", ", stopped");
    else if (progress.paused)
        state = Pick(english, "，已暂停", ", paused");
    else if (!progress.running)
        state = Pick(english, "，已完成", ", done");
    m_count->setText(Pick(english, "已发送 %1 / %2 帧", "%1 of %2 frames sent").arg(progress.sent).arg(progress.total) +
                     state);
    m_pause->setText(progress.paused ? Pick(english, "继续(&C)", "&Continue") : Pick(english, "暂停(&P)", "&Pause"));
    // Both buttons turn off once the replay ends, whether stopped or done.
    m_pause->setEnabled(progress.running);
    m_stop->setEnabled(progress.running);
}

}  // namespace tovrin::gui
