// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>

namespace tovrin::gui {

// An edit, drop-down or list and the label or group box whose caption names it for
// assistive tools.
struct NamedBy {
    int captionId;
    int controlId;
};

std::span<const NamedBy> AccessibleNameSources();

// A button whose caption does not say what it acts on, and the name that does.
struct SpelledOut {
    int controlId;
    const char* chinese;
    const char* english;
};

std::span<const SpelledOut> SpelledOutNames();

}  // namespace tovrin::gui
