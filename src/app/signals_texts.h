// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>

namespace tovrin {

// Every text of the Signals view, its boxes, menu entries and the data dialog. Texts
// with %1, %2 … take arguments in that order.
enum class SignalsText {
    LateMark,
    FilterPlaceholder,
    FilterName,
    AllSignals,
    ShownCount,  // %1 rows shown of %2
    ShowProblems,
    ProblemsTitle,
    NoFileLoaded,
    FilesLoaded,   // %1 files
    FileGone,      // %1 path
    ProblemCount,  // %1 problems
    NoMessage,     // %1 path
    FirstProblem,  // %1 problems, %2 line, %3 problem
    RefusedNote,
    GoneAtStartUp,  // %1 paths, a line each
    SettingsNotWritten,
    PlotEntry,
    OpenDbcEntry,
    OpenDbcTitle,
    OpenDbcFileTypes,
    CloseDbcEntry,
    CloseAllDbcEntry,
    StandardFrame,
    ExtendedFrame,
    DataFromSignalsEntry,
    DataFromSignalsTitle,
    MessageName,
    MessageLabel,
    NoDbcMessage,
};

const char* SignalsTextFor(SignalsText text, bool english);

struct SignalsHeading {
    const char* chinese;
    const char* english;
};
// The Signals table's columns: Message, Signal, Value, Unit, Raw, Count, Since update,
// then the identifier, which the view shows first.
std::span<const SignalsHeading> SignalsTableHeadings();

}  // namespace tovrin
