// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "version/tovrin_version.h"

namespace tovrin {
namespace {

// Result of one run: status stays -1 unless the program started and exited normally, and out
// collects everything it wrote to standard output.
struct ProgramRun {
    int status = -1;
    std::string out;
};

ProgramRun RunProgram(const std::string& path, const std::string& arguments) {
    ProgramRun run;
    // The path is wrapped in single quotes so spaces survive the shell. Standard error is dropped
    // so only standard output is compared. Standard input comes from /dev/null, so a program that
    // reads input sees end of file instead of waiting.
    FILE* pipe = popen(("'" + path + "' " + arguments + " 2>/dev/null </dev/null").c_str(), "r");
    if (!pipe) return run;
    for (int c; (c = std::fgetc(pipe)) != EOF;) run.out += static_cast<char>(c);
    const int status = pclose(pipe);
    // pclose returns a wait status; a program ended by a signal gets -1, the same as a failed
    // popen.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

struct Program {
    std::string name;
    std::string path;
};

// The command-line program is always listed. The simulator joins only when TOVRIN_SIM is set at
// run time, and the window program only when TOVRIN_WINDOW_PATH is defined at build time, so the
// list holds one to three programs.
std::vector<Program> Programs() {
    std::vector<Program> programs = {{"tovrin-cli", TOVRIN_CLI_PATH}};
    if (const char* sim = std::getenv("TOVRIN_SIM")) programs.push_back({"tovrin-sim", sim});
#ifdef TOVRIN_WINDOW_PATH
    programs.push_back({"tovrin", TOVRIN_WINDOW_PATH});
#endif
    return programs;
}

TEST(Programs, AllThreeSayTheBuildsOneVersion) {
    // The version must be dotted numbers with at least two parts: "1.2" and "1.2.3" match, while
    // "1" and "1.2-rc" do not.
    EXPECT_TRUE(std::regex_match(VERSION, std::regex(R"(\d+\.\d+(\.\d+)*)"))) << VERSION;
    for (const Program& program : Programs()) {
        SCOPED_TRACE(program.name);
        const ProgramRun run = RunProgram(program.path, "--version");
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, program.name + " " + VERSION + "\n");
    }
}

TEST(Programs, DashHIsHelp) {
    for (const Program& program : Programs()) {
        SCOPED_TRACE(program.name);
        const ProgramRun shortForm = RunProgram(program.path, "-h"), longForm = RunProgram(program.path, "--help");
        EXPECT_EQ(shortForm.status, 0);
        EXPECT_NE(shortForm.out.find("--help"), std::string::npos) << shortForm.out;
        EXPECT_EQ(shortForm.out, longForm.out);
    }
    const ProgramRun commandHelp = RunProgram(TOVRIN_CLI_PATH, "send -h");
    EXPECT_EQ(commandHelp.status, 0);
    EXPECT_EQ(commandHelp.out, RunProgram(TOVRIN_CLI_PATH, "send --help").out);
    // rfind starting at position 0 only tests the beginning of the text, so this asserts that the
    // send help opens with its usage line.
    EXPECT_EQ(commandHelp.out.rfind("usage: tovrin-cli send", 0), 0u) << commandHelp.out;
}

}  // namespace
}  // namespace tovrin
