// SPDX-License-Identifier: GPL-3.0-or-later
#include "signals/dbc_reader.h"

#include <gtest/gtest.h>

#include "signals/vehicle_dbc.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

using test::MessageNamed;
using test::VehicleDbc;

// Each problem's text ends with its own newline, so an empty result means the database has no
// problems, and a failed comparison shows every problem at once.
std::string AllProblems(const DbcDatabase& database) {
    std::string out;
    for (const DbcProblem& problem : database.problems) out += DbcProblemText(problem) + "\n";
    return out;
}

// The shared vehicle file must load with no problems, and its node list and messages come out in
// the order the file writes them.
TEST(DbcReader, ReadsTheTestFileWhole) {
    const DbcDatabase& database = VehicleDbc();
    EXPECT_EQ(AllProblems(database), "");
    EXPECT_EQ(database.nodes, (std::vector<std::string>{"Engine", "Dash"}));
    std::string names;
    for (const MessageDef& message : database.messages) names += message.name + " ";
    // The holder of unplaced signals is left out.
    EXPECT_EQ(names, "EEC1 Motorola LowExt LowStd Floats Doubles MuxAfter ExtMux ");

    // The identifier is held without the extended flag: 0x0CF004FE fits in 29 bits, and the flag
    // lives in extended instead.
    const MessageDef& eec1 = MessageNamed(database, "EEC1");
    EXPECT_EQ(eec1.id, 0x0CF004FEu);
    EXPECT_TRUE(eec1.extended);
    EXPECT_EQ(eec1.length, 8u);
    EXPECT_EQ(eec1.sender, "Engine");
    EXPECT_EQ(eec1.cycleTimeMs, 20u);
    EXPECT_EQ(eec1.comment, "Electronic engine controller 1");
    // A quoted comment keeps its ';' and its line break, so neither of them ends the CM_ statement
    // early.
    EXPECT_EQ(eec1.signalDefs[0].comment, "Actual engine speed;\nmeasured at the crank");
    EXPECT_EQ(eec1.signalDefs[0].unit, "rpm");
    EXPECT_EQ(eec1.signalDefs[0].receivers, std::vector<std::string>{"Dash"});
    // Cycle times are set per message from attributes, and a message with none keeps 0.
    EXPECT_EQ(MessageNamed(database, "MuxAfter").cycleTimeMs, 100u);
    EXPECT_EQ(MessageNamed(database, "Motorola").cycleTimeMs, 0u);  // the default

    // A multiplexor written after its signals comes first; the rest keep their order.
    std::string order;
    // Mode is written after A and B but leads, while A, B and Plain keep their written order
    // behind it.
    for (const SignalDef& signal : MessageNamed(database, "MuxAfter").signalDefs) order += signal.name + " ";
    EXPECT_EQ(order, "Mode A B Plain ");
    order.clear();
    // The chain Top, Sub, Deep comes out with each selector ahead of what it selects, and InRange,
    // which Top selects by a range, follows them.
    for (const SignalDef& signal : MessageNamed(database, "ExtMux").signalDefs) order += signal.name + " ";
    EXPECT_EQ(order, "Top Sub Deep InRange ");
}

