// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>

#include "app/workspace_texts.h"

namespace tovrin {

// The view's dock title and the name a screen reader gives it.
inline constexpr WorkspaceText TRANSACTIONS_VIEW{"诊断事务", "Transactions"};

// Every text of the Transactions view: its controls, the detail pane's field names.
// Texts with %1, %2 … take arguments in that order.
enum class TransactionText {
    FilterPlaceholder,
    FilterName,
    ShownCount,  // %1 lines shown, %2 lines
    Clear,
    PairsLabel,
    PairsPlaceholder,
    PairsName,
    PairsRefused,  // %1 why
    TableName,
    DetailName,
    Discovered,
    // The detail pane's columns and fields.
    FieldHeading,
    ValueHeading,
    Request,
    Answer,
    Time,
    Protocol,
    Source,
    Target,
    Length,
    Bytes,
    Summary,
    Broken,
    PendingAnswers,
    Service,
    SubFunction,
    NegativeResponse,
    SuppressPositive,
    DataIdentifier,  // %1 the identifier
    DtcCount,
    Dtc,  // %1 its number
    ObdMode,
    ObdValue,  // %1 the PID
    Vin,
    CalibrationId,
    Pgn,
    Priority,
};

const char* TransactionTextFor(TransactionText text, bool english);

struct TransactionHeading {
    const char* chinese;
    const char* english;
};
// The table's columns: Time, Protocol, Source → target, Service or PGN, Summary, Bytes.
std::span<const TransactionHeading> TransactionHeadings();

}  // namespace tovrin
