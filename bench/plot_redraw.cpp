// SPDX-License-Identifier: GPL-3.0-or-later
// Redraw time of a live plot holding 16 signals x 600,000 points (10 minutes at 1 kHz):
// each redraw reduces every signal to at most two points per pixel column, hands the
// result to the plot and renders the widget, as follow mode does while data arrive.
// --redraws N (default 100).
#include <time.h>

#include <qcustomplot.h>
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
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

class Plot {
public:
    Plot() {
        for (int s = 0; s < kSignals; ++s) {
            m_plot.addGraph()->setPen(QPen(QColor::fromHsv(s * 360 / kSignals, 220, 200)));
        }
        m_plot.yAxis->setRange(-1.5, kSignals + 0.5);
        m_plot.resize(kWidth, kHeight);
    }
    QWidget* widget() { return &m_plot; }
    int PlotWidth() { return m_plot.axisRect()->width() > 0 ? m_plot.axisRect()->width() : kWidth; }
    void Show(int signal, const std::vector<PlotPoint>& points, double from, double to) {
        m_keys.resize(static_cast<int>(points.size()));
        m_values.resize(static_cast<int>(points.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            m_keys[static_cast<int>(i)] = points[i].time;
            m_values[static_cast<int>(i)] = points[i].value;
        }
        m_plot.graph(signal)->setData(m_keys, m_values, true);
        m_plot.xAxis->setRange(from, to);
    }
    void Render() {
        m_plot.replot(QCustomPlot::rpImmediateRefresh);
        m_image = m_plot.grab();
    }

private:
    QCustomPlot m_plot;
    QVector<double> m_keys, m_values;
    QPixmap m_image;
};

double Percentile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, static_cast<size_t>(q * static_cast<double>(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int redraws = test::PositiveOption(argc, argv, "--redraws", 100);
    const double step = 0.1;  // seconds the view moves on per redraw
    const auto histories = MakeHistories(static_cast<int>(redraws * step * kRate) + 1);

    Plot plot;
    plot.widget()->show();
    app.processEvents();
    plot.Render();

    std::vector<double> cpu, reducing, wall;
    std::vector<PlotPoint> reduced;
    size_t drawn = 0;
    double from = 0, to = 0;
    for (int r = 0; r < redraws; ++r) {
        from = r * step;
        to = from + kPointsPerSignal / kRate;
        const double start = CpuMilliseconds();
        const auto wallStart = std::chrono::steady_clock::now();
        const int columns = plot.PlotWidth();
        double reduceMs = 0;
        for (int s = 0; s < kSignals; ++s) {
            const double reduceStart = CpuMilliseconds();
            histories[s].Reduce(from, to, columns, reduced);
            reduceMs += CpuMilliseconds() - reduceStart;
            drawn += reduced.size();
            plot.Show(s, reduced, from, to);
        }
        plot.Render();
        cpu.push_back(CpuMilliseconds() - start);
        wall.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count());
        reducing.push_back(reduceMs);
    }
    // The points the last view spans, appended at i / kRate seconds.
    size_t covered = 0;
    for (int i = 0; i < kPointsPerSignal + static_cast<int>(redraws * step * kRate) + 1; ++i)
        covered += i / kRate >= from && i / kRate <= to ? kSignals : 0;
    std::printf("redraws=%d columns=%d drawn_points_per_redraw=%zu\n", redraws, plot.PlotWidth(), drawn / redraws);
    std::printf("redraw_ms_median=%.1f reduce_ms_median=%.1f (time on one core) wall_ms_p99=%.1f\n",
                Percentile(cpu, 0.5), Percentile(reducing, 0.5), Percentile(wall, 0.99));
    std::printf("points=%zu redraw_ms_p99=%.1f\n", covered, Percentile(cpu, 0.99));
    return 0;
}
