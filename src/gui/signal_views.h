// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QObject>

#include "app/frame_stream.h"
#include "signals/dbc_watch.h"

class QWidget;

namespace tovrin {
class CKelvaraDlg;
class Profile;
}  // namespace tovrin

namespace tovrin::gui {

class EditableListView;
class SignalPlot;
class SignalsPanel;
class TrafficView;

// The Signals view and the plot, over the signals of the frame stream. Every frame
// goes to the signals, whether or not the traffic list is paused, and the list's rows
// show their decoded signals as tooltips. The DBC files in use are remembered in the
// settings file and loaded again at start-up.
class SignalViews : public QObject {
    Q_OBJECT
public:
    SignalViews(QWidget& window, TrafficView& traffic, const Profile& profile, FrameStream& stream,
                std::function<int64_t()> nowMicros);
    ~SignalViews() override;

    // Asks for DBC files, loads them in place of the ones in use and remembers them.
    void OpenDbc();
    // The remembered files; a box names those that are gone.
    void LoadRemembered();
    void SetEnglish(bool english);
    // The frame list's context menu offers to fill a row from signal values.
    void OfferSignalSending(EditableListView& frames, CKelvaraDlg& dlg);

    SignalsPanel& panel() const { return *m_panel; }
    SignalPlot& plot() const { return *m_plot; }

signals:
    // New files are in use: the Signals view is the one to look at.
    void DbcOpened();

private:
    void FillRowFromSignals(EditableListView& frames, CKelvaraDlg& dlg, int row);

    QWidget& m_window;
    const Profile& m_profile;
    FrameStream& m_stream;
    DbcWatch m_watch;
    FrameStream::ListenerId m_listening;
    SignalPlot* m_plot;
    SignalsPanel* m_panel;
    bool m_english = false;
};

}  // namespace tovrin::gui
