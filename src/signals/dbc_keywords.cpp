// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/dbc_keywords.h"

#include <algorithm>
#include <array>

namespace tovrin {

// Matches a whole word exactly and case-sensitively, so "BO" or "bo_" is not a keyword. The lexer
// calls this to decide whether a line after an open quote starts a new statement.
bool IsDbcKeyword(std::string_view word) {
    static const auto sorted = [] {
        // The size must equal the number of words listed; adding a word without raising it does
        // not compile.
        std::array<std::string_view, 35> words = {
            "BA_",
            "BA_DEF_",
            "BA_DEF_DEF_",
            "BA_DEF_DEF_REL_",
            "BA_DEF_REL_",
            "BA_DEF_SGTYPE_",
            "BA_REL_",
            "BA_SGTYPE_",
            "BO_",
            "BO_TX_BU_",
            "BS_",
            "BU_",
            "BU_BO_REL_",
            "BU_EV_REL_",
            "BU_SG_REL_",
            "CAT_",
            "CAT_DEF_",
            "CM_",
            "ENVVAR_DATA_",
            "EV_",
            "EV_DATA_",
            "FILTER",
            "NS_",
            "NS_DESC_",
            "SGTYPE_",
            "SGTYPE_VAL_",
            "SG_",
            "SG_MUL_VAL_",
            "SIGTYPE_VALTYPE_",
            "SIG_GROUP_",
            "SIG_TYPE_REF_",
            "SIG_VALTYPE_",
            "VAL_",
            "VAL_TABLE_",
            "VERSION",
        };
        // binary_search below needs ascending order, so the words may be listed in any order; they
        // are sorted once, on the first call.
        std::sort(words.begin(), words.end());
        return words;
    }();
    return std::binary_search(sorted.begin(), sorted.end(), word);
}

}  // namespace tovrin
