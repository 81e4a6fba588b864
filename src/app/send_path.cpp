// SPDX-License-Identifier: GPL-3.0-or-later
// The path every sent frame takes: its packet to the port, its record to the traffic list.
#include "app/kelvara_dlg.h"
#include "frame/frame_names.h"
#include "records/frame_texts.h"
#include "records/traffic_record.h"

namespace tovrin {

bool CKelvaraDlg::TransmitDataPacket(const ComposedFrame& frame) {
    return RequestWrite(BuildDataPacket(ToCanFrame(frame)));
}

// The No text is left to placement.
TrafficRecord CKelvaraDlg::SentRecord(const std::string& frameType, const std::string& frameFormat,
                                      const ComposedFrame& frame) const {
    const LocalTime now = m_platform.Now();
    TrafficRecord record({"", std::string(DirectionText(Direction::Send, m_bEnglish)), TimeScaleText(now), frameType,
                          frameFormat, frame.id.text, frame.lengthText, frame.dataText});
    record.epochMicros = now.epochMicros;
    record.frame = ToCanFrame(frame);
    record.direction = Direction::Send;
    return record;
}

// Every record, received or sent, starts a new automatic file when it wraps the counter.
void CKelvaraDlg::WrapLiveRecordCounter() {
    if (WrapRecordCounter(m_nRecordCounter, m_nBufferFrames, m_nLogRows)) RollAutoSaveFile();
}

void CKelvaraDlg::RecordSentFrame(const std::string& frameType, const std::string& frameFormat,
                                  const ComposedFrame& frame, FrameSource source) {
    PublishSent(SentRecord(frameType, frameFormat, frame), source);
}

void CKelvaraDlg::RecordOutgoingFrame(const CanFrame& frame, FrameSource source) {
    m_stream.Publish({m_platform.Now().epochMicros, frame, true, source});
}

void CKelvaraDlg::PublishSent(TrafficRecord shown, FrameSource source) {
    const FrameEvent event{shown.epochMicros, shown.frame, true, source};
    m_typedSentRecord = std::move(shown);
    m_stream.Publish(event);
    m_typedSentRecord.reset();
}

TrafficRecord CKelvaraDlg::TakeTypedRecord(const FrameEvent& event) {
    if (std::optional<TrafficRecord> typed = std::exchange(m_typedSentRecord, std::nullopt)) return std::move(*typed);
    return TrafficRecord(event.frame, Direction::Send, m_platform.LocalTimeAt(event.epochMicros), m_bEnglish);
}

void CKelvaraDlg::PlaceSentRecord(TrafficRecord record) {
    WrapLiveRecordCounter();
    // A hidden sent frame still takes its number, so the numbers show the gap.
    if (m_bReceiveOnly)
        ++m_nRecordCounter;
    else
        AddTrafficRecord(std::move(record), true);
}

}  // namespace tovrin
