// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signal_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <qcustomplot.h>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/decimal_ticker.h"
#include "gui/language_pick.h"
#include "gui/save_file_dialog.h"
#include "signals/plot_csv.h"

namespace tovrin::gui {
namespace {

constexpr int kTickMs = 50;

QColor SignalColour(size_t index) {
    static const QColor colours[] = {QColor(31, 119, 180),  QColor(214, 39, 40),   QColor(44, 160, 44),
                                     QColor(148, 103, 189), QColor(255, 127, 14),  QColor(23, 190, 207),
                                     QColor(140, 86, 75),   QColor(227, 119, 194), QColor(127, 127, 127)};
    return colours[index % std::size(colours)];
}

// The value range of the points in view, with a little room above and below.
QCPRange ValueRange(const std::vector<PlotPoint>& points) {
    double low = INFINITY, high = -INFINITY;
    for (const PlotPoint& p : points) {
        if (!std::isfinite(p.value)) continue;
        low = std::min(low, p.value);
        high = std::max(high, p.value);
    }
    if (low > high) return QCPRange(0, 1);
    const double room = high > low ? (high - low) * 0.05 : std::max(1.0, std::fabs(low) * 0.05);
    return QCPRange(low - room, high + room);
}

}  // namespace

SignalPlot::SignalPlot(QWidget* parent) : QWidget(parent), m_plot(new QCustomPlot(this)) {
    auto* buttons = new QHBoxLayout;
    m_pause = AddButton(true);
    m_follow = AddButton(true);
    m_follow->setChecked(true);
    m_csv = AddButton(false);
    m_csv->setPopupMode(QToolButton::InstantPopup);
    m_csv->setMenu(new QMenu(m_csv));
    m_png = AddButton(false);
    for (QToolButton* button : {m_pause, m_follow, m_csv, m_png}) buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_plot, 1);

    UseDecimalTicks(*m_plot->xAxis);
    m_plot->yAxis->setVisible(false);  // each signal brings its own value axis
    m_plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    m_plot->axisRect()->setRangeDrag(Qt::Horizontal);
    m_plot->axisRect()->setRangeZoom(Qt::Horizontal);
    connect(m_plot->xAxis, qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this] {
        if (!m_settingRange) OnUserMovedTime();
    });
    connect(m_pause, &QToolButton::toggled, this, [this] { Redraw(); });
    connect(m_follow, &QToolButton::toggled, this, [this] { Redraw(); });
    connect(m_csv->menu(), &QMenu::aboutToShow, this, &SignalPlot::OfferCsvRanges);
    connect(m_png, &QToolButton::clicked, this, [this] {
        AskAndExport(Pick(m_english, "将曲线图导出为 PNG", "Export plot as PNG"),
                     Pick(m_english, "PNG 图片 (*.png)", "PNG pictures (*.png)"),
                     [this](const QString& path) { return ExportPng(path); });
    });
    connect(&m_tick, &QTimer::timeout, this, [this] {
        m_changed = HistoriesGrew() || m_changed;
        if (m_changed && !Paused()) Redraw();
    });
    m_tick.start(kTickMs);
    SetEnglish(true);
}

SignalPlot::~SignalPlot() = default;

std::vector<QWidget*> SignalPlot::Buttons() const { return {m_pause, m_follow, m_csv, m_png}; }

QToolButton* SignalPlot::AddButton(bool checkable) {
    auto* button = new QToolButton(this);
    button->setCheckable(checkable);
    return button;
}

// The buttons' names say that they act on the plot: the traffic list has a Pause too.
void SignalPlot::SetEnglish(bool english) {
    m_english = english;
    const struct {
        QToolButton* button;
        const char *chinese, *english, *chineseName, *englishName;
    } texts[] = {
        {m_pause, "暂停", "Pause", "暂停曲线图", "Pause plot"},
        {m_follow, "跟随", "Follow", "曲线图跟随最新值", "Plot follows the newest values"},
        {m_csv, "导出 CSV...", "Export CSV...", "将曲线图导出为 CSV...", "Export plot as CSV..."},
        {m_png, "导出 PNG...", "Export PNG...", "将曲线图导出为 PNG...", "Export plot as PNG..."},
    };
    for (const auto& text : texts) {
        text.button->setText(Pick(english, text.chinese, text.english));
        text.button->setAccessibleName(Pick(english, text.chineseName, text.englishName));
    }
    m_plot->setAccessibleName(Pick(english, "信号曲线图", "Signal plot"));
    m_plot->xAxis->setLabel(Pick(english, "时间 (s)", "Time (s)"));
    m_plot->replot();
}

int SignalPlot::AddSignal(const std::string& name, const std::string& unit, const SignalHistory* drawn) {
    auto signal = std::make_unique<Signal>();
    if (drawn) signal->history = drawn;
    signal->name = name;
    signal->unit = unit;
    const QColor colour = SignalColour(m_signals.size());
    signal->axis = m_plot->axisRect()->addAxis(QCPAxis::atLeft);
    UseDecimalTicks(*signal->axis);
    signal->axis->setLabel(QString::fromStdString(unit.empty() ? name : name + " [" + unit + "]"));
    signal->axis->setLabelColor(colour);
    signal->axis->setTickLabelColor(colour);
    signal->axis->setBasePen(QPen(colour));
    signal->graph = m_plot->addGraph(m_plot->xAxis, signal->axis);
    signal->graph->setPen(QPen(colour, 1.5));
    // A value holds until the next frame brings another: steps, not slopes that were never sent.
    signal->graph->setLineStyle(QCPGraph::lsStepLeft);
    signal->graph->setName(QString::fromStdString(name));
    m_signals.push_back(std::move(signal));
    return static_cast<int>(m_signals.size()) - 1;
}

