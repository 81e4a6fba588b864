// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

class QWidget;

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

// File, Open log: asks for a log of any format Tovrin reads and shows it in the Log view.
void OpenLogCommand(QWidget& window, CKelvaraDlg& dlg);
// The log in the Log view and taken for File, Replay, as Open log does after its dialog.
void OpenLog(QWidget& window, CKelvaraDlg& dlg, const std::string& path);
// File, Replay: starts the replay of the log taken for it in its own window.
void ReplayCommand(QWidget& window, CKelvaraDlg& dlg);
// Tools, Share converter: starts sharing in its own window.
void ShareCommand(QWidget& window, CKelvaraDlg& dlg);

}  // namespace tovrin::gui
