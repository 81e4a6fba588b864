// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/bus_state_poll.h"
#include "app/control_ids.h"
#include "app/receiving_fixture.h"
#include "sim/virtual_converter.h"
#include "support/case_name.h"
#include "support/pump.h"

namespace tovrin {
namespace {

using test::PrintTo;  // cases print as their names

using test::ReceivingTest;

// Fixture that hands the dialog bus state reports as received packets.
class BusState : public ReceivingTest {
protected:
    // Fields in report order: receive counter, transmit counter, bus-off, error passive,
    // error warning, last error code.
    void ReceiveReport(const std::array<uint8_t, 6>& fields) {
        // The six fields are wrapped in a settings packet with the bus state command, so the
        // report takes the same receive path as one from a converter.
        const SettingsPacket report = BuildSettingsPacket(CMD_BUS_STATE, fields);
        Receive(Bytes(report.begin(), report.end()));
    }
};

struct ReportCase {
    const char* name;
    bool chinese;
    std::array<uint8_t, 6> fields;
    const char* text;
};

// English text puts both counters on the first line and the flag and code on the second; Chinese
// text puts the flag on the first line. With bus-off, passive and warning all set, bus-off is
// shown. Code 0x0B is read by its low three bits, 0x0B & 7 = 3, the same code as the
// acknowledgment case.
const ReportCase kReportCases[] = {
    {"AllZeroEnglish",
     false,
     {0, 0, 0, 0, 0, 0},
     " Transmit error counter:0\t\tReceive error counter:0\r\n Error flag:无\t\tLast error code:  No Error"},
    {"AllZeroChinese",
     true,
     {0, 0, 0, 0, 0, 0},
     "发送错误计数：0\t\t接受错误计数：0\t\t错误标识：无\r\n上次错误代码：没有错误"},
    {"PassiveWithAckErrorChinese",
     true,
     {0, 128, 0, 1, 0, 3},
     "发送错误计数：128\t\t接受错误计数：0\t\t错误标识：错误被动\r\n上次错误代码：确认错"
     "\t总线有错误，估计是接线接反或松动，CAN波特率设置不一致等原因"},
    {"BusOffWinsAndCodeKeepsItsLowBitsEnglish",
     false,
     {5, 255, 1, 1, 1, 0x0B},
     " Transmit error counter:255\t\tReceive error counter:5\r\n Error flag: Bus-off flag\t\tLast error code:  "
     "Acknowledgment Error"},
    {"WarningWithCrcErrorEnglish",
     false,
     {96, 0, 0, 0, 1, 6},
     " Transmit error counter:0\t\tReceive error counter:96\r\n Error flag: Error warning flag\t\tLast error code:  "
     "CRC Error"},
};

class BusStateReport : public BusState, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(BusStateReport, ShowsTheTextInTheField) {
    Start();
    if (GetParam().chinese) dlg->OnLanguageSwitch();
    ReceiveReport(GetParam().fields);
    EXPECT_EQ(C(id::BUS_STATE).text, GetParam().text);
    // A report changes only the field and adds no row to the traffic list.
    EXPECT_EQ(dlg->trafficList().size(), 0);
}

// test::CaseName names each instance after its case's name field.
INSTANTIATE_TEST_SUITE_P(Reports, BusStateReport, ::testing::ValuesIn(kReportCases), test::CaseName());

TEST_F(BusState, ReportWithABadChecksumChangesNothing) {
    Start();
    SettingsPacket report = BuildSettingsPacket(CMD_BUS_STATE, std::array<uint8_t, 6>{1, 2, 0, 0, 0, 1});
    // Flips every bit of the last of the 20 bytes, so the checksum fails and the field keeps
    // "Normal".
    report[19] ^= 0xFF;
    Receive(Bytes(report.begin(), report.end()));
    EXPECT_EQ(C(id::BUS_STATE).text, "Normal");
}

TEST_F(BusState, LanguageSwitchPutsTheNormalWordBack) {
    Start();
    EXPECT_EQ(C(id::BUS_STATE).text, "Normal");
    // Each switch replaces the shown report with the normal word in the new language.
    ReceiveReport({1, 2, 0, 0, 0, 1});
    dlg->OnLanguageSwitch();
    EXPECT_EQ(C(id::BUS_STATE).text, "正常");
    ReceiveReport({1, 2, 0, 0, 0, 1});
    dlg->OnLanguageSwitch();
    EXPECT_EQ(C(id::BUS_STATE).text, "Normal");
}

// The query goes over a real line; the converter's answer comes back the same way.
TEST_F(BusState, MonitorQueriesTheConverterAndShowsItsAnswer) {
    sim::VirtualConverter converter;
    converter.Start();
    converter.SetErrors({.receiveErrors = 7, .transmitErrors = 9, .errorPassive = true, .lastErrorCode = 2});
    Start();
    // Bus monitor stays disabled until a port is open.
    EXPECT_FALSE(C(id::BUS_MONITOR).enabled);
    dlg->Type(id::PORT, converter.DevicePath());
    dlg->Click(id::OPEN);
    ASSERT_TRUE(dlg->port().IsOpen());
    dlg->Click(id::BUS_MONITOR);
    const char* expected =
        " Transmit error counter:9\t\tReceive error counter:7\r\n Error flag: Error passive flag\t\tLast error code: "
        "Form Error";
    EXPECT_TRUE(test::PumpUntil(dlg->port(), [&] { return C(id::BUS_STATE).text == expected; }))
        << C(id::BUS_STATE).text;
    // The converter saw exactly one query, the one from the click.
    EXPECT_EQ(converter.State().busStateQueries, 1u);
    dlg.reset();  // the port closes before its converter goes away
}

// A view's poll reaches its listeners; the field keeps what the user's own query
// showed, and the user's next query is still answered in it.
TEST_F(BusState, PollFeedsListenersAndLeavesTheFieldToTheUser) {
    sim::VirtualConverter converter;
    converter.Start();
    converter.SetErrors({.receiveErrors = 7, .transmitErrors = 9, .errorPassive = true, .lastErrorCode = 2});
    Start();
    std::vector<BusErrorSample> heard;
    dlg->ListenBusState([&](const BusErrorSample& sample) { heard.push_back(sample); });
    // Without an open port the poll sends nothing and returns false.
    EXPECT_FALSE(dlg->PollBusState());
    dlg->Type(id::PORT, converter.DevicePath());
    dlg->Click(id::OPEN);
    ASSERT_TRUE(dlg->port().IsOpen());
    ASSERT_TRUE(dlg->PollBusState());
    ASSERT_TRUE(test::PumpUntil(dlg->port(), [&] { return heard.size() == 1; }));
    EXPECT_EQ(heard[0].receiveErrors, 7);
    EXPECT_EQ(heard[0].transmitErrors, 9);
    EXPECT_EQ(heard[0].flag, ErrorFlag::Passive);
    // The poll's answer reaches the listener, but the field keeps "Normal".
    EXPECT_EQ(C(id::BUS_STATE).text, "Normal");

    // The user's query is answered to the listener, now with two samples, and in the field.
    dlg->Click(id::BUS_MONITOR);
    ASSERT_TRUE(test::PumpUntil(dlg->port(), [&] { return heard.size() == 2; }));
    EXPECT_NE(C(id::BUS_STATE).text, "Normal");
    EXPECT_EQ(converter.State().busStateQueries, 2u);
    dlg.reset();
}

TEST(BusStatePoll, ClaimsTheReportsOfItsOwnQueriesOnly) {
    BusStatePoll poll;
    // Claim takes one waiting query per report: after two Sent calls it answers true twice, then
    // false.
    EXPECT_FALSE(poll.Claim(0));  // a user's query: nothing of the poll waits
    poll.Sent(0);
    poll.Sent(100);
    EXPECT_TRUE(poll.Claim(200));
    EXPECT_TRUE(poll.Claim(300));
    EXPECT_FALSE(poll.Claim(400));
    // One never answered is given up, and the next report is the user's again.
    poll.Sent(1'000);
    // A report later than ANSWER_WITHIN_MICROS after its query finds that query expired. The query
    // is dropped and the report is left to the user.
    EXPECT_FALSE(poll.Claim(1'000 + BusStatePoll::ANSWER_WITHIN_MICROS + 1));
    EXPECT_EQ(poll.Waiting(), 0u);
}

}  // namespace
}  // namespace tovrin