// Each text holds one fault, then a sound message that must still load.
TEST(DbcReader, NamesFileLineAndSignalOfEachProblemAndLoadsTheRest) {
    // The sound message is message 2 with one 8-bit signal, placed after the case text so reported
    // line numbers stay those of the case; no case uses identifier 2, so it never clashes.
    const std::string after = "BO_ 2 After: 8 Node\n SG_ Fine : 0|8@1+ (1,0) [0|0] \"\" Node\n";
    // A case's problem is the exact report expected, with several problems joined by newlines.
    // Worked numbers: Out starts at bit 3 in Motorola order, covers bits 3 to 0 of byte 0 and then
    // 56 bits in bytes 1 to 7, so its 61st bit needs a ninth byte. Past covers bits 16 to 23, the
    // third byte counted from one, in a 2-byte message.
    struct Case {
        // For the identifier cases, 4096 is 0x1000, past the standard top of 0x7FF with no bit 31.
        // 4294967295 has bit 31 set, and the 0x7FFFFFFF left over is above the 29-bit top of
        // 0x1FFFFFFF.
        const char* text;
        // The ring case lists one problem each for A and B, at their own SG_ lines. The
        // never-closed quote ends at its line break, so the statements on the following lines are
        // still read.
        const char* problem;
    } const cases[] = {
        {"BO_ 1 M: 8 N\n SG_ Zero : 0|0@1+ (1,0) [0|0] \"\" N\n",
         "t.dbc:2: signal Zero of message M: length 0 is not 1-64 bits"},
        {"BO_ 1 M: 8 N\n SG_ Long : 0|65@1+ (1,0) [0|0] \"\" N\n",
         "t.dbc:2: signal Long of message M: length 65 is not 1-64 bits"},
        {"BO_ 1 M: 8 N\n SG_ Out : 3|61@0+ (1,0) [0|0] \"\" N\n",
         "t.dbc:2: signal Out of message M: start bit 3 and length 61 leave the first 8 data bytes"},
        {"BO_ 1 M: 2 N\n SG_ Past : 16|8@1+ (1,0) [0|0] \"\" N\n",
         "t.dbc:2: signal Past of message M: reaches byte 3, past the message length of 2 bytes; never decoded"},
        {"BO_ 4096 Big: 8 N\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N\n",
         "t.dbc:1: message Big: identifier 4096 (0x1000) is above 0x7FF but lacks the extended flag (bit 31, "
         "0x80000000); the message and its signals are skipped"},
        {"BO_ 4294967295 Wide: 8 N\n",
         "t.dbc:1: message Wide: identifier 4294967295 has bits set above the 29-bit "
         "identifier; the message and its signals are skipped"},
        {"BO_ 1 M: 8 N\nBO_ 1 Twin: 8 N\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N\n",
         "t.dbc:2: message Twin: identifier 1 is already message M; the message and its signals are skipped"},
        {"BO_ 1 M: 8 N\n SG_ Bad : 0|8 1+ (1,0) [0|0] \"\" N\n",
         "t.dbc:2: signal Bad of message M: SG_ statement skipped: expected length@order, found '1'"},
        {"BO_ 1 M: 8 N\n SG_ Bad : 0|8@1+ (1,0) [0|0] N\n",
         "t.dbc:2: signal Bad of message M: SG_ statement skipped: expected a quoted unit, found 'N'"},
        {"BO_ 1 M: 8 N\n SG_ Bad x7 : 0|8@1+ (1,0) [0|0] \"\" N\n",
         "t.dbc:2: signal Bad of message M: SG_ statement skipped: expected a multiplexing mark (M, m3 or m3M), found "
         "':'"},
        {"BO_ 1 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N\n SG_ S : 8|8@1+ (1,0) [0|0] \"\" N\n",
         "t.dbc:3: signal S of message M: a second signal of this name in the message is skipped"},
        {" SG_ Lost : 0|8@1+ (1,0) [0|0] \"\" N\n",
         "t.dbc:1: signal Lost: SG_ outside a message (no BO_ line above it) skipped"},
        {"BO_ 1 M: 8 N\n SG_ S m3 : 0|8@1+ (1,0) [0|0] \"\" N\n",
         "t.dbc:2: signal S of message M: multiplexed, but the message has no multiplexor"},
        {"BO_ 1 M: 8 N\n SG_ A M : 0|4@1+ (1,0) [0|0] \"\" N\n SG_ B M : 4|4@1+ (1,0) [0|0] \"\" N\n"
         " SG_ S m3 : 8|8@1+ (1,0) [0|0] \"\" N\n",
         "t.dbc:4: signal S of message M: the message has several multiplexors and no SG_MUL_VAL_ says which one "
         "selects this signal"},
        {"BO_ 1 M: 8 N\n SG_ S m1 : 8|8@1+ (1,0) [0|0] \"\" N\nSG_MUL_VAL_ 1 S Nobody 1-1;\n",
         "t.dbc:2: signal S of message M: SG_MUL_VAL_ names multiplexor Nobody, which is no other signal of this "
         "message"},
        {"BO_ 1 M: 8 N\n SG_ A m1M : 0|4@1+ (1,0) [0|0] \"\" N\n SG_ B m1M : 4|4@1+ (1,0) [0|0] \"\" N\n"
         "SG_MUL_VAL_ 1 A B 1-1;\nSG_MUL_VAL_ 1 B A 1-1;\n",
         "t.dbc:2: signal A of message M: its multiplexors select each other in a ring\n"
         "t.dbc:3: signal B of message M: its multiplexors select each other in a ring"},
        {"BO_ 1 M: 8 N\n SG_ Mode M : 0|8@1+ (1,0) [0|0] \"\" N\n SG_ S m1 : 8|8@1+ (1,0) [0|0] \"\" N\n"
         "SG_MUL_VAL_ 1 S Mode 3-1;\n",
         "t.dbc:4: SG_MUL_VAL_ statement skipped: expected a range low-high, found the end of the statement"},
        {"BO_ 1 M: 8 N\n SG_ F : 0|16@1- (1,0) [0|0] \"\" N\nSIG_VALTYPE_ 1 F : 1;\n",
         "t.dbc:2: signal F of message M: SIG_VALTYPE_ makes it a float of 32 bits, but it has 16"},
        {"BO_ 1 M: 8 N\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" N\nVAL_ 1 T 0 \"Off\" ;\n",
         "t.dbc:3: signal T of message M: VAL_ refers to a signal the message does not have"},
        {"VAL_ 7 T 0 \"Off\" 1 ;\n",
         "t.dbc:1: VAL_ statement skipped: expected a whole number and a quoted text, found the end of the statement"},
        {"CM_ SG_ 9 T \"text\";\n", "t.dbc:1: signal T: CM_ refers to identifier 9, which no message has"},
        {"BA_ \"GenMsgCycleTime\" BO_ 9 -5;\n", "t.dbc:1: BA_ refers to identifier 9, which no message has"},
        {"CM_ BO_ 1 \"never closed\nBO_ 1 M: 8 N\n", "t.dbc:1: a quoted text never closes; it was ended with its line"},
        {"what is this\n", "t.dbc:1: unknown statement what skipped"},
        {"  42 \"stray\"\n", "t.dbc:1: text outside any statement: '42'"},
    };
    // Each case is read by itself under the name t.dbc, so every report starts with that name and
    // a line number counted from the case text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const DbcDatabase database = ReadDbcText(std::string(c.text) + after, "t.dbc");
        EXPECT_EQ(AllProblems(database), std::string(c.problem) + "\n");
        // The sound message must be the last one loaded whatever the case dropped, showing that a
        // skipped message or statement never takes the next message with it.
        const MessageDef& last = database.messages.back();
        EXPECT_EQ(last.name, "After");
        // This is an ASSERT rather than an EXPECT because signalDefs[0] is indexed on the next
        // line.
        ASSERT_EQ(last.signalDefs.size(), 1u);
        EXPECT_TRUE(last.signalDefs[0].layout.has_value());
    }
}

