// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace tovrin {

// A text of the window's arrangement in both languages.
struct WorkspaceText {
    const char* chinese;
    const char* english;
};

namespace workspace_text {

// The views: each dock's title and the name a screen reader gives it.
inline constexpr WorkspaceText TRAFFIC{"报文", "Traffic"};
inline constexpr WorkspaceText SIGNALS{"信号", "Signals"};
inline constexpr WorkspaceText PLOT{"曲线", "Plot"};
inline constexpr WorkspaceText STATISTICS{"统计", "Statistics"};
inline constexpr WorkspaceText CAPTURES{"事件记录", "Captures"};
inline constexpr WorkspaceText CONVERTER{"转换器", "Converter"};

// The View menu's arrangements.
inline constexpr WorkspaceText ANALYSIS_LAYOUT{"分析布局(&A)", "&Analysis layout"};
inline constexpr WorkspaceText CONVERTER_LAYOUT{"转换器布局(&O)", "C&onverter layout"};
inline constexpr WorkspaceText RESET_LAYOUT{"重置布局(&R)", "&Reset layout"};
inline constexpr WorkspaceText CONVERTER_CONTROLS{"显示/隐藏转换器控件(&T)", "Show or hide conver&ter controls"};

}  // namespace workspace_text
}  // namespace tovrin
