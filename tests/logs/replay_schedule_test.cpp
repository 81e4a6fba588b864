// SPDX-License-Identifier: GPL-3.0-or-later
#include "logs/replay_schedule.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "log_fixture.h"
#include "support/case_name.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

using enum FrameFormat;
using enum FrameType;

// Standard data frames with identifier 0x100 + their place, at these log times.
std::vector<FrameEvent> LogAt(const std::vector<int64_t>& micros) {
    // Frame i gets identifier 0x100 + i, length 1, the single byte 0x55 and is marked received;
    // times {T, T+1000} give 0x100 at T and 0x101 at T+1000.
    std::vector<FrameEvent> log;
    for (size_t i = 0; i < micros.size(); ++i)
        log.push_back(test::Logged(micros[i], 0x100 + static_cast<uint32_t>(i), Standard, Data, 1, {0x55}, false));
    return log;
}

// One step as the tests compare it: the frame's identifier, its due time in microseconds from the
// start of the replay (the first frame is due at 0), and the loop it belongs to, from 0.
struct Step {
    uint32_t id;
    int64_t due;
    uint64_t loop;
    bool operator==(const Step&) const = default;
};

// Prints as hex identifier, due time and loop, e.g. 101@1000/0, so a failing comparison reads as
// steps.
void PrintTo(const Step& s, std::ostream* out) {
    *out << std::hex << s.id << std::dec << "@" << s.due << "/" << s.loop;
}

// Every step to the end, each frame going out exactly when due (a clock that is
// never late), at most `limit` of them.
std::vector<Step> Steps(ReplaySchedule& schedule, size_t limit = 100, size_t bytes = 13) {
    std::vector<Step> steps;
    // The limit stops a schedule that loops for ever; otherwise the loop ends when Next has no
    // more steps.
    while (steps.size() < limit) {
        const std::optional<ReplayStep> step = schedule.Next();
        if (!step) break;
        steps.push_back({step->logged->frame.id, step->dueMicros, step->loop});
        // Each step is reported as gone out at exactly its due time, with `bytes` bytes, before
        // the next one is asked for.
        schedule.WentOut(step->dueMicros, bytes);
    }
    return steps;
}

struct TimingCase {
    const char* name;
    std::vector<int64_t> log;
    ReplayOptions options;
    std::vector<Step> steps;
};

void PrintTo(const TimingCase& c, std::ostream* out) { *out << c.name; }

