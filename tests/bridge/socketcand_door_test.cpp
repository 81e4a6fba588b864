// SPDX-License-Identifier: GPL-3.0-or-later
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridge_fixture.h"
#include "support/hex.h"
#include "support/slcan_client.h"
#include "support/socketcand_client.h"

namespace tovrin::test {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

class SocketcandDoor : public BridgeTest {
protected:
    // Port 0 lets the system pick a free loopback port, which OpenSocketcand returns. "can0" is
    // the only bus name a client's open may use.
    void SetUp() override { port = bridge.OpenSocketcand("127.0.0.1", 0, "can0"); }

    // One read once something is there, as a client that reads each answer whole.
    std::string ReadOnce(SocketcandClient& client, const std::function<void()>& meanwhile = {}) {
        // `meanwhile` runs on every step before readiness is checked, so a test can keep feeding
        // frames while it waits.
        PumpUntil([&] {
            if (meanwhile) meanwhile();
            return client.Readable();
        });
        // Only a single read is taken, so an answer that arrived in pieces would fail the
        // comparison.
        return client.ReadOnce();
    }
    void AwaitRawModeSettled() {
        // The serving continues until the time RawModeSettledAt gives, and the tests feed frames
        // for raw-mode clients only after that time.
        const auto settled = RawModeSettledAt();
        PumpUntil([&] { return std::chrono::steady_clock::now() >= settled; });
    }
    // Elements until `count` have come.
    Strings ReadElements(SocketcandClient& client, size_t count, const std::function<void()>& meanwhile = {}) {
        std::string got;
        PumpUntil([&] {
            if (meanwhile) meanwhile();
            got += client.ReadAvailable();
            // The count covers all text read so far, so the result can hold more elements than
            // `count`.
            return Elements(got).size() >= count;
        });
        return Elements(got);
    }
    // The order is fixed: greeting, then open, then rawmode. An ASSERT failing here returns only
    // from this helper, so the calling test goes on.
    void Handshake(SocketcandClient& client) {
        ASSERT_EQ(ReadOnce(client), "< hi >");
        client.Send("< open can0 >");
        ASSERT_EQ(ReadOnce(client), "< ok >");
        client.Send("< rawmode >");
        ASSERT_EQ(ReadOnce(client), "< ok >");
    }

