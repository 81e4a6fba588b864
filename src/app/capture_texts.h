// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "config/bilingual_text.h"

namespace tovrin::capture_text {

// Every text of the Captures view. Texts with %1, %2 … take arguments in that order.
inline constexpr BilingualText TRIGGER{"触发表达式(&X)：", "E&xpression:"};
inline constexpr BilingualText TRIGGER_PLACEHOLDER{"例如 id == 0x7DF 或 data[0] & 0x80（可留空）",
                                                   "e.g. id == 0x7DF or data[0] & 0x80 (may stay empty)"};
// The character after & becomes the Qt keyboard mnemonic. The Chinese texts carry it as a
// bracketed Latin letter after the words, so both languages use the same key here, E.
inline constexpr BilingualText ERROR_TRIGGER{"错误状态变化时(&E)", "When the &error state changes"};
inline constexpr BilingualText BEFORE{"之前(&B)：", "&Before:"};
inline constexpr BilingualText AFTER{"之后(&F)：", "A&fter:"};
// Starts with a space, so the unit stands apart from the number it follows.
inline constexpr BilingualText SECONDS_SUFFIX{" 秒", " s"};
inline constexpr BilingualText FOLDER{"文件夹(&D)：", "Fol&der:"};
inline constexpr BilingualText CHOOSE_FOLDER{"选择...", "Choose..."};
inline constexpr BilingualText CHOOSE_FOLDER_NAME{"选择文件夹", "Choose the folder"};
inline constexpr BilingualText FORMAT{"格式(&O)：", "F&ormat:"};
// ARM and DISARM both use S as their mnemonic, in both languages.
inline constexpr BilingualText ARM{"开始记录(&S)", "&Start capturing"};
inline constexpr BilingualText DISARM{"停止记录(&S)", "&Stop capturing"};
inline constexpr BilingualText MARK{"标记(&M)", "&Mark"};
inline constexpr BilingualText LIST_NAME{"已记录的文件", "Captures made"};
// %1 the frames the ring holds.
inline constexpr BilingualText IDLE{"未在记录。", "Not capturing."};
inline constexpr BilingualText WAITING{"等待触发；缓存 %1 帧。", "Waiting for a trigger; %1 frames kept."};
// Takes no arguments. The English text uses three dots where the Chinese uses an ellipsis pair.
inline constexpr BilingualText OPEN{"正在写入记录……", "Writing a capture..."};
// %1 the trigger's time, %2 frames, %3 what triggered it, %4 the file.
inline constexpr BilingualText ENTRY{"%1   %2 帧   %3   %4", "%1   %2 frames   %3   %4"};
// These three words fill %3 of ENTRY: a trigger expression matched, the error state changed, or
// the user marked.
inline constexpr BilingualText CAUSE_EXPRESSION{"表达式", "expression"};
inline constexpr BilingualText CAUSE_ERROR_STATE{"错误状态", "error state"};
inline constexpr BilingualText CAUSE_MARK{"标记", "mark"};
// %1 the file, %2 the system's reason.
inline constexpr BilingualText NOT_WRITTEN{"无法写入 %1：%2", "Cannot write %1: %2"};
inline constexpr BilingualText NO_FOLDER{"请先选择文件夹。", "Choose a folder first."};
// Like NO_FOLDER, it takes no arguments and has no mnemonic.
inline constexpr BilingualText HINT{"单击记录即在报文列表中打开。", "Click a capture to open it in the traffic list."};

}  // namespace tovrin::capture_text
