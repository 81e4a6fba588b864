#include "gui/signal_plot.h"

#include <algorithm>
#include <cmath>

#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>
#include <qcustomplot.h>

#include "gui/decimal_ticker.h"
#include "signals/plot_csv.h"

namespace tovrin::gui {
namespace {

constexpr int kTickMs = 50;

QColor SignalColour(size_t index) {
    static const QColor colours[] = {QColor(31, 119, 180), QColor(214, 39, 40),  QColor(44, 160, 44),
                                     QColor(148, 103, 189), QColor(255, 127, 14), QColor(23, 190, 207),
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
    m_pause = AddButton(tr("Pause"), true);
    m_follow = AddButton(tr("Follow"), true);
    m_follow->setChecked(true);
    QToolButton* csv = AddButton(tr("Export CSV..."), false);
    QToolButton* png = AddButton(tr("Export PNG..."), false);
    for (QToolButton* button : {m_pause, m_follow, csv, png}) buttons->addWidget(button);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_plot, 1);

    m_plot->xAxis->setLabel(tr("Time (s)"));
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
    connect(csv, &QToolButton::clicked, this, [this] { AskAndExport(false); });
    connect(png, &QToolButton::clicked, this, [this] { AskAndExport(true); });
    connect(&m_tick, &QTimer::timeout, this, [this] {
        if (m_changed && !Paused()) Redraw();
    });
    m_tick.start(kTickMs);
}

SignalPlot::~SignalPlot() = default;

QToolButton* SignalPlot::AddButton(const QString& text, bool checkable) {
    auto* button = new QToolButton(this);
    button->setText(text);
    button->setAccessibleName(text);
    button->setCheckable(checkable);
    return button;
}

int SignalPlot::AddSignal(const std::string& name, const std::string& unit) {
    auto signal = std::make_unique<Signal>();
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

void SignalPlot::Append(int signal, double time, double value) {
    m_signals.at(static_cast<size_t>(signal))->history.Append(time, value);
    m_latest = std::max(m_latest, time);
    m_changed = true;
}

bool SignalPlot::Paused() const { return m_pause->isChecked(); }
bool SignalPlot::Following() const { return m_follow->isChecked(); }
void SignalPlot::SetPaused(bool paused) { m_pause->setChecked(paused); }
void SignalPlot::SetFollow(bool follow) { m_follow->setChecked(follow); }
void SignalPlot::SetFollowSpan(double seconds) { m_followSpan = seconds; }

void SignalPlot::OnUserMovedTime() {
    m_settingRange = true;
    SetFollow(false);  // the user looks elsewhere now
    m_settingRange = false;
    Redraw();
}

void SignalPlot::Redraw() {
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
        signal->history.Reduce(time.lower, time.upper, columns, m_reduced);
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

bool SignalPlot::ExportCsv(const QString& path) const {
    std::vector<PlottedSignal> plotted;
    for (const auto& signal : m_signals) plotted.push_back({signal->name, signal->unit, &signal->history});
    const QCPRange time = m_plot->xAxis->range();
    const std::string csv = PlotCsv(plotted, time.lower, time.upper);
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(csv.data(), static_cast<qint64>(csv.size())) == static_cast<qint64>(csv.size()) && file.commit();
}

bool SignalPlot::ExportPng(const QString& path) const { return m_plot->savePng(path); }

void SignalPlot::AskAndExport(bool picture) {
    const QString path = picture ? QFileDialog::getSaveFileName(this, tr("Export PNG"), {}, tr("PNG pictures (*.png)"))
                                 : QFileDialog::getSaveFileName(this, tr("Export CSV"), {}, tr("CSV files (*.csv)"));
    if (path.isEmpty()) return;
    if (!(picture ? ExportPng(path) : ExportCsv(path))) {
        QMessageBox::warning(this, tr("Export"), tr("Cannot write %1").arg(path));
    }
}

}  // namespace tovrin::gui
