// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signal_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <qcustomplot.h>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QRubberBand>
#include <QToolButton>
#include <QVBoxLayout>

namespace tovrin::gui {
namespace {

constexpr int kTickMs = 50;
constexpr size_t kAxesPerPlot = 3;

QColor SignalColour(size_t index) {
    static const QColor colours[] = {QColor(31, 119, 180),  QColor(214, 39, 40),   QColor(44, 160, 44),
                                     QColor(148, 103, 189), QColor(255, 127, 14),  QColor(23, 190, 207),
                                     QColor(140, 86, 75),   QColor(227, 119, 194), QColor(127, 127, 127)};
    return colours[index % std::size(colours)];
}

QIcon ColourIcon(const QColor& colour) {
    QPixmap square(12, 12);
    square.fill(colour);
    return QIcon(square);
}

}  // namespace

SignalPlot::SignalPlot(QWidget* parent)
    : QWidget(parent),
      m_plot(new QCustomPlot(this)),
      m_legends(new QVBoxLayout),
      m_status(new QLabel(this)),
      m_box(new QRubberBand(QRubberBand::Rectangle, m_plot)) {
    auto* buttons = new QHBoxLayout;
    m_pause = AddButton(true);
    m_follow = AddButton(true);
    m_follow->setChecked(true);
    m_full = AddButton(false);
    m_clear = AddButton(false);
    m_csv = AddButton(false);
    m_csv->setPopupMode(QToolButton::InstantPopup);
    m_csv->setMenu(new QMenu(m_csv));
    m_png = AddButton(false);
    // Two short rows, so that the buttons never make the window wider.
    for (QToolButton* button : {m_pause, m_follow, m_full, m_clear}) buttons->addWidget(button);
    buttons->addStretch();
    auto* exports = new QHBoxLayout;
    exports->addWidget(m_csv);
    exports->addWidget(m_png);
    // The status may be long: it gives way rather than widen the window.
    m_status->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    exports->addWidget(m_status, 1);
    auto* plots = new QHBoxLayout;
    // Where room is short the plot keeps the most of it.
    plots->addWidget(m_plot, 3);
    plots->addLayout(m_legends, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addLayout(exports);
    layout->addLayout(plots, 1);

    m_plot->setInteractions(QCP::iRangeDrag | QCP::iRangeZoom);
    m_plot->setMouseTracking(true);
    m_plot->installEventFilter(this);
    m_plot->setFocusPolicy(Qt::ClickFocus);
    m_plot->plotLayout()->setRowSpacing(0);
    AddPane();
    connect(m_pause, &QToolButton::toggled, this, [this] { Redraw(); });
    connect(m_follow, &QToolButton::toggled, this, [this] { Redraw(); });
    connect(m_full, &QToolButton::clicked, this, &SignalPlot::ShowFullView);
    connect(m_clear, &QToolButton::clicked, this, &SignalPlot::RemoveSignals);
    connect(m_csv->menu(), &QMenu::aboutToShow, this, &SignalPlot::OfferCsvRanges);
    connect(m_png, &QToolButton::clicked, this, &SignalPlot::AskPng);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        PlotWanted();
        m_changed = HistoriesGrew() || m_changed;
        if (m_changed && !Paused()) Redraw();
    });
    m_tick.start(kTickMs);
    SetEnglish(true);
}

SignalPlot::~SignalPlot() = default;

QString SignalPlot::Text(PlotText text) const { return QString::fromUtf8(PlotTextFor(text, m_english)); }

std::vector<QWidget*> SignalPlot::Buttons() const { return {m_pause, m_follow, m_full, m_clear, m_csv, m_png}; }

QToolButton* SignalPlot::AddButton(bool checkable) {
    auto* button = new QToolButton(this);
    button->setCheckable(checkable);
    return button;
}

