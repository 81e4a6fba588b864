// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include <QMenu>

namespace tovrin {
class Profile;
}

namespace tovrin::gui {

class SignalsPanel;

// File → Close DBC: an entry for each DBC file in use, as it is when the menu opens,
// then one for all of them. Closed files are forgotten in the settings file.
class DbcCloseMenu : public QMenu {
    Q_OBJECT
public:
    DbcCloseMenu(SignalsPanel& panel, const Profile& profile, bool english, QWidget* parent);

private:
    void Fill();
    void Close(const std::vector<std::string>& paths);

    SignalsPanel& m_panel;
    const Profile& m_profile;
    bool m_english;
};

}  // namespace tovrin::gui
