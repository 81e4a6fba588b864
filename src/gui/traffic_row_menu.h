// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

class TrafficFilterBar;
class TrafficView;

// The traffic list's context menu, built anew each time so that it speaks the language
// of the moment: copying the selected rows, showing or hiding the identifier of the
// row under the pointer through the filter box, adding the selected frames to the
// frame list, and exporting all rows or, while a filter is in force, the shown ones only.
void OfferRowMenu(TrafficView& view, TrafficFilterBar& filter, CKelvaraDlg& dlg);

}  // namespace tovrin::gui
