// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include <string>

#include <QString>

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

class SignalViews;

// The DBC that fits the virtual converter's demo traffic: installed in the data folder
// beside the program's (share/tovrin), or copied beside the program in a build.
std::optional<std::string> FindDemoDbc(const QString& programDir);

// --demo: the user's three steps (choose the virtual converter, open it, set it up and
// start it); with no DBC file in use, the demo DBC too, so that a first start shows
// decoded signals at once. The demo DBC is not remembered.
void StartDemo(CKelvaraDlg& dlg, SignalViews& views, const QString& programDir);

}  // namespace tovrin::gui
