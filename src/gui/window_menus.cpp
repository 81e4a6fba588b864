// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/window_menus.h"

#include <utility>
#include <vector>

#include <QMenuBar>

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "gui/editable_list_view.h"
#include "gui/language_pick.h"
#include "gui/log_commands.h"
#include "gui/traffic_export_menu.h"

namespace tovrin::gui {
namespace {

constexpr int ABOUT_COMMAND = 16;  // the about entry of the window's system menu

// An entry of a menu: a command, a submenu, a command that opens a window of its own
// over the main window, or (without texts) a separator.
struct Entry {
    const char* chinese = nullptr;
    const char* english = nullptr;
    void (*command)(CKelvaraDlg&) = nullptr;
    QMenu* (*submenu)(CKelvaraDlg&, QWidget* parent) = nullptr;
    void (*windowCommand)(QWidget& window, CKelvaraDlg&) = nullptr;
};

struct Menu {
    const char* chinese;
    const char* english;
    std::vector<Entry> entries;
};

const std::vector<Menu>& Menus() {
    static const std::vector<Menu> menus = {
        {"文件(&F)",
         "&File",
         {
             {"保存(&S)...", "&Save...", [](CKelvaraDlg& d) { d.Click(id::SAVE); }},
             {"导出(&E)", "&Export", nullptr, MakeExportMenu},
             {},
             {"打开日志(&O)...", "&Open log...", nullptr, nullptr, OpenLogCommand},
             {"回放(&R)...", "&Replay...", nullptr, nullptr, ReplayCommand},
             {},
             {"退出(&X)", "E&xit", [](CKelvaraDlg& d) { d.Click(id::EXIT); }},
         }},
        {"视图(&V)", "&View", {{"&English", "&Chinese", [](CKelvaraDlg& d) { d.OnLanguageSwitch(); }}}},
        {"工具(&T)", "&Tools", {{"共享转换器(&S)...", "&Share converter...", nullptr, nullptr, ShareCommand}}},
        {"帮助(&H)",
         "&Help",
         {{"关于 Kelvara(&A)...", "关于 Kelvara(&A)...", [](CKelvaraDlg& d) { d.SystemCommand(ABOUT_COMMAND); }}}},
    };
    return menus;
}

// The list that holds the window's focus, itself or in its open cell editor. A menu
// may have taken the activation away from the window, but not its focus widget.
EditableListView* ListHoldingFocus(const QWidget& window) {
    for (QWidget* widget = window.focusWidget(); widget; widget = widget->parentWidget())
        if (auto* list = qobject_cast<EditableListView*>(widget)) return list;
    return nullptr;
}

}  // namespace

WindowMenus::WindowMenus(QMenuBar& bar, CKelvaraDlg& dlg) : QObject(&bar), m_bar(bar), m_dlg(dlg) {
    // Titles in either language take the same height, so the window below stays put.
    int height = 0;
    for (const bool english : {false, true}) {
        Build(english);
        height = std::max(height, m_bar.sizeHint().height());
    }
    m_bar.setMinimumHeight(height);
    Build();
}

void WindowMenus::Build() { Build(m_dlg.english()); }

// The menus go only once the command that rebuilds them has returned.
void WindowMenus::Build(bool english) {
    for (QMenu* old : m_bar.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) old->deleteLater();
    m_bar.clear();
    for (const Menu& menu : Menus()) {
        QMenu* shown = m_bar.addMenu(Pick(english, menu.chinese, menu.english));
        if (&menu == &Menus()[0]) AddViewEntries(*shown, Place::File, english);
        for (const Entry& entry : menu.entries) {
            if (!entry.chinese) {
                shown->addSeparator();
            } else if (entry.submenu) {
                shown->addMenu(entry.submenu(m_dlg, shown))->setText(Pick(english, entry.chinese, entry.english));
            } else {
                QAction* action = shown->addAction(Pick(english, entry.chinese, entry.english));
                connect(action, &QAction::triggered, this, [this, entry] {
                    Run([this, &entry] {
                        if (entry.windowCommand)
                            entry.windowCommand(*m_bar.window(), m_dlg);
                        else
                            entry.command(m_dlg);
                    });
                });
            }
        }
        if (&menu == &Menus()[1]) AddViewEntries(*shown, Place::View, english);
    }
}

void WindowMenus::AddEntry(Place place, const char* chinese, const char* english, std::function<void()> command) {
    m_viewEntries.push_back({place, chinese, english, std::move(command), {}});
    Build();
}

void WindowMenus::AddSubmenu(Place place, std::function<QMenu*(QWidget* parent, bool english)> make) {
    m_viewEntries.push_back({place, nullptr, nullptr, {}, std::move(make)});
    Build();
}

// A separator parts them from the menu's own entries: after them in File, before them in View.
void WindowMenus::AddViewEntries(QMenu& menu, Place place, bool english) {
    bool parted = false;
    for (const ViewEntry& entry : m_viewEntries) {
        if (entry.place != place) continue;
        if (place == Place::View && !std::exchange(parted, true)) menu.addSeparator();
        if (place == Place::File) parted = true;
        if (entry.submenu) {
            menu.addMenu(entry.submenu(&menu, english));
            continue;
        }
        QAction* action = menu.addAction(Pick(english, entry.chinese, entry.english));
        connect(action, &QAction::triggered, this, [this, command = entry.command] { Run(command); });
    }
    if (place == Place::File && parted) menu.addSeparator();
}

void WindowMenus::Run(const std::function<void()>& command) {
    if (EditableListView* list = ListHoldingFocus(*m_bar.window())) list->Leave();
    command();
}

}  // namespace tovrin::gui
