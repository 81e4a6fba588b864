// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/signals_texts.h"

#include <iterator>

namespace tovrin {
namespace {

// Each entry repeats its enum value only so that InEnumOrder can check the table at compile time.
// The lookup itself goes by position.
struct Texts {
    SignalsText text;
    const char* chinese;
    const char* english;
};

// In the order of SignalsText, which the lookup relies on and a check below holds.
constexpr Texts kTexts[] = {
    {SignalsText::LateMark, "超时", "late"},
    {SignalsText::FilterPlaceholder, "按报文、信号或帧ID过滤", "Filter by message, signal or identifier"},
    {SignalsText::FilterName, "信号过滤", "Signal filter"},
    {SignalsText::AllSignals, "DBC 文件的全部信号(&A)", "&All signals of the DBC files"},
    {SignalsText::ShownCount, "显示 %1 / %2 个信号", "%1 of %2 signals shown"},
    {SignalsText::ShowProblems, "查看 DBC 问题...", "Show DBC problems..."},
    {SignalsText::ProblemsTitle, "DBC 文件的问题", "Problems of the DBC files"},
    {SignalsText::NoFileLoaded, "未加载 DBC 文件（文件 → 打开 DBC...）", "No DBC file loaded (File → Open DBC...)"},
    {SignalsText::FilesLoaded, "已加载 %1 个 DBC 文件", "%1 DBC file(s) loaded"},
    {SignalsText::FileGone, "DBC 文件不存在：%1", "DBC file is gone: %1"},
    {SignalsText::ProblemCount, "；%1 个问题", "; %1 problem(s)"},
    {SignalsText::NoMessage, "%1 中没有 DBC 报文", "%1 holds no DBC message"},
    {SignalsText::FirstProblem, "（共 %1 个问题，第一个在第 %2 行：%3）", " (the first of %1 problem(s), line %2: %3)"},
    {SignalsText::RefusedNote, "这样的文件不加载，也不记住。", "Such files are neither loaded nor remembered."},
    {SignalsText::GoneAtStartUp, "以下 DBC 文件已不存在，其报文不再解码：\n%1",
     "These DBC files are gone; their messages are not decoded:\n%1"},
    {SignalsText::SettingsNotWritten, "无法保存设置文件。", "Cannot write the settings file."},
    {SignalsText::PlotEntry, "绘图(&P)", "&Plot"},
    {SignalsText::OpenDbcEntry, "打开 DBC(&D)...", "Open &DBC..."},
    {SignalsText::OpenDbcTitle, "打开 DBC 文件", "Open DBC files"},
    {SignalsText::OpenDbcFileTypes, "DBC 文件 (*.dbc);;所有文件 (*)", "DBC files (*.dbc);;All files (*)"},
    {SignalsText::CloseDbcEntry, "关闭 DBC(&L)", "C&lose DBC"},
    {SignalsText::CloseAllDbcEntry, "全部关闭(&A)", "Close &all"},
    {SignalsText::StandardFrame, "标准帧", "Standard frame"},
    {SignalsText::ExtendedFrame, "扩展帧", "Extended frame"},
    {SignalsText::DataFromSignalsEntry, "由信号生成数据(&S)...", "Data from &signals..."},
    {SignalsText::DataFromSignalsTitle, "由信号生成数据", "Data from signals"},
    {SignalsText::MessageName, "报文", "Message"},
    {SignalsText::MessageLabel, "报文(&M)", "&Message"},
    {SignalsText::NoDbcMessage, "未加载 DBC 报文", "No DBC message loaded"},
};

// Holds when every entry's enum value equals its index and the table has exactly NoDbcMessage + 1
// entries. NoDbcMessage must therefore stay the enum's last value.
constexpr bool InEnumOrder() {
    for (size_t i = 0; i < std::size(kTexts); ++i)
        if (static_cast<size_t>(kTexts[i].text) != i) return false;
    // The loop catches swapped or missing entries in the middle; this length check catches a table
    // that stops short. For example, 28 entries without NoDbcMessage pass the loop, but 28 is not
    // 29, so the check fails.
    return std::size(kTexts) == static_cast<size_t>(SignalsText::NoDbcMessage) + 1;
}
static_assert(InEnumOrder(), "kTexts follows SignalsText one by one");

// Unlike kTexts, these carry no key and have no compile-time check. Position alone makes the
// column, with the identifier last, as the header describes.
constexpr SignalsHeading kHeadings[] = {
    {"报文", "Message"},
    {"信号", "Signal"},
    {"值", "Value"},
    {"单位", "Unit"},
    {"原始值", "Raw"},
    {"计数", "Count"},
    {"距上次更新", "Since update"},
    {"帧ID", "Identifier"},
};

}  // namespace

// The enum value is used directly as the index, which the static_assert makes correct. text must
// be one of the declared enumerators.
const char* SignalsTextFor(SignalsText text, bool english) {
    const Texts& texts = kTexts[static_cast<size_t>(text)];
    // Any value of english other than true gives the Chinese text. Both are string literals with
    // static storage, so callers may keep the pointer.
    return english ? texts.english : texts.chinese;
}

// Spans the eight static headings, so the span stays valid for the program's whole run.
std::span<const SignalsHeading> SignalsTableHeadings() { return kHeadings; }

}  // namespace tovrin
