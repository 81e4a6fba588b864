// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "analysis/filter_program.h"
#include "support/can_frames.h"
#include "support/hex.h"
#include "support/temp_dir.h"

namespace tovrin {
namespace {

// Brake (544 = 0x220) has a 1-bit flag and a 16-bit little-endian pressure at 0.5 bar per count.
// Gearbox's id carries the DBC extended flag in bit 31, and its Gear signal has value texts. In
// Mux, byte 0 selects whether byte 1 is read as unsigned A (M = 1) or signed B (M = 2).
constexpr char FILTER_DBC[] =
    "VERSION \"\"\n"
    "BU_: Car\n"
    "BO_ 544 Brake: 3 Car\n"
    " SG_ Pressed : 0|1@1+ (1,0) [0|1] \"\" Car\n"
    " SG_ Pressure : 8|16@1+ (0.5,0) [0|30000] \"bar\" Car\n"
    "BO_ 2566844672 Gearbox: 2 Car\n"  // 0x18FEF100, extended
    " SG_ Gear : 0|8@1+ (1,0) [0|3] \"\" Car\n"
    "BO_ 768 Mux: 2 Car\n"
    " SG_ M M : 0|8@1+ (1,0) [0|255] \"\" Car\n"
    " SG_ A m1 : 8|8@1+ (1,0) [0|255] \"\" Car\n"
    " SG_ B m2 : 8|8@1- (1,0) [-128|127] \"\" Car\n"
    "VAL_ 2566844672 Gear 0 \"Park\" 1 \"Reverse\" 2 \"Neutral\" 3 \"Drive\" ;\n";

// Times count in milliseconds from a fixed start. sent marks a frame this side transmitted, which
// tx and rx test.
FrameEvent At(int millis, uint32_t id, bool extended, const char* data, bool sent = false) {
    return {
        int64_t{1796997807'000'000} + millis * 1000,
        test::MakeFrame(id, extended ? FrameFormat::Extended : FrameFormat::Standard, FrameType::Data, test::Hex(data)),
        sent};
}

// A remote frame carries no bytes but keeps the DLC it asks for in length, which len reads.
FrameEvent RemoteAt(int millis, uint32_t id, uint8_t length) {
    FrameEvent event{int64_t{1796997807'000'000} + millis * 1000,
                     test::MakeFrame(id, FrameFormat::Standard, FrameType::Remote, {})};
    event.frame.length = length;
    return event;
}

// Ten frames, each case's answers written as a string of ten 0s and 1s in this order.
const std::vector<FrameEvent>& Stream() {
    // The frames are built once and reused for every case, so dt sees the same preceding frames
    // each time.
    static const std::vector<FrameEvent> frames = {
        At(0, 0x123, false, "11 22 33 44"),              // 0
        At(5, 0x18FEF100, true, "03 00"),                // 1 Gearbox, Gear = Drive
        At(10, 0x123, false, "80 00", true),             // 2 sent; dt 10
        RemoteAt(12, 0x7DF, 8),                          // 3
        At(20, 0x220, false, "01 64 00"),                // 4 Brake, pressed, 50 bar
        At(30, 0x220, false, "00 C8 00"),                // 5 Brake, 100 bar; dt 10
        At(40, 0x300, false, "01 05"),                   // 6 Mux, A = 5
        At(45, 0x300, false, "02 FF"),                   // 7 Mux, B = -1; dt 5
        At(60, 0x123, false, "0F"),                      // 8 dt 50
        At(61, 0x123, true, "AA BB CC DD EE FF 00 11"),  // 9 extended 0x123
    };
    return frames;
}

class Filter : public ::testing::Test {
protected:
    void SetUp() override {
        // Each test writes the DBC into its own temporary directory and loads it; an empty result
        // from Load means nothing went wrong.
        test::WriteFileBytes(dir.File("car.dbc"), FILTER_DBC);
        ASSERT_TRUE(dbc.Load(dir.File("car.dbc")).empty());
    }

