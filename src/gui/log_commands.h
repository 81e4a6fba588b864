// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

// File, Open log: asks for a log of any format Tovrin reads and shows it in the Log view.
void OpenLogCommand(QWidget& window, CKelvaraDlg& dlg);
// File, Replay: starts the replay of the log taken for it in its own window.
void ReplayCommand(QWidget& window, CKelvaraDlg& dlg);
// Tools, Share converter: starts sharing in its own window.
void ShareCommand(QWidget& window, CKelvaraDlg& dlg);

}  // namespace tovrin::gui
