// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

namespace tovrin {

class CKelvaraDlg;

// The window's start: its controls made, the settings read into them, the lists made
// editable, and the settings file's problems told once the window speaks its language.
class WindowStartup {
public:
    explicit WindowStartup(CKelvaraDlg& dlg) : m_dlg(dlg) {}

    void CreateControls();
    void Run();
    // Told in the language the window has settled on, so a problem met while it starts waits.
    void TellSettingsProblem(const std::string& problem);

private:
    void ReadSettings();
    void PrepareEditableLists();

    CKelvaraDlg& m_dlg;
    bool m_bStarted = false;                      // start-up has ended
    std::vector<std::string> m_settingsProblems;  // met during start-up, told at its end
};

}  // namespace tovrin
