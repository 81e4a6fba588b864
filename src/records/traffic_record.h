// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "frame/can_frame.h"
#include "frame/frame_names.h"
#include "records/local_time.h"

namespace tovrin {

enum class TrafficColumn { No, Direction, TimeScale, FrameType, FrameFormat, FrameId, DataLength, Data };
constexpr int TRAFFIC_COLUMN_COUNT = 8;
using TrafficTexts = std::array<std::string, TRAFFIC_COLUMN_COUNT>;

// One row of the traffic list. A list may hold a million rows, so a row keeps only
// what its texts are made from (frame, time of day, direction, language, number)
// and makes its eight texts (UTF-8) when they are asked for. A row whose texts were
// written rather than made from its frame (a sent frame shows the texts as typed)
// keeps them.
class TrafficRecord {
public:
    TrafficRecord() = default;
    // A row made from its frame, its texts in the language given.
    TrafficRecord(const CanFrame& frame, Direction direction, const LocalTime& time, bool english);
    // A row that shows the texts given.
    explicit TrafficRecord(TrafficTexts written);
    TrafficRecord(const TrafficRecord& other);
    TrafficRecord& operator=(const TrafficRecord& other);
    TrafficRecord(TrafficRecord&&) noexcept = default;
    TrafficRecord& operator=(TrafficRecord&&) noexcept = default;

    std::string operator[](TrafficColumn column) const;
    TrafficTexts Texts() const;
    // Writing a text keeps all eight as written from then on.
    std::string& operator[](TrafficColumn column);
    // The No text: the number, or empty while the row has none.
    void SetNumber(int64_t number);

    // The moment it was made, which the texts show only to the millisecond of the
    // local time of day.
    int64_t epochMicros = 0;
    // The frame the texts were made from: log formats need its values, not its texts.
    CanFrame frame;
    Direction direction = Direction::Receive;

private:
    std::string MadeText(TrafficColumn column) const;

    // In this order the row packs into 56 bytes.
    bool english_ = true;
    int32_t millisecondOfDay_ = 0;
    int64_t number_ = -1;
    std::unique_ptr<TrafficTexts> written_;
};

}  // namespace tovrin