PlotPane& SignalPlot::AddPane() {
    QCPAxisRect* area = m_panes.empty() ? m_plot->axisRect() : new QCPAxisRect(m_plot);
    if (!m_panes.empty()) {
        m_plot->plotLayout()->addElement(static_cast<int>(m_panes.size()), 0, area);
        area->setMarginGroup(QCP::msLeft | QCP::msRight, m_panes.front()->Area().marginGroup(QCP::msLeft));
        area->axis(QCPAxis::atBottom)->setRange(m_panes.front()->Time().range());
    } else {
        area->setMarginGroup(QCP::msLeft | QCP::msRight, new QCPMarginGroup(m_plot));
    }
    auto* legend = new QListWidget(this);
    legend->setSelectionMode(QAbstractItemView::ExtendedSelection);
    legend->setContextMenuPolicy(Qt::CustomContextMenu);
    legend->setMaximumWidth(fontMetrics().averageCharWidth() * 40);
    // Room for a reading such as "= -1234.5 rpm" in full.
    legend->setMinimumWidth(fontMetrics().averageCharWidth() * 6);
    legend->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    legend->installEventFilter(this);
    legend->setDragDropMode(QAbstractItemView::NoDragDrop);
    // A narrow legend still shows where a name begins and the value at its end.
    legend->setTextElideMode(Qt::ElideMiddle);
    legend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_legends->addWidget(legend, 1);
    connect(legend, &QWidget::customContextMenuRequested, this, [this, legend](QPoint at) {
        for (size_t p = 0; p < m_panes.size(); ++p)
            if (&m_panes[p]->Legend() == legend) ShowLegendMenu(p, at);
    });
    m_panes.push_back(std::make_unique<PlotPane>(*m_plot, *area, *legend));
    PlotPane& pane = *m_panes.back();
    connect(&pane.Time(), qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this](const QCPRange& range) {
        if (!m_settingRange) OnUserMovedTime(range);
    });
    SetEnglish(m_english);
    return pane;
}

void SignalPlot::RemovePane(size_t pane) {
    if (pane == 0 || pane >= m_panes.size()) return;
    for (const auto& signal : m_signals)
        if (signal && signal->pane > pane) --signal->pane;
    QListWidget& legend = m_panes[pane]->Legend();
    QCPAxisRect& area = m_panes[pane]->Area();
    m_panes.erase(m_panes.begin() + static_cast<std::ptrdiff_t>(pane));
    delete &legend;
    m_plot->plotLayout()->remove(&area);
    m_plot->plotLayout()->simplify();
}

// The first plot that has the unit's axis or room for one more; past that, a new plot,
// so that the axes never squeeze the data to a sliver.
size_t SignalPlot::PaneWithRoomFor(const std::string& unit) const {
    for (size_t p = 0; p < m_panes.size(); ++p)
        if (m_panes[p]->Axes().contains(unit) || m_panes[p]->Axes().size() < kAxesPerPlot) return p;
    return m_panes.size();
}

int SignalPlot::AddSignal(const std::string& name, const std::string& unit, const SignalHistory* drawn, bool steps,
                          int pane) {
    for (size_t s = 0; s < m_signals.size(); ++s)
        if (m_signals[s] && m_signals[s]->name == name) return static_cast<int>(s);
    const size_t target = pane < 0 ? PaneWithRoomFor(unit) : std::min(static_cast<size_t>(pane), m_panes.size());
    PlotPane& plot = target == m_panes.size() ? AddPane() : *m_panes[target];
    auto signal = std::make_unique<Signal>();
    if (drawn) signal->history = drawn;
    signal->name = name;
    signal->unit = unit;
    signal->steps = steps;
    signal->pane = target;
    const QColor colour = SignalColour(m_signals.size());
    signal->graph = m_plot->addGraph(&plot.Time(), &plot.AxisFor(unit, Text(PlotText::NoUnit)));
    signal->graph->setPen(QPen(colour, 1.5));
    signal->graph->setLineStyle(steps ? QCPGraph::lsStepLeft : QCPGraph::lsLine);
    signal->graph->setName(QString::fromStdString(name));
    plot.ColourAxes();
    auto* entry = new QListWidgetItem(ColourIcon(colour), QString::fromStdString(name), &plot.Legend());
    entry->setData(Qt::UserRole, QString::fromStdString(name));
    m_signals.push_back(std::move(signal));
    m_changed = true;
    UpdateLegends();
    return static_cast<int>(m_signals.size()) - 1;
}

int SignalPlot::SignalCount() const {
    return static_cast<int>(
        std::count_if(m_signals.begin(), m_signals.end(), [](const auto& s) { return s != nullptr; }));
}

std::vector<std::string> SignalPlot::SignalsIn(int pane) const {
    std::vector<std::string> names;
    for (const auto& signal : m_signals)
        if (signal && static_cast<int>(signal->pane) == pane) names.push_back(signal->name);
    return names;
}

SignalPlot::Signal* SignalPlot::Find(const std::string& name) const {
    for (const auto& signal : m_signals)
        if (signal && signal->name == name) return signal.get();
    return nullptr;
}

void SignalPlot::RemoveSignal(const std::string& name) {
    for (size_t s = 0; s < m_signals.size(); ++s)
        if (m_signals[s] && m_signals[s]->name == name) RemoveAt(s);
    m_changed = true;
    Redraw();
}

