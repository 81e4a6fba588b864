// SPDX-License-Identifier: GPL-3.0-or-later
#include "sim/virtual_converter.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace tovrin::sim {
namespace {
using Clock = std::chrono::steady_clock;
// Bytes kept ready for the line while traffic runs as fast as it can.
constexpr size_t OUTPUT_RESERVE = 16 * 1024;
// The most bytes taken from the master per read.
constexpr size_t READ_CHUNK = 4096;
constexpr int RECHECK_MS = 50;
}  // namespace

VirtualConverter::VirtualConverter() = default;

// Stopping here joins the thread, so Run never outlives the object it uses.
VirtualConverter::~VirtualConverter() { Stop(); }

void VirtualConverter::Start() {
    // Start while the thread runs does nothing.
    if (m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        // Cleared so that Start after Stop runs the loop again.
        m_stopping = false;
    }
    // Run holds m_mutex except while it polls.
    m_thread = std::thread([this] { Run(); });
}

void VirtualConverter::Stop() {
    if (!m_thread.joinable()) return;
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the lock and the wake-up follows, so Run sees the flag as soon as
        // poll returns.
        m_stopping = true;
    }
    // Run polls this wake-up fd, so Signal ends its poll at once; the same holds in Generate,
    // EnableEcu and SendRaw.
    m_wake.Signal();
    m_thread.join();
}

void VirtualConverter::Generate(const TrafficPlan& plan) {
    {
        std::lock_guard lock(m_mutex);
        // A new plan restarts frame numbering at 0, resets the pacing clock and clears the
        // counters.
        m_plan = plan;
        m_planStart = Clock::now();
        m_produced = m_generated = m_filtered = 0;
    }
    m_wake.Signal();
}

bool VirtualConverter::WaitGenerated(std::chrono::milliseconds timeout) {
    std::unique_lock lock(m_mutex);
    // Run notifies m_progress on every pass, so the predicate is checked again each time. A
    // timeout of 0 checks once.
    return m_progress.wait_for(lock, timeout, [this] { return PlanFinished() && m_toHost.empty(); });
}

bool VirtualConverter::WaitHostRead(std::chrono::milliseconds timeout) {
    return WaitQuiet([this] { return m_pty.HostUnread(); }, timeout);
}

bool VirtualConverter::WaitConverterRead(std::chrono::milliseconds timeout) {
    if (!WaitQuiet([this] { return m_pty.ConverterUnread(); }, timeout)) return false;
    // ReadHost runs under this lock, so taking it waits for any read that is still being handled.
    // It is then released at once.
    std::lock_guard lock(m_mutex);  // the bytes read last are taken under the lock
    return true;
}

