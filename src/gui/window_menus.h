#pragma once
#include <QObject>

class QMenuBar;
class QWidget;

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

// The window's menus, in the window's language, each entry with its mnemonic: File
// (Save, Export, Exit), View (the language switch), Help (About). A command first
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
    void Run(void (*command)(CKelvaraDlg&));

    QMenuBar& m_bar;
    CKelvaraDlg& m_dlg;
};

}  // namespace tovrin::gui
