// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tovrin {

// Every text of the traffic view's filter box, search bar and row menu. Texts with
// %1, %2 take arguments in that order.
enum class TrafficText {
    FilterPlaceholder,
    FilterName,
    ShownCount,  // %1 rows shown of %2
    SearchPlaceholder,
    SearchName,
    SearchNext,
    SearchPrevious,
    SearchClose,
    MatchCount,  // %1 match of %2
    MatchTotal,  // %1 matches
    NoMatch,
    CopyCandump,
    CopyText,
    ShowOnlyId,
    HideId,
    AddToFrameList,
    ExportAllRows,
    ExportShownRows,
};

const char* TrafficTextFor(TrafficText text, bool english);

}  // namespace tovrin
