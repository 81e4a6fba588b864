// SPDX-License-Identifier: GPL-3.0-or-later
#include "protocols/request_pairing.h"

#include <algorithm>

namespace tovrin {
namespace {

// A tester asks one question at a time of one ECU: what stays open beyond this is stale.
constexpr size_t OPEN_MAX = 256;

bool Owed(const OpenRequest& request) { return !request.functional && !request.suppressPositive; }

}  // namespace

void RequestPairing::Ask(const IsoTpMessage& request, uint8_t sid, bool suppressPositive) {
    OpenRequest open;
    open.micros = request.lastMicros;
    open.from = request.source;
    open.to = request.target;
    open.functional = request.functional;
    open.sid = sid;
    open.suppressPositive = suppressPositive;
    open.payload = request.payload;
    open.deadline = request.lastMicros + ANSWER_WAIT_MICROS;
    // A new physical request from the same tester to the same ECU replaces an older one.
    if (!open.functional)
        std::erase_if(m_open, [&](const OpenRequest& old) {
            return !old.functional && old.from == open.from && old.to == open.to;
        });
    if (m_open.size() >= OPEN_MAX) m_open.erase(m_open.begin());
    m_open.push_back(std::move(open));
}

std::optional<OpenRequest> RequestPairing::Answer(const IsoTpMessage& answer, uint8_t sid, bool pending) {
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        const bool fromAsked = it->functional || (it->to && *it->to == answer.source);
        if (it->sid != sid || !fromAsked || answer.lastMicros > it->deadline) continue;
        if (pending) {
            ++it->pendings;
            it->deadline = answer.lastMicros + PENDING_WAIT_MICROS;
            OpenRequest copy = *it;
            copy.pendings -= 1;  // those before this answer
            return copy;
        }
        OpenRequest answered = *it;
        if (!it->functional) m_open.erase(std::next(it).base());
        return answered;
    }
    return std::nullopt;
}

std::vector<OpenRequest> RequestPairing::Expire(int64_t nowMicros) {
    std::vector<OpenRequest> unanswered;
    std::erase_if(m_open, [&](const OpenRequest& request) {
        if (nowMicros <= request.deadline) return false;
        if (Owed(request)) unanswered.push_back(request);
        return true;
    });
    return unanswered;
}

}  // namespace tovrin