    // Each frame's answer, '1' or '0'; the error's English text when it does not compile.
    std::string Answers(const std::string& expression) {
        std::variant<FilterProgram, FilterError> compiled = FilterProgram::Compile(expression, &dbc);
        // The English wording is used, so the fault cases compare against the column-prefixed
        // English text.
        if (const auto* error = std::get_if<FilterError>(&compiled)) return FilterErrorText(*error, true);
        std::string answers;
        for (const FrameEvent& event : Stream())
            answers += std::get<FilterProgram>(compiled).Matches(event) ? '1' : '0';
        return answers;
    }

    test::TempDir dir;
    DbcSet dbc;
};

// dt is the milliseconds since the previous frame of the same identifier and format: frame 8 gives
// 60 − 10 = 50, and the extended 0x123 at 61 ms has none. Brake.Pressure on 01 64 00 is 0x0064 ×
// 0.5 = 50 bar. A test on a byte the frame lacks is false, and not of it is true. A signal test is
// false on other messages and when the multiplexor selects another signal.
TEST_F(Filter, ExpressionsAnswerFrameByFrame) {
    struct Case {
        const char* name;
        const char* expression;
        const char* answers;
    } cases[] = {
        {"identifier_of_either_format", "id == 0x123", "1010000011"},
        {"and_binds_tighter_than_or", "id == 0x7DF or id == 0x123 and ext", "0001000001"},
        {"parentheses_first", "(id == 0x7DF or id == 0x123) and ext", "0000000001"},
        {"not_binds_tighter_than_and", "not rtr and std", "1010111110"},
        {"signs_for_words", "!rtr && std", "1010111110"},
        {"or_of_flags", "ext || rtr", "0101000001"},
        {"words_are_case_blind", "ID == 0X123 AND Std Or RTR", "1011000010"},
        {"not_of_a_group", "not (id == 0x123 or id == 0x300)", "0101110000"},
        {"double_not", "not not tx", "0010000000"},
        {"direction", "rx and id == 0x123", "1000000011"},
        {"mask_alone_is_not_zero", "data[0] & 0x80", "0010000001"},
        {"mask_then_compare", "data[0] & 0x0F == 3", "0100000000"},
        {"mask_on_identifier", "id & 0x10000000", "0100000000"},
        {"bytes_big_endian", "data[0:2] == 0x1122", "1000000000"},
        {"bytes_in_range", "data[1:4] in 0x2233..0x223344", "1000000000"},
        {"missing_byte_never_holds", "data[3] != 0", "1000000001"},
        {"missing_byte_negated", "not data[3] == 0x44", "0111111111"},
        {"whole_eight_bytes", "data[0:8] == 0xAABBCCDDEEFF0011", "0000000001"},
        {"length_counts_remote_dlc", "len >= 4", "1001000001"},
        {"length_below", "len < 2", "0000000010"},
        {"less_than_zero_is_nothing", "len < 0", "0000000000"},
        {"identifier_range", "id in 0x200..0x300", "0000111100"},
        {"decimal_values", "id in 544..768 and len <= 2", "0000001100"},
        {"dt_of_the_same_identifier", "dt > 40", "0000000010"},
        {"dt_exact", "dt == 10", "0010010000"},
        {"dt_first_frame_has_none", "DT >= 0", "0010010110"},
        {"dt_with_fraction", "dt in 4.5..5.5", "0000000100"},
        {"bare_message", "Brake", "0000110000"},
        {"signal_physical", "Brake.Pressed == 1", "0000100000"},
        {"names_found_case_blind", "brake.pressure > 60", "0000010000"},
        {"signal_range_with_fraction", "Brake.Pressure in 40..60.5", "0000100000"},
        {"value_text", "Gearbox.Gear == \"Drive\"", "0100000000"},
        {"value_text_unequal_only_on_its_message", "Gearbox.Gear != \"Park\"", "0100000000"},
        {"multiplexed_selected", "Mux.A == 5", "0000001000"},
        {"multiplexed_signed", "Mux.B == -1", "0000000100"},
        {"multiplexed_negative_below", "Mux.B < 0", "0000000100"},
        {"not_of_a_signal", "not Mux.A == 5", "1111110111"},
        {"hex_value_for_a_signal", "Brake.Pressure == 0x64", "0000010000"},
    };
    for (const Case& c : cases) EXPECT_EQ(Answers(c.expression), c.answers) << c.name << ": " << c.expression;
}

// Columns start at 1 and count characters, not bytes: 数 takes three bytes in UTF-8 yet is column
// 14. Nesting past 100 is reported at the 101st opening parenthesis.
TEST_F(Filter, EveryFaultHasItsMessageAndColumn) {
    struct Case {
        const char* name;
        std::string expression;
        const char* message;
    } cases[] = {
        {"not_a_number", "id == 0x12G", "column 9: 0x12G is not a number"},
        {"empty", "   ", "column 1: the expression is empty"},
        {"value_missing", "id ==", "column 6: a value is missing after =="},
        {"test_missing", "id == 1 and", "column 12: a test is missing after and"},
        {"test_missing_after_not", "not", "column 4: a test is missing after not"},
        {"close_missing", "(id == 1", "column 1: ( has no closing )"},
        {"unexpected_close", "id == 1)", "column 8: ) was not expected here"},
        {"unexpected_at_start", "== 1", "column 1: == was not expected here"},
        {"twice_or", "id == 1 or or rtr", "column 12: or was not expected here"},
        {"comparison_missing", "id", "column 1: id needs a comparison (==, !=, <, <=, >, >=, in) or a mask (&)"},
        {"comparison_missing_after_bytes", "std and data[0:2]",
         "column 9: data[0:2] needs a comparison (==, !=, <, <=, >, >=, in) or a mask (&)"},
        {"fraction_for_identifier", "id == 1.5", "column 7: 1.5 is not a whole number, as id needs"},
        {"negative_for_length", "len == -1", "column 8: -1 is not a whole number, as len needs"},
        {"identifier_too_large", "id == 0x20000000", "column 7: 0x20000000 is out of range for id"},
        {"beyond_64_bits", "id > 99999999999999999999", "column 6: 99999999999999999999 is out of range for id"},
        {"byte_too_large", "data[0] == 256", "column 12: 256 is out of range for data[0]"},
        {"bytes_too_large", "data[0:2] == 0x10000", "column 14: 0x10000 is out of range for data[0:2]"},
        {"mask_too_large", "data[1] & 0x100", "column 11: 0x100 is out of range for data[1]"},
        {"byte_beyond_eight", "data[8] == 1", "column 1: data[8] is not within the 8 data bytes"},
        {"byte_range_backwards", "data[3:2] == 1", "column 1: data[3:2] is not within the 8 data bytes"},
        {"byte_range_beyond", "data[0:9] == 1", "column 1: data[0:9] is not within the 8 data bytes"},
        {"byte_index_fraction", "data[1.5] == 1", "column 6: 1.5 is not a whole number, as data needs"},
        {"bracket_missing", "data[1", "column 1: data[1 has no closing ]"},
        {"bracket_in_the_way", "data[1 == 2", "column 8: == was not expected here"},
        {"empty_range", "id in 5..3", "column 7: 5..3 is an empty range"},
        {"dots_missing", "id in 5 7", "column 9: .. is missing in the range of id"},
        {"not_understood", "id == 1 # 2", "column 9: # is not understood"},
        {"columns_count_characters", "len == 1 and 数 == 2", "column 14: 数 is not understood"},
        {"text_not_closed", "Gearbox.Gear == \"Dri", "column 17: the text \"Dri has no closing quote"},
        {"message_compared", "Brake == 1",
         "column 1: Brake is a message, not a value: name one of its signals (Brake.SIGNAL)"},
        {"unknown_name", "Brakes.Pressed == 1", "column 1: Brakes is neither a field nor a message"},
        {"unknown_signal", "Brake.Presed == 1", "column 7: Brake has no signal Presed"},
        {"signal_missing", "Brake.", "column 7: a signal name is missing after Brake."},
        {"unknown_text", "Gearbox.Gear == \"Sport\"", "column 17: \"Sport\" is not a value text of Gearbox.Gear"},
        {"signal_without_texts", "Brake.Pressed == \"On\"", "column 18: Brake.Pressed has no value texts for \"On\""},
        {"field_without_texts", "id == \"x\"", "column 7: id has no value texts for \"x\""},
        {"text_needs_equality", "Gearbox.Gear < \"Drive\"",
         "column 16: a text such as \"Drive\" compares only with == or !="},
        {"mask_on_dt", "dt & 3 == 1", "column 4: & goes with id, len and data, not with dt"},
        {"mask_on_signal", "Mux.A & 1", "column 7: & goes with id, len and data, not with Mux.A"},
        {"too_deep", std::string(101, '(') + "rtr" + std::string(101, ')'),
         "column 101: ( nests the expression deeper than 100 levels"},
    };
    for (const Case& c : cases) EXPECT_EQ(Answers(c.expression), c.message) << c.name << ": " << c.expression;
}

TEST(FilterErrors, WithoutDbcFilesAMessageNameIsToldWhatItLacks) {
    // Without a DBC set a dotted name is not looked up as a message, so the error says a DBC file
    // is needed.
    const std::variant<FilterProgram, FilterError> compiled = FilterProgram::Compile("Brake.Pressed == 1", nullptr);
    ASSERT_TRUE(std::holds_alternative<FilterError>(compiled));
    EXPECT_EQ(FilterErrorText(std::get<FilterError>(compiled), true),
              "column 1: Brake is not a field (a message needs a DBC file)");
}

// With english false the same FilterError is worded in Chinese; the column stays the same.
TEST(FilterErrors, TheWindowCanShowEachInChinese) {
    struct Case {
        const char* expression;
        const char* chinese;
    } cases[] = {
        {"id == 0x12G", "第 9 列：0x12G 不是数字"},
        {"(id == 1", "第 1 列：( 缺少对应的 )"},
        {"id == 1 and", "第 12 列：and 之后缺少条件"},
        {"id in 5..3", "第 7 列：5..3 是空范围"},
    };
    for (const Case& c : cases) {
        const std::variant<FilterProgram, FilterError> compiled = FilterProgram::Compile(c.expression, nullptr);
        ASSERT_TRUE(std::holds_alternative<FilterError>(compiled)) << c.expression;
        EXPECT_EQ(FilterErrorText(std::get<FilterError>(compiled), false), c.chinese);
    }
}

TEST(FilterErrors, EveryFaultIsWordedInBothLanguages) {
    // This walks each FilterFault value from 0 through TextNeedsEquality, with column 3 and the
    // placeholder texts X and Y.
    for (int fault = 0; fault <= static_cast<int>(FilterFault::TextNeedsEquality); ++fault) {
        const FilterError error{3, static_cast<FilterFault>(fault), "X", "Y"};
        for (const bool english : {true, false}) {
            const std::string text = FilterErrorText(error, english);
            const std::string prefix = english ? "column 3: " : "第 3 列：";
            EXPECT_GT(text.size(), prefix.size()) << fault;
            // rfind at position 0 checks that the text starts with the prefix.
            EXPECT_EQ(text.rfind(prefix, 0), 0u) << text;
            // A leftover brace would show a placeholder the wording did not fill.
            EXPECT_EQ(text.find('{'), std::string::npos) << text;
        }
    }
}

// This is a chain of 100,000 or-terms; a parser that recursed once per term could run out of stack
// here.
TEST(FilterProgramChains, AHundredThousandTermsCompileWithoutDeepRecursion) {
    std::string expression = "id == 0";
    for (int i = 1; i < 100000; ++i) expression += " or id == " + std::to_string(i);
    std::variant<FilterProgram, FilterError> compiled = FilterProgram::Compile(expression, nullptr);
    ASSERT_TRUE(std::holds_alternative<FilterProgram>(compiled));
    FilterProgram& program = std::get<FilterProgram>(compiled);
    // id == compares identifiers of either format. The extended 99999 matches the last term and 0
    // matches the first, while 100000 is beyond every term.
    EXPECT_TRUE(program.Matches(At(0, 99999, true, "")));
    EXPECT_TRUE(program.Matches(At(0, 0, false, "")));
    EXPECT_FALSE(program.Matches(At(0, 100000, true, "")));
}

}  // namespace
}  // namespace tovrin