    // Zero until SetUp stores the port that was opened.
    uint16_t port = 0;
};

TEST_F(SocketcandDoor, HandshakeAnswersComeOneReadEachWhileTheBusIsBusy) {
    SocketcandClient client(port);
    uint32_t fed = 0;
    // Feeds one frame on each serving step; the data byte wraps at 256 through the uint8_t cast.
    const auto busy = [&] { Feed(StandardFrame(0x123, {static_cast<uint8_t>(fed++)})); };
    EXPECT_EQ(ReadOnce(client, busy), "< hi >");
    client.Send("< open can0 >");
    EXPECT_EQ(ReadOnce(client, busy), "< ok >");
    client.Send("< rawmode >");
    // Even with frames arriving all the time, each handshake answer comes whole in a single read.
    EXPECT_EQ(ReadOnce(client, busy), "< ok >");
    const Strings frames = ReadElements(client, 3, busy);
    ASSERT_GE(frames.size(), 3u);
    // The first frame carries Feed's default time stamp, written as seconds and six digits of
    // microseconds.
    EXPECT_TRUE(frames[0].starts_with("< frame 123 1796997807.045123 ")) << frames[0];
}

TEST_F(SocketcandDoor, FramesReachTheClientInRawMode) {
    SocketcandClient client(port);
    Handshake(client);
    AwaitRawModeSettled();
    Feed(StandardFrame(0x123, {0x11, 0x22}), 1796997807045123);
    // A time stamp of 5 microseconds prints as 0.000005, and one of 1000000 prints as 1.000000.
    Feed(MakeFrame(0x18FF0001, FrameFormat::Extended, FrameType::Data, {0xAB}), 5);
    Feed(StandardFrame(0x7FF, {}), 1000000);
    Feed(MakeFrame(0x123, FrameFormat::Standard, FrameType::Remote, {}));  // no form for it in raw mode
    // Five frames go in but four elements come out, because the remote frame has no raw-mode form.
    Feed(StandardFrame(0x001, {1, 2, 3, 4, 5, 6, 7, 8}), 1);
    EXPECT_EQ(ReadElements(client, 4),
              (Strings{"< frame 123 1796997807.045123 1122 >", "< frame 18FF0001 0.000005 AB >",
                       "< frame 7FF 1.000000 >", "< frame 001 0.000001 0102030405060708 >"}));
}

TEST_F(SocketcandDoor, SentFramesBecomeDataPackets) {
    // A send element holds a hex identifier, a byte count, and bytes of one or two hex digits. An
    // eight-digit identifier, or one above 7FF, makes an extended frame.
    const std::pair<const char*, const char*> cases[] = {
        {"< send 123 2 11 22 >", "AA C2 23 01 11 22 55"},
        {"< send 123 2 1 f >", "AA C2 23 01 01 0F 55"},         // one-digit bytes
        {"< send 5 0 >", "AA C0 05 00 55"},                     // unpadded identifier
        {"< send 00000123 1 AA >", "AA E1 23 01 00 00 AA 55"},  // eight digits: extended
        {"< send 800 0 >", "AA E0 00 08 00 00 55"},             // beyond 11 bits: extended
        {"< send 1fffffff 8 1 2 3 4 5 6 7 8 >", "AA E8 FF FF FF 1F 01 02 03 04 05 06 07 08 55"},
    };
    SocketcandClient client(port);
    Handshake(client);
    for (const auto& [element, packet] : cases) {
        requests.clear();
        client.Send(element);
        // Each element is awaited separately, so `requests` holds only that element's packet.
        ASSERT_TRUE(PumpUntil([&] { return !requests.empty(); })) << element;
        EXPECT_EQ(RequestedPackets(), Strings{ToHex(Hex(packet))}) << element;
    }
}

// Every bad element is followed by an echo. The echo's answer shows that the session goes on and
// that the error before it belongs to the bad element.
TEST_F(SocketcandDoor, BadElementsGetAnErrorAndTheSessionGoesOn) {
    SocketcandClient client(port);
    Handshake(client);
    // The bad elements are refused for these reasons: a count over 8; too few, too many or
    // three-digit bytes; an identifier beyond 1FFFFFFF or with a non-hex digit; an unknown or
    // unoffered mode; an empty element; and a second open.
    const char* bad[] = {"< send 123 9 >",      "< send 123 2 11 >",   "< send 123 1 100 >",
                         "< send 20000000 0 >", "< send 12G 0 >",      "< send >",
                         "< bcmmode >",         "< frobnicate >",      "<>",
                         "< open can0 >",       "< send 123 1 11 22 >"};
    for (const char* element : bad) {
        client.Send(std::string(element) + "< echo >");
        const Strings answers = ReadElements(client, 2);
        ASSERT_EQ(answers.size(), 2u) << element;
        EXPECT_TRUE(answers[0].starts_with("< error ")) << element << ": " << answers[0];
        EXPECT_EQ(answers[1], "< echo >") << element;
    }
    // The element is 3000 y's long, after 3000 stray x's. It is refused, yet the echo after it is
    // still answered.
    client.Send(std::string(3000, 'x') + "<" + std::string(3000, 'y') + "> < echo >");  // an element too long
    EXPECT_EQ(ReadElements(client, 2).back(), "< echo >");
    // No refused element produced a converter request.
    EXPECT_TRUE(requests.empty());
}

TEST_F(SocketcandDoor, NothingFlowsBeforeRawModeAndAWrongBusIsRefused) {
    SocketcandClient early(port);
    EXPECT_EQ(ReadOnce(early), "< hi >");
    // Rawmode and send before any open each get an error, and no frame reaches this client
    // afterwards.
    early.Send("< rawmode >< send 123 0 >");
    EXPECT_EQ(ReadElements(early, 2).size(), 2u);  // two errors
    Feed(StandardFrame(0x123, {1}));
    std::string more;
    EXPECT_TRUE(HoldsThroughout(30ms, [&] {
        more += early.ReadAvailable();
        return more.empty() && requests.empty();
    })) << more;

    SocketcandClient stranger(port);
    EXPECT_EQ(ReadOnce(stranger), "< hi >");
    // A bus other than can0 gets an error, and then the connection is closed.
    stranger.Send("< open vcan9 >");
    const Strings answer = ReadElements(stranger, 1);
    ASSERT_EQ(answer.size(), 1u);
    EXPECT_TRUE(answer[0].starts_with("< error ")) << answer[0];
    EXPECT_TRUE(PumpUntil([&] { return stranger.Closed(); }));
}

TEST_F(SocketcandDoor, AClientThatStopsReadingCostsTheOtherNothing) {
    // The staller uses a 4096-byte window and never reads, so its socket and backlog fill while
    // the reader keeps up.
    SocketcandClient reader(port), staller(port, 4096);  // a small window: the backlog fills soon
    Handshake(reader);
    Handshake(staller);
    AwaitRawModeSettled();
    // Until the staller's socket and its backlog are full, and on for a while after.
    constexpr uint32_t FRAMES_MAX = 1'000'000, AFTER_FULL = 2000;
    // fullAt stays at FRAMES_MAX until the first drop and then records the count fed so far.
    // Feeding goes on for AFTER_FULL more frames, and FRAMES_MAX caps the run.
    uint32_t fed = 0, fullAt = FRAMES_MAX;
    std::string got;
    const auto feed = [&] {
        Feed(StandardFrame(
                 0x321, {static_cast<uint8_t>(fed >> 16), static_cast<uint8_t>(fed >> 8), static_cast<uint8_t>(fed)}),
             fed);
        // The reader reads after every 64 frames, so its own backlog does not overflow while
        // feeding runs without pumping.
        if (++fed % 64 == 0) got += reader.ReadAvailable();
    };
    while (fed < fullAt + AFTER_FULL && fed < FRAMES_MAX) {
        feed();
        if (fullAt == FRAMES_MAX && bridge.DroppedFrames() > 0) fullAt = fed;
    }
    // Dropping must start before the cap, or the staller never filled.
    ASSERT_LT(fullAt, FRAMES_MAX);
    PumpUntil([&] {
        got += reader.ReadAvailable();
        return Elements(got).size() >= fed;
    });
    const Strings frames = Elements(got);
    ASSERT_EQ(frames.size(), fed);
    for (uint32_t i = 0; i < fed; ++i) {
        char expected[64];
        // Frame i carries i microseconds and the three bytes of i. For i = 300 this gives
        // "0.000300 00012C". The cap keeps i at six decimal digits.
        std::snprintf(expected, sizeof expected, "< frame 321 0.%06u %06X >", i, i);
        ASSERT_EQ(frames[i], expected);
    }
    // The reader received every frame, so every counted drop belongs to the staller, and both
    // clients stay connected.
    EXPECT_GT(bridge.DroppedFrames(), 0u);  // all of them the staller's
    EXPECT_EQ(bridge.ClientCount(), 2u);
}

TEST_F(SocketcandDoor, TwoClientsBothGetEveryFrameAndBothCanSend) {
    SocketcandClient first(port), second(port);
    Handshake(first);
    Handshake(second);
    AwaitRawModeSettled();
    Feed(StandardFrame(0x123, {1}), 0);
    Feed(StandardFrame(0x124, {2}), 0);
    const Strings expected{"< frame 123 0.000000 01 >", "< frame 124 0.000000 02 >"};
    EXPECT_EQ(ReadElements(first, 2), expected);
    EXPECT_EQ(ReadElements(second, 2), expected);
    first.Send("< send 1 0 >");
    second.Send("< send 2 0 >");
    // Each client's send becomes one request; neither send is lost to the other.
    ASSERT_TRUE(PumpUntil([&] { return requests.size() == 2; }));
    EXPECT_EQ(bridge.ClientCount(), 2u);
}

// netcat ends what it sends at the end of its input and goes on reading.
TEST_F(SocketcandDoor, AClientThatEndsItsSendingStillGetsFrames) {
    SocketcandClient client(port);
    Handshake(client);
    AwaitRawModeSettled();
    client.Send("< send 1 0 >");
    // Only the sending direction is shut; the bridge must keep the client and go on writing to it.
    client.ShutdownSending();
    ASSERT_TRUE(PumpUntil([&] { return requests.size() == 1; }));
    // The end of its sending is no farewell.
    EXPECT_TRUE(HoldsThroughout(20ms, [&] { return !client.Closed() && bridge.ClientCount() == 1; }));
    Feed(StandardFrame(0x123, {1}), 0);
    EXPECT_EQ(ReadElements(client, 1), Strings{"< frame 123 0.000000 01 >"});
    EXPECT_EQ(bridge.ClientCount(), 1u);
}

// The converter takes nothing (the owner has no room for it): a client that sends is
// no longer read once enough of its frames wait, the others are served, the user is
// told, and once the converter takes bytes again every frame goes, in order.
TEST_F(SocketcandDoor, AConverterThatTakesNothingHoldsOnlyTheClientThatSends) {
    SocketcandClient sender(port), asker(port);
    Handshake(sender);
    Handshake(asker);
    constexpr int FRAMES = 3000;
    // All 3000 numbered sends go in a single write before anything is served.
    sender.Send(NumberedSends(FRAMES));
    // Serves while TakeConverterRequests(0) is taken on each step and must return nothing,
    // standing in for a converter with no room. The wait ends after 20 s.
    const auto serveStopped = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < end) {
            bridge.PollOnce({}, 5ms);
            EXPECT_TRUE(bridge.TakeConverterRequests(0).empty());
        }
        return done();
    };
    const std::string stalled = "the converter has taken nothing for 1 s";
    // The user is told, by a notice that starts with the stalled text.
    ASSERT_TRUE(serveStopped([&] {
        return std::any_of(notices.begin(), notices.end(),
                           [&](const std::string& n) { return n.starts_with(stalled); });
    }));
    // The asker is still answered while the sender's frames are held.
    asker.Send("< echo >");
    std::string answer;
    EXPECT_TRUE(serveStopped([&] {
        answer += asker.ReadAvailable();
        return Elements(answer).size() == 1;
    }));
    EXPECT_EQ(answer, "< echo >");

    // The fixture's pumping takes requests normally again, and all 3000 must arrive in order with
    // none lost.
    ASSERT_TRUE(PumpUntil([&] { return requests.size() == FRAMES; }));
    for (int k = 0; k < FRAMES; ++k) ASSERT_EQ(ToHex(requests[static_cast<size_t>(k)].packet), NumberedSendPacket(k));
    EXPECT_EQ(notices.back(), "the converter takes frames again");
    EXPECT_EQ(bridge.ClientCount(), 2u);
}

