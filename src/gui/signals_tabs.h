// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QTabWidget>

#include "app/frame_stream.h"
#include "signals/dbc_watch.h"

namespace tovrin {
class CKelvaraDlg;
class Profile;
}  // namespace tovrin

namespace tovrin::gui {

class EditableListView;
class SignalPlot;
class SignalsPanel;
class TrafficView;

// The traffic list, the Signals view and the plot as three tabs, in the place the list
// had in the window. Every frame of the frame stream goes to the signals, whether or not the list
// is paused, and the list's rows show their decoded signals as tooltips. The DBC files in use
// are remembered in the settings file and loaded again at start-up.
class SignalsTabs : public QTabWidget {
    Q_OBJECT
public:
    SignalsTabs(QWidget& window, TrafficView& traffic, const Profile& profile, FrameStream& stream,
                std::function<int64_t()> nowMicros);
    ~SignalsTabs() override;

    // Asks for DBC files, loads them in place of the ones in use and remembers them.
    void OpenDbc();
    // The remembered files; a box names those that are gone.
    void LoadRemembered();
    void SetEnglish(bool english);
    // The frame list's context menu offers to fill a row from signal values.
    void OfferSignalSending(EditableListView& frames, CKelvaraDlg& dlg);

    SignalsPanel& panel() const { return *m_panel; }
    SignalPlot& plot() const { return *m_plot; }

private:
    void FillRowFromSignals(EditableListView& frames, CKelvaraDlg& dlg, int row);

    const Profile& m_profile;
    FrameStream& m_stream;
    DbcWatch m_watch;
    FrameStream::ListenerId m_listening;
    SignalPlot* m_plot;
    SignalsPanel* m_panel;
    bool m_english = false;
};

}  // namespace tovrin::gui
