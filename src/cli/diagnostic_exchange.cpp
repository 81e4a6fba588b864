// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/diagnostic_exchange.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <utility>

#include "cli/cli_error.h"
#include "cli/cli_session.h"
#include "cli/converter_answer.h"
#include "cli/interrupt_signal.h"
#include "cli/standard_output.h"
#include "link/assembler.h"
#include "protocols/diagnostic_codes.h"
#include "protocols/hex_text.h"
#include "protocols/obd_decoder.h"
#include "protocols/request_pairing.h"
#include "protocols/uds_decoder.h"
#include "protocols/uds_names.h"

namespace tovrin::cli {
namespace {

using Clock = CliSession::Clock;

// What the converter passes while a diagnostic command runs: the frames, and the bus
// state report that shows the converter is there.
class DiagnosticSink final : public RxSink {
public:
    // Every frame counts toward the bus state answer's packet total and is also queued for the
    // running request.
    void OnFrame(const CanFrame& frame) override {
        m_answer.OnFrame(frame);
        m_frames.push_back(frame);
    }
    void OnBusStateReport(const BusStateReport& fields) override { m_answer.OnBusStateReport(fields); }

    BusStateAnswer& StateAnswer() { return m_answer; }
    bool HasFrames() const { return !m_frames.empty(); }
    // Hands over the queued frames and leaves the queue empty, so each frame reaches a request at
    // most once.
    std::vector<CanFrame> TakeFrames() { return std::exchange(m_frames, {}); }

private:
    BusStateAnswer m_answer;
    std::vector<CanFrame> m_frames;
};

// The request's summary: UDS or OBD-II as it decodes, else its bytes.
std::string RequestText(const Bytes& request) {
    // OBD-II is tried before UDS, so bytes that both could decode read as OBD-II.
    if (const std::optional<ObdMessage> obd = DecodeObd(request)) return obd->text;
    if (const std::optional<UdsMessage> uds = DecodeUds(request)) return uds->text;
    return BytesHex(request);
}

std::string AnswerText(const Bytes& answer, const Bytes& request) {
    if (const std::optional<ObdMessage> obd = DecodeObd(answer)) return obd->text;
    // The request, when it decodes as UDS, is passed along so the answer is read in its light;
    // otherwise the answer is decoded alone.
    const std::optional<UdsMessage> asked = DecodeUds(request);
    if (const std::optional<UdsMessage> uds = DecodeUds(answer, asked ? &*asked : nullptr)) return uds->text;
    return BytesHex(answer);
}

// Whole seconds, rounded down: 2'500'000 gives "2 s".
std::string Seconds(int64_t micros) { return std::to_string(micros / 1'000'000) + " s"; }

// Runs the request through the session until it is finished: its frames sent when due,
// the converter's frames handed to it.
void RunRequest(CliSession& session, DiagnosticSink& sink, DiagnosticRequest& request,
                const InterruptSignal& interrupt) {
    const Clock::time_point start = Clock::now();
    // Time counts in microseconds from the start of this request, the unit Start, Take, Due,
    // Finished and NextMicros share.
    const auto micros = [&] {
        return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
    };
    sink.TakeFrames();  // what passed before the request is no answer to it
    request.Start(micros());
    for (;;) {
        const int64_t now = micros();
        // Frames that came since the last pass all reach the request with one time stamp; then
        // every frame it has due is sent, before asking whether it is finished.
        for (const CanFrame& frame : sink.TakeFrames()) request.Take(frame, now);
        while (const std::optional<CanFrame> frame = request.Due(now)) session.Send(BuildDataPacket(*frame));
        if (request.Finished(now)) return;
        // Waits for frames or the request's next deadline; a deadline already past is raised to
        // now, so the pump never waits on an earlier time.
        const Clock::time_point due = start + std::chrono::microseconds(std::max(request.NextMicros(), now));
        // Only an interrupt leaves the loop from here; on frames or a timeout the loop goes round
        // and Finished decides.
        if (session.PumpUntil([&] { return sink.HasFrames(); }, due, &interrupt) == CliSession::PumpEnd::Interrupted)
            throw CommandFailure("interrupted");
    }
}

// Prints each answer on a line and returns the failures: the request not sent, no
// answer, a broken or a negative one.
std::vector<std::string> PrintAnswers(const DiagnosticRequest& request, const Bytes& bytes) {
    std::vector<std::string> failures;
    // A request that could not be sent has no answers to read; its fault is the one failure
    // returned.
    if (!request.Fault().empty()) return {"cannot send " + RequestText(bytes) + ": " + request.Fault()};
    for (const DiagnosticRequest::Answer& answer : request.Answers()) {
        const std::string from = EndpointText(answer.from);
        if (!answer.error.empty()) {
            failures.push_back(from + ": the answer to " + RequestText(bytes) + " broke off: " + answer.error);
            continue;
        }
        // A payload that does not read as a service answer, or a positive one, is printed as it
        // decodes instead of being counted as a failure.
        const std::optional<ServiceAnswer> read = ReadServiceAnswer(answer.payload);
        if (read && read->negative) {
            failures.push_back(from + ": negative response to " + RequestText(bytes) + ": " +
                               std::string(NegativeResponseName(read->nrc)) + " (0x" + HexText(read->nrc, 2) + ")");
            continue;
        }
        Print(from + " " + AnswerText(answer.payload, bytes) + "\n");
    }
    FlushOutput();
    // When any answer came, the failures gathered above are all; the checks below are only for a
    // request no ECU answered.
    if (!request.Answers().empty()) return failures;
    const std::optional<UdsMessage> uds = DecodeUds(bytes);
    if (uds && uds->suppressPositive) return failures;  // silence is the answer asked for
    // Silence is told two ways: a "response pending" that never got its final answer within
    // PENDING_WAIT_MICROS, or no answer at all within ANSWER_WAIT_MICROS.
    if (request.PendingUnanswered())
        failures.push_back("no final answer to " + RequestText(bytes) + " within " + Seconds(PENDING_WAIT_MICROS) +
                           " of the last \"response pending\"");
    else
        failures.push_back("no ECU answered " + RequestText(bytes) + " within " + Seconds(ANSWER_WAIT_MICROS));
    return failures;
}

}  // namespace

// AskBusState throws before any request is sent when the converter does not answer the query.
// Requests then run one after another on one session and sink, and a failed one does not stop the
// next.
int AskEcus(const PortChoice& port, const std::vector<Bytes>& requests, const RequestMaker& make) {
    const InterruptSignal interrupt;
    DiagnosticSink sink;
    CliSession session(port, &sink);
    AskBusState(session, sink.StateAnswer(), port);
    std::vector<std::string> failures;
    for (const Bytes& bytes : requests) {
        DiagnosticRequest request = make(bytes);
        RunRequest(session, sink, request, interrupt);
        const std::vector<std::string> more = PrintAnswers(request, bytes);
        failures.insert(failures.end(), more.begin(), more.end());
    }
    // Writes are finished before failures are reported, so every frame sent is out even when the
    // command ends in a failure.
    session.FinishWrites();
    if (failures.empty()) return 0;
    // Every failure but the last goes to standard error; the last becomes the exception text that
    // main prints, so each is told once.
    for (size_t i = 0; i + 1 < failures.size(); ++i) std::fprintf(stderr, "tovrin-cli: %s\n", failures[i].c_str());
    throw CommandFailure(failures.back());
}

}  // namespace tovrin::cli
