// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tovrin {

// Every text of the Plot view.
enum class PlotText {
    Pause,
    PauseName,
    Follow,
    FollowName,
    FullView,
    FullViewName,
    Clear,
    ClearName,
    Csv,
    CsvName,
    Png,
    PngName,
    PlotName,
    LegendName,
    TimeAxis,
    NoUnit,
    Remove,
    MoveTo,
    PlotIn,
    // Its text holds a %1 for the caller to replace.
    PlotNumber,
    NewPlot,
    CsvTitle,
    CsvFilter,
    CsvInView,
    CsvAll,
    PngTitle,
    PngFilter,
    PngSize,
    PngWidth,
    PngHeight,
    // Holds %1 for the caller to fill.
    CannotWrite,
    // Holds %1 and %2 for the caller to fill.
    WroteInView,
    WroteAll,
    WroteSummarised,
    // Not a text: it counts the values above, and the table's size is checked against it.
    Count
};

const char* PlotTextFor(PlotText text, bool english);

}  // namespace tovrin
