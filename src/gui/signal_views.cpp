// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signal_views.h"

#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

#include "app/dbc_file_setting.h"
#include "app/kelvara_dlg.h"
#include "gui/editable_list_view.h"
#include "gui/qt_text.h"
#include "gui/signal_plot.h"
#include "gui/signal_send_dialog.h"
#include "gui/signals_panel.h"
#include "gui/signals_pick.h"
#include "gui/traffic_view.h"
#include "transmit/frame_list_row.h"

namespace tovrin::gui {
// Subscribes to the stream under "signals", and each frame event goes into m_watch. The returned
// handle is kept so that the destructor can stop the subscription. The plot and the panel are
// parented to the window, while this object is its child.
SignalViews::SignalViews(QWidget& window, TrafficView& traffic, const Profile& profile, FrameStream& stream,
                         std::function<int64_t()> nowMicros)
    : QObject(&window),
      m_window(window),
      m_profile(profile),
      m_stream(stream),
      m_listening(stream.Listen("signals", [this](const FrameEvent& event) { m_watch.Take(event); })),
      m_plot(new SignalPlot(&window)),
      m_panel(new SignalsPanel(m_watch, *m_plot, std::move(nowMicros), &window)) {
    // Starts with m_english false, which gives the panel and the plot their non-English texts.
    SetEnglish(false);
    TrafficTableModel& rows = traffic.trafficModel();
    // Clearing the traffic list clears the panel's signals too.
    connect(&rows, &TrafficTableModel::ListCleared, m_panel, &SignalsPanel::Clear);
    // Each traffic row's tooltip is the panel's summary of that row's frame.
    rows.SetRowToolTip([this](const TrafficRecord& record) { return m_panel->SummaryOf(record.frame); });
}

// Stops the subscription, so the stream no longer calls into a destroyed object.
SignalViews::~SignalViews() { m_stream.StopListening(m_listening); }

// A refusal is shown even when other files were loaded. Only a load that replaced the files is
// written to the profile and announced with DbcOpened. The signal is emitted even when writing the
// setting failed.
void SignalViews::OpenDbc() {
    const QStringList chosen =
        QFileDialog::getOpenFileNames(&m_window, SignalsPick(m_english, SignalsText::OpenDbcTitle), {},
                                      SignalsPick(m_english, SignalsText::OpenDbcFileTypes));
    if (chosen.isEmpty()) return;
    std::vector<std::string> paths;
    for (const QString& path : chosen) paths.push_back(ToUtf8(path));
    const SignalsPanel::Loaded loaded = m_panel->LoadFiles(paths);
    if (!loaded.refusal.isEmpty()) QMessageBox::warning(&m_window, QString(), loaded.refusal);
    if (!loaded.replaced) return;
    if (!WriteDbcFileSetting(m_profile, m_panel->Files()))
        QMessageBox::warning(&m_window, QString(), SignalsPick(m_english, SignalsText::SettingsNotWritten));
    emit DbcOpened();
}

void SignalViews::LoadRemembered() {
    // Nothing is remembered, so nothing is loaded and no message is shown.
    const std::vector<std::string> paths = ReadDbcFileSetting(m_profile);
    if (paths.empty()) return;
    const SignalsPanel::Loaded loaded = m_panel->LoadFiles(paths);
    QStringList texts;
    if (!loaded.missing.empty()) {
        QStringList names;
        for (const std::string& path : loaded.missing) names << FromUtf8(path);
        // The missing paths go one per line into a single text, and any refusal follows it after a
        // blank line.
        texts << SignalsPick(m_english, SignalsText::GoneAtStartUp).arg(names.join(QLatin1Char('\n')));
    }
    if (!loaded.refusal.isEmpty()) texts << loaded.refusal;
    if (texts.isEmpty()) return;
    // Not modal to the whole program: start-up goes on behind it.
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), texts.join(QStringLiteral("\n\n")), QMessageBox::Ok,
                                &m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // open() shows the box without waiting, and it deletes itself when closed.
    box->open();
}

void SignalViews::SetEnglish(bool english) {
    m_english = english;
    m_panel->SetEnglish(english);
    m_plot->SetEnglish(english);
}

void SignalViews::OfferSignalSending(EditableListView& frames, CKelvaraDlg& dlg) {
    frames.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&frames, &QWidget::customContextMenuRequested, this, [this, &frames, &dlg](const QPoint& at) {
        const QModelIndex hit = frames.indexAt(at);
        // A click outside any row falls back to the current row. With neither, no menu appears.
        const int row = hit.isValid() ? hit.row() : frames.currentIndex().row();
        if (row < 0) return;
        auto* menu = new QMenu(&frames);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        QAction* fill = menu->addAction(SignalsPick(m_english, SignalsText::DataFromSignalsEntry));
        // The entry is disabled while no DBC is loaded or the loaded one is empty.
        fill->setEnabled(m_panel->Dbc() && !m_panel->Dbc()->Empty());
        connect(fill, &QAction::triggered, this, [this, &frames, &dlg, row] { FillRowFromSignals(frames, dlg, row); });
        menu->popup(frames.viewport()->mapToGlobal(at));
    });
}

// The row takes the message's format and identifier and the encoded bytes, and is kept
// in the settings file as an edit of the list would be.
void SignalViews::FillRowFromSignals(EditableListView& frames, CKelvaraDlg& dlg, int row) {
    frames.Leave();
    // exec() waits for the dialog, so the frame list may change before the row is filled.
    SignalSendDialog dialog(*m_panel->Dbc(), m_english, &m_window);
    if (dialog.exec() != QDialog::Accepted) return;
    ListModel& list = dlg.frameList();
    const auto at = static_cast<size_t>(row);
    if (at >= list.RowCount()) return;  // the list changed meanwhile
    const MessageDef& message = dialog.message();
    const std::vector<std::string> cells = FrameListDataRow(
        list.Cell(at, FRAME_LIST_NUMBER_COLUMN), message.extended ? FrameFormat::Extended : FrameFormat::Standard,
        message.id, dialog.data(), m_english);
    // Cells are written from the format column onward. The row's number cell was passed in and is
    // left as it was.
    for (size_t column = FRAME_LIST_FORMAT_COLUMN; column < cells.size(); ++column)
        list.SetCell(at, column, cells[column]);
    list.SelectRow(at);
    // The list is saved after the edit, as an edit made in the list would be.
    dlg.SaveFrameList();
}

}  // namespace tovrin::gui
