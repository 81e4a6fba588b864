// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "app/profile.h"

namespace tovrin::cli {

// cfgCANA.ini in the working directory, as the window keeps it. A problem with the
// file is told on standard error, once a run.
const Profile& SettingsFile();

}  // namespace tovrin::cli
