// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "app/profile.h"

namespace tovrin {

// The DBC files the window decodes with, kept in a section of their own of the settings
// file ("[DBC FILES]": Count, then File1, File2, ...), so that every other section
// stays as it is.
std::vector<std::string> ReadDbcFileSetting(const Profile& profile);
bool WriteDbcFileSetting(const Profile& profile, const std::vector<std::string>& paths);

}  // namespace tovrin
