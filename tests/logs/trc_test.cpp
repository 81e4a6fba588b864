// SPDX-License-Identifier: GPL-3.0-or-later
// Trace files of every version: their frames, their times from the start time, and
// each line that holds no frame named or counted.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "log_fixture.h"
#include "logs/bus_log.h"
#include "logs/trc_log_writer.h"
#include "support/case_name.h"

namespace tovrin {
namespace {

using test::PrintTo;
using namespace test;
using enum FrameFormat;
using enum FrameType;

constexpr int64_t START = 1639837687'062000;  // 18.12.2021 14:28:07.062 UTC
// Start-time header line for the cases of version 1.1 and later, ended by CR LF; the cases that
// use it read their times as counted from START.
constexpr char START_DAYS[] = ";$STARTTIME=44548.6028595139\r\n";

// One trace file and what reading it must give.
struct TrcCase {
    const char* name;
    std::string text;
    std::vector<FrameEvent> frames;
    // Each line that holds no frame, as "bus.trc:line: reason".
    std::vector<std::string> problems;
    // The summary counts only error frames, CAN FD frames and standard identifiers above 7FF;
    // status lines, user events and error counter changes are named in problems but not counted,
    // so the version 2.1 case names five lines and counts three.
    std::string skipped;
};

// Offsets are milliseconds from the start time: 1841 gives START + 1'841'000, 1841.5 gives +
// 1'841'500, and 1843.1 gives + 1'843'100. Identifiers written with seven or eight digits, such as
// 00000100 or 0000123, are read as extended; those with three or four, such as 0123 or 800, as
// standard. Files without a direction column give received frames, and Tx marks a frame as sent.
std::vector<TrcCase> Cases() {
    return {
        {"Version1_0TimesCountFromTheStartTimeComment",
         ";##########################################################################\n"
         ";   C:\\test.trc\n;\n;    Start time: 18.12.2021 14:28:07.062\n"
         ";----+-   ---+---  ----+---  +  -+ -- -- ...\n"
         "     1)      1841  0001  8  00 01 02 03 04 05 06 07\n"
         "     2)      1842  00000100  3  01 02 03\n"
         "     3)      1843  0002  4  RTR\n"
         "     4)      1844  FFFFFFFF  4  00 00 00 04  BUSLIGHT\n"
         "     5)      1845  0001  8  ERROR 00 00 00 00 00 00 00 00\n",
         {Logged(START + 1'841'000, 0x1, Standard, Data, 8, {0, 1, 2, 3, 4, 5, 6, 7}, false),
          Logged(START + 1'842'000, 0x100, Extended, Data, 3, {1, 2, 3}, false),
          Logged(START + 1'843'000, 0x2, Standard, Remote, 4, {}, false)},
         {"bus.trc:9: a status warning, not a frame", "bus.trc:10: an error frame, not a data or remote frame"},
         "skipped 1 error frame"},
        {"Version1_1WithoutColumns",
         ";$FILEVERSION=1.1\r\n" + std::string(START_DAYS) +
             ";\r\n"
             "     1)      1841.5  Rx         0001  8  00 01 02 03 04 05 06 07\r\n"
             "     2)      1842.0  Tx     18FF0001  0\r\n"
             "     3)      1843.1  Rx         0100  3  RTR\r\n"
             "     4)      1844.0  Warng  FFFFFFFF  4  00 00 00 08  BUSHEAVY\r\n"
             "     5)      1845.0  Error  00000008  4  00 05 00 00\r\n",
         {Logged(START + 1'841'500, 0x1, Standard, Data, 8, {0, 1, 2, 3, 4, 5, 6, 7}, false),
          Logged(START + 1'842'000, 0x18FF0001, Extended, Data, 0, {}, true),
          Logged(START + 1'843'100, 0x100, Standard, Remote, 3, {}, false)},
         {"bus.trc:7: a status warning, not a frame", "bus.trc:8: an error frame, not a data or remote frame"},
         "skipped 1 error frame"},
        {"Version1_2And1_3WithTheirBus",
         ";$FILEVERSION=1.3\n" + std::string(START_DAYS) +
             ";   Bus  Name  Connection  Protocol  Bit rate\n"
             "     1)      1841.123 1  Rx        0123 -  2    AA BB\n"
             "     2)      1842.456 2  Tx    00000123 -  1    CC\n"
             "     3)      1843.000 2  Error     0001 -  4    01 00 02 00\n",
         {OnChannel(1, Logged(START + 1'841'123, 0x123, Standard, Data, 2, {0xAA, 0xBB}, false)),
          OnChannel(2, Logged(START + 1'842'456, 0x123, Extended, Data, 1, {0xCC}, true))},
         {"bus.trc:6: an error frame, not a data or remote frame"},
         "skipped 1 error frame"},
        {"Version1_2",
         ";$FILEVERSION=1.2\n" + std::string(START_DAYS) + "     1)      1841.123 3  Tx        07FF  0\n",
         {OnChannel(3, Logged(START + 1'841'123, 0x7FF, Standard, Data, 0, {}, true))},
         {},
         ""},
        {"Version2_0WithBlankStatusColumns",
         ";$FILEVERSION=2.0\n" + std::string(START_DAYS) +
             ";$COLUMNS=N,O,T,I,d,l,D\n"
             "      1      1841.123 DT     0123 Rx 2  AA BB\n"
             "      2      1842.000 ST             Rx    00 00 00 08\n"
             "      3      1843.000 FD     0123 Tx 12 00 01 02 03 04 05 06 07 08 09 0A 0B\n"
             "      4      1844.000 RR 0000ABCD Rx 4\n",
         {Logged(START + 1'841'123, 0x123, Standard, Data, 2, {0xAA, 0xBB}, false),
          Logged(START + 1'844'000, 0xABCD, Extended, Remote, 4, {}, false)},
         {"bus.trc:5: a status change, not a frame",
          "bus.trc:6: a CAN FD frame; the converter carries classic frames only"},
         "skipped 1 CAN FD frame"},
        {"Version2_1EveryMessageType",
         ";$FILEVERSION=2.1\r\n" + std::string(START_DAYS) +
             ";$COLUMNS=N,O,T,B,I,d,R,L,D\r\n"
             "      7     12345.678 DT 1      07E8 Rx -  8    04 41 0C 1A F8 AA AA AA\r\n"
             "      8     12346.001 DT 2  18DAF110 Tx -  8    02 10 03 CC CC CC CC CC\r\n"
             "      9     12347.500 FB 1      0123 Tx -  9    00 01 02 03 04 05 06 07 08 09 0A 0B\r\n"
             "     10     12348.000 RR 1      0100 Rx -  3\r\n"
             "     11     12349.000 ER 1         - Rx -  5    04 00 02 00 00\r\n"
             "     12     12350.000 EV -  user text here\r\n"
             "     13     12351.000 EC 1         - Rx -  2    00 01\r\n"
             "     14     12352.000 DT 1   0000123 Rx -  13   01 02 03 04 05 06 07 08\r\n"
             "     15     12353.000 DT 1       800 Rx -  0\r\n",
         {OnChannel(1, Logged(START + 12'345'678, 0x7E8, Standard, Data, 8,
                              {4, 0x41, 0x0C, 0x1A, 0xF8, 0xAA, 0xAA, 0xAA}, false)),
          OnChannel(2, Logged(START + 12'346'001, 0x18DAF110, Extended, Data, 8,
                              {2, 0x10, 3, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC}, true)),
          OnChannel(1, Logged(START + 12'348'000, 0x100, Standard, Remote, 3, {}, false)),
          OnChannel(1, Logged(START + 12'352'000, 0x123, Extended, Data, 13, {1, 2, 3, 4, 5, 6, 7, 8}, false))},
         {"bus.trc:6: a CAN FD frame; the converter carries classic frames only",
          "bus.trc:8: an error frame, not a data or remote frame", "bus.trc:9: a user event, not a frame",
          "bus.trc:10: an error counter change, not a frame",
          "bus.trc:12: the identifier \"800\": a standard identifier is at most 7FF"},
         "skipped 1 CAN FD frame, 1 error frame, 1 frame with a standard identifier above 7FF"},
        {"ColumnsInAnotherOrderAndAStartTimeWithItsSemicolon",
         ";$FILEVERSION=2.1\n;$STARTTIME=44548.6028595139;\n;$COLUMNS=N,O,T,I,B,d,R,L,D\n"
         "      1         1.000 DT 0001 4 Tx -  1    5A\n",
         {OnChannel(4, Logged(START + 1000, 0x1, Standard, Data, 1, {0x5A}, true))},
         {},
         ""},
        {"DamagedLines",
         ";$FILEVERSION=2.1\n" + std::string(START_DAYS) +
             "      1         x.000 DT 1 0001 Tx -  1    5A\n"
             "      2         1.000 DT 1 0001 Tx -  2    5A\n"
             "      3         1.000 DT 1 0001 Up -  1    5A\n",
         {},
         {"bus.trc:3: the time offset \"x.000\" is not a number of milliseconds",
          "bus.trc:4: the length is 2 but 1 data bytes follow", "bus.trc:5: the direction is Rx or Tx, not \"Up\""},
         ""},
    };
}

// Each case runs as a separate test.
class TrcFiles : public UtcTest, public ::testing::WithParamInterface<TrcCase> {};

TEST_P(TrcFiles, GiveTheirFramesAndNameEveryOtherLine) {
    const auto& c = GetParam();
    // The name passed here is the one every expected problem begins with.
    ExpectRead(LogFormat::Trc, "bus.trc", c.text, {c.frames, c.problems, c.skipped});
}

INSTANTIATE_TEST_SUITE_P(Each, TrcFiles, ::testing::ValuesIn(Cases()), CaseName());

class TrcWriting : public UtcTest {};

TEST_F(TrcWriting, WritesTheLinesImportersExpect) {
    // One received standard data frame on channel 2, and one sent extended remote frame with no
    // channel, 1333 µs later.
    const std::vector<FrameEvent> frames = {
        OnChannel(2, Logged(START + 1'841'123, 0x123, Standard, Data, 2, {0xAA, 0xBB}, false)),
        Logged(START + 1'842'456, 0x18FF0001, Extended, Remote, 3, {}, true)};
    TrcLog v21(TrcVersion::V2_1), v11(TrcVersion::V1_1);
    // Each expected line ends in a CR, the rest of a CR LF line ending.
    const std::vector<std::string> lines21 = Lines(Written(v21, frames)), lines11 = Lines(Written(v11, frames));
    ASSERT_EQ(lines21.size(), 14u);
    EXPECT_EQ(lines21[0], ";$FILEVERSION=2.1\r");
    EXPECT_EQ(lines21[2], ";$COLUMNS=N,O,T,B,I,d,R,L,D\r");
    // The written start time is the first frame's time cut to the whole millisecond: 07.062 plus
    // 1.841 s gives 08.903, so the first frame's offset is 0.123 ms and the second's 1.456 ms.
    EXPECT_EQ(lines21[10], ";   Start time: 18.12.2021 14:28:08.903.0\r");
    // A frame not sent is written as Rx, and its channel goes in the bus column.
    EXPECT_EQ(lines21[12], "      1         0.123 DT 2      0123 Rx -  2    AA BB\r");
    // A frame with no channel is written on bus 1; a remote frame gets RR and its length, with no
    // data bytes.
    EXPECT_EQ(lines21[13], "      2         1.456 RR 1  18FF0001 Tx -  3\r");
    ASSERT_EQ(lines11.size(), 15u) << Written(v11, frames);
    EXPECT_EQ(lines11[0], ";$FILEVERSION=1.1\r");
    // Version 1.1 has no bus column and writes offsets with one decimal, cut rather than rounded:
    // 0.123 becomes 0.1 and 1.456 becomes 1.4.
    EXPECT_EQ(lines11[13], "     1)         0.1  Rx           0123  2  AA BB\r");
    // In version 1.1 a remote frame ends in RTR after its length.
    EXPECT_EQ(lines11[14], "     2)         1.4  Tx       18FF0001  3  RTR\r");
}

}  // namespace
}  // namespace tovrin
