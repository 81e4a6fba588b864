// SPDX-License-Identifier: GPL-3.0-or-later
// The path every sent frame takes: its packet to the port, its record to the traffic list.
#include "app/kelvara_dlg.h"
#include "frame/frame_names.h"
#include "records/frame_texts.h"
#include "records/traffic_record.h"

namespace tovrin {
namespace {

// The No text is left to placement.
TrafficRecord SentRecord(const LocalTime& now, bool english, const std::string& frameType,
                         const std::string& frameFormat, const ComposedFrame& frame) {
    TrafficRecord record({"", std::string(DirectionText(Direction::Send, english)), TimeScaleText(now), frameType,
                          frameFormat, frame.id.text, frame.lengthText, frame.dataText});
    record.epochMicros = now.epochMicros;
    record.frame = ToCanFrame(frame);
    record.direction = Direction::Send;
    return record;
}

}  // namespace

bool CKelvaraDlg::TransmitDataPacket(const ComposedFrame& frame) {
    return RequestWrite(BuildDataPacket(ToCanFrame(frame)));
}

void CKelvaraDlg::RecordSentFrame(const std::string& frameType, const std::string& frameFormat,
                                  const ComposedFrame& frame, FrameSource source) {
    m_traffic.PublishTyped(SentRecord(m_platform.Now(), m_bEnglish, frameType, frameFormat, frame), source);
}

void CKelvaraDlg::RecordOutgoingFrame(const CanFrame& frame, FrameSource source) {
    m_stream.Publish({m_platform.Now().epochMicros, frame, true, source});
}

}  // namespace tovrin
