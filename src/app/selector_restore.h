// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

namespace tovrin {

// How a stored text finds its entry again: from the second entry on, wrapping to the
// first, the first entry that begins with the text (case ignored). Empty finds nothing.
int FindBySelectorRule(const std::vector<std::string>& entries, const std::string& stored);

// The entries of a selector that follows the language, in position order.
using LanguageEntries = std::vector<std::string> (*)(bool english);

// Such a selector stores the text shown when the choice was made. That text finds its
// entry among the entries of the language shown, or else at the same position among
// the other language's entries, so a language switch keeps the choice.
int FindStoredSelection(LanguageEntries entriesOf, bool english, const std::string& stored);

}  // namespace tovrin
