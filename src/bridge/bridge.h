// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <poll.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "bridge/client_output.h"
#include "bridge/client_session.h"
#include "frame/frame_event.h"

namespace tovrin::bridge {

class Beacon;
class PtyDoor;
class TcpDoor;

// One line for the user: a client came or went, a door has trouble.
using BridgeNotice = std::function<void(const std::string&)>;

// The converter shared with other CAN tools: an SLCAN pseudo-terminal and a socketcand
// server in front of one converter. Whoever reads the converter's port hands its
// frames in and sends the packets the clients ask for, so the port stays with its
// owner (the command line's session, or the window that keeps showing the traffic).
// Every frame goes to every client that takes frames now; a client that falls behind
// loses its own frames, never anyone else's. What clients send waits here while the
// converter takes no more: a client with much waiting is not read meanwhile, the others
// are served as before. One thread drives it all.
class Bridge {
public:
    using Clock = std::chrono::steady_clock;
    // How long an F waits for the converter's bus state before the last one known answers.
    static constexpr std::chrono::milliseconds BUS_STATE_WAIT{250};
    // How often a pseudo-terminal nobody has open is looked at for a new client.
    static constexpr std::chrono::milliseconds PTY_RECHECK{50};
    static constexpr size_t SOCKETCAND_CLIENTS_MAX = 32;
    // A socketcand client that has not asked for raw mode by then is let go, so clients
    // that connect and say nothing cannot take every place.
    static constexpr std::chrono::milliseconds HANDSHAKE_LIMIT{5000};
    // Bytes a client may have waiting for the converter before it is no longer read.
    static constexpr size_t WAITING_PER_CLIENT_MAX = 4096;
    // How long the converter may take nothing of what waits before the user is told.
    static constexpr std::chrono::milliseconds CONVERTER_STALL{1000};

    explicit Bridge(BridgeNotice notice = {}, size_t outputLimit = ClientOutput::DEFAULT_LIMIT,
                    std::chrono::milliseconds handshakeLimit = HANDSHAKE_LIMIT);
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    // The doors. Each throws std::system_error when it cannot be opened.
    const std::string& OpenSlcan(const std::string& linkPath);  // the terminal's path
    uint16_t OpenSocketcand(const std::string& address, uint16_t port, const std::string& busName);
    void StartBeacon(const std::string& hostName, const std::string& destination, uint16_t destinationPort);

    // The converter's side. A host registers FromStream on its frame stream: of what
    // passes there the clients get only what the converter received.
    void FromStream(const FrameEvent& event);
    void FromConverter(const ReceivedFrame& frame);
    void BusStateFromConverter(const BusStateReport& report);
    // Tells every client why as its protocol allows, then closes every door and client.
    void Close(const std::string& why);
    void ConverterGone() { Close("the converter is gone"); }
    // What the clients asked of the converter, in order, as far as `room` bytes take;
    // the rest waits for the next call.
    std::vector<ConverterRequest> TakeConverterRequests(size_t room = SIZE_MAX);
    bool RequestsWaiting() const { return !m_waiting.empty(); }

    // Waits up to maxWait for the bridge's descriptors and the caller's, and serves
    // what is ready; the caller then looks at the revents of its own.
    void PollOnce(std::span<pollfd> callerFds, std::chrono::milliseconds maxWait);
    // Writes what waits for the clients, as far as each takes it now.
    void Flush();

    size_t ClientCount() const;
    uint64_t DroppedFrames() const;  // frames clients lost by not reading, so far

private:
    struct Client;
    struct Target;
    struct Waiting {
        ConverterRequest request;
        uint64_t clientId;  // 0: the bridge's own
        Clock::time_point since;
    };

    void AddOwnFds(std::vector<pollfd>& fds, std::vector<Target>& targets) const;
    void Serve(const Target& target, short revents, Clock::time_point now);
    void ServeInput(Client& client, Clock::time_point now);
    void Enqueue(uint64_t clientId, Clock::time_point now);
    Client* ClientWithId(uint64_t id);
    void AcceptClients();
    void TurnAway(int fd, const std::string& name);
    void SlcanAway(Clock::time_point now);
    void RunTimers(Clock::time_point now);
    void AskBusStateIfAwaited(Clock::time_point now);
    void ResumeAwaiting(const std::optional<BusStateReport>& report, Clock::time_point now);
    void LetGoSlowHandshakes(Clock::time_point now);
    void TellConverterStall(Clock::time_point now);
    void RemoveEnded();
    void Drop(Client& client, const std::string& how);
    Clock::time_point NextDeadline(Clock::time_point now, std::chrono::milliseconds maxWait) const;
    template <typename F>
    void ForEachClient(F&& f);

    BridgeNotice m_notice;
    size_t m_outputLimit;
    std::chrono::milliseconds m_handshakeLimit;
    uint64_t m_lastClientId = 0;

    std::unique_ptr<PtyDoor> m_pty;
    std::unique_ptr<Client> m_slcan;
    bool m_slcanAway = false;  // nobody has the terminal open
    bool m_slcanUsed = false;  // the present client has said something
    Clock::time_point m_ptyRecheck{};

    std::unique_ptr<TcpDoor> m_tcp;
    std::string m_busName;
    std::vector<std::unique_ptr<Client>> m_socketcand;
    Clock::time_point m_acceptPausedUntil{};

    std::unique_ptr<Beacon> m_beacon;
    bool m_beaconTroubleTold = false;

    std::vector<ConverterRequest> m_fresh;  // what the session served last asked for
    std::deque<Waiting> m_waiting;
    bool m_stallTold = false;
    std::optional<BusStateReport> m_lastBusState;
    std::optional<Clock::time_point> m_busStateDeadline;
    uint64_t m_droppedByGone = 0;  // frames lost by clients no longer here
};

}  // namespace tovrin::bridge
