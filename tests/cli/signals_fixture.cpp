// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals_fixture.h"

#include <gtest/gtest.h>

#include "cli_process.h"
#include "support/command_output.h"
#include "support/temp_dir.h"

namespace tovrin::test {

// Message IDs with bit 31 set are extended. 2364540158 is 0x80000000 plus 0x0CF004FE, and
// 2147483653 is 0x80000005. @0 means big-endian and @1 little-endian. M and m1/m2 mark the
// multiplexor and the signals it selects. SIG_VALTYPE_ 1 makes Ratio a 32-bit float. The Gear
// value table holds an escaped quote and a line break inside its string.
const char SIGNALS_DBC[] =
    "VERSION \"\"\n"
    "\n"
    "BU_: Engine Dash\n"
    "\n"
    "BO_ 2364540158 EEC1: 8 Engine\n"
    " SG_ EngSpeed : 24|16@1+ (0.125,0) [0|8031.875] \"rpm\" Dash\n"
    " SG_ Torque : 8|8@1- (1,-125) [-125|125] \"%\" Dash\n"
    " SG_ Gear : 48|4@1+ (1,0) [0|15] \"\" Dash\n"
    "\n"
    "BO_ 100 Climate: 5 Dash\n"
    " SG_ Flow : 3|16@0+ (1,0) [0|65535] \"l min\" Engine\n"
    " SG_ Temp : 31|8@0- (0.5,-40) [-104|23.5] \"\xB0"
    "C\" Engine\n"
    " SG_ Fan : 32|8@1+ (0.1,0) [0|25.5] \"\" Engine\n"
    "\n"
    "BO_ 300 Modes: 3 Engine\n"
    " SG_ Low m1 : 8|8@1+ (1,0) [0|255] \"\" Dash\n"
    " SG_ High m2 : 8|16@1+ (1,0) [0|65535] \"\" Dash\n"
    " SG_ Mode M : 0|8@1+ (1,0) [0|255] \"\" Dash\n"
    "\n"
    "BO_ 2147483653 Counter: 8 Engine\n"
    " SG_ Count : 0|64@1+ (1,0) [0|0] \"\" Dash\n"
    "\n"
    "BO_ 200 Level: 4 Engine\n"
    " SG_ Ratio : 0|32@1- (1,0) [0|0] \"\" Dash\n"
    "\n"
    "VAL_ 2364540158 Gear 0 \"Park\" 3 \"Drive\" 4 \"Say \\\"hi\\\"\n"
    "now\" ;\n"
    "VAL_ 300 Mode 1 \"Low\" 2 \"High\" ;\n"
    "SIG_VALTYPE_ 200 Ratio : 1;\n";

// Writes the lines to lines.json in the given directory. It then pipes them through the Python
// checker and returns the lines the checker prints.
std::vector<std::string> ReadWithJsonReader(const std::string& jsonLines, const std::string& directory) {
    const std::string path = directory + "/lines.json";
    WriteFileBytes(path, jsonLines);
    // TOVRIN_CLI_TEST_DIR is a string literal joined into the command when it is compiled. The
    // file path is single-quoted for the shell.
    const CommandOutput read = RunCommand("/usr/bin/python3 " TOVRIN_CLI_TEST_DIR "/json_objects.py < '" + path + "'");
    // A non-zero exit fails the test and shows the input, but whatever was printed is still
    // returned.
    EXPECT_EQ(read.status, 0) << "not JSON lines:\n" << jsonLines;
    return SplitLines(read.output);
}

}  // namespace tovrin::test
