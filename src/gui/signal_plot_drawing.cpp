// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing: the time range in view, the histories cut to the pixel columns, the value
// axes fitted and the legends read at the cursor.
#include "gui/signal_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <qcustomplot.h>
#include <QAccessible>
#include <QListWidget>

#include "text/number_text.h"

namespace tovrin::gui {
namespace {

// A little room above and below the values.
QCPRange WithRoom(QCPRange range) {
    const double room = range.size() > 0 ? range.size() * 0.05 : std::max(1.0, std::fabs(range.lower) * 0.05);
    return QCPRange(range.lower - room, range.upper + room);
}

}  // namespace

bool SignalPlot::HistoriesGrew() {
    size_t points = 0;
    for (const auto& signal : m_signals)
        if (signal) points += signal->history->Count();
    return std::exchange(m_points, points) != points;
}

std::optional<std::pair<double, double>> SignalPlot::TimeSpan() const {
    std::optional<std::pair<double, double>> span;
    for (const auto& signal : m_signals) {
        if (!signal || !signal->history->First()) continue;
        const double first = signal->history->First()->time, latest = signal->history->Latest()->time;
        span =
            span ? std::pair(std::min(span->first, first), std::max(span->second, latest)) : std::pair(first, latest);
    }
    return span;
}

void SignalPlot::OnUserMovedTime(const QCPRange& range) {
    m_settingRange = true;
    SetFollow(false);  // the user looks elsewhere now
    m_settingRange = false;
    SetTime(range);
    Redraw();
}

void SignalPlot::SetTime(const QCPRange& range) {
    const bool setting = std::exchange(m_settingRange, true);
    for (const auto& pane : m_panes) pane->Time().setRange(range);
    m_settingRange = setting;
}

void SignalPlot::ShowFullView() {
    SetFollow(false);
    for (const auto& pane : m_panes) pane->SetValuesChosen(false);
    if (const auto span = TimeSpan()) SetTime(QCPRange(span->first, std::max(span->second, span->first + 1e-3)));
    Redraw();
}

void SignalPlot::Redraw() {
    HistoriesGrew();
    if (Following() && !Paused()) {
        // From the first point on, never before it.
        if (const auto span = TimeSpan()) {
            const double from = std::max(span->first, span->second - m_followSpan);
            SetTime(QCPRange(from, from + m_followSpan));
        }
    }
    // The value axes' labels set the plot area's width, known after a replot: when it
    // changed, the columns are cut anew (a few times at most, should the labels keep
    // changing the width).
    int columns = 0;
    for (int pass = 0; pass < 3 && columns != m_plot->axisRect()->width(); ++pass) {
        columns = m_plot->axisRect()->width();
        Reduce(std::max(1, columns));
        m_plot->replot();
    }
    UpdateLegends();
    m_changed = false;
}

void SignalPlot::Reduce(int columns) {
    const QCPRange time = m_plot->xAxis->range();
    QVector<double> keys, values;
    for (const auto& signal : m_signals) {
        if (!signal) continue;
        signal->history->Reduce(time.lower, time.upper, columns, m_reduced);
        keys.resize(static_cast<qsizetype>(m_reduced.size()));
        values.resize(static_cast<qsizetype>(m_reduced.size()));
        for (size_t i = 0; i < m_reduced.size(); ++i) {
            keys[static_cast<qsizetype>(i)] = m_reduced[i].time;
            values[static_cast<qsizetype>(i)] = m_reduced[i].value;
        }
        signal->graph->setData(keys, values, true);
    }
    for (const auto& pane : m_panes) FitValues(*pane);
}

// Each unit's axis spans the values its signals show, unless the user chose its range.
void SignalPlot::FitValues(PlotPane& pane) {
    if (pane.ValuesChosen()) return;
    for (const auto& [unit, axis] : pane.Axes()) {
        std::optional<QCPRange> range;
        for (QCPGraph* graph : axis->graphs()) {
            bool found = false;
            const QCPRange shown = graph->getValueRange(found, QCP::sdBoth, m_plot->xAxis->range());
            if (found)
                range =
                    range ? QCPRange(std::min(range->lower, shown.lower), std::max(range->upper, shown.upper)) : shown;
        }
        axis->setRange(range ? WithRoom(*range) : QCPRange(0, 1));
    }
}

// Each entry: the signal's name, and its value at the cursor line (else its latest) and unit.
void SignalPlot::UpdateLegends() {
    for (const auto& signal : m_signals) {
        if (!signal) continue;
        std::optional<double> value;
        if (m_cursor) {
            value = signal->history->ValueAt(*m_cursor);
        } else if (const auto latest = signal->history->Latest()) {
            value = latest->value;
        }
        // The value on a line of its own, so that a narrow legend cuts only the name.
        QString reading;
        if (value)
            reading =
                QStringLiteral("= ") + (std::isnan(*value) ? QString() : QString::fromStdString(ShortestText(*value)));
        if (!signal->unit.empty())
            reading += (reading.isEmpty() ? QString() : QStringLiteral(" ")) + QString::fromStdString(signal->unit);
        const QString text = QString::fromStdString(signal->name) + QLatin1Char('\n') + reading;
        QListWidget& legend = m_panes[signal->pane]->Legend();
        for (int row = 0; row < legend.count(); ++row) {
            QListWidgetItem* entry = legend.item(row);
            if (entry->data(Qt::UserRole).toString().toStdString() == signal->name && entry->text() != text) {
                entry->setText(text);
                entry->setToolTip(text);
                QAccessibleEvent changed(&legend, QAccessible::NameChanged);
                changed.setChild(row);
                QAccessible::updateAccessibility(&changed);
            }
        }
    }
}

}  // namespace tovrin::gui
