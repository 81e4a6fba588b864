// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/traffic_record.h"

#include <algorithm>
#include <span>
#include <utility>

#include "records/frame_texts.h"

namespace tovrin {

namespace {

constexpr int32_t kMillisecondsPerHour = 3600000;

// Folds the clock fields into one count: 13:05:07.250 gives 13*3600000 + 5*60000 + 7*1000 + 250 =
// 47107250, and a whole day stays below 86400000, well inside int32_t.
int32_t MillisecondOfDay(const LocalTime& time) {
    return time.hour * kMillisecondsPerHour + time.minute * 60000 + time.second * 1000 + time.millisecond;
}

// Inverse of MillisecondOfDay: 47107250 splits back into 13 h, 5 min, 7 s and 250 ms; any other
// LocalTime fields keep their defaults.
LocalTime TimeOfDay(int32_t millisecond) {
    LocalTime time;
    time.hour = millisecond / kMillisecondsPerHour;
    time.minute = millisecond / 60000 % 60;
    time.second = millisecond / 1000 % 60;
    time.millisecond = millisecond % 1000;
    return time;
}

}  // namespace

// Stores only the inputs, and no text exists until one is read; number_ stays -1, so the No text
// is empty until SetNumber.
TrafficRecord::TrafficRecord(const CanFrame& made, Direction madeDirection, const LocalTime& time, bool english)
    : epochMicros(time.epochMicros),
      frame(made),
      direction(madeDirection),
      english_(english),
      millisecondOfDay_(MillisecondOfDay(time)) {}

TrafficRecord::TrafficRecord(TrafficTexts written) : written_(std::make_unique<TrafficTexts>(std::move(written))) {}

// The written texts are copied into a new array of their own, so the two rows never share them.
TrafficRecord::TrafficRecord(const TrafficRecord& other)
    : epochMicros(other.epochMicros),
      frame(other.frame),
      direction(other.direction),
      english_(other.english_),
      millisecondOfDay_(other.millisecondOfDay_),
      number_(other.number_),
      written_(other.written_ ? std::make_unique<TrafficTexts>(*other.written_) : nullptr) {}

TrafficRecord& TrafficRecord::operator=(const TrafficRecord& other) {
    // Copies into a temporary and move-assigns it, so a copy that throws leaves this row
    // unchanged.
    if (this != &other) *this = TrafficRecord(other);
    return *this;
}

std::string TrafficRecord::operator[](TrafficColumn column) const {
    // Made texts are rebuilt on every read; nothing is cached for a row that was never written.
    return written_ ? (*written_)[static_cast<size_t>(column)] : MadeText(column);
}

TrafficTexts TrafficRecord::Texts() const {
    if (written_) return *written_;
    TrafficTexts texts;
    for (int c = 0; c < TRAFFIC_COLUMN_COUNT; ++c)
        texts[static_cast<size_t>(c)] = MadeText(static_cast<TrafficColumn>(c));
    return texts;
}

// The first write freezes all eight made texts into written_, so later changes to frame or
// direction no longer show; the returned reference lasts until the row is assigned to.
std::string& TrafficRecord::operator[](TrafficColumn column) {
    if (!written_) written_ = std::make_unique<TrafficTexts>(Texts());
    return (*written_)[static_cast<size_t>(column)];
}

void TrafficRecord::SetNumber(int64_t number) {
    number_ = number;
    // Keeps the No text in step once texts are written; there a negative number shows as its
    // digits, while a made text shows it as empty.
    if (written_) (*written_)[static_cast<size_t>(TrafficColumn::No)] = std::to_string(number);
}

std::string TrafficRecord::MadeText(TrafficColumn column) const {
    switch (column) {
        case TrafficColumn::No:
            return number_ < 0 ? std::string() : std::to_string(number_);
        case TrafficColumn::Direction:
            return std::string(DirectionText(direction, english_));
        case TrafficColumn::TimeScale:
            return TimeScaleText(TimeOfDay(millisecondOfDay_));
        case TrafficColumn::FrameType:
            return std::string(FrameTypeText(frame.type, english_));
        case TrafficColumn::FrameFormat:
            return std::string(FrameFormatText(frame.format, direction, english_));
        case TrafficColumn::FrameId:
            return direction == Direction::Send ? SentFrameIdText(frame.id) : ReceivedFrameIdText(frame.id);
        case TrafficColumn::DataLength:
            return std::to_string(frame.length);
        case TrafficColumn::Data: {
            // A carried count above the buffer size is cut to the buffer size, so the span never
            // runs past data.
            const size_t carried = std::min<size_t>(frame.carried, frame.data.size());
            return DataText(std::span(frame.data).first(carried));
        }
    }
    return {};
}

}  // namespace tovrin
