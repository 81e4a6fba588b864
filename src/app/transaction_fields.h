// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include "app/transaction_log.h"
#include "app/transaction_texts.h"

namespace tovrin {

// One field of the detail pane: its name (with `argument` for %1) and its value. A
// heading (Request, Response) has no value.
struct TransactionField {
    TransactionText name;
    std::string argument;
    std::string value;
};

// Every decoded field of a line: the message's, then the answer's under a heading.
std::vector<TransactionField> TransactionFields(const Transaction& line);

}  // namespace tovrin
