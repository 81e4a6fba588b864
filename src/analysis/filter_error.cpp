// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/filter_error.h"

namespace tovrin {
namespace {

// The two patterns may place {s} and {c} in different orders: NotWhole puts {c} first in Chinese.
struct Wording {
    const char* english;
    const char* chinese;
};

// {s} stands for the subject, {c} for the context.
Wording WordingOf(FilterFault fault) {
    // Every FilterFault is listed. A value outside them gets the empty pair below, which yields
    // "column N: " with nothing after it.
    switch (fault) {
        case FilterFault::Empty:
            return {"the expression is empty", "表达式为空"};
        case FilterFault::NotUnderstood:
            return {"{s} is not understood", "无法识别 {s}"};
        case FilterFault::TextNotClosed:
            return {"the text {s} has no closing quote", "文本 {s} 缺少结束引号"};
        case FilterFault::NotANumber:
            return {"{s} is not a number", "{s} 不是数字"};
        case FilterFault::NotWhole:
            // The Chinese wording asks for a non-negative integer.
            return {"{s} is not a whole number, as {c} needs", "{c} 需要非负整数，{s} 不是"};
        case FilterFault::OutOfRange:
            return {"{s} is out of range for {c}", "{s} 超出 {c} 的范围"};
        case FilterFault::EmptyRange:
            return {"{s} is an empty range", "{s} 是空范围"};
        case FilterFault::ValueMissing:
            return {"a value is missing after {c}", "{c} 之后缺少数值"};
        case FilterFault::TestMissing:
            return {"a test is missing after {c}", "{c} 之后缺少条件"};
        case FilterFault::RangeDotsMissing:
            return {".. is missing in the range of {c}", "{c} 的范围缺少 .."};
        case FilterFault::CloseMissing:
            return {"( has no closing )", "( 缺少对应的 )"};
        case FilterFault::BracketMissing:
            return {"{c} has no closing ]", "{c} 缺少 ]"};
        case FilterFault::ByteIndexOutOfRange:
            return {"{s} is not within the 8 data bytes", "{s} 不在 8 个数据字节之内"};
        case FilterFault::ComparisonMissing:
            return {"{s} needs a comparison (==, !=, <, <=, >, >=, in) or a mask (&)",
                    "{s} 需要比较（==、!=、<、<=、>、>=、in）或掩码（&）"};
        case FilterFault::Unexpected:
            return {"{s} was not expected here", "此处不应出现 {s}"};
        case FilterFault::NestedTooDeep:
            // The limit of 100 appears only in this text.
            return {"{s} nests the expression deeper than 100 levels", "{s} 使表达式嵌套超过 100 层"};
        case FilterFault::UnknownName:
            return {"{s} is neither a field nor a message", "{s} 既不是字段也不是报文"};
        case FilterFault::UnknownNameNoDbc:
            return {"{s} is not a field (a message needs a DBC file)", "{s} 不是字段（报文名需要 DBC 文件）"};
        case FilterFault::SignalMissing:
            return {"a signal name is missing after {c}", "{c} 之后缺少信号名"};
        case FilterFault::UnknownSignal:
            return {"{c} has no signal {s}", "报文 {c} 没有信号 {s}"};
        case FilterFault::MessageCompared:
            // {s} appears twice here. Fill replaces every occurrence.
            return {"{s} is a message, not a value: name one of its signals ({s}.SIGNAL)",
                    "{s} 是报文而不是数值：请指定它的信号（{s}.信号）"};
        case FilterFault::MaskNotInteger:
            return {"& goes with id, len and data, not with {c}", "& 只能用于 id、len 和 data，不能用于 {c}"};
        case FilterFault::TextWithoutTable:
            return {"{c} has no value texts for {s}", "{c} 没有可对应 {s} 的数值文本"};
        case FilterFault::UnknownText:
            return {"{s} is not a value text of {c}", "{s} 不是 {c} 的数值文本"};
        case FilterFault::TextNeedsEquality:
            return {"a text such as {s} compares only with == or !=", "文本 {s} 只能用 == 或 != 比较"};
    }
    return {"", ""};
}

// Scans left to right, replacing each three-character {s} with error.subject and each {c} with
// error.context. Near the end, substr returns a shorter view, so the comparison never reads past
// the pattern. Inserted text is not scanned again, so braces in a subject are copied as they
// stand, and any other brace is copied unchanged.
std::string Fill(std::string_view pattern, const FilterError& error) {
    std::string text;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern.substr(i, 3) == "{s}") {
            text += error.subject;
            // Skips two more characters. The loop's ++i passes the third.
            i += 2;
        } else if (pattern.substr(i, 3) == "{c}") {
            text += error.context;
            i += 2;
        } else {
            text += pattern[i];
        }
    }
    return text;
}

}  // namespace

std::string FilterErrorText(const FilterError& error, bool english) {
    const Wording wording = WordingOf(error.fault);
    // The column is printed exactly as stored in the error.
    const std::string column = std::to_string(error.column);
    // Column 5, NotANumber and subject x1 give "column 5: x1 is not a number", or "第 5 列：x1 不是数字"
    // in Chinese.
    return english ? "column " + column + ": " + Fill(wording.english, error)
                   : "第 " + column + " 列：" + Fill(wording.chinese, error);
}

}  // namespace tovrin
