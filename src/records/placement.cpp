// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/placement.h"

#include <string>
#include <utility>

namespace tovrin {

bool WrapRecordCounter(int& recordCounter, int bufferFrames, int firstLiveRow) {
    // Example: with firstLiveRow 10 and bufferFrames 100, the counter wraps once it reaches 110,
    // the first position past the live rows.
    if (recordCounter - firstLiveRow < bufferFrames) return false;
    recordCounter = firstLiveRow;
    return true;
}

int AddTrafficRecord(TrafficList& list, int& recordCounter, TrafficRecord record, const SavingStep& savingStep) {
    // ReplaceAt may put the record at the end of a shorter list, so the saving step gets the
    // returned position, not the counter.
    record.SetNumber(recordCounter);
    const int position = list.ReplaceAt(recordCounter, std::move(record));
    if (savingStep) savingStep(position);
    ++recordCounter;
    return position;
}

int MergeTrafficRecord(TrafficList& list, int& recordCounter, TrafficRecord record, MergedNumber numbering,
                       int firstLiveRow) {
    // Only rows from firstLiveRow up to just below the counter can match; rows at or past the
    // counter are never merged into.
    const int match = list.FindFrame(record.frame, recordCounter, firstLiveRow);
    if (match < 0) return AddTrafficRecord(list, recordCounter, std::move(record));
    const int number = numbering == MergedNumber::RowPosition ? match : recordCounter;
    record.SetNumber(number);
    const RowStatistics counted =
        WithNextFrame(list.statistics(match), list.row(match).epochMicros, record.epochMicros);
    return list.ReplaceAt(match, std::move(record), counted);
}

}  // namespace tovrin
