// SPDX-License-Identifier: GPL-3.0-or-later
// The same frames decoded by python3-canmatrix, an independent decoder, give the same
// signals, raw values, physical values and value texts.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <sstream>

#include "signals/dbc_reader.h"
#include "signals/signal_decoder.h"
#include "signals/vehicle_dbc.h"
#include "support/command_output.h"
#include "support/dbc_generator.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

// Decodes random frames both with SignalDecoder and with a Python script that uses canmatrix, then
// compares the results signal by signal. RandomFrames fills frames for every message in a
// database. DecodeWithCanmatrix writes the frames as text lines, runs the script on them and
// parses its output into one name-keyed map per frame. ExpectAgreement then walks the values our
// decoder gives and checks raw value, physical value and value text against that map, and finally
// checks that no signal appears only on canmatrix's side. Each Frame points into the database's
// message list, so the database must outlive the frames.
struct Frame {
    const MessageDef* message;
    std::vector<uint8_t> data;
};

// Holds the strings as the script prints them: raw and physical are one word each, and text is the
// rest of the line.
struct Seen {
    std::string raw, physical, text;
};
using FrameSignals = std::map<std::string, Seen>;  // by signal name

std::vector<Frame> RandomFrames(const DbcDatabase& database, int perMessage) {
    std::mt19937_64 random(5);
    std::vector<Frame> frames;
    for (const MessageDef& message : database.messages) {
        for (int i = 0; i < perMessage; ++i) {
            // Each frame gets exactly the message's declared length, filled with random bytes.
            Frame& frame = frames.emplace_back(Frame{&message, std::vector<uint8_t>(message.length)});
            for (uint8_t& byte : frame.data) byte = static_cast<uint8_t>(random());
            // Small multiplexor values, so that multiplexed signals show up often.
            if (i % 2 == 0 && !frame.data.empty())
                frame.data[0] = static_cast<uint8_t>((random() % 8) << (random() % 2 * 4));
        }
    }
    return frames;
}

std::vector<FrameSignals> DecodeWithCanmatrix(const std::string& dbcPath, const std::vector<Frame>& frames) {
    test::TempDir dir;
    std::string input;
    char buffer[16];
    for (const Frame& frame : frames) {
        // One line per frame: the hex id, 1 for extended or 0 for standard, then two hex digits
        // per byte. For example, standard id 0x123 with bytes AB 01 gives "123 0 AB01". The
        // longest prefix is eight hex digits, the flag and two spaces, which fits in 16 bytes.
        std::snprintf(buffer, sizeof buffer, "%X %d ", frame.message->id, frame.message->extended ? 1 : 0);
        input += buffer;
        for (const uint8_t byte : frame.data) {
            std::snprintf(buffer, sizeof buffer, "%02X", byte);
            input += buffer;
        }
        input += "\n";
    }
    test::WriteFileBytes(dir.File("frames.txt"), input);
    const test::CommandOutput run =
        test::RunCommand("/usr/bin/python3 " + test::SignalsTestDir() + "/canmatrix_decode.py '" + dbcPath + "' < " +
                         dir.File("frames.txt") + " 2>/dev/null");
    EXPECT_EQ(run.status, 0) << "python3-canmatrix did not run";
    std::vector<FrameSignals> decoded(frames.size());
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        size_t index;
        std::string name;
        Seen seen;
        // Each output line holds the frame index, the signal name, raw, physical and then the
        // value text as the rest of the line.
        words >> index >> name >> seen.raw >> seen.physical;
        std::getline(words >> std::ws, seen.text);
        // Lines naming a frame outside the list, or with the name -, are not recorded.
        if (index < decoded.size() && name != "-") decoded[index][name] = seen;
    }
    return decoded;
}

