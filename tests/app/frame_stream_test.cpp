// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>

#include <stdexcept>
#include <string>
#include <vector>

#include "app/frame_stream.h"

namespace tovrin {
namespace {

// Only the identifier is set, which is all these tests need to tell one frame from another.
FrameEvent EventWithId(uint32_t id) {
    FrameEvent event;
    event.frame.id = id;
    return event;
}

TEST(FrameStream, EveryListenerGetsEveryFrameInOrder) {
    FrameStream stream;
    std::vector<std::string> seen;
    stream.Listen("a", [&](const FrameEvent& e) { seen.push_back("a" + std::to_string(e.frame.id)); });
    stream.Listen("b", [&](const FrameEvent& e) { seen.push_back("b" + std::to_string(e.frame.id)); });
    stream.Publish(EventWithId(1));
    stream.Publish(EventWithId(2));
    // Delivery goes frame by frame: both listeners, in the order they were registered, get frame 1
    // before either gets frame 2.
    EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
    EXPECT_EQ(stream.Published(), 2u);
}

TEST(FrameStream, AThrowingListenerLosesOnlyItsOwnFrameAndIsToldOnce) {
    FrameStream stream;
    std::vector<uint32_t> after;
    std::vector<std::string> told;
    stream.TellFaultsTo([&](const std::string& name, const std::string& what) { told.push_back(name + ": " + what); });
    // Throws on frames 1 and 3 but not on 2, so its fault count below comes out as 2.
    const auto throwing = stream.Listen("plot", [](const FrameEvent& e) {
        if (e.frame.id != 2) throw std::runtime_error("no room");
    });
    stream.Listen("list", [&](const FrameEvent& e) { after.push_back(e.frame.id); });
    // Throws a value that is not a std::exception on every frame.
    stream.Listen("odd", [](const FrameEvent&) { throw 7; });
    for (uint32_t id = 1; id <= 3; ++id) stream.Publish(EventWithId(id));
    // Listeners registered after a throwing one still get every frame.
    EXPECT_EQ(after, (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(stream.Faults(throwing), 2u);
    // Five throws happen in all, yet only two reports reach the callback: one per faulting
    // listener. A thrown value that is not an exception is named "an unknown exception".
    EXPECT_EQ(told, (std::vector<std::string>{"plot: no room", "odd: an unknown exception"}));
}

// A listener may stop listening, start others or hand out a frame itself while a
// frame is on its way; nothing is handed to a listener that has stopped.
TEST(FrameStream, ListenersMayChangeTheStreamFromInside) {
    FrameStream stream;
    std::vector<std::string> seen;
    FrameStream::ListenerId second = 0;
    stream.Listen("first", [&](const FrameEvent& e) {
        seen.push_back("first" + std::to_string(e.frame.id));
        if (e.frame.id == 1) {
            stream.StopListening(second);
            for (int i = 0; i < 20; ++i) stream.Listen("late", [&](const FrameEvent&) { seen.push_back("late"); });
            stream.Publish(EventWithId(9));
        }
    });
    // The first listener reads second by reference, so it sees the id assigned here once frame 1
    // arrives.
    second =
        stream.Listen("second", [&](const FrameEvent& e) { seen.push_back("second" + std::to_string(e.frame.id)); });
    stream.Publish(EventWithId(1));
    // The 22 entries are first1, first9 and one call for each of the 20 listeners added during
    // delivery; "second" was stopped before either frame reached it.
    ASSERT_EQ(seen.size(), 22u);
    EXPECT_EQ(seen[0], "first1");
    EXPECT_EQ(seen[1], "first9");
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "late"), 20);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "second1"), 0);
}

}  // namespace
}  // namespace tovrin
