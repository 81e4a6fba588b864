// SPDX-License-Identifier: GPL-3.0-or-later
#include "bridge/bridge.h"

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "bridge/beacon.h"
#include "bridge/bridge_client.h"
#include "bridge/pty_door.h"
#include "bridge/slcan_session.h"
#include "bridge/socketcand_session.h"
#include "bridge/tcp_door.h"

namespace tovrin::bridge {
namespace {

using namespace std::chrono_literals;

// Bytes read from one ready descriptor in one poll, into a stack buffer. A client that sent more
// is read again on the next poll.
constexpr size_t READ_CHUNK = 16 * 1024;
// After a failed accept, the listener is left out of poll for this long, so a failure that repeats
// does not wake poll over and over.
constexpr auto ACCEPT_PAUSE = 100ms;

std::string LostFramesText(uint64_t dropped) {
    if (dropped == 0) return {};
    return " (" + std::to_string(dropped) + " frames dropped: it did not read them in time)";
}

}  // namespace

Bridge::Bridge(BridgeNotice notice, size_t outputLimit, std::chrono::milliseconds handshakeLimit)
    : m_notice(std::move(notice)), m_outputLimit(outputLimit), m_handshakeLimit(handshakeLimit) {
    // A null notice becomes one that does nothing, so every call site can call m_notice
    // unconditionally.
    if (!m_notice) m_notice = [](const std::string&) {};
}

Bridge::~Bridge() {
    // Client descriptors are plain ints, so they are closed here. The doors, the beacon and the
    // SLCAN client go with their unique_ptr members.
    for (const auto& client : m_socketcand) close(client->fd);
}

const std::string& Bridge::OpenSlcan(const std::string& linkPath) {
    m_pty = std::make_unique<PtyDoor>(linkPath);
    // The SLCAN client exists from the start on the terminal's descriptor, before anyone opens it.
    // Ids start at 1, because 0 marks the bridge's own requests.
    m_slcan = std::make_unique<Client>(Client{++m_lastClientId, m_pty->Fd(), false, "SLCAN client",
                                              std::make_unique<SlcanSession>(), ClientOutput(m_outputLimit)});
    return m_pty->Path();
}

uint16_t Bridge::OpenSocketcand(const std::string& address, uint16_t port, const std::string& busName) {
    m_tcp = std::make_unique<TcpDoor>(address, port);
    m_busName = busName;
    return m_tcp->Port();
}

void Bridge::StartBeacon(const std::string& hostName, const std::string& destination, uint16_t destinationPort) {
    // With no socketcand door there is nothing to advertise, so OpenSocketcand must come first.
    // The beacon carries the door's own address and port.
    if (!m_tcp) return;
    m_beacon = std::make_unique<Beacon>(BeaconText(hostName, m_tcp->Address(), m_tcp->Port(), m_busName), destination,
                                        destinationPort);
}

void Bridge::FromStream(const FrameEvent& event) {
    if (event.source == FrameSource::Converter) FromConverter({event.frame, event.epochMicros});
}

void Bridge::FromConverter(const ReceivedFrame& frame) {
    const Clock::time_point now = Clock::now();
    ForEachClient([&](Client& client) {
        // All clients get the same timestamp. An empty text means that session passes over this
        // frame.
        const std::string text = client.session->FrameText(frame, now);
        if (!text.empty()) client.out.Frame(text);
    });
}

void Bridge::BusStateFromConverter(const BusStateReport& report) {
    // The report is kept even when nobody waits for it. Only a pending deadline means clients are
    // awaiting a bus state.
    m_lastBusState = report;
    if (!m_busStateDeadline) return;
    m_busStateDeadline.reset();
    const Clock::time_point now = Clock::now();
    ResumeAwaiting(report, now);
    AskBusStateIfAwaited(now);
}

void Bridge::Close(const std::string& why) {
    for (const auto& client : m_socketcand) {
        if (!client->gone) {
            client->out.Reply(client->session->Farewell(why));
            client->out.WriteTo(client->fd, client->socket);
        }
        close(client->fd);
    }
    m_socketcand.clear();
    m_slcan.reset();
    m_pty.reset();
    m_tcp.reset();
    m_beacon.reset();
}

std::vector<ConverterRequest> Bridge::TakeConverterRequests(size_t room) {
    std::vector<ConverterRequest> taken;
    // Requests leave strictly in order: the first one that does not fit stops the loop, even if
    // later ones would fit. With room 20 and packets of 8, 8 and 8, two go and 4 bytes stay
    // unused.
    while (!m_waiting.empty() && m_waiting.front().request.packet.size() <= room) {
        Waiting& first = m_waiting.front();
        const size_t size = first.request.packet.size();
        room -= size;
        // A client removed meanwhile is not found. A present client has its waiting bytes lowered,
        // which can let it be read again.
        if (Client* client = ClientWithId(first.clientId)) client->waitingBytes -= size;
        taken.push_back(std::move(first.request));
        m_waiting.pop_front();
    }
    if (m_waiting.empty() && m_stallTold) {
        m_stallTold = false;
        m_notice("the converter takes frames again");
    }
    return taken;
}

void Bridge::PollOnce(std::span<pollfd> callerFds, std::chrono::milliseconds maxWait) {
    Clock::time_point now = Clock::now();
    // Timers run before the wait so expired ones act now, and again after it for those that
    // expired during it.
    RunTimers(now);
    // The caller's descriptors come first, so fds[i] is callerFds[i]. The bridge's own follow,
    // each matched by the entry in the same place in targets.
    std::vector<pollfd> fds(callerFds.begin(), callerFds.end());
    std::vector<Target> targets;
    AddOwnFds(fds, targets);
    // Rounding up keeps a deadline 0.4 ms away from becoming a zero timeout and a busy loop. A
    // deadline already passed gives 0.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(NextDeadline(now, maxWait) - now);
    const int ready = poll(fds.data(), fds.size(), static_cast<int>(std::max<int64_t>(0, wait.count())));
    for (size_t i = 0; i < callerFds.size(); ++i) callerFds[i].revents = ready > 0 ? fds[i].revents : 0;
    now = Clock::now();
    if (ready > 0)
        for (size_t i = 0; i < targets.size(); ++i)
            if (const short revents = fds[callerFds.size() + i].revents) Serve(targets[i], revents, now);
    RunTimers(now);
    AskBusStateIfAwaited(now);
    Flush();
}

void Bridge::AddOwnFds(std::vector<pollfd>& fds, std::vector<Target>& targets) const {
    const auto add = [&](int fd, short events, Target target) {
        fds.push_back({fd, events, 0});
        targets.push_back(target);
    };
    const auto peerEvents = [](const Client& client) {
        // A client whose answers pile up, who waits for one, who has much waiting for the
        // converter or who is being let go is not read meanwhile.
        const bool reading = !client.out.Full() && !client.session->AwaitingBusState() &&
                             client.waitingBytes < WAITING_PER_CLIENT_MAX && !client.inputEnded &&
                             client.endingAs.empty();
        // POLLOUT is asked for only while output waits, so poll does not wake for sockets that are
        // merely writable.
        short events = reading ? POLLIN : 0;
        if (!client.out.Empty()) events |= POLLOUT;
        return events;
    };
    // The SLCAN terminal is left out while nobody has it open, the listener during an accept
    // pause, and clients that were let go until they are removed.
    if (m_slcan && !m_slcanAway) add(m_slcan->fd, peerEvents(*m_slcan), {Target::Peer, m_slcan.get()});
    if (m_tcp && Clock::now() >= m_acceptPausedUntil) add(m_tcp->Fd(), POLLIN, {Target::Listener});
    for (const auto& client : m_socketcand)
        if (!client->gone) add(client->fd, peerEvents(*client), {Target::Peer, client.get()});
}

void Bridge::Serve(const Target& target, short revents, Clock::time_point now) {
    if (target.kind == Target::Listener) return AcceptClients();
    Client& client = *target.client;
    // Readable input is served first, even when a hangup came with it. The read then meets the end
    // or the error itself.
    if (revents & POLLIN) return ServeInput(client, now);
    if (revents & (POLLHUP | POLLERR)) {
        // A hangup on the terminal only resets the SLCAN side; a socketcand client is let go.
        if (&client == m_slcan.get()) return SlcanAway(now);
        Drop(client, "left");
    }
}

void Bridge::ServeInput(Client& client, Clock::time_point now) {
    char bytes[READ_CHUNK];
    const ssize_t size = read(client.fd, bytes, sizeof bytes);
    if (size < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (size == 0 && client.socket) {
        // The client shut down its sending side (netcat at the end of its input): it
        // still reads, so frames go on until it closes.
        client.inputEnded = true;
        return;
    }
    // On the terminal, end of input or an error means the user closed it. On a socket, an error
    // means the client is gone.
    if (size <= 0) {
        if (&client == m_slcan.get()) return SlcanAway(now);
        return Drop(client, "left");
    }
    if (&client == m_slcan.get() && !m_slcanUsed) {
        m_slcanUsed = true;
        m_notice(client.name + " opened " + m_pty->Path());
    }
    SessionIo io{client.out, m_fresh};
    // The session writes its replies into the client's output and its converter requests into
    // m_fresh. Enqueue then moves those requests into the queue.
    client.session->Take(std::string_view(bytes, static_cast<size_t>(size)), now, io);
    Enqueue(client.id, now);
}

// What a session just asked of the converter joins the queue, its bytes counted to
// the client that asked.
void Bridge::Enqueue(uint64_t clientId, Clock::time_point now) {
    size_t bytes = 0;
    for (ConverterRequest& request : m_fresh) {
        bytes += request.packet.size();
        m_waiting.push_back({std::move(request), clientId, now});
    }
    m_fresh.clear();
    if (Client* client = ClientWithId(clientId)) client->waitingBytes += bytes;
}

// Also the SLCAN client while nobody has the terminal open, and one let go but not yet
// removed: what they asked for still goes out.
Bridge::Client* Bridge::ClientWithId(uint64_t id) {
    if (m_slcan && m_slcan->id == id) return m_slcan.get();
    for (const auto& client : m_socketcand)
        if (client->id == id) return client.get();
    return nullptr;
}

void Bridge::AcceptClients() {
    for (;;) {
        bool failed = false;
        // Accepts until nobody is left waiting. A failure pauses the listener and is told, and an
        // empty result ends the loop.
        const auto accepted = m_tcp->Accept(failed);
        if (failed) {
            m_acceptPausedUntil = Clock::now() + ACCEPT_PAUSE;
            m_notice(std::string("socketcand: cannot accept a client: ") + std::strerror(errno));
        }
        if (!accepted) return;
        // The count includes clients that were let go but not yet removed.
        if (m_socketcand.size() >= SOCKETCAND_CLIENTS_MAX) {
            TurnAway(accepted->fd, accepted->name);
            continue;
        }
        auto client = std::make_unique<Client>(
            Client{++m_lastClientId, accepted->fd, true, "socketcand client " + accepted->name,
                   std::make_unique<SocketcandSession>(m_busName), ClientOutput(m_outputLimit), Clock::now()});
        SessionIo io{client->out, m_fresh};
        // Begin may already write to the client and ask things of the converter. The client is
        // stored before Enqueue, so ClientWithId finds it and counts its waiting bytes.
        client->session->Begin(io);
        m_notice(client->name + " connected");
        m_socketcand.push_back(std::move(client));
        Enqueue(m_socketcand.back()->id, Clock::now());
    }
}

// A new connection with no place left hears why before it is closed.
void Bridge::TurnAway(int fd, const std::string& name) {
    constexpr std::string_view refusal = "< error too many clients >";
    // MSG_DONTWAIT and MSG_NOSIGNAL keep a full or closed peer from blocking this loop or raising
    // SIGPIPE. Whether the refusal arrived is not checked.
    [[maybe_unused]] const ssize_t sent = send(fd, refusal.data(), refusal.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    close(fd);
    m_notice("socketcand client " + name + " turned away: " + std::to_string(SOCKETCAND_CLIENTS_MAX) +
             " clients are connected");
}

// The client closed the terminal: the next one that opens it starts afresh.
void Bridge::SlcanAway(Clock::time_point now) {
    if (m_slcanUsed)
        m_notice(m_slcan->name + " closed " + m_pty->Path() + LostFramesText(m_slcan->out.DroppedFrames()));
    // Frames this client lost are added to m_droppedByGone before its output is replaced, so the
    // total from DroppedFrames keeps them.
    m_droppedByGone += m_slcan->out.DroppedFrames();
    // The Client object stays with its id, so requests it already queued are still counted to it.
    m_slcan->out = ClientOutput(m_outputLimit);
    m_slcan->session = std::make_unique<SlcanSession>();
    m_pty->Discard();
    m_slcanAway = true;
    m_slcanUsed = false;
    m_ptyRecheck = now + PTY_RECHECK;
}

void Bridge::Flush() {
    ForEachClient([&](Client& client) {
        // A failed write ends the SLCAN session or lets the socketcand client go. A client marked
        // to end is let go after its last write.
        if (!client.out.Empty() && client.out.WriteTo(client.fd, client.socket) == ClientOutput::Write::Failed) {
            if (&client == m_slcan.get()) return SlcanAway(Clock::now());
            return Drop(client, "left");
        }
        if (!client.endingAs.empty()) Drop(client, client.endingAs);
    });
    for (const auto& client : m_socketcand)
        if (!client->gone && client->session->Finished() && client->out.Empty()) Drop(*client, "was refused");
    RemoveEnded();
}

void Bridge::Drop(Client& client, const std::string& how) {
    if (client.gone) return;
    // Drop only marks the client and tells why. RemoveEnded closes and erases it later, so the
    // vector stays unchanged while Flush loops over it.
    client.gone = true;
    m_notice(client.name + " " + how + LostFramesText(client.out.DroppedFrames()));
}

void Bridge::RemoveEnded() {
    std::erase_if(m_socketcand, [&](const std::unique_ptr<Client>& client) {
        if (!client->gone) return false;
        m_droppedByGone += client->out.DroppedFrames();
        close(client->fd);
        return true;
    });
}

size_t Bridge::ClientCount() const {
    // The SLCAN client counts only while the terminal is open and the client has sent something.
    size_t count = (m_slcan && !m_slcanAway && m_slcanUsed) ? 1 : 0;
    for (const auto& client : m_socketcand) count += client->gone ? 0 : 1;
    return count;
}

uint64_t Bridge::DroppedFrames() const {
    uint64_t dropped = m_droppedByGone + (m_slcan ? m_slcan->out.DroppedFrames() : 0);
    for (const auto& client : m_socketcand) dropped += client->out.DroppedFrames();
    return dropped;
}

}  // namespace tovrin::bridge
