// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>

namespace tovrin {

// What is wrong with a filter expression. The subject is the text at fault as typed
// (a word, a number, an operator); `context` names what it was read for (a field, a
// message, a signal) where the message needs it.
enum class FilterFault {
    Empty,                // nothing but spaces
    NotUnderstood,        // a character that begins no word, number or sign
    TextNotClosed,        // a quote without its end
    NotANumber,           // "0x12G"
    NotWhole,             // a fraction or a sign where only whole numbers fit
    OutOfRange,           // a value the field can never hold
    EmptyRange,           // "5..3"
    ValueMissing,         // after a comparison, "in" or ".."
    TestMissing,          // after "and", "or", "not" or "("
    RangeDotsMissing,     // "in 1 5"
    CloseMissing,         // "(" without ")"
    BracketMissing,       // "data[1" without "]"
    ByteIndexOutOfRange,  // data[8], data[3:2], data[0:9]
    ComparisonMissing,    // "id" alone
    Unexpected,           // a word or sign where none fits
    NestedTooDeep,        // more than 100 "not" and "(" around a test
    UnknownName,          // neither a field nor a message of the DBC files
    UnknownNameNoDbc,     // the same, with no DBC file loaded
    SignalMissing,        // "Brake." and nothing after
    UnknownSignal,        // MESSAGE.SIGNAL with no such signal
    MessageCompared,      // "Brake == 1": a message is no value
    MaskNotInteger,       // a mask on dt or a signal
    TextWithoutTable,     // a quoted text for a field or a signal without value texts
    UnknownText,          // a quoted text the signal's table does not have
    TextNeedsEquality,    // a quoted text with <, >, in …
};

struct FilterError {
    int column = 1;  // of the subject, counting characters from 1
    FilterFault fault = FilterFault::Empty;
    std::string subject;
    std::string context;
};

// "column 9: 0x12G is not a number", in English or in Chinese.
std::string FilterErrorText(const FilterError& error, bool english);

}  // namespace tovrin
