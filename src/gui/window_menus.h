// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <vector>

#include <QObject>

class QMenu;
class QMenuBar;
class QWidget;

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

// The window's menus, in the window's language, each entry with its mnemonic: File
// (the entries of the window's own views, then Save, Export, Open log, Replay, Exit),
// View (the language switch, then the window's own arrangements), Tools (Share
// converter), Help (About). A command first
// lets go of a list that holds the focus, as a click elsewhere would, so that an open
// cell edit ends and the list is stored before anything reloads it.
class WindowMenus : public QObject {
    Q_OBJECT
public:
    WindowMenus(QMenuBar& bar, CKelvaraDlg& dlg);

    // Builds the menus anew in the window's language.
    void Build();
    // An entry of the window's own: first in the File menu, last in the View menu.
    enum class Place { File, View };
    void AddEntry(Place place, const char* chinese, const char* english, std::function<void()> command);
    // A submenu there, made anew with the menus in the window's language.
    void AddSubmenu(Place place, std::function<QMenu*(QWidget* parent, bool english)> make);

private:
    struct ViewEntry {
        Place place;
        const char* chinese;
        const char* english;
        std::function<void()> command;
        std::function<QMenu*(QWidget* parent, bool english)> submenu;
    };

    void Build(bool english);
    void AddViewEntries(QMenu& menu, Place place, bool english);
    void Run(const std::function<void()>& command);

    QMenuBar& m_bar;
    CKelvaraDlg& m_dlg;
    std::vector<ViewEntry> m_viewEntries;
};

}  // namespace tovrin::gui