bool VirtualConverter::WaitQuiet(const std::function<size_t()>& unread, std::chrono::milliseconds timeout) {
    const auto end = Clock::now() + timeout;
    // Twice in a row: bytes on their way into a queue are not counted yet.
    for (int quiet = 0; quiet < 2; quiet = unread() == 0 ? quiet + 1 : 0) {
        if (Clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

uint64_t VirtualConverter::Generated() const {
    std::lock_guard lock(m_mutex);
    return m_generated;
}

uint64_t VirtualConverter::Filtered() const {
    std::lock_guard lock(m_mutex);
    return m_filtered;
}

void VirtualConverter::EnableEcu(const SimEcuSettings& settings) {
    {
        std::lock_guard lock(m_mutex);
        // Replacing an ECU also discards the earlier ECU's record of sent frames.
        m_ecu.emplace(settings);
    }
    m_wake.Signal();
}

std::vector<SimEcu::SentFrame> VirtualConverter::EcuSent() const {
    std::lock_guard lock(m_mutex);
    // The list is copied under the lock, because Run appends to it.
    return m_ecu ? m_ecu->Sent() : std::vector<SimEcu::SentFrame>{};
}

uint32_t VirtualConverter::EcuEarlyFrames() const {
    std::lock_guard lock(m_mutex);
    return m_ecu ? m_ecu->EarlyFrames() : 0;
}

void VirtualConverter::SendRaw(const Bytes& bytes) {
    {
        std::lock_guard lock(m_mutex);
        // Raw bytes join the same queue as traffic and answers, and go out in order.
        m_toHost.insert(m_toHost.end(), bytes.begin(), bytes.end());
    }
    m_wake.Signal();
}

void VirtualConverter::Vanish() {
    // The thread is stopped first, so Run no longer uses the file descriptors. Closing both ends
    // then makes the host's side hang up.
    Stop();
    m_pty.Close();
}

ConverterState VirtualConverter::State() const {
    std::lock_guard lock(m_mutex);
    return m_model.State();
}

void VirtualConverter::SetErrors(const ErrorState& errors) {
    std::lock_guard lock(m_mutex);
    m_model.SetErrors(errors);
}

void VirtualConverter::SetLineSpeed(std::optional<unsigned> baud) {
    std::lock_guard lock(m_mutex);
    // Nullopt means the converter follows whatever rate the host uses.
    m_lineSpeed = baud;
}

std::optional<unsigned> VirtualConverter::LineSpeed() const {
    std::lock_guard lock(m_mutex);
    return m_lineSpeed;
}

void VirtualConverter::Run() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        // While the rates differ, nothing is produced and WriteHost discards the queue.
        const bool mismatched = LineMismatched();
        if (!mismatched) {
            ProduceDueFrames(Clock::now());
            ProduceEcuFrames(Clock::now());
        }
        WriteHost(mismatched);
        // Wakes WaitGenerated after every pass.
        m_progress.notify_all();

        pollfd fds[] = {
            {m_wake.fd(), POLLIN, 0},
            {m_pty.MasterFd(), static_cast<short>(POLLIN | (m_toHost.empty() ? 0 : POLLOUT)), 0},
        };
        const int timeoutMs = PollTimeout(mismatched);
        // The lock is released during poll, so calls from other threads can get through. They
        // Signal m_wake so Run sees their change.
        lock.unlock();
        const int ready = poll(fds, 2, timeoutMs);
        lock.lock();
        // Any poll error other than EINTR ends the loop; Stop still joins the thread.
        if (ready < 0 && errno != EINTR) break;
        // The wake-up is cleared so the next poll can block again.
        if (fds[0].revents) m_wake.Clear();
        if (fds[1].revents & POLLIN) ReadHost();
    }
}

int VirtualConverter::PollTimeout(bool mismatched) const {
    // Nothing wakes us when the host changes its rate: look again now and then.
    if (mismatched) return RECHECK_MS;
    // -1 means there is no ECU or it has nothing to do.
    const int ecu = m_ecu ? MillisUntil(m_ecu->NextDue()) : -1;
    if (!PlanCanRun()) return ecu;
    const int plan =
        m_plan->ratePerSecond <= 0 ? (m_toHost.size() < OUTPUT_RESERVE ? 0 : -1) : MillisUntil(NextFrameDue());
    // -1 means no limit, so the other timeout is taken; otherwise the sooner wins. For example, a
    // plan at 30 ms and no ECU gives 30.
    return ecu < 0 ? plan : plan < 0 ? ecu : std::min(plan, ecu);
}

// A poll timeout until `due`: -1 for never, at most a second.
int VirtualConverter::MillisUntil(Clock::time_point due) {
    if (due == Clock::time_point::max()) return -1;
    // Rounding up keeps poll from waking just before the due time and spinning. Times already past
    // give 0, and waits are capped at one second.
    const auto wait = std::chrono::ceil<std::chrono::milliseconds>(due - Clock::now());
    return static_cast<int>(std::clamp<long long>(wait.count(), 0, 1000));
}

// A host at another rate than the converter's sees only garbage: here, nothing.
bool VirtualConverter::LineMismatched() const { return m_lineSpeed && m_pty.HostLineSpeed() != *m_lineSpeed; }

void VirtualConverter::ProduceDueFrames(Clock::time_point now) {
    // Production pauses once the reserve is full and resumes after WriteHost drains it.
    while (PlanCanRun() && m_toHost.size() < OUTPUT_RESERVE) {
        // Frame k is due at planStart + k / rate; at 20 frames/s, frame 3 is due at 150 ms.
        // Overdue frames are all produced in one call, until the reserve is full.
        if (m_plan->ratePerSecond > 0 && NextFrameDue() > now) return;
        // Filtered frames use up a number too, so frame k is the same whatever the filter lets
        // through.
        const uint64_t k = m_produced++;
        const CanFrame frame = PlannedFrame(*m_plan, k);
        if (m_plan->raw || m_model.Accepts(frame)) {
            const Bytes packet = EncodeFrame(frame, PlannedForm(*m_plan, k));
            m_toHost.insert(m_toHost.end(), packet.begin(), packet.end());
            ++m_generated;
        } else {
            ++m_filtered;
        }
        // Noise follows packet k even when the frame itself was filtered out.
        const Bytes noise = PlannedNoise(*m_plan, k);
        m_toHost.insert(m_toHost.end(), noise.begin(), noise.end());
    }
}

// The ECU's frames reach the host as bus frames do; it hears the host's while the
// converter takes part in the bus (started, not looped back or silent).
void VirtualConverter::ProduceEcuFrames(Clock::time_point now) {
    if (!m_ecu) return;
    while (const std::optional<CanFrame> frame = m_ecu->Due(now)) {
        // A filtered or looped-back ECU frame is dropped, but the loop goes on draining the ECU.
        if (!m_model.Accepts(*frame) || LoopsBack()) continue;
        const Bytes packet = EncodeFrame(*frame, PacketForm::DataPacket);
        m_toHost.insert(m_toHost.end(), packet.begin(), packet.end());
    }
}

bool VirtualConverter::BusLive() const {
    const std::optional<StartCommand>& start = m_model.State().start;
    // Only work mode 0 lets the ECU hear host frames.
    return start && start->settings.workMode == 0;
}

bool VirtualConverter::LoopsBack() const {
    const std::optional<StartCommand>& start = m_model.State().start;
    // Modes 1 and 3 loop back, and in those modes ECU frames do not reach the host.
    return start && (start->settings.workMode == 1 || start->settings.workMode == 3);
}

// A plan waits for a start command unless it is raw, as a converter on a bus would.
bool VirtualConverter::PlanCanRun() const {
    return m_plan && !PlanFinished() && (m_plan->raw || m_model.State().start);
}

// For a paced plan: when its next frame is due.
Clock::time_point VirtualConverter::NextFrameDue() const {
    // Frame number divided by the rate, in seconds. This is used only when the rate is above 0.
    const auto offset = std::chrono::duration<double>(static_cast<double>(m_produced) / m_plan->ratePerSecond);
    return m_planStart + std::chrono::duration_cast<Clock::duration>(offset);
}

// A count of 0 never finishes, and no plan at all counts as finished.
bool VirtualConverter::PlanFinished() const { return !m_plan || (m_plan->count && m_produced >= m_plan->count); }

void VirtualConverter::ReadHost() {
    uint8_t buffer[READ_CHUNK];
    // The master is non-blocking, so an empty queue gives -1 here instead of waiting.
    const ssize_t n = read(m_pty.MasterFd(), buffer, sizeof buffer);
    // The rate as it is now: the host may have reopened while we waited.
    if (n <= 0 || LineMismatched()) return;
    // Every packet in this chunk shares one arrival time.
    const Clock::time_point arrived = Clock::now();
    for (ssize_t i = 0; i < n; ++i) {
        const std::optional<Bytes> packet = m_parser.Feed(buffer[i]);
        if (!packet) continue;
        // The count before Take shows whether this packet added a host frame.
        const size_t framesBefore = m_model.State().hostFrames.size();
        const Bytes answer = m_model.Take(*packet, arrived);
        m_toHost.insert(m_toHost.end(), answer.begin(), answer.end());
        // Only a packet that added a frame, on a live bus, reaches the ECU, and the ECU gets that
        // newest frame.
        if (m_ecu && BusLive() && m_model.State().hostFrames.size() > framesBefore)
            m_ecu->Take(m_model.State().hostFrames.back().frame, arrived);
        if ((*packet)[1] == SETTINGS_MARK && (*packet)[2] == CMD_COM_BAUD) {
            // An unknown rate code leaves the line speed as it was. A known one makes the
            // converter talk at the new rate only.
            if (auto rate = ComBaudRate((*packet)[3])) m_lineSpeed = rate;
        }
    }
}

void VirtualConverter::WriteHost(bool mismatched) {
    if (mismatched) {
        // Bytes queued while the rates differ are lost, not kept until the rates agree.
        m_toHost.clear();
        return;
    }
    while (!m_toHost.empty()) {
        const ssize_t n = write(m_pty.MasterFd(), m_toHost.data(), m_toHost.size());
        // When the line is full, the rest stays queued and POLLOUT wakes Run once there is room.
        if (n <= 0) return;
        // A partial write removes only the bytes that went out.
        m_toHost.erase(m_toHost.begin(), m_toHost.begin() + n);
    }
}

}  // namespace tovrin::sim
