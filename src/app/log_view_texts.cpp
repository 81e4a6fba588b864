// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/log_view_texts.h"

#include <cstddef>
#include <iterator>

namespace tovrin {
namespace {

// Each entry pairs a LogViewText value with its Chinese and English texts.
struct Texts {
    LogViewText text;
    const char* chinese;
    const char* english;
};

// In the order of LogViewText, which the lookup relies on and a check below holds.
constexpr Texts kTexts[] = {
    {LogViewText::NoLog, "未打开日志（文件 → 打开日志...）", "No log open (File → Open log...)"},
    {LogViewText::Reading, "%1：已建立 %2 帧的索引...", "%1: %2 frames indexed..."},
    {LogViewText::Copying, "%1：正在复制为可跳转的临时文件，已读 %2 帧...",
     "%1: copying to a temporary file that can be entered anywhere, %2 frames read..."},
    {LogViewText::Indexed, "%1：%2 帧", "%1: %2 frames"},
    {LogViewText::Cancelled, "%1：索引已取消，显示前 %2 帧", "%1: indexing cancelled, the first %2 frames shown"},
    {LogViewText::Unread, "；%1 行无法读取", "; %1 lines could not be read"},
    {LogViewText::CannotOpen, "无法打开日志：%1", "The log cannot be opened: %1"},
    {LogViewText::NoFrames, "%1 中没有帧", "There are no frames in %1"},
    {LogViewText::Cancel, "取消(&C)", "&Cancel"},
    {LogViewText::GoToLabel, "转到(&G)：", "&Go to:"},
    {LogViewText::GoToName, "转到", "Go to"},
    {LogViewText::GoToPlaceholder, "行号或时间，如 14:03:27:045", "row, or time such as 14:03:27:045"},
    {LogViewText::GoToBad, "请输入行号或时间，如 14:03:27:045", "Type a row number or a time such as 14:03:27:045"},
    {LogViewText::NoFrameAfter, "%1 之后没有帧", "No frame at or after %1"},
    {LogViewText::Replay, "回放(&R)", "&Replay"},
    {LogViewText::ProgressName, "索引进度", "Index progress"},
    {LogViewText::TableName, "日志帧", "Log frames"},
    {LogViewText::ScrollName, "日志位置", "Place in the log"},
    {LogViewText::OpenLogTitle, "打开日志", "Open log"},
    {LogViewText::BusLogs, "总线日志", "Bus logs"},
    {LogViewText::AllFiles, "所有文件", "All files"},
};

// This compile-time check requires entry i to hold enumerator i, and the table to have exactly as
// many entries as the enum has values. Adding an enumerator without a row, or a row out of order,
// then stops the build.
constexpr bool InEnumOrder() {
    for (size_t i = 0; i < std::size(kTexts); ++i)
        if (static_cast<size_t>(kTexts[i].text) != i) return false;
    return std::size(kTexts) == static_cast<size_t>(LogViewText::AllFiles) + 1;
}
static_assert(InEnumOrder(), "kTexts follows LogViewText one by one");

}  // namespace

// The lookup indexes the table directly by the enumerator's value, without any search, relying on
// the order the static_assert enforces. Only the language flag chooses between the two texts.
const char* LogViewTextFor(LogViewText text, bool english) {
    const Texts& texts = kTexts[static_cast<size_t>(text)];
    return english ? texts.english : texts.chinese;
}

}  // namespace tovrin
