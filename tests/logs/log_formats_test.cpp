#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "log_fixture.h"
#include "logs/asc_log_writer.h"
#include "logs/candump_log_writer.h"
#include "logs/csv_log_writer.h"

namespace tovrin {
namespace {

using test::Lines;
using test::LogCase;
using test::LogCases;

struct FormatCase {
    const char* name;
    std::function<std::unique_ptr<LogText>()> make;
    std::string LogCase::*line;
    std::vector<std::string> before, after;  // the lines around the frame lines
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

const std::vector<FormatCase>& Formats() {
    static const std::vector<FormatCase> formats = {
        {"Candump", [] { return std::make_unique<CandumpLog>(false); }, &LogCase::candump, {}, {}},
        {"CandumpWithDirection", [] { return std::make_unique<CandumpLog>(true); },
         &LogCase::candumpDirection, {}, {}},
        {"Asc", [] { return std::make_unique<AscLog>(); }, &LogCase::asc, test::AscHeaderLines(),
         {"End TriggerBlock"}},
        {"Csv", [] { return std::make_unique<CsvLog>(); }, &LogCase::csv,
         {"Time Stamp,ID,Extended,Dir,Bus,LEN,D1,D2,D3,D4,D5,D6,D7,D8,Remote"}, {}},
    };
    return formats;
}

std::string Written(LogText& text, const std::vector<LoggedFrame>& frames) {
    std::string written = text.Opening();
    for (const LoggedFrame& frame : frames) written += text.FrameLines(frame);
    return written + text.Closing();
}

class LogFormats : public test::UtcTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(LogFormats, WriteEachFrameAsItsLine) {
    const FormatCase& f = GetParam();
    std::vector<std::string> expected = f.before;
    for (const LogCase& c : LogCases()) expected.push_back(c.*f.line);
    expected.insert(expected.end(), f.after.begin(), f.after.end());
    EXPECT_EQ(Lines(Written(*f.make(), test::LoggedFramesOf(LogCases()))), expected);
}

INSTANTIATE_TEST_SUITE_P(Each, LogFormats, ::testing::ValuesIn(Formats()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tovrin