TEST_F(SocketcandDoor, BeaconNamesHostPortAndBus) {
    // A UDP socket bound to loopback port 0; getsockname then reports the port the system chose,
    // and the beacon is aimed at it.
    const int listener = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in where{};
    where.sin_family = AF_INET;
    where.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof where;
    ASSERT_EQ(bind(listener, reinterpret_cast<const sockaddr*>(&where), sizeof where), 0);
    ASSERT_EQ(getsockname(listener, reinterpret_cast<sockaddr*>(&where), &size), 0);
    bridge.StartBeacon("bench7", "127.0.0.1", ntohs(where.sin_port));
    pollfd ready{listener, POLLIN, 0};
    // Serving continues until a datagram is waiting, so recv with MSG_DONTWAIT finds it without
    // blocking.
    PumpUntil([&] { return poll(&ready, 1, 0) == 1; });
    char text[1024];
    const ssize_t got = recv(listener, text, sizeof text, MSG_DONTWAIT);
    close(listener);
    ASSERT_GT(got, 0);
    // The URL carries the socketcand door's own port, and the Bus element names the bus given at
    // open.
    EXPECT_EQ(std::string(text, static_cast<size_t>(got)),
              "<CANBeacon name=\"bench7\" type=\"SocketCAN\" description=\"Tovrin converter\">\n"
              "<URL>can://127.0.0.1:" +
                  std::to_string(port) + "</URL>\n<Bus name=\"can0\"/>\n</CANBeacon>\n");
}

