#include "records/received_record.h"

#include <algorithm>
#include <string>

#include "frame/frame_names.h"
#include "records/frame_texts.h"

namespace tovrin {

TrafficRecord ReceivedRecord(const CanFrame& frame, const LocalTime& time, bool english) {
    return FrameRecord(frame, Direction::Receive, time, english);
}

TrafficRecord FrameRecord(const CanFrame& frame, Direction direction, const LocalTime& time, bool english) {
    TrafficRecord record;
    record[TrafficColumn::Direction] = DirectionText(direction, english);
    record[TrafficColumn::TimeScale] = TimeScaleText(time);
    record[TrafficColumn::FrameType] = FrameTypeText(frame.type, english);
    record[TrafficColumn::FrameFormat] = FrameFormatText(frame.format, direction, english);
    record[TrafficColumn::FrameId] = ReceivedFrameIdText(frame.id);
    record[TrafficColumn::DataLength] = std::to_string(frame.length);
    const size_t carried = std::min<size_t>(frame.carried, frame.data.size());
    record[TrafficColumn::Data] = DataText(std::span(frame.data).first(carried));
    record.epochMicros = time.epochMicros;
    record.frame = frame;
    record.direction = direction;
    return record;
}

}  // namespace tovrin
