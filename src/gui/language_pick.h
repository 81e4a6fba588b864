// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

namespace tovrin::gui {

// The text of the window's language, from UTF-8 literals in both.
inline QString Pick(bool english, const char* chinese, const char* inEnglish) {
    return QString::fromUtf8(english ? inEnglish : chinese);
}

}  // namespace tovrin::gui