std::string RawText(const SignalValue& value) {
    // Non-integer signals return empty here; their raw values are compared as numbers through
    // RawNumber instead.
    if (value.signal->kind != ValueKind::Integer) return "";  // compared as a number
    // Signed signals print the raw word reinterpreted as int64, and unsigned ones print it
    // unchanged.
    return value.signal->isSigned ? std::to_string(static_cast<int64_t>(value.raw)) : std::to_string(value.raw);
}

bool SameNumber(double ours, double theirs) {
    // NaN matches only NaN.
    if (std::isnan(ours) || std::isnan(theirs)) return std::isnan(ours) && std::isnan(theirs);
    // Exact equality covers infinities, where the difference would be NaN. Otherwise a gap of up
    // to 1e-12 of the larger magnitude passes: 1000 against 1000.0000000005 has a gap of 5e-10
    // under a bound of 1e-9.
    return ours == theirs || std::fabs(ours - theirs) <= 1e-12 * std::max(std::fabs(ours), std::fabs(theirs));
}

void ExpectAgreement(const DbcDatabase& database, const std::string& dbcPath, int framesPerMessage) {
    // The streamed message is built only on failure, so problems[0] is read only when the list is
    // non-empty.
    ASSERT_TRUE(database.problems.empty()) << DbcProblemText(database.problems[0]);
    const std::vector<Frame> frames = RandomFrames(database, framesPerMessage);
    const std::vector<FrameSignals> theirs = DecodeWithCanmatrix(dbcPath, frames);
    SignalDecoder decoder;
    size_t compared = 0;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        FrameSignals ours;
        for (const SignalValue& value : decoder.Decode(*frame.message, frame.data.data(), frame.data.size())) {
            // A signal that canmatrix did not report is compared against empty texts.
            const Seen& seen = theirs[i].contains(value.signal->name) ? theirs[i].at(value.signal->name) : Seen{};
            SCOPED_TRACE(frame.message->name + "." + value.signal->name + " in frame " + std::to_string(i));
            if (value.signal->kind == ValueKind::Integer) {
                EXPECT_EQ(RawText(value), seen.raw);
            } else {
                EXPECT_TRUE(SameNumber(RawNumber(*value.signal, value.raw), std::strtod(seen.raw.c_str(), nullptr)))
                    << seen.raw;
            }
            EXPECT_TRUE(SameNumber(value.physical, std::strtod(seen.physical.c_str(), nullptr)))
                << value.physical << " against " << seen.physical;
            // canmatrix looks texts up by physical value; the two agree where raw is physical.
            if (value.signal->factor == 1 && value.signal->offset == 0) {
                // A signal with no value text is compared as -, the marker the script's output
                // uses here.
                EXPECT_EQ(value.text ? *value.text : "-", seen.text);
            }
            // Only the name is recorded, so the reverse check below can find names that canmatrix
            // gave and our decoder did not.
            ours[value.signal->name];
            ++compared;
        }
        std::string onlyTheirs;
        for (const auto& [name, seen] : theirs[i]) {
            if (!ours.contains(name)) onlyTheirs += name + " ";
        }
        EXPECT_EQ(onlyTheirs, "") << frame.message->name << " in frame " << i;
    }
    // More comparisons than frames means more than one signal per frame was checked on average.
    EXPECT_GT(compared, frames.size());  // the comparison saw signals, not just empty frames
}

TEST(CanmatrixAgreement, DecodesTheVehicleFileAlike) {
    // With 40 frames per message, each message gets 20 frames with a small first byte.
    ExpectAgreement(test::VehicleDbc(), test::VehicleDbcPath(), 40);
}

TEST(CanmatrixAgreement, DecodesAGeneratedFileAlike) {
    test::TempDir dir;
    const std::string path = dir.File("generated.dbc");
    // 60 messages of 8 signals each. The file is read back through ReadDbcFile, so both decoders
    // work from the same file.
    test::WriteFileBytes(path, test::GenerateDbc({.messages = 60, .signalsPerMessage = 8, .seed = 3}));
    ExpectAgreement(ReadDbcFile(path), path, 10);
}

}  // namespace
}  // namespace tovrin