void SignalPlot::RemoveAt(size_t signal) {
    Signal& removed = *m_signals[signal];
    PlotPane& pane = *m_panes[removed.pane];
    m_plot->removeGraph(removed.graph);
    pane.DropUnusedAxes();
    pane.ColourAxes();
    QListWidget& legend = pane.Legend();
    for (int row = 0; row < legend.count(); ++row)
        if (legend.item(row)->data(Qt::UserRole).toString().toStdString() == removed.name) delete legend.takeItem(row);
    m_signals[signal].reset();
}

// The signal keeps its number and its points: only its axes and legend entry change plot.
void SignalPlot::MoveSignal(const std::string& name, int pane) {
    Signal* signal = Find(name);
    if (!signal || pane < 0) return;
    const size_t target = std::min(static_cast<size_t>(pane), m_panes.size());
    if (target == signal->pane) return;
    PlotPane& to = target == m_panes.size() ? AddPane() : *m_panes[target];
    PlotPane& from = *m_panes[signal->pane];
    signal->graph->setKeyAxis(&to.Time());
    signal->graph->setValueAxis(&to.AxisFor(signal->unit, Text(PlotText::NoUnit)));
    signal->pane = target;
    from.DropUnusedAxes();
    from.ColourAxes();
    to.ColourAxes();
    QListWidget& legend = from.Legend();
    for (int row = 0; row < legend.count(); ++row) {
        if (legend.item(row)->data(Qt::UserRole).toString().toStdString() == name) {
            to.Legend().addItem(legend.takeItem(row));
            break;
        }
    }
    m_changed = true;
    Redraw();
}

void SignalPlot::RemoveSignals() {
    for (size_t s = 0; s < m_signals.size(); ++s)
        if (m_signals[s]) RemoveAt(s);
    m_signals.clear();
    m_wanted.clear();
    while (m_panes.size() > 1) RemovePane(m_panes.size() - 1);
    m_panes.front()->SetValuesChosen(false);
    ClearPoints();
}

void SignalPlot::ClearPoints() {
    for (const auto& signal : m_signals)
        if (signal) signal->own = SignalHistory();
    m_points = 0;
    m_changed = false;
    Redraw();
}

void SignalPlot::Append(int signal, double time, double value) {
    Signal* appended = m_signals.at(static_cast<size_t>(signal)).get();
    if (!appended) return;
    appended->own.Append(time, value);
    m_changed = true;
}

void SignalPlot::FillPlotInMenu(QMenu& menu, const std::function<void(int pane)>& plotIn) const {
    for (int pane = 0; pane < PaneCount(); ++pane)
        menu.addAction(Text(PlotText::PlotNumber).arg(pane + 1), [plotIn, pane] { plotIn(pane); });
    menu.addAction(Text(PlotText::NewPlot), [plotIn, count = PaneCount()] { plotIn(count); });
}

bool SignalPlot::Paused() const { return m_pause->isChecked(); }
bool SignalPlot::Following() const { return m_follow->isChecked(); }
void SignalPlot::SetPaused(bool paused) { m_pause->setChecked(paused); }
void SignalPlot::SetFollow(bool follow) { m_follow->setChecked(follow); }
void SignalPlot::SetFollowSpan(double seconds) { m_followSpan = seconds; }

void SignalPlot::SetEnglish(bool english) {
    m_english = english;
    const struct {
        QToolButton* button;
        PlotText text, name;
    } buttons[] = {
        {m_pause, PlotText::Pause, PlotText::PauseName},
        {m_follow, PlotText::Follow, PlotText::FollowName},
        {m_full, PlotText::FullView, PlotText::FullViewName},
        {m_clear, PlotText::Clear, PlotText::ClearName},
        {m_csv, PlotText::Csv, PlotText::CsvName},
        {m_png, PlotText::Png, PlotText::PngName},
    };
    for (const auto& button : buttons) {
        button.button->setText(Text(button.text));
        button.button->setAccessibleName(Text(button.name));
    }
    m_plot->setAccessibleName(Text(PlotText::PlotName));
    for (size_t p = 0; p < m_panes.size(); ++p) {
        PlotPane& pane = *m_panes[p];
        pane.Legend().setAccessibleName(Text(PlotText::LegendName));
        pane.RelabelNoUnit(Text(PlotText::NoUnit));
        // One time axis title, under the lowest plot.
        pane.Time().setLabel(p + 1 == m_panes.size() ? Text(PlotText::TimeAxis) : QString());
    }
    m_plot->replot();
}

}  // namespace tovrin::gui
