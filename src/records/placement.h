// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

#include "records/traffic_list.h"
#include "records/traffic_record.h"

namespace tovrin {

// Live records go to the rows from firstLiveRow on (an opened log keeps the rows
// above), at most bufferFrames of them. Wraps the record counter to firstLiveRow when
// it has reached the end of those rows. Returns true when it did, so the caller can
// start its next automatic file.
bool WrapRecordCounter(int& recordCounter, int bufferFrames, int firstLiveRow = 0);

// Saves the row just placed, given its position: in a list shorter than the
// counter that is below the counter.
using SavingStep = std::function<void(int position)>;

// Normal placement: the record, numbered with the counter, replaces the row at
// the counter (or goes to the end of a shorter list); the saving step, if any,
// runs with the row in place; then the counter advances. Returns the position.
int AddTrafficRecord(TrafficList& list, int& recordCounter, TrafficRecord record, const SavingStep& savingStep = {});

// How a record that replaces the row showing its Frame ID is numbered.
enum class MergedNumber {
    RowPosition,    // received frames: the number of the row it replaces
    RecordCounter,  // the automatic answer's record: the counter, as any new record
};

// Statistics placement: the record replaces the first row from firstLiveRow up to the
// counter that holds a frame of the same format and identifier, leaving the counter
// alone, and that row counts the frame in its statistics; with no such row it is
// placed as AddTrafficRecord places it, without saving. Returns the position.
int MergeTrafficRecord(TrafficList& list, int& recordCounter, TrafficRecord record,
                       MergedNumber numbering = MergedNumber::RowPosition, int firstLiveRow = 0);

}  // namespace tovrin
