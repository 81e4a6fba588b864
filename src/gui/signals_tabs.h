#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <QTabWidget>

namespace tovrin {
class CKelvaraDlg;
class Profile;
}

namespace tovrin::gui {

class EditableListView;
class SignalsPanel;
class TrafficView;

// The traffic list and the Signals view as two tabs, in the place the list had in the
// window. Every frame the list is given, received or sent, goes to the Signals view
// too, and the list's rows show their decoded signals as tooltips. The DBC files in use
// are remembered in the settings file and loaded again at start-up.
class SignalsTabs : public QTabWidget {
    Q_OBJECT
public:
    SignalsTabs(QWidget& window, TrafficView& traffic, const Profile& profile, std::function<int64_t()> nowMicros);

    // Asks for DBC files, loads them in place of the ones in use and remembers them.
    void OpenDbc();
    // The remembered files; a box names those that are gone.
    void LoadRemembered();
    void SetEnglish(bool english);
    // The frame list's context menu offers to fill a row from signal values.
    void OfferSignalSending(EditableListView& frames, CKelvaraDlg& dlg);

    SignalsPanel& panel() const { return *m_panel; }

private:
    void FillRowFromSignals(EditableListView& frames, CKelvaraDlg& dlg, int row);

    const Profile& m_profile;
    SignalsPanel* m_panel;
    bool m_english = false;
};

}  // namespace tovrin::gui
