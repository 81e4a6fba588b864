#pragma once
#include <functional>

#include <QObject>

class QMenuBar;
class QWidget;

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

// The window's menus, in the window's language, each entry with its mnemonic: File
// (Save, Export, Open log, Replay, Exit), View (the language switch), Tools (Share
// converter), Help (About). A command first
// lets go of a list that holds the focus, as a click elsewhere would, so that an open
// cell edit ends and the list is stored before anything reloads it.
class WindowMenus : public QObject {
    Q_OBJECT
public:
    WindowMenus(QMenuBar& bar, CKelvaraDlg& dlg);

    // Builds the menus anew in the window's language.
    void Build();

private:
    void Build(bool english);
    void Run(const std::function<void()>& command);

    QMenuBar& m_bar;
    CKelvaraDlg& m_dlg;
};

}  // namespace tovrin::gui
