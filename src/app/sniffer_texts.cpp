// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sniffer_texts.h"

#include <iterator>

namespace tovrin {
namespace {

// Each entry repeats its enum value only so that InEnumOrder can check the table; the lookup goes
// by position.
struct Texts {
    SnifferText text;
    const char* chinese;
    const char* english;
};

// In the order of SnifferText, which the lookup relies on and a check below holds.
constexpr Texts kTexts[] = {
    {SnifferText::FilterPlaceholder, "帧ID 或范围，如 123,200-2FF,18FF0001",
     "Identifiers or ranges: 123,200-2FF,18FF0001"},
    {SnifferText::FilterName, "嗅探帧ID过滤", "Sniffer identifier filter"},
    {SnifferText::FilterError, "过滤无效：%1", "Filter not valid: %1"},
    {SnifferText::OrderName, "嗅探排序", "Sniffer order"},
    {SnifferText::ById, "按帧ID排序", "By identifier"},
    {SnifferText::ByRate, "按频率排序", "By rate"},
    {SnifferText::NotchAll, "屏蔽变化位(&N)", "&Notch changing bits"},
    {SnifferText::NotchAllName, "屏蔽所有帧ID正在变化的位", "Notch the bits changing now in every identifier"},
    {SnifferText::ClearNotches, "取消屏蔽(&U)", "&Un-notch all"},
    {SnifferText::ClearNotchesName, "取消所有帧ID的屏蔽", "Un-notch every identifier"},
    {SnifferText::Clear, "清空(&E)", "Cl&ear"},
    {SnifferText::ClearName, "清空嗅探", "Clear the sniffer"},
    {SnifferText::TableName, "嗅探表", "Sniffer table"},
    {SnifferText::Status, "显示 %1 / %2 个帧ID", "%1 of %2 identifiers shown"},
    {SnifferText::Keys, "N 屏蔽本行变化位  U 取消本行屏蔽  Shift+N/U 全部  B 位网格  H 位热图",
     "N notch the row's changing bits  U un-notch the row  Shift+N/U all rows  B bit grid  H bit heat map"},
    {SnifferText::HeatMapName, "位热图", "Bit heat map"},
    {SnifferText::HeatMapTitle, "位热图：%1，%2 帧（颜色：变化次数，数字：为 1 的比例）",
     "Bit heat map of %1, %2 frames (colour: changes, number: share of ones)"},
    {SnifferText::HeatCell, "位 %1：变化 %2 次，%3% 为 1", "Bit %1: %2 changes, %3% ones"},
};

// Holds when each entry's enum value equals its index and there are HeatCell + 1 = 18 entries.
// HeatCell must therefore stay the enum's last value.
constexpr bool InEnumOrder() {
    for (size_t i = 0; i < std::size(kTexts); ++i)
        if (static_cast<size_t>(kTexts[i].text) != i) return false;
    // The loop catches swapped entries; this catches a table missing its last entries. For
    // example, 17 entries without HeatCell pass the loop but fail here.
    return std::size(kTexts) == static_cast<size_t>(SnifferText::HeatCell) + 1;
}
static_assert(InEnumOrder(), "kTexts follows SnifferText one by one");

// Six Chinese/English pairs in the column order the header lists. Nothing checks their count or
// order.
constexpr WorkspaceText kHeadings[] = {
    {"帧ID", "Identifier"}, {"长度", "Length"},        {"数据", "Data"},
    {"计数", "Count"},      {"频率(Hz)", "Rate (Hz)"}, {"周期(ms)", "Cycle (ms)"},
};

}  // namespace

// The enum value indexes the table directly, which the static_assert makes correct. text must be a
// declared enumerator.
const char* SnifferTextFor(SnifferText text, bool english) {
    const Texts& texts = kTexts[static_cast<size_t>(text)];
    // Returns string literals with static storage, so the pointer may be kept.
    return english ? texts.english : texts.chinese;
}

// Spans the static array, so the span stays valid for the whole run.
std::span<const WorkspaceText> SnifferTableHeadings() { return kHeadings; }

}  // namespace tovrin
