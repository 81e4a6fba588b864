// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <span>

#include "config/bilingual_text.h"

namespace tovrin {

// Every text of the Statistics view. Texts with %1, %2 … take arguments in that order.
namespace statistics_text {

// %1 load, %2 average, %3 peak (percent), %4 frames, %5 frames/s, %6 bit rate.
inline constexpr BilingualText FIGURES{"负载 %1%   平均 %2%   峰值 %3%   共 %4 帧   %5 帧/秒   位速率 %6 bit/s",
                                       "Load %1%   average %2%   peak %3%   %4 frames   %5 frames/s   at %6 bit/s"};
// %1 receive errors, %2 transmit errors, %3 the error flag's word.
inline constexpr BilingualText ERRORS{"接收错误 %1   发送错误 %2   错误标识：%3",
                                      "Receive errors %1   transmit errors %2   error flag: %3"};
inline constexpr BilingualText ERRORS_UNKNOWN{"错误计数：尚未查询", "Error counters: not asked yet"};
inline constexpr BilingualText FLAG_NONE{"无", "none"};
inline constexpr BilingualText FLAG_WARNING{"错误警告", "warning"};
inline constexpr BilingualText FLAG_PASSIVE{"错误被动", "passive"};
inline constexpr BilingualText FLAG_BUS_OFF{"总线关闭", "bus-off"};
inline constexpr BilingualText POLL{"每隔(&E)", "Ask the &error state every"};
inline constexpr BilingualText POLL_NAME{"查询错误状态的间隔", "Interval of the error state queries"};
inline constexpr BilingualText SECONDS_SUFFIX{" 秒", " s"};
inline constexpr BilingualText PLOT_LOAD{"绘制负载(&L)", "Plot &load"};
inline constexpr BilingualText PLOT_ERRORS{"绘制错误(&G)", "Plot error&s"};
inline constexpr BilingualText RESTART{"重新统计(&R)", "&Restart"};
inline constexpr BilingualText TABLE_NAME{"各标识符的统计", "Figures per identifier"};
// The plot knows its signals by these names in every language: they are kept in the
// arrangement.
inline constexpr const char* LOAD_SIGNAL = "Bus load";
inline constexpr const char* RECEIVE_ERRORS_SIGNAL = "Receive errors";
inline constexpr const char* TRANSMIT_ERRORS_SIGNAL = "Transmit errors";
inline constexpr const char* ERROR_FLAG_SIGNAL = "Error flag";

}  // namespace statistics_text

// The table's columns: Identifier, Count, Rate, cycle time mean, min, max and standard
// deviation, Load, Last data.
std::span<const BilingualText> StatisticsHeadings();

}  // namespace tovrin
