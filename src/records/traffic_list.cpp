// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/traffic_list.h"

#include <algorithm>

namespace tovrin {

int TrafficList::ReplaceAt(int position, TrafficRecord record, RowStatistics statistics) {
    // A negative position is treated as 0.
    position = std::max(position, 0);
    if (position < size()) {
        // The old row's key is removed before the overwrite, or the index would still list this
        // position under the old frame.
        Unindex(position);
        rows_[static_cast<size_t>(position)] = std::move(record);
        statistics_[static_cast<size_t>(position)] = statistics;
        Index(position);
        observer().RowsChanged(position, position);
        return position;
    }
    // Any position past the end appends at size(): ReplaceAt(50) on 10 rows puts the record at 10.
    position = size();
    // The two observer calls bracket the push, so a view can insert the row around it.
    observer().RowAboutToBeAppended(position);
    rows_.push_back(std::move(record));
    statistics_.push_back(statistics);
    Index(position);
    observer().RowAppended(position);
    return position;
}

void TrafficList::Clear() {
    observer().AboutToClear();
    rows_.clear();
    statistics_.clear();
    // The index is dropped, not emptied, so the next FindFrame rebuilds it from the rows.
    positionsByFrame_.reset();
    observer().Cleared();
}

namespace {

// The key is the format and identifier only, never the row's texts.
std::pair<FrameFormat, uint32_t> KeyOf(const CanFrame& frame) { return {frame.format, frame.id}; }

}  // namespace

int TrafficList::FindFrame(const CanFrame& frame, int limit, int first) {
    if (!positionsByFrame_) {
        // Built on the first search by indexing every current row.
        positionsByFrame_.emplace();
        for (int position = 0; position < size(); ++position) Index(position);
    }
    const auto found = positionsByFrame_->find(KeyOf(frame));
    if (found == positionsByFrame_->end()) return -1;
    // lower_bound gives the smallest position at or after first; with positions {3, 12}, first 5
    // and limit 10, 12 is not below 10 and the result is -1.
    const auto match = found->second.lower_bound(first);
    return match != found->second.end() && *match < limit ? *match : -1;
}

void TrafficList::Index(int position) {
    // Without an index nothing is recorded; the first search builds it.
    if (positionsByFrame_) (*positionsByFrame_)[KeyOf(row(position).frame)].insert(position);
}

void TrafficList::Unindex(int position) {
    if (!positionsByFrame_) return;
    const auto found = positionsByFrame_->find(KeyOf(row(position).frame));
    if (found == positionsByFrame_->end()) return;
    found->second.erase(position);
    // A key whose set empties is erased, so the map holds only keys that still have rows.
    if (found->second.empty()) positionsByFrame_->erase(found);
}

}  // namespace tovrin
