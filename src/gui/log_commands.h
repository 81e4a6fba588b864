// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

// File, Open log: asks for a candump, ASC or CSV log and shows it in the traffic list.
void OpenLogCommand(QWidget& window, CKelvaraDlg& dlg);
// File, Replay: starts the open log's replay in its own window.
void ReplayCommand(QWidget& window, CKelvaraDlg& dlg);
// Tools, Share converter: starts sharing in its own window.
void ShareCommand(QWidget& window, CKelvaraDlg& dlg);

}  // namespace tovrin::gui