// Clients that connect and say nothing cannot keep every place: each is let go after
// the handshake's time, and one that finds no place hears why.
TEST(BridgePlaces, SilentClientsAreLetGoAndOneTooManyIsToldWhy) {
    // A short handshake time keeps the wait for silent clients brief.
    constexpr auto HANDSHAKE = 300ms;
    std::vector<std::string> notices;
    bridge::Bridge bridge([&](const std::string& notice) { notices.push_back(notice); },
                          bridge::ClientOutput::DEFAULT_LIMIT, HANDSHAKE);
    const uint16_t port = bridge.OpenSocketcand("127.0.0.1", 0, "can0");
    const auto serveUntil = [&](const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < end) bridge.PollOnce({}, 5ms);
        return done();
    };
    std::vector<std::unique_ptr<SocketcandClient>> silent;
    for (size_t k = 0; k < bridge::Bridge::SOCKETCAND_CLIENTS_MAX; ++k) {
        silent.push_back(std::make_unique<SocketcandClient>(port));
        // Each connection is polled at once with a zero wait, so no client is left in the short
        // listening queue.
        bridge.PollOnce({}, 0ms);  // accepted as they come: the listening queue is short
    }
    ASSERT_TRUE(serveUntil([&] { return bridge.ClientCount() == bridge::Bridge::SOCKETCAND_CLIENTS_MAX; }));
    const auto started = std::chrono::steady_clock::now();

    // One client beyond SOCKETCAND_CLIENTS_MAX gets an error line and is closed.
    SocketcandClient refused(port);
    std::string told;
    EXPECT_TRUE(serveUntil([&] {
        told += refused.ReadAvailable();
        return refused.Closed();
    }));
    EXPECT_EQ(told, "< error too many clients >");

    std::string lastWords;
    EXPECT_TRUE(serveUntil([&] {
        lastWords += silent.back()->ReadAvailable();
        return silent.back()->Closed();
    }));
    // The last silent client is let go only after the handshake time, allowing 50 ms of slack, and
    // it first received the greeting.
    EXPECT_GE(std::chrono::steady_clock::now() - started, HANDSHAKE - 50ms);
    EXPECT_EQ(lastWords, "< hi >< error no rawmode within 300 ms >");
    EXPECT_TRUE(serveUntil([&] { return bridge.ClientCount() == 0; }));

    // With every place freed, a new client is greeted normally.
    SocketcandClient welcome(port);
    std::string greeting;
    EXPECT_TRUE(serveUntil([&] {
        greeting += welcome.ReadAvailable();
        return !greeting.empty();
    }));
    EXPECT_EQ(greeting, "< hi >");
}

