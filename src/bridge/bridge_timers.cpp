// SPDX-License-Identifier: GPL-3.0-or-later
// What the bridge does as time passes: the serial link looked for again, a bus state
// waited for, the beacon, handshakes too slow, a converter that takes nothing.
#include <cerrno>
#include <cstring>

#include "bridge/beacon.h"
#include "bridge/bridge_client.h"
#include "bridge/pty_door.h"

namespace tovrin::bridge {
namespace {

// Whole seconds read as seconds, anything else as milliseconds: 30000 ms gives "30 s", 1500 ms
// gives "1500 ms".
std::string DurationText(std::chrono::milliseconds span) {
    if (span.count() % 1000 == 0) return std::to_string(span.count() / 1000) + " s";
    return std::to_string(span.count()) + " ms";
}

}  // namespace

// Each check compares its own deadline with now and then re-arms or clears it, so a call before
// anything is due does nothing; NextDeadline returns the earliest time at which one of these
// checks has work.
void Bridge::RunTimers(Clock::time_point now) {
    // While the SLCAN client is away, the terminal is polled every PTY_RECHECK instead of waiting
    // for its hang-up to end.
    if (m_slcanAway && now >= m_ptyRecheck) {
        m_slcanAway = !m_pty->ClientPresent();
        m_ptyRecheck = now + PTY_RECHECK;
    }
    if (m_busStateDeadline && now >= *m_busStateDeadline) {
        // The deadline is cleared before resuming so that AskBusStateIfAwaited may send a new
        // query; sessions go on with m_lastBusState, the last report known.
        m_busStateDeadline.reset();
        ResumeAwaiting(m_lastBusState, now);
    }
    // m_beaconTroubleTold stays set once the notice is given, so a beacon that keeps failing is
    // reported only once; the reason is taken from errno right after the failed send.
    if (m_beacon && !m_beacon->SendIfDue(now) && !m_beaconTroubleTold) {
        m_beaconTroubleTold = true;
        m_notice(std::string("beacon not sent: ") + std::strerror(errno));
    }
    LetGoSlowHandshakes(now);
    TellConverterStall(now);
}

void Bridge::LetGoSlowHandshakes(Clock::time_point now) {
    for (const auto& client : m_socketcand) {
        // Clients already gone, already being let go, or past their handshake are skipped.
        if (client->gone || !client->endingAs.empty() || client->session->HandshakeDone()) continue;
        // With a 5 s limit, a client connected at time t is let go on the first run at or after t
        // + 5 s.
        if (now < client->connected + m_handshakeLimit) continue;
        const std::string limit = DurationText(m_handshakeLimit);
        client->out.Reply("< error no rawmode within " + limit + " >");
        // Setting endingAs sends the client away once its output is written, and keeps it out of
        // later passes and out of NextDeadline.
        client->endingAs = "let go: no rawmode within " + limit;
    }
}

void Bridge::TellConverterStall(Clock::time_point now) {
    // The stall is measured from the oldest waiting request; m_stallTold stops a second notice
    // from this check.
    if (m_stallTold || m_waiting.empty() || now < m_waiting.front().since + CONVERTER_STALL) return;
    m_stallTold = true;
    m_notice("the converter has taken nothing for " + DurationText(CONVERTER_STALL) + ": " +
             std::to_string(m_waiting.size()) +
             " packets from clients wait, and clients that send more are not read until it takes them");
}

// Only one query is outstanding at a time: while m_busStateDeadline is set, nothing more is
// queued.
void Bridge::AskBusStateIfAwaited(Clock::time_point now) {
    if (m_busStateDeadline) return;
    bool awaited = false;
    // ForEachClient skips an absent SLCAN client and clients already gone.
    ForEachClient([&](Client& client) { awaited = awaited || client.session->AwaitingBusState(); });
    if (!awaited) return;
    const SettingsPacket query = BuildBusStateQuery();
    // The query waits in m_waiting like a client's request, stamped with now, so the stall check
    // counts it as well.
    m_waiting.push_back({{Bytes(query.begin(), query.end()), std::nullopt}, 0, now});
    // If no report arrives by then, RunTimers resumes the waiting sessions with the last report
    // known.
    m_busStateDeadline = now + BUS_STATE_WAIT;
}

// Every present client is offered the report; a session that is not waiting ignores it. The
// session writes requests into m_fresh through io, and Enqueue follows each resume, passing that
// client's id.
void Bridge::ResumeAwaiting(const std::optional<BusStateReport>& report, Clock::time_point now) {
    ForEachClient([&](Client& client) {
        SessionIo io{client.out, m_fresh};
        client.session->ResumeWithBusState(report, now, io);
        Enqueue(client.id, now);
    });
}

// The result is never later than now + maxWait, and it covers the same deadlines that RunTimers
// checks, plus the end of a paused accept.
Bridge::Clock::time_point Bridge::NextDeadline(Clock::time_point now, std::chrono::milliseconds maxWait) const {
    Clock::time_point deadline = now + maxWait;
    if (m_slcanAway) deadline = std::min(deadline, m_ptyRecheck);
    if (m_busStateDeadline) deadline = std::min(deadline, *m_busStateDeadline);
    if (m_beacon) deadline = std::min(deadline, m_beacon->Due());
    if (m_tcp && now < m_acceptPausedUntil) deadline = std::min(deadline, m_acceptPausedUntil);
    // Only clients that LetGoSlowHandshakes would still consider set a deadline here.
    for (const auto& client : m_socketcand)
        if (!client->gone && client->endingAs.empty() && !client->session->HandshakeDone())
            deadline = std::min(deadline, client->connected + m_handshakeLimit);
    // Once the stall has been told, it no longer wakes the loop.
    if (!m_stallTold && !m_waiting.empty()) deadline = std::min(deadline, m_waiting.front().since + CONVERTER_STALL);
    return deadline;
}

}  // namespace tovrin::bridge
