// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "protocols/isotp_channel.h"

namespace tovrin {

// A tester's request to one ECU, or to every OBD-II ECU at once, and the answers to
// it: each ECU's "response pending" followed to its final answer, flow control sent
// for answers of several frames.
class DiagnosticRequest {
public:
    struct Answer {
        IsoTpEndpoint from;
        Bytes payload;  // the final answer, or what came of a broken one
        int64_t micros = 0;
        uint32_t pendings = 0;  // "response pending" before it
        std::string error;      // a broken transfer
    };

    // To one ECU: sent from `own`, answered from `ecu`.
    DiagnosticRequest(const IsoTpEndpoint& own, const IsoTpEndpoint& ecu, Bytes request,
                      std::optional<uint8_t> padding);
    // To every OBD-II ECU: on 7DF (18DB33F1 with 29 bits), answered from 7E8-7EF
    // (18DAF1xx). Such a request fits one frame.
    static DiagnosticRequest ToEveryEcu(bool extended, Bytes request, std::optional<uint8_t> padding);

    void Start(int64_t nowMicros);
    void Take(const CanFrame& frame, int64_t nowMicros);
    // The next frame to put on the bus, when one is due now.
    std::optional<CanFrame> Due(int64_t nowMicros);
    // When to look again: a frame, a timeout or the end of waiting.
    int64_t NextMicros() const;
    bool Finished(int64_t nowMicros) const;

    const std::vector<Answer>& Answers() const { return m_answers; }
    // Why the request could not be sent; empty when it went.
    const std::string& Fault() const { return m_fault; }
    // Whether some ECU said "response pending" and gave nothing final.
    bool PendingUnanswered() const;

private:
    struct Responder {
        std::unique_ptr<IsoTpChannel> channel;
        uint32_t pendings = 0;
        int64_t deadline = 0;  // set by "response pending"
        bool answered = false;
    };

    DiagnosticRequest(const IsoTpEndpoint& own, Bytes request, std::optional<uint8_t> padding, bool functional);
    Responder* ResponderFor(const CanFrame& frame);
    void Collect(Responder& responder, int64_t nowMicros);
    int64_t Deadline() const;
    bool Settled(int64_t nowMicros) const;

    Bytes m_request;
    std::optional<uint8_t> m_padding;
    bool m_functional;
    bool m_extended = false;
    IsoTpChannel m_sender;
    std::vector<Responder> m_responders;
    std::optional<int64_t> m_sentMicros;
    int64_t m_answerWait;
    std::vector<Answer> m_answers;
    std::string m_fault;
};

}  // namespace tovrin
