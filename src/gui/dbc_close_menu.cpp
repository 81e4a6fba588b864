// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/dbc_close_menu.h"

#include <QMessageBox>

#include "app/dbc_file_setting.h"
#include "gui/qt_text.h"
#include "gui/signals_panel.h"
#include "gui/signals_pick.h"

namespace tovrin::gui {

DbcCloseMenu::DbcCloseMenu(SignalsPanel& panel, const Profile& profile, bool english, QWidget* parent)
    : QMenu(SignalsPick(english, SignalsText::CloseDbcEntry), parent),
      m_panel(panel),
      m_profile(profile),
      m_english(english) {
    // Refilling on each aboutToShow makes the entries match the files in use at that moment. The
    // first Fill fills the menu before it is ever shown.
    connect(this, &QMenu::aboutToShow, this, &DbcCloseMenu::Fill);
    Fill();
}

void DbcCloseMenu::Fill() {
    clear();
    const std::vector<std::string> files = m_panel.Files();
    for (const std::string& path : files) {
        QString shown = FromUtf8(path);
        // Doubling '&' shows it as a character rather than a shortcut mark. The path is captured
        // by value, so the action does not depend on the list it came from.
        addAction(shown.replace(u'&', QStringLiteral("&&")), this, [this, path] { Close({path}); });
    }
    if (!files.empty()) addSeparator();
    // The close-all action closes the files listed when the menu was filled, and it is disabled
    // when there are none.
    addAction(SignalsPick(m_english, SignalsText::CloseAllDbcEntry), this, [this, files] {
        Close(files);
    })->setEnabled(!files.empty());
}

void DbcCloseMenu::Close(const std::vector<std::string>& paths) {
    // Any refusal is shown first. The settings are then written with whatever files remain open,
    // even after a refusal.
    const SignalsPanel::Loaded loaded = m_panel.CloseFiles(paths);
    if (!loaded.refusal.isEmpty()) QMessageBox::warning(window(), QString(), loaded.refusal);
    if (!WriteDbcFileSetting(m_profile, m_panel.Files()))
        QMessageBox::warning(window(), QString(), SignalsPick(m_english, SignalsText::SettingsNotWritten));
}

}  // namespace tovrin::gui
