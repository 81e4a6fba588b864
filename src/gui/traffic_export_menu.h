// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

#include "records/record_format.h"

class QMenu;
class QWidget;

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

// The export entries in the window's language; each one hands its format to the
// controller, which asks for the file and writes every row.
QMenu* MakeExportMenu(CKelvaraDlg& dlg, QWidget* parent);
// The same entries, each handing its format to `exportAs`.
QMenu* MakeExportMenu(CKelvaraDlg& dlg, QWidget* parent, std::function<void(RecordFormat)> exportAs);

}  // namespace tovrin::gui
