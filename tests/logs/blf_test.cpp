// SPDX-License-Identifier: GPL-3.0-or-later
// The binary logging format: every object kind a reader meets, odd layouts other
// writers make, damaged files, and what our writer makes of a long log.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "blf_fixture.h"
#include "log_fixture.h"
#include "logs/blf_writer.h"
#include "logs/bus_log.h"
#include "logs/little_endian.h"
#include "support/case_name.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using test::PrintTo;
using namespace test;
using enum FrameFormat;
using enum FrameType;

// Microseconds since the epoch for HEADER's calendar time. Each expected frame time is this plus
// the object's stamp converted to microseconds.
constexpr int64_t START = 1796997807'045000;  // the header's start: Dec 11 2026 14:03:27.045 UTC
const std::string HEADER = BlfFileHeader(2026, 12, 11, 14, 3, 27, 45);

// Each object has a version 1 header and the default stamp unit 2, in which stamps count
// nanoseconds: M1's 1'000 becomes START + 1, M2's 2'000'000 becomes START + 2000, and M3's
// 3'000'499 becomes START + 3000.
std::string Message(uint64_t nanos, uint16_t channel, uint8_t flags, uint8_t code, uint32_t id,
                    std::vector<uint8_t> data, uint32_t type = 1) {
    return BlfObject(type, BlfCanBody(channel, flags, code, id, std::move(data)), nanos);
}