TEST(BridgeConverterGone, EveryClientHearsOfItTheWayItsProtocolAllows) {
    bridge::Bridge bridge;
    const std::string path = bridge.OpenSlcan("");
    const uint16_t port = bridge.OpenSocketcand("127.0.0.1", 0, "can0");
    SlcanClient slcan(path);
    SocketcandClient socketcand(port);
    slcan.Write("S6\rO\r");
    std::string replies;
    // Up to 2000 steps of 10 ms, until slcan has both CR replies and socketcand has its greeting.
    for (int i = 0; i < 2000 && (replies.size() < 2 || !socketcand.Readable()); ++i) {
        bridge.PollOnce({}, 10ms);
        replies += slcan.ReadAvailable();
    }
    ASSERT_EQ(replies, "\r\r");
    ASSERT_EQ(socketcand.ReadOnce(), "< hi >");
    EXPECT_FALSE(slcan.HungUp());
    bridge.ConverterGone();
    // No serving happens between ConverterGone and these reads. The socketcand client gets an
    // error and a close, while slcan has no error line and only hangs up.
    EXPECT_EQ(socketcand.ReadAvailable(), "< error the converter is gone >");
    EXPECT_TRUE(socketcand.Closed());
    EXPECT_TRUE(slcan.HungUp());
}

}  // namespace
}  // namespace tovrin::test
