// Redraw time of a live plot holding 16 signals x 600,000 points (10 minutes at 1 kHz):
// each redraw reduces every signal to at most two points per pixel column, hands the
// result to the plot and renders the widget, as follow mode does while data arrive.
// --redraws N (default 100), --library qcustomplot|qtcharts.
#include <time.h>

#include <QApplication>
#include <QChartView>
#include <QLineSeries>
#include <QValueAxis>
#include <qcustomplot.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "signals/signal_history.h"
#include "support/process_census.h"

using namespace tovrin;

namespace {

// Time on a core: the machine may be shared, and the figure is about the work a redraw takes.
double CpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr int kSignals = 16;
constexpr int kPointsPerSignal = 600000;
constexpr double kRate = 1000;  // points per second
constexpr int kWidth = 1280, kHeight = 720;

std::vector<SignalHistory> MakeHistories(int extra) {
    std::mt19937_64 random(1);
    std::normal_distribution<double> noise(0, 0.05);
    std::vector<SignalHistory> histories(kSignals);
    for (int s = 0; s < kSignals; ++s) {
        for (int i = 0; i < kPointsPerSignal + extra; ++i) {
            const double t = i / kRate;
            histories[s].Append(t, s + std::sin(t * (0.1 + s * 0.05)) + noise(random));
        }
    }
    return histories;
}

class Backend {
public:
    virtual ~Backend() = default;
    virtual QWidget* widget() = 0;
    virtual int PlotWidth() = 0;
    virtual void Show(int signal, const std::vector<PlotPoint>& points, double from, double to) = 0;
    virtual void Render() = 0;
};

class CustomPlotBackend : public Backend {
public:
    CustomPlotBackend() {
        for (int s = 0; s < kSignals; ++s) {
            m_plot.addGraph()->setPen(QPen(QColor::fromHsv(s * 360 / kSignals, 220, 200)));
        }
        m_plot.yAxis->setRange(-1.5, kSignals + 0.5);
        m_plot.resize(kWidth, kHeight);
    }
    QWidget* widget() override { return &m_plot; }
    int PlotWidth() override { return m_plot.axisRect()->width() > 0 ? m_plot.axisRect()->width() : kWidth; }
    void Show(int signal, const std::vector<PlotPoint>& points, double from, double to) override {
        m_keys.resize(static_cast<int>(points.size()));
        m_values.resize(static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            m_keys[static_cast<int>(i)] = points[i].time;
            m_values[static_cast<int>(i)] = points[i].value;
        }
        m_plot.graph(signal)->setData(m_keys, m_values, true);
        m_plot.xAxis->setRange(from, to);
    }
    void Render() override {
        m_plot.replot(QCustomPlot::rpImmediateRefresh);
        m_image = m_plot.grab();
    }

private:
    QCustomPlot m_plot;
    QVector<double> m_keys, m_values;
    QPixmap m_image;
};

class ChartsBackend : public Backend {
public:
    ChartsBackend() {
        m_x.setRange(0, 600);
        m_y.setRange(-1.5, kSignals + 0.5);
        m_chart.addAxis(&m_x, Qt::AlignBottom);
        m_chart.addAxis(&m_y, Qt::AlignLeft);
        m_chart.legend()->hide();
        for (int s = 0; s < kSignals; ++s) {
            auto* series = new QLineSeries;
            series->setPen(QPen(QColor::fromHsv(s * 360 / kSignals, 220, 200)));
            m_chart.addSeries(series);
            series->attachAxis(&m_x);
            series->attachAxis(&m_y);
            m_series.push_back(series);
        }
        m_view.setChart(&m_chart);
        m_view.resize(kWidth, kHeight);
    }
    ~ChartsBackend() override { m_view.setChart(new QChart); }  // the chart is a member
    QWidget* widget() override { return &m_view; }
    int PlotWidth() override {
        const int width = static_cast<int>(m_chart.plotArea().width());
        return width > 0 ? width : kWidth;
    }
    void Show(int signal, const std::vector<PlotPoint>& points, double from, double to) override {
        m_points.resize(static_cast<qsizetype>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) m_points[static_cast<qsizetype>(i)] = {points[i].time, points[i].value};
        m_series[signal]->replace(m_points);
        m_x.setRange(from, to);
    }
    void Render() override { m_image = m_view.grab(); }

private:
    QChart m_chart;
    QValueAxis m_x, m_y;
    QChartView m_view;
    std::vector<QLineSeries*> m_series;
    QList<QPointF> m_points;
    QPixmap m_image;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int redraws = test::PositiveOption(argc, argv, "--redraws", 100);
    bool charts = false;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--library") == 0) charts = std::strcmp(argv[i + 1], "qtcharts") == 0;
    }
    const double step = 0.1;  // seconds the view moves on per redraw
    const auto histories = MakeHistories(static_cast<int>(redraws * step * kRate) + 1);

    std::unique_ptr<Backend> backend;
    if (charts) {
        backend = std::make_unique<ChartsBackend>();
    } else {
        backend = std::make_unique<CustomPlotBackend>();
    }
    backend->widget()->show();
    app.processEvents();
    backend->Render();

    std::vector<double> times, reduceTimes, wallTimes;
    std::vector<PlotPoint> reduced;
    size_t drawn = 0, covered = 0;
    for (int r = 0; r < redraws; ++r) {
        const double from = r * step, to = from + kPointsPerSignal / kRate;
        const double start = CpuMilliseconds();
        const auto wallStart = std::chrono::steady_clock::now();
        const int columns = backend->PlotWidth();
        double reducing = 0;
        for (int s = 0; s < kSignals; ++s) {
            const double reduceStart = CpuMilliseconds();
            histories[s].Reduce(from, to, columns, reduced);
            reducing += CpuMilliseconds() - reduceStart;
            drawn += reduced.size();
            backend->Show(s, reduced, from, to);
        }
        backend->Render();
        times.push_back(CpuMilliseconds() - start);
        wallTimes.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
        reduceTimes.push_back(reducing);
        covered = 0;
        for (const SignalHistory& history : histories) {
            const auto points = history.Points();
            covered += static_cast<size_t>(std::count_if(points.begin(), points.end(), [&](const PlotPoint& p) {
                return p.time >= from && p.time <= to;
            }));
        }
    }
    std::sort(times.begin(), times.end());
    std::sort(reduceTimes.begin(), reduceTimes.end());
    std::sort(wallTimes.begin(), wallTimes.end());
    const auto at = [&](double q) { return times[std::min(times.size() - 1, static_cast<size_t>(q * times.size()))]; };
    std::printf("library=%s redraws=%d columns=%d drawn_points_per_redraw=%zu\n", charts ? "qtcharts" : "qcustomplot",
                redraws, backend->PlotWidth(), drawn / redraws);
    std::printf("redraw_ms_median=%.1f redraw_ms_max=%.1f reduce_ms_median=%.1f (time on one core; wall clock p99 %.1f)\n",
                at(0.5), times.back(), reduceTimes[reduceTimes.size() / 2], wallTimes[wallTimes.size() * 99 / 100]);
    std::printf("points=%zu redraw_ms_p99=%.1f\n", covered, at(0.99));
    return 0;
}