void SignalPlot::RemoveSignals() {
    m_plot->clearGraphs();
    for (const auto& signal : m_signals) m_plot->axisRect()->removeAxis(signal->axis);
    m_signals.clear();
    ClearPoints();
}

void SignalPlot::ClearPoints() {
    for (const auto& signal : m_signals) signal->own = SignalHistory();
    m_latest = 0;
    m_points = 0;
    m_changed = false;
    Redraw();
}

void SignalPlot::Append(int signal, double time, double value) {
    m_signals.at(static_cast<size_t>(signal))->own.Append(time, value);
    m_latest = std::max(m_latest, time);
    m_changed = true;
}

bool SignalPlot::Paused() const { return m_pause->isChecked(); }
bool SignalPlot::Following() const { return m_follow->isChecked(); }
void SignalPlot::SetPaused(bool paused) { m_pause->setChecked(paused); }
void SignalPlot::SetFollow(bool follow) { m_follow->setChecked(follow); }
void SignalPlot::SetFollowSpan(double seconds) { m_followSpan = seconds; }

bool SignalPlot::HistoriesGrew() {
    size_t points = 0;
    for (const auto& signal : m_signals) {
        points += signal->history->Count();
        if (const auto latest = signal->history->Latest()) m_latest = std::max(m_latest, latest->time);
    }
    return std::exchange(m_points, points) != points;
}

void SignalPlot::OnUserMovedTime() {
    m_settingRange = true;
    SetFollow(false);  // the user looks elsewhere now
    m_settingRange = false;
    Redraw();
}

void SignalPlot::Redraw() {
    HistoriesGrew();  // for the newest time
    m_settingRange = true;
    if (Following() && !Paused()) m_plot->xAxis->setRange(m_latest - m_followSpan, m_latest);
    m_settingRange = false;
    // The value axes' labels set the plot area's width, known after a replot: when it
    // changed, the columns are cut anew (a few times at most, should the labels keep
    // changing the width).
    int columns = 0;
    for (int pass = 0; pass < 3 && columns != m_plot->axisRect()->width(); ++pass) {
        columns = m_plot->axisRect()->width();
        Reduce(std::max(1, columns));
        m_plot->replot();
    }
    m_changed = false;
}

void SignalPlot::Reduce(int columns) {
    const QCPRange time = m_plot->xAxis->range();
    QVector<double> keys, values;
    for (const auto& signal : m_signals) {
        signal->history->Reduce(time.lower, time.upper, columns, m_reduced);
        keys.resize(static_cast<qsizetype>(m_reduced.size()));
        values.resize(static_cast<qsizetype>(m_reduced.size()));
        for (size_t i = 0; i < m_reduced.size(); ++i) {
            keys[static_cast<qsizetype>(i)] = m_reduced[i].time;
            values[static_cast<qsizetype>(i)] = m_reduced[i].value;
        }
        signal->graph->setData(keys, values, true);
        signal->axis->setRange(ValueRange(m_reduced));
    }
}

bool SignalPlot::ExportCsv(const QString& path, Range range) const {
    std::vector<PlottedSignal> plotted;
    for (const auto& signal : m_signals) plotted.push_back({signal->name, signal->unit, signal->history});
    const QCPRange time = range == Range::InView ? m_plot->xAxis->range() : QCPRange(-INFINITY, INFINITY);
    const std::string csv = PlotCsv(plotted, time.lower, time.upper).text;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size()) && file.commit();
}

bool SignalPlot::ExportPng(const QString& path) const { return m_plot->savePng(path); }

// The menu says which points go into the file: those in view, or all that are kept.
void SignalPlot::OfferCsvRanges() {
    QMenu* menu = m_csv->menu();
    menu->clear();
    const QString title = Pick(m_english, "将曲线图导出为 CSV", "Export plot as CSV");
    const QString filter = Pick(m_english, "CSV 文件 (*.csv)", "CSV files (*.csv)");
    const struct {
        Range range;
        const char *chinese, *english;
    } choices[] = {{Range::InView, "视图中的时间范围(&V)...", "Time range in &view..."},
                   {Range::All, "保留的全部数据点(&A)...", "&All points kept..."}};
    for (const auto& choice : choices) {
        menu->addAction(
            Pick(m_english, choice.chinese, choice.english), this, [this, title, filter, range = choice.range] {
                AskAndExport(title, filter, [this, range](const QString& path) { return ExportCsv(path, range); });
            });
    }
}

void SignalPlot::AskAndExport(const QString& title, const QString& filter,
                              const std::function<bool(const QString&)>& write) {
    SaveFileDialog dialog({filter}, this);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty()) return;
    const QString path = dialog.ChosenFile();
    if (!write(path)) QMessageBox::warning(this, title, Pick(m_english, "无法写入 %1", "Cannot write %1").arg(path));
}

}  // namespace tovrin::gui
