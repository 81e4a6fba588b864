// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/traffic_texts.h"

#include <cstddef>
#include <iterator>

namespace tovrin {
namespace {

// One row of the table: the enumerator it belongs to and its two language texts. The enumerator is
// stored only so the compile-time check can compare it with the row's index.
struct Texts {
    TrafficText text;
    const char* chinese;
    const char* english;
};

// In the order of TrafficText, which the lookup relies on and a check below holds.
constexpr Texts kTexts[] = {
    {TrafficText::FilterPlaceholder, "过滤表达式，例如 id == 0x123 and data[0] & 0x80",
     "Filter, e.g. id == 0x123 and data[0] & 0x80"},
    {TrafficText::FilterName, "过滤", "Filter"},
    {TrafficText::ShownCount, "显示 %1 / %2 行", "%1 of %2 rows shown"},
    {TrafficText::SearchPlaceholder, "查找表达式或十六进制字节", "Find an expression or hex bytes"},
    {TrafficText::SearchName, "查找", "Find"},
    {TrafficText::SearchNext, "下一个", "Next"},
    {TrafficText::SearchPrevious, "上一个", "Previous"},
    {TrafficText::SearchClose, "关闭查找", "Close find"},
    {TrafficText::MatchCount, "第 %1 / %2 个匹配", "match %1 of %2"},
    {TrafficText::MatchTotal, "%1 个匹配", "%1 matches"},
    {TrafficText::NoMatch, "无匹配", "no match"},
    {TrafficText::CopyCandump, "复制为 candump 行", "Copy as candump lines"},
    {TrafficText::CopyText, "复制为列表文本", "Copy as the list's text"},
    {TrafficText::ShowOnlyId, "只显示此帧ID", "Show only this identifier"},
    {TrafficText::HideId, "隐藏此帧ID", "Hide this identifier"},
    {TrafficText::AddToFrameList, "添加到帧列表", "Add to the frame list"},
    {TrafficText::ExportAllRows, "导出全部行", "Export all rows"},
    {TrafficText::ExportShownRows, "只导出显示的行", "Export shown rows only"},
};

// Each row's enumerator must equal its index, and the table must end exactly at ExportShownRows. A
// row that is missing, doubled or out of place therefore stops the build at the static_assert,
// instead of showing the wrong text at run time.
constexpr bool InEnumOrder() {
    for (size_t i = 0; i < std::size(kTexts); ++i)
        if (static_cast<size_t>(kTexts[i].text) != i) return false;
    return std::size(kTexts) == static_cast<size_t>(TrafficText::ExportShownRows) + 1;
}
static_assert(InEnumOrder(), "kTexts follows TrafficText one by one");

}  // namespace

// Indexes the table directly by the enumerator's value, which the check above makes the matching
// row. `english` picks the second text, otherwise the first. `text` must be one of TrafficText's
// enumerators.
const char* TrafficTextFor(TrafficText text, bool english) {
    const Texts& texts = kTexts[static_cast<size_t>(text)];
    return english ? texts.english : texts.chinese;
}

}  // namespace tovrin