const std::string M1 = Message(1'000, 1, 0x00, 2, 0x123, {0x11, 0x22});
// The identifier's top bit makes F2's identifier extended, and flag 0x01 is what sets F2's last
// argument to true.
const std::string M2 = Message(2'000'000, 2, 0x01, 8, 0x80000000 | 0x18FF0001, {1, 2, 3, 4, 5, 6, 7, 8}, 86);
// Flags 0x81 make M3 a remote frame of length code 3 with no data, and they set its last argument
// as well.
const std::string M3 = Message(3'000'499, 1, 0x81, 3, 0x7FF, {});
const FrameEvent F1 = OnChannel(1, Logged(START + 1, 0x123, Standard, Data, 2, {0x11, 0x22}, false));
const FrameEvent F2 = OnChannel(2, Logged(START + 2000, 0x18FF0001, Extended, Data, 8, {1, 2, 3, 4, 5, 6, 7, 8}, true));
const FrameEvent F3 = OnChannel(1, Logged(START + 3000, 0x7FF, Standard, Remote, 3, {}, true));

// One parameterized case: the file's bytes, plus the frames, problem lines and skipped-frame
// summary that reading them must give.
struct BlfCase {
    const char* name;
    std::string bytes;
    std::vector<FrameEvent> frames;
    std::vector<std::string> problems;
    std::string skipped;
};

// In the CAN FD case, two objects are read as classic frames: the type 100 object with FD flags 0,
// and the type 101 object with flags 0, direction 1 and top-bit identifier 0x42 (extended). The FD
// flags 0x01 and flags 0x3000 objects are the two CAN FD frames counted. Type 73 is the error
// frame, and 0x800 is the standard identifier above 7FF.
std::vector<BlfCase> Cases() {
    // Three 48-byte objects make 144 bytes, so offset 70 falls inside M2.
    const std::string stream = M1 + M2 + M3;
    const std::string good = BlfContainer(M1);
    // Offset 8 of a container holds its size without the padding, whereas good.size() includes
    // that padding.
    const uint32_t goodSize = LittleEndianAt<uint32_t>(good, 8);
    const std::string cut = BlfContainer(M2);
    // Only 40 bytes of this container are kept, its 32-byte header and 8 bytes of data, so the
    // file ends inside it.
    const uint32_t cutSize = LittleEndianAt<uint32_t>(cut, 8);
    // The version 2 object uses unit 1, so its stamp 7 reads as START + 70. M1 claiming 52 bytes
    // loses F1 but not the next container. In the last case, the size of M1 set to 8 is reported
    // at 176, where the first container's data starts. The reader then moves on four bytes and
    // skips the 44 bytes up to M2.
    return {
        {"ZlibAndStoredContainers", HEADER + BlfContainer(M1 + M2) + BlfContainer(M3, false), {F1, F2, F3}, {}, ""},
        {"AnObjectSplitAcrossTwoContainers",
         HEADER + BlfContainer(stream.substr(0, 70)) + BlfContainer(stream.substr(70), false),
         {F1, F2, F3},
         {},
         ""},
        {"TenMicrosecondStampsVersion2HeadersAndObjectsOutsideContainers",
         HEADER + BlfObject(1, BlfCanBody(1, 0, 1, 0x1, {0xAA}), 7, 1, 2) + BlfContainer(M1),
         {OnChannel(1, Logged(START + 70, 0x1, Standard, Data, 1, {0xAA}, false)), F1},
         {},
         ""},
        {"LengthCodesAboveEightCarryEightBytes",
         HEADER + BlfContainer(Message(0, 3, 0, 13, 0x10, {1, 2, 3, 4, 5, 6, 7, 8}) + Message(0, 3, 0, 16, 0x11, {})),
         {OnChannel(3, Logged(START, 0x10, Standard, Data, 13, {1, 2, 3, 4, 5, 6, 7, 8}, false))},
         {},
         "skipped 1 frame with a length code above 15"},
        {"FdObjectsOfClassicFramesAreReadTheOthersCounted",
         HEADER + BlfContainer(BlfObject(100, BlfFdBody(1, 0x01, 2, 0x321, 0, {9, 8}), 0) +
                               BlfObject(100, BlfFdBody(1, 0, 9, 0x321, 0x01, std::vector<uint8_t>(12, 1)), 0) +
                               BlfObject(101, BlfFd64Body(2, 1, 0x80000042, 0, 1, {7}), 5'000) +
                               BlfObject(101, BlfFd64Body(2, 15, 0x42, 0x3000, 0, std::vector<uint8_t>(64, 2)), 0) +
                               BlfObject(73, std::string(32, '\0'), 0) + Message(0, 1, 0, 0, 0x800, {})),
         {OnChannel(1, Logged(START, 0x321, Standard, Data, 2, {9, 8}, true)),
          OnChannel(2, Logged(START + 5, 0x42, Extended, Data, 1, {7}, true))},
         {},
         "skipped 2 CAN FD frames, 1 error frame, 1 frame with a standard identifier above 7FF"},
        {"ContainerDataThatDoesNotInflate",
         HEADER + BlfContainer(std::string(64, 'x'), false).replace(16, 2, "\x02\x00", 2) + BlfContainer(M2),
         {F2},
         {"bus.blf: offset 144: container's data does not inflate"},
         ""},
        {"ContainerThatClaimsTheWrongSize",
         HEADER + BlfContainer(M1, true, 4) + BlfContainer(M3),
         {F3},
         {"bus.blf: offset 144: container's data inflates to 48 bytes, not 52"},
         ""},
        {"TruncatedContainer",
         HEADER + good + cut.substr(0, 40),
         {F1},
         {"bus.blf: offset " + std::to_string(144 + good.size()) + ": the file ends inside an object of " +
          std::to_string(cutSize) + " bytes"},
         ""},
        {"GarbageBetweenContainers",
         HEADER + good + "garbage!" + BlfContainer(M3),
         {F1, F3},
         // From the end of the object: the padding after it is part of what is skipped.
         {"bus.blf: offset " + std::to_string(144 + goodSize) + ": " + std::to_string(good.size() - goodSize + 8) +
          " bytes that are no object; skipped"},
         ""},
        {"AnObjectOfAnImpossibleSizeInsideAContainer",
         HEADER + BlfContainer(M1.substr(0, 8) + std::string("\x08\0\0\0", 4) + M1.substr(12) + M2),
         {F2},
         {"bus.blf: offset 176: an object of 8 bytes with a header of 32; skipped",
          "bus.blf: offset 180: 44 bytes that are no object; skipped"},
         ""},
    };
}

class BlfFiles : public UtcTest, public ::testing::WithParamInterface<BlfCase> {};

TEST_P(BlfFiles, GiveTheirFramesAndNameWhatIsDamagedWithItsOffset) {
    const auto& c = GetParam();
    // ExpectRead gets the name bus.blf, and every expected problem line starts with that name.
    ExpectRead(LogFormat::Blf, "bus.blf", c.bytes, {c.frames, c.problems, c.skipped});
}

INSTANTIATE_TEST_SUITE_P(Each, BlfFiles, ::testing::ValuesIn(Cases()), CaseName());

class BlfReading : public UtcTest {};

// The reader takes the file in chunks of 256 KiB: a container whose header is the last
// bytes of one chunk and whose data is in the next, behind an object split between
// two containers.
TEST_F(BlfReading, AContainerAcrossTheEndOfAReadChunk) {
    std::string stream;
    std::vector<FrameEvent> frames;
    // There are 5460 objects of 48 bytes, 262080 bytes in all, one microsecond apart. Identifiers
    // wrap at 0x7FF, so every one stays a standard identifier.
    for (uint32_t i = 0; i < 5460; ++i) {
        stream += Message(i * 1000ULL, 1, 0, 1, i & 0x7FF, {static_cast<uint8_t>(i)});
        frames.push_back(
            OnChannel(1, Logged(START + i, i & 0x7FF, Standard, Data, 1, {static_cast<uint8_t>(i)}, false)));
    }
    // 144 + 32 + 261948 = 262124, so the second container's 32-byte header straddles the 256 KiB
    // boundary at 262144. 261948 = 5457 × 48 + 12, so one object is cut after 12 bytes.
    const size_t firstData = 262124 - 144 - 32;  // the second container's header: 20 bytes before 262144
    const std::string bytes =
        HEADER + BlfContainer(stream.substr(0, firstData), false) + BlfContainer(stream.substr(firstData), false);
    // Offset 12 of an object header is its type, 10 for a container. The assertion guards the
    // layout this test depends on.
    ASSERT_EQ(LittleEndianAt<uint32_t>(bytes, 262124 + 12), 10u) << "a container there";
    ExpectRead(LogFormat::Blf, "bus.blf", bytes, {frames, {}, ""});
}

class BlfWriting : public UtcTest {};

// Enough frames for several containers, so objects are cut between them.
TEST_F(BlfWriting, PacksALongLogIntoContainersWithAHeaderReadersAccept) {
    TempDir dir;
    std::vector<FrameEvent> frames;
    // 6000 frames 250 µs apart, with identifiers below 0x800 and lengths 0 to 8 over eight bytes
    // of data. Every third frame has its last argument true.
    for (int i = 0; i < 6000; ++i) {
        FrameEvent f = Logged(START + 123 + i * 250, static_cast<uint32_t>(i % 0x800), Standard, Data,
                              static_cast<uint8_t>(i % 9), {1, 2, 3, 4, 5, 6, 7, 8}, i % 3 == 0);
        // Whole frames are compared after reading back, so the expected carried count is set to
        // the length.
        f.frame.carried = f.frame.length;
        // Channels alternate, and frame 5999 lands on channel 2, which the last check relies on.
        f.channel = static_cast<uint8_t>(1 + i % 2);
        frames.push_back(f);
    }
    const std::string path = dir.File("long.blf");
    {
        FileOutput out(path);
        BlfWriter writer(out);
        for (const FrameEvent& f : frames) writer.Write(f);
        writer.Finish();
        ASSERT_EQ(out.Close(), "");
    }
    const BusLog log = ReadBusLog(path);
    EXPECT_EQ(log.problems, std::vector<std::string>{});
    EXPECT_EQ(log.frames, frames);
    EXPECT_EQ(log.frames.back().channel, 2);

    const std::string bytes = ReadFileBytes(path);
    // The writer fills header fields that the fixture leaves zero: file size at 16, uncompressed
    // size at 24, and object count at 32. The count covers the 6000 frame objects and not the
    // containers.
    EXPECT_EQ(LittleEndianAt<uint64_t>(bytes, 16), bytes.size()) << "file size";
    EXPECT_EQ(LittleEndianAt<uint32_t>(bytes, 32), 6000u) << "object count";
    // 6000 × 48 = 288000 bytes in 128 KiB containers gives 3 containers, rounded up.
    const size_t containers = (6000 * 48 + 128 * 1024 - 1) / (128 * 1024);
    // 144 + 3 × 32 + 288000 = 288240.
    EXPECT_EQ(LittleEndianAt<uint64_t>(bytes, 24), 144 + containers * 32 + 6000 * 48) << "uncompressed size";
    // The field at 44, zero in the fixture, must read 5 in the written file.
    EXPECT_EQ(bytes.substr(40, 16), BlfFileHeader(2026, 12, 11, 14, 3, 27, 45).substr(40, 16).replace(4, 2, "\5\0", 2))
        << "start time, Friday";
    // The last frame is START + 1499873 µs, so its second is 28 and its microsecond part 544873.
    const int64_t last = START + 123 + 5999 * 250;  // 14:03:28.544873
    // The second time block at 56 holds the last frame's time, with the second at 12 and the
    // milliseconds, 544, at 14.
    EXPECT_EQ(LittleEndianAt<uint16_t>(bytes, 56 + 12), 28);
    EXPECT_EQ(LittleEndianAt<uint16_t>(bytes, 56 + 14), last % 1'000'000 / 1000);
}

}  // namespace
}  // namespace tovrin
