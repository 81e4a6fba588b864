#include "cli/diagnostic_exchange.h"

#include <chrono>
#include <cstdio>

#include "cli/cli_error.h"
#include "cli/standard_output.h"
#include "protocols/hex_text.h"
#include "protocols/obd_decoder.h"
#include "protocols/request_pairing.h"
#include "protocols/uds_decoder.h"
#include "protocols/uds_names.h"

namespace tovrin::cli {
namespace {

using Clock = CliSession::Clock;

constexpr uint8_t NEGATIVE_ANSWER = 0x7F;

std::string AnswerText(const Bytes& answer, const Bytes& request) {
    if (const std::optional<ObdMessage> obd = DecodeObd(answer)) return obd->text;
    const std::optional<UdsMessage> asked = DecodeUds(request);
    if (const std::optional<UdsMessage> uds = DecodeUds(answer, asked ? &*asked : nullptr)) return uds->text;
    return BytesHex(answer);
}

std::string Seconds(int64_t micros) { return std::to_string(micros / 1'000'000) + " s"; }

}  // namespace

void DiagnosticSink::OnDataPacketFrame(std::span<const uint8_t> packet) {
    m_answer.OnDataPacketFrame(packet);
    m_frames.push_back(DecodeDataPacket(packet));
}

void DiagnosticSink::OnFramePacket(const SettingsPacket& packet) {
    m_answer.OnFramePacket(packet);
    m_frames.push_back(DecodeFramePacket(packet));
}

void RunRequest(CliSession& session, DiagnosticSink& sink, DiagnosticRequest& request,
                const InterruptSignal& interrupt) {
    const Clock::time_point start = Clock::now();
    const auto micros = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    };
    sink.TakeFrames();  // what passed before the request is no answer to it
    request.Start(micros());
    for (;;) {
        const int64_t now = micros();
        for (const CanFrame& frame : sink.TakeFrames()) request.Take(frame, now);
        while (const std::optional<CanFrame> frame = request.Due(now)) session.Send(BuildDataPacket(*frame));
        if (request.Finished(now)) return;
        const Clock::time_point due = start + std::chrono::microseconds(std::max(request.NextMicros(), now));
        if (session.PumpUntil([&] { return sink.HasFrames(); }, due, &interrupt) == CliSession::PumpEnd::Interrupted)
            throw CommandFailure("interrupted");
    }
}

std::string RequestText(const Bytes& request) {
    if (const std::optional<ObdMessage> obd = DecodeObd(request)) return obd->text;
    if (const std::optional<UdsMessage> uds = DecodeUds(request)) return uds->text;
    return BytesHex(request);
}

std::vector<std::string> PrintAnswers(const DiagnosticRequest& request, const Bytes& bytes) {
    std::vector<std::string> failures;
    if (!request.Fault().empty()) return {"cannot send " + RequestText(bytes) + ": " + request.Fault()};
    for (const DiagnosticRequest::Answer& answer : request.Answers()) {
        const std::string from = EndpointText(answer.from);
        if (!answer.error.empty()) {
            failures.push_back(from + ": the answer to " + RequestText(bytes) + " broke off: " + answer.error);
            continue;
        }
        const Bytes& payload = answer.payload;
        if (payload.size() >= 3 && payload[0] == NEGATIVE_ANSWER) {
            failures.push_back(from + ": negative response to " + RequestText(bytes) + ": " +
                               std::string(NegativeResponseName(payload[2])) + " (0x" + HexText(payload[2], 2) + ")");
            continue;
        }
        Print(from + " " + AnswerText(payload, bytes) + "\n");
    }
    FlushOutput();
    if (!request.Answers().empty()) return failures;
    const std::optional<UdsMessage> uds = DecodeUds(bytes);
    if (uds && uds->suppressPositive) return failures;  // silence is the answer asked for
    if (request.PendingUnanswered())
        failures.push_back("no final answer to " + RequestText(bytes) + " within " + Seconds(PENDING_WAIT_MICROS) +
                           " of the last \"response pending\"");
    else
        failures.push_back("no ECU answered " + RequestText(bytes) + " within " + Seconds(ANSWER_WAIT_MICROS));
    return failures;
}

}  // namespace tovrin::cli