// Worked numbers: at speed 2 a gap of 1501 µs becomes 750.5 and comes out as 751; at speed 0.5 a
// gap of 1000 becomes 2000; speed 0 makes every frame due at 0.
const std::vector<TimingCase>& TimingCases() {
    constexpr int64_t T = 1'700'000'000'000'000;  // log times are moments, not offsets
    // A log time that goes back counts as no gap, and later gaps are taken from there:
    // T-59'999'000 comes 1000 after T-60'000'000, so it is due at 2000. A new loop starts where
    // the last one ended, with no gap before its first frame. With chosen identifiers the first
    // chosen frame is due at 0 and the next after its logged gap, 3500 - 1000 = 2500; a chosen
    // identifier matches only frames of its own format, so an extended 0x101 picks none.
    static const std::vector<TimingCase> cases = {
        {"RecordedGaps",
         {T, T + 1000, T + 1500, T + 101'500},
         {},
         {{0x100, 0, 0}, {0x101, 1000, 0}, {0x102, 1500, 0}, {0x103, 101'500, 0}}},
        {"TwiceAsFast", {T, T + 1000, T + 1501}, {.speed = 2}, {{0x100, 0, 0}, {0x101, 500, 0}, {0x102, 751, 0}}},
        {"HalfSpeed", {T, T + 1000, T + 1500}, {.speed = 0.5}, {{0x100, 0, 0}, {0x101, 2000, 0}, {0x102, 3000, 0}}},
        {"NoGaps", {T, T + 1000, T + 5000}, {.speed = 0}, {{0x100, 0, 0}, {0x101, 0, 0}, {0x102, 0, 0}}},
        {"BackwardsTimeIsNoGap",
         {T, T + 1000, T - 60'000'000, T - 59'999'000},
         {},
         {{0x100, 0, 0}, {0x101, 1000, 0}, {0x102, 1000, 0}, {0x103, 2000, 0}}},
        {"LoopsFollowEachOther",
         {T, T + 1000},
         {.loops = 3},
         {{0x100, 0, 0}, {0x101, 1000, 0}, {0x100, 1000, 1}, {0x101, 2000, 1}, {0x100, 2000, 2}, {0x101, 3000, 2}}},
        {"ChosenFramesKeepTheirOwnGaps",
         {T, T + 1000, T + 3000, T + 3500},
         {.ids = {{0x101, Standard}, {0x103, Standard}}},
         {{0x101, 0, 0}, {0x103, 2500, 0}}},
        {"StandardAndExtendedDiffer", {T, T + 1000}, {.ids = {{0x101, Extended}}}, {}},
        // Nine hundred years of log at a millionth of its speed: due times stop at a
        // hundred years instead of overflowing.
        {"FarFutureStopsAtAHundredYears",
         {0, 900LL * 365 * 24 * 3600 * 1'000'000},
         {.speed = 1e-6},
         {{0x100, 0, 0}, {0x101, 100LL * 365 * 24 * 3600 * 1'000'000, 0}}},
    };
    return cases;
}

class ReplayTiming : public ::testing::TestWithParam<TimingCase> {};

TEST_P(ReplayTiming, DueTimesFollowTheLog) {
    const std::vector<FrameEvent> log = LogAt(GetParam().log);
    ReplaySchedule schedule(log, GetParam().options);
    EXPECT_EQ(Steps(schedule), GetParam().steps);
}

INSTANTIATE_TEST_SUITE_P(Each, ReplayTiming, ::testing::ValuesIn(TimingCases()), test::CaseName());

// Due times stay tied to the log: the second frame left at 35'000, yet the third is still due at
// 20'000 and the fourth at 30'000.
TEST(ReplaySchedule, ALateFrameDoesNotDelayTheOnesAfterIt) {
    const std::vector<FrameEvent> log = LogAt({0, 10'000, 20'000, 30'000});
    ReplaySchedule schedule(log, {});
    std::vector<int64_t> dues;
    for (const int64_t late : {0, 25'000, 0, 0}) {  // the second frame went out 25 ms late
        const std::optional<ReplayStep> step = schedule.Next();
        ASSERT_TRUE(step);
        dues.push_back(step->dueMicros);
        schedule.WentOut(step->dueMicros + late, 13);
    }
    EXPECT_EQ(dues, (std::vector<int64_t>{0, 10'000, 20'000, 30'000}));
}

TEST(ReplaySchedule, NoFrameIsDueBeforeTheLineHasTakenTheOneBefore) {
    // 13 bytes at 9600 baud, ten bits a byte: 13.542 ms on the line.
    const std::vector<FrameEvent> log = LogAt({0, 1000, 50'000, 50'000});
    // With a line speed set, a frame is due at the later of its logged time and the moment the
    // line has carried the frame before: 0x101 is logged at 1000 but due at 13'542; 0x102 at
    // 50'000 finds the line free; 0x103, logged with it, waits until 50'000 + 13'542 = 63'542.
    ReplaySchedule recorded(log, {.lineBaud = 9600});
    EXPECT_EQ(Steps(recorded),
              (std::vector<Step>{{0x100, 0, 0}, {0x101, 13'542, 0}, {0x102, 50'000, 0}, {0x103, 63'542, 0}}));
    // At speed 0 the line alone sets the pace, one frame every 13'542 µs.
    ReplaySchedule asFastAsTheLine(log, {.speed = 0, .lineBaud = 9600});
    EXPECT_EQ(Steps(asFastAsTheLine),
              (std::vector<Step>{{0x100, 0, 0}, {0x101, 13'542, 0}, {0x102, 27'084, 0}, {0x103, 40'626, 0}}));
    // A frame that went late frees the line late.
    ReplaySchedule late(log, {.speed = 0, .lineBaud = 9600});
    ASSERT_TRUE(late.Next());
    // The first frame left at 5000 instead of 0, so the line is free only at 5000 + 13'542 =
    // 18'542.
    late.WentOut(5000, 13);
    EXPECT_EQ(late.Next()->dueMicros, 18'542);
}

TEST(ReplaySchedule, LoopingForEverEndsOnlyWhenNoFrameIsChosen) {
    const std::vector<FrameEvent> log = LogAt({0, 1000});
    // loops 0 replays for ever; each loop of the two frames lasts 1000 µs, so the thousandth step
    // is 0x101 of loop 499, due at 499 × 1000 + 1000 = 500'000.
    ReplaySchedule forever(log, {.loops = 0});
    const std::vector<Step> steps = Steps(forever, 1000);
    ASSERT_EQ(steps.size(), 1000u);
    EXPECT_EQ(steps.back(), (Step{0x101, 500'000, 499}));
    EXPECT_EQ(forever.FramesPerLoop(), 2u);

    // With no frame chosen, or none logged, a schedule that loops for ever ends at once instead of
    // looping over nothing.
    ReplaySchedule none(log, {.loops = 0, .ids = {{0x7FF, Standard}}});
    EXPECT_EQ(none.FramesPerLoop(), 0u);
    EXPECT_FALSE(none.Next());
    ReplaySchedule empty({}, {.loops = 0});
    EXPECT_FALSE(empty.Next());
}

}  // namespace
}  // namespace tovrin