// The NS_ list holds CM_, BA_ and BO_, each alone on its line, and they must not be taken as
// statements. BA_DEF_ lacks its ';', and EV_ runs over two lines.
TEST(DbcReader, SkipsStatementsItDoesNotUseWhereverTheyEnd) {
    // A ';' missing from a skipped statement costs only that statement; the keyword list
    // after NS_ ends at the first line that is more than one name.
    const DbcDatabase database = ReadDbcText(
        "NS_ :\n  CM_\n  BA_\n  BO_\n\nBS_:\nBU_: A B\n"
        "BA_DEF_ BO_ \"X\" INT 0 1\n"
        "BO_ 1 M: 8 A\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" B\n"
        "EV_ V: 0 [0|0] \"\" 0 1 DUMMY_NODE_VECTOR0\n  Vector__XXX;\n"
        "CM_ SG_ 1 S \"kept\";\n",
        "t.dbc");
    // None of these statements may report a problem, although the reader does not use them.
    EXPECT_EQ(AllProblems(database), "");
    ASSERT_EQ(database.messages.size(), 1u);
    // The CM_ at the end still reaches signal S, showing that every skip above stopped at the
    // right line.
    EXPECT_EQ(database.messages[0].signalDefs[0].comment, "kept");
}

// The node list on the BU_ line, or a name a line below it, as some vehicle files have it.
TEST(DbcReader, ReadsTheNodeListOnOneLineOrOnePerLine) {
    // The second case shows that CRLF line ends and a tab-indented name still count as entries,
    // and a blank line ends the list. The third has one name on the BU_ line and one below it. The
    // fourth is an empty list.
    const struct {
        const char* text;
        std::vector<std::string> nodes;
    } cases[] = {
        {"BU_: Engine Dash\n", {"Engine", "Dash"}},
        {"BU_:\r\n  Engine\r\n  Dash\r\n\tGateway\r\n\r\n", {"Engine", "Dash", "Gateway"}},
        {"BU_: Engine\n Dash\n", {"Engine", "Dash"}},
        {"BU_:\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // BS_ stands before each list and a message follows it, so the list must end before BO_,
        // and the message with its one signal must still load.
        const DbcDatabase database = ReadDbcText(
            std::string("BS_:\n") + c.text + "BO_ 1 M: 8 Engine\n SG_ S : 0|8@1+ (1,0) [0|0] \"\" Dash\n", "t.dbc");
        EXPECT_EQ(AllProblems(database), "");
        EXPECT_EQ(database.nodes, c.nodes);
        ASSERT_EQ(database.messages.size(), 1u);
        EXPECT_EQ(database.messages[0].signalDefs.size(), 1u);
    }
}

// Names past 32 characters come in attributes; the other statements keep using the short
// names written in BO_ and SG_.
TEST(DbcReader, TakesLongNamesFromTheirAttributes) {
    // 2147483905 is 0x80000101: bit 31 marks the message extended, with identifier 0x101.
    const DbcDatabase database = ReadDbcText(
        "BO_ 2147483905 EngineControllerStatusReport: 8 N\n"
        " SG_ Mode M : 0|8@1+ (1,0) [0|0] \"\" N\n"
        " SG_ EngineSpeedAveragedOverTheLas m1 : 8|16@1+ (1,0) [0|0] \"rpm\" N\n"
        " SG_ Plain : 24|8@1+ (1,0) [0|0] \"\" N\n"
        "BA_DEF_ BO_ \"SystemMessageLongSymbol\" STRING ;\n"
        "BA_DEF_ SG_ \"SystemSignalLongSymbol\" STRING ;\n"
        "BA_DEF_DEF_ \"SystemSignalLongSymbol\" \"\";\n"
        "BA_ \"SystemMessageLongSymbol\" BO_ 2147483905 \"EngineControllerStatusReportedEveryCycle\";\n"
        "BA_ \"SystemSignalLongSymbol\" SG_ 2147483905 EngineSpeedAveragedOverTheLas "
        "\"EngineSpeedAveragedOverTheLastSecond\";\n"
        "BA_ \"SystemSignalLongSymbol\" SG_ 2147483905 Mode \"Engine operating mode\";\n"
        "BA_ \"SystemSignalLongSymbol\" SG_ 2147483905 Plain \"\";\n"
        "VAL_ 2147483905 EngineSpeedAveragedOverTheLas 0 \"Stopped\" ;\n"
        "SG_MUL_VAL_ 2147483905 EngineSpeedAveragedOverTheLas Mode 1-2;\n"
        "BA_ \"SystemSignalLongSymbol\" SG_ 2147483905 Nobody \"Lost\";\n",
        "t.dbc");
    EXPECT_EQ(AllProblems(database),
              "t.dbc:14: signal Nobody of message EngineControllerStatusReport: BA_ refers to a "
              "signal the message does not have\n");
    ASSERT_EQ(database.messages.size(), 1u);
    const MessageDef& message = database.messages[0];
    // The message's name becomes the attribute's long text, while symbol keeps the name written on
    // BO_.
    EXPECT_EQ(message.name, "EngineControllerStatusReportedEveryCycle");
    EXPECT_EQ(message.symbol, "EngineControllerStatusReport");
    ASSERT_EQ(message.signalDefs.size(), 3u);
    // VAL_ and SG_MUL_VAL_, written with the short name, still reach the signal whose name is now
    // long. selectedBy gets its one entry from the SG_MUL_VAL_ naming Mode.
    const SignalDef& speed = message.signalDefs[1];
    EXPECT_EQ(speed.name, "EngineSpeedAveragedOverTheLastSecond");
    EXPECT_EQ(speed.symbol, "EngineSpeedAveragedOverTheLas");
    EXPECT_EQ(speed.selector, 0);
    EXPECT_EQ(speed.selectedBy.size(), 1u);
    ASSERT_NE(speed.values.Find(0), nullptr);
    EXPECT_EQ(*speed.values.Find(0), "Stopped");
    EXPECT_EQ(message.signalDefs[0].name, "Engine operating mode");  // any text, not only identifiers
    EXPECT_EQ(message.signalDefs[2].name, "Plain");                  // an empty long name is none
    EXPECT_EQ(message.signalDefs[2].symbol, "Plain");
}

// The text after "cannot be read:" is the system's description of the error, so a missing path and
// a directory give different reports.
TEST(DbcReader, ReportsAFileItCannotRead) {
    test::TempDir dir;
    EXPECT_EQ(AllProblems(ReadDbcFile(dir.File("gone.dbc"))),
              dir.File("gone.dbc") + ": cannot be read: No such file or directory\n");
    EXPECT_EQ(AllProblems(ReadDbcFile(dir.path().string())),
              dir.path().string() + ": cannot be read: Is a directory\n");
    // A device with no end, named by mistake: read up to a limit, not until the memory runs out.
    EXPECT_EQ(AllProblems(ReadDbcFile("/dev/zero")),
              "/dev/zero: cannot be read: larger than 128 MiB, far more than a DBC file holds\n");
}

// Each line refers to message 9, which does not exist, giving 1500 problems. The list keeps kLimit
// of them plus one summary, and "500 more" shows that kLimit is 1000. The summary has the file
// name but no line number.
TEST(DbcReader, KeepsTooManyProblemsToACount) {
    std::string text;
    for (int i = 0; i < 1500; ++i) text += "CM_ BO_ 9 \"x\";\n";
    const DbcDatabase database = ReadDbcText(text, "t.dbc");
    ASSERT_EQ(database.problems.size(), DbcProblemList::kLimit + 1);
    EXPECT_EQ(DbcProblemText(database.problems.back()), "t.dbc: 500 more problems not listed");
}

}  // namespace
}  // namespace tovrin
