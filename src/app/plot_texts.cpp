// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/plot_texts.h"

#include <cstddef>
#include <iterator>

namespace tovrin {
namespace {

// The two texts of one PlotText, Chinese first, then English.
struct Texts {
    const char* chinese;
    const char* english;
};

// In the order of PlotText. The buttons' names say that they act on the plot: the
// traffic list has a Pause too.
constexpr Texts kTexts[] = {
    {"暂停", "Pause"},
    {"暂停曲线图", "Pause plot"},
    {"跟随", "Follow"},
    {"曲线图跟随最新值", "Plot follows the newest values"},
    {"全部显示", "Full view"},
    {"显示曲线图的全部数据", "Show the whole plot"},
    {"清空", "Clear"},
    {"清空曲线图", "Clear plot"},
    {"导出 CSV...", "Export CSV..."},
    {"将曲线图导出为 CSV...", "Export plot as CSV..."},
    {"导出 PNG...", "Export PNG..."},
    {"将曲线图导出为 PNG...", "Export plot as PNG..."},
    {"信号曲线图", "Signal plot"},
    {"已绘制的信号", "Plotted signals"},
    {"时间 (s)", "Time (s)"},
    {"(无单位)", "(no unit)"},
    {"从曲线图中移除(&R)", "&Remove from plot"},
    {"移到(&M)", "&Move to"},
    {"绘制到(&I)", "Plot &in"},
    {"曲线图 %1", "Plot %1"},
    {"新曲线图(&N)", "&New plot"},
    {"将曲线图导出为 CSV", "Export plot as CSV"},
    {"CSV 文件 (*.csv)", "CSV files (*.csv)"},
    {"视图中的时间范围(&V)...", "Time range in &view..."},
    {"保留的全部数据(&A)...", "&All data kept..."},
    {"将曲线图导出为 PNG", "Export plot as PNG"},
    {"PNG 图片 (*.png)", "PNG pictures (*.png)"},
    {"PNG 图片大小", "PNG picture size"},
    {"宽度(&W):", "&Width:"},
    {"高度(&H):", "&Height:"},
    {"无法写入 %1", "Cannot write %1"},
    {"已将视图中的 %1 行写入 %2", "Wrote the %1 rows in view to %2"},
    {"已将全部 %1 行写入 %2", "Wrote all %1 rows to %2"},
    {"（较早的数据为摘要：标为 min/max 的行）", " (older data summarised: rows marked min/max)"},
};
// Ties the table's length to PlotText::Count, so an enum value added without a row fails to
// compile. The order of rows still has to match the enum by hand.
static_assert(std::size(kTexts) == static_cast<size_t>(PlotText::Count));

}  // namespace

// Indexes the table by the enum's value, so text must be below Count. The texts are string
// literals, so the returned pointer stays valid for the life of the program.
const char* PlotTextFor(PlotText text, bool english) {
    const Texts& texts = kTexts[static_cast<size_t>(text)];
    return english ? texts.english : texts.chinese;
}

}  // namespace tovrin
