#pragma once
#include <string>
#include <utility>
#include <vector>

#include "cli/converter_answer.h"
#include "cli/interrupt_signal.h"
#include "link/assembler.h"
#include "protocols/diagnostic_request.h"

namespace tovrin::cli {

// The pad byte of the frames the diagnostic commands send.
inline constexpr uint8_t DIAGNOSTIC_PADDING = 0xCC;

// What the converter passes while a diagnostic command runs: the frames, and the bus
// state report that shows the converter is there.
class DiagnosticSink final : public RxSink {
public:
    bool DisplayOn() const override { return true; }
    bool AutoAnswerOn() const override { return false; }
    void OnDataPacketFrame(std::span<const uint8_t> packet) override;
    void OnFramePacket(const SettingsPacket& packet) override;
    void OnBusStateReport(const uint8_t fields[6]) override { m_answer.OnBusStateReport(fields); }
    void OnAutoAnswerOffer(const SettingsPacket&) override {}

    BusStateAnswer& StateAnswer() { return m_answer; }
    bool HasFrames() const { return !m_frames.empty(); }
    std::vector<CanFrame> TakeFrames() { return std::exchange(m_frames, {}); }

private:
    BusStateAnswer m_answer;
    std::vector<CanFrame> m_frames;
};

// Runs the request through the session until it is finished: its frames sent when due,
// the converter's frames handed to it. Throws CommandFailure on Ctrl+C.
void RunRequest(CliSession& session, DiagnosticSink& sink, DiagnosticRequest& request,
                const InterruptSignal& interrupt);

// Prints each answer on a line ("7E8 ReadDataByIdentifier F190 VIN = ..."), and returns
// the failures for standard error: the request not sent, no answer, a broken or a
// negative one. `bytes` is the request as sent.
std::vector<std::string> PrintAnswers(const DiagnosticRequest& request, const Bytes& bytes);

// The request's summary: UDS or OBD-II as it decodes, else its bytes.
std::string RequestText(const Bytes& request);

}  // namespace tovrin::cli
