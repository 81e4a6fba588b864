// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/discovered_dbc.h"

#include <algorithm>
#include <charconv>
#include <cinttypes>
#include <cstdio>

namespace tovrin {
namespace {

// Set in the identifier written after BO_ and CM_ SG_ for an extended message, so that a reader
// can tell a 29-bit identifier from an 11-bit one with the same number.
constexpr uint32_t EXTENDED_FLAG = 0x80000000;

// COUNTER and CHECKSUM, numbered when the message has more than one.
void NameSignals(std::vector<SignalDef>& signalDefs, const std::vector<FoundSignal>& found) {
    // Counters and checksums are numbered separately. A message with two counters and one checksum
    // gets COUNTER_1, COUNTER_2 and CHECKSUM.
    for (const FoundKind kind : {FoundKind::Counter, FoundKind::Checksum}) {
        const auto count =
            std::count_if(found.begin(), found.end(), [&](const FoundSignal& s) { return s.kind == kind; });
        int number = 0;
        // Index i names the signal made from found[i], so signalDefs must be built from found in
        // the same order. Signals of other kinds keep the S<start>_<length> name from SignalOf.
        for (size_t i = 0; i < found.size(); ++i) {
            if (found[i].kind != kind) continue;
            signalDefs[i].name = kind == FoundKind::Counter ? "COUNTER" : "CHECKSUM";
            // Numbering follows found's order and starts at 1.
            if (count > 1) signalDefs[i].name += "_" + std::to_string(++number);
        }
    }
}

SignalDef SignalOf(const FoundSignal& found) {
    SignalDef signal;
    signal.startBit = found.field.DbcStartBit();
    signal.length = found.field.length;
    signal.order = found.field.order;
    signal.isSigned = found.isSigned;
    // The placeholder name uses the DBC start bit, so an Intel field at bits 8 to 15 becomes S8_8.
    // NameSignals may replace it afterwards.
    signal.name = "S" + std::to_string(signal.startBit) + "_" + std::to_string(signal.length);
    signal.minimum = static_cast<double>(found.minimum);
    signal.maximum = static_cast<double>(found.maximum);
    // The comment's first word is the kind's name, followed by a space and the evidence.
    signal.comment = std::string(FoundKindName(found.kind)) + " " + found.evidence;
    // The layout comes from the same start bit, length and order that are written to the file, so
    // the two agree.
    signal.layout = BitLayout::Make(signal.startBit, signal.length, signal.order);
    return signal;
}

std::string Quoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Only the double quote and the backslash are escaped, which keeps the text one DBC
        // string. Every other character, a newline included, is copied unchanged.
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// The shortest text that reads back as the same double.
std::string Number(double value) {
    char text[32];
    // Without a precision, to_chars writes 1 as "1" and 0.1 as "0.1", where printf's %f would pad
    // them with zeros.
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return std::string(text, end);
}

// For example, extended identifier 0x18FF0001 is written as 0x98FF0001, which is 2566848513 in
// decimal.
uint32_t DbcId(const MessageDef& message) { return message.id | (message.extended ? EXTENDED_FLAG : 0); }

}  // namespace

std::string DiscoveredMessageName(uint32_t id, bool extended) {
    char name[24];
    // Uppercase hex, padded to three digits for a standard identifier and to eight for an extended
    // one, so 0x7 becomes ID_007.
    std::snprintf(name, sizeof name, extended ? "ID_%08" PRIX32 : "ID_%03" PRIX32, id);
    return name;
}

DbcDatabase DiscoveredDatabase(const std::vector<DiscoveredMessage>& messages) {
    DbcDatabase database;
    for (const DiscoveredMessage& discovered : messages) {
        MessageDef message;
        message.id = discovered.id;
        message.extended = discovered.extended;
        // The name depends only on the identifier and the flag, so two entries with the same pair
        // get the same name.
        message.name = DiscoveredMessageName(discovered.id, discovered.extended);
        message.length = discovered.length;
        // Frames give no sending node, so the placeholder node is used.
        message.sender = DBC_NO_NODE;
        for (const FoundSignal& found : discovered.signalDefs) message.signalDefs.push_back(SignalOf(found));
        // This runs only after every signal has been pushed, because NameSignals names signals by
        // position.
        NameSignals(message.signalDefs, discovered.signalDefs);
        database.messages.push_back(std::move(message));
    }
    return database;
}

std::string DiscoveredDbcText(const DbcDatabase& database) {
    std::string text = "VERSION \"\"\n\nNS_ :\n\tCM_\n\nBS_:\n\nBU_:\n\n";
    // CM_ lines are gathered here and appended after all BO_ blocks.
    std::string comments;
    for (const MessageDef& message : database.messages) {
        text += "BO_ " + std::to_string(DbcId(message)) + " " + message.name + ": " + std::to_string(message.length) +
                " " + message.sender + "\n";
        for (const SignalDef& signal : message.signalDefs) {
            // With factor 1 and offset 0, a 4-bit unsigned Intel field at bit 12 seen from 0 to 15
            // is written as 12|4@1+ (1,0) [0|15]. Motorola is written as @0 and signed as -.
            text += " SG_ " + signal.name + " : " + std::to_string(signal.startBit) + "|" +
                    std::to_string(signal.length) + "@" + (signal.order == ByteOrder::Intel ? "1" : "0") +
                    (signal.isSigned ? "-" : "+") + " (" + Number(signal.factor) + "," + Number(signal.offset) + ") [" +
                    Number(signal.minimum) + "|" + Number(signal.maximum) + "] " + Quoted(signal.unit) + " " +
                    DBC_NO_NODE + "\n";
            // A signal with an empty comment gets no CM_ line.
            if (!signal.comment.empty())
                comments += "CM_ SG_ " + std::to_string(DbcId(message)) + " " + signal.name + " " +
                            Quoted(signal.comment) + ";\n";
        }
        text += "\n";
    }
    return text + comments;
}

}  // namespace tovrin
