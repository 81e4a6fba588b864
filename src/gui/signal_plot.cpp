// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signal_plot.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <qcustomplot.h>
#include <QAccessible>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QRubberBand>
#include <QSaveFile>
#include <QToolButton>
#include <QVBoxLayout>

#include "gui/plot_size_dialog.h"
#include "gui/save_file_dialog.h"
#include "signals/plot_csv.h"
#include "text/number_text.h"

namespace tovrin::gui {
namespace {

// Every tick, waiting signals are looked up and new points are redrawn.
constexpr int kTickMs = 50;
constexpr double kWheelZoom = 0.85;  // of the range per wheel notch

// Colours follow the order of adding, counted over every slot of m_signals including removed ones,
// and repeat after nine: the tenth signal takes the first colour again.
QColor SignalColour(size_t index) {
    static const QColor colours[] = {QColor(31, 119, 180),  QColor(214, 39, 40),   QColor(44, 160, 44),
                                     QColor(148, 103, 189), QColor(255, 127, 14),  QColor(23, 190, 207),
                                     QColor(140, 86, 75),   QColor(227, 119, 194), QColor(127, 127, 127)};
    return colours[index % std::size(colours)];
}

QIcon ColourIcon(const QColor& colour) {
    // A 12-pixel square filled with the signal's colour is shown beside its legend entry.
    QPixmap square(12, 12);
    square.fill(colour);
    return QIcon(square);
}

// A little room above and below the values.
QCPRange WithRoom(QCPRange range) {
    // Adds five per cent of the span on each side. A flat range gets at least 1, or 5% of its
    // value: 100..100 becomes 95..105, and 0..0 becomes -1..1.
    const double room = range.size() > 0 ? range.size() * 0.05 : std::max(1.0, std::fabs(range.lower) * 0.05);
    return QCPRange(range.lower - room, range.upper + room);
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
    // InstantPopup opens the range menu on any click, not only on the arrow.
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
    // The filter sees the plot's events before the plot does, so Ctrl+wheel and Shift+drag are
    // taken before the plot's own zoom and drag.
    m_plot->installEventFilter(this);
    m_plot->setFocusPolicy(Qt::ClickFocus);
    // There is no space between stacked plot rows, so they read as one column over a shared time
    // axis.
    m_plot->plotLayout()->setRowSpacing(0);
    // The first pane is made here, so at least one pane always exists.
    AddPane();
    connect(m_pause, &QToolButton::toggled, this, [this] { Redraw(); });
    connect(m_follow, &QToolButton::toggled, this, [this] { Redraw(); });
    connect(m_full, &QToolButton::clicked, this, &SignalPlot::ShowFullView);
    connect(m_clear, &QToolButton::clicked, this, &SignalPlot::RemoveSignals);
    connect(m_csv->menu(), &QMenu::aboutToShow, this, &SignalPlot::OfferCsvRanges);
    connect(m_png, &QToolButton::clicked, this, &SignalPlot::AskPng);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        // HistoriesGrew is called before m_changed is read, so the point count is brought up to
        // date on every tick. The redraw happens only when something changed and the view is not
        // paused.
        PlotWanted();
        m_changed = HistoriesGrew() || m_changed;
        if (m_changed && !Paused()) Redraw();
    });
    m_tick.start(kTickMs);
    // Sets every caption. English is used until the caller chooses otherwise.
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
    // The first pane reuses the plot's built-in axis rect; each later pane is a new rect added as
    // the next row.
    QCPAxisRect* area = m_panes.empty() ? m_plot->axisRect() : new QCPAxisRect(m_plot);
    if (!m_panes.empty()) {
        m_plot->plotLayout()->addElement(static_cast<int>(m_panes.size()), 0, area);
        // Sharing the first pane's margin group lines up the left and right edges of all plot
        // areas, so their time axes match pixel for pixel.
        area->setMarginGroup(QCP::msLeft | QCP::msRight, m_panes.front()->Area().marginGroup(QCP::msLeft));
        // A new pane starts on the time range the other panes already show.
        area->axis(QCPAxis::atBottom)->setRange(m_panes.front()->Time().range());
    } else {
        area->setMarginGroup(QCP::msLeft | QCP::msRight, new QCPMarginGroup(m_plot));
    }
    auto* legend = new QListWidget(this);
    legend->setSelectionMode(QAbstractItemView::ExtendedSelection);
    legend->setContextMenuPolicy(Qt::CustomContextMenu);
    // Legends are 6 to 40 average characters wide, and with the Ignored width policy they give way
    // first.
    legend->setMaximumWidth(fontMetrics().averageCharWidth() * 40);
    legend->setMinimumWidth(fontMetrics().averageCharWidth() * 6);
    legend->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    legend->installEventFilter(this);
    legend->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_legends->addWidget(legend, 1);
    connect(legend, &QWidget::customContextMenuRequested, this, [this, legend](QPoint at) {
        // The pane is found by its legend at the time of the click, since removing panes shifts
        // the indices.
        for (size_t p = 0; p < m_panes.size(); ++p)
            if (&m_panes[p]->Legend() == legend) ShowLegendMenu(p, at);
    });
    m_panes.push_back(std::make_unique<PlotPane>(*m_plot, *area, *legend));
    PlotPane& pane = *m_panes.back();
    // Time changes made by the code set m_settingRange first, so only the user's drags and wheel
    // reach OnUserMovedTime.
    connect(&pane.Time(), qOverload<const QCPRange&>(&QCPAxis::rangeChanged), this, [this](const QCPRange& range) {
        if (!m_settingRange) OnUserMovedTime(range);
    });
    // Reapplies the captions, so the new legend gets its name and the time axis title moves to the
    // lowest plot.
    SetEnglish(m_english);
    return pane;
}

void SignalPlot::RemovePane(size_t pane) {
    // Pane 0 is never removed, and neither is an index past the end.
    if (pane == 0 || pane >= m_panes.size()) return;
    // Signals in later panes move up one index to follow the erased pane.
    for (const auto& signal : m_signals)
        if (signal && signal->pane > pane) --signal->pane;
    QListWidget& legend = m_panes[pane]->Legend();
    QCPAxisRect& area = m_panes[pane]->Area();
    m_panes.erase(m_panes.begin() + static_cast<std::ptrdiff_t>(pane));
    // The legend is deleted here. QCustomPlot's layout remove deletes the area, and simplify
    // closes the empty row.
    delete &legend;
    m_plot->plotLayout()->remove(&area);
    m_plot->plotLayout()->simplify();
}

int SignalPlot::AddSignal(const std::string& name, const std::string& unit, const SignalHistory* drawn, bool steps,
                          int pane) {
    // A name that is already plotted gives back its index; nothing is added twice.
    for (size_t s = 0; s < m_signals.size(); ++s)
        if (m_signals[s] && m_signals[s]->name == name) return static_cast<int>(s);
    // A negative pane means the first one. One past the last, or any larger index, makes a new
    // pane at the end: pane 7 with two panes lands in new pane 2.
    const size_t target = pane < 0 ? 0 : std::min(static_cast<size_t>(pane), m_panes.size());
    PlotPane& plot = target == m_panes.size() ? AddPane() : *m_panes[target];
    auto signal = std::make_unique<Signal>();
    if (drawn) signal->history = drawn;
    signal->name = name;
    signal->unit = unit;
    signal->steps = steps;
    signal->pane = target;
    const QColor colour = SignalColour(m_signals.size());
    // The graph sits on its pane's time axis and on the axis for its unit, which AxisFor makes on
    // first use.
    signal->graph = m_plot->addGraph(&plot.Time(), &plot.AxisFor(unit, Text(PlotText::NoUnit)));
    signal->graph->setPen(QPen(colour, 1.5));
    // lsStepLeft holds each value until the next point.
    signal->graph->setLineStyle(steps ? QCPGraph::lsStepLeft : QCPGraph::lsLine);
    signal->graph->setName(QString::fromStdString(name));
    plot.ColourAxes();
    auto* entry = new QListWidgetItem(ColourIcon(colour), QString::fromStdString(name), &plot.Legend());
    // The bare name is kept in UserRole because the entry's text later gets the value and unit
    // appended; lookups match on this role.
    entry->setData(Qt::UserRole, QString::fromStdString(name));
    m_signals.push_back(std::move(signal));
    m_changed = true;
    UpdateLegends();
    return static_cast<int>(m_signals.size()) - 1;
}

int SignalPlot::SignalCount() const {
    // Removed signals leave null slots, which are not counted.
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
    // Every slot with that name is removed. Each slot stays in place as null, so indices handed
    // out by AddSignal stay valid.
    for (size_t s = 0; s < m_signals.size(); ++s)
        if (m_signals[s] && m_signals[s]->name == name) RemoveAt(s);
    m_changed = true;
    Redraw();
}

void SignalPlot::RemoveAt(size_t signal) {
    Signal& removed = *m_signals[signal];
    PlotPane& pane = *m_panes[removed.pane];
    // The graph is removed first, so DropUnusedAxes finds its unit's axis unused if it was the
    // last graph on it, and ColourAxes counts one signal fewer.
    m_plot->removeGraph(removed.graph);
    pane.DropUnusedAxes();
    pane.ColourAxes();
    QListWidget& legend = pane.Legend();
    for (int row = 0; row < legend.count(); ++row)
        if (legend.item(row)->data(Qt::UserRole).toString().toStdString() == removed.name) delete legend.takeItem(row);
    // The slot is reset to null rather than erased, keeping the other signals' indices.
    m_signals[signal].reset();
}

void SignalPlot::RemoveSignals() {
    for (size_t s = 0; s < m_signals.size(); ++s)
        if (m_signals[s]) RemoveAt(s);
    // The slots are cleared only after every graph is gone; new indices start again from 0.
    m_signals.clear();
    m_wanted.clear();
    while (m_panes.size() > 1) RemovePane(m_panes.size() - 1);
    // The loop above removes panes from the last down to the first, which stays; its value axes go
    // back to automatic fitting.
    m_panes.front()->SetValuesChosen(false);
    ClearPoints();
}

void SignalPlot::ClearPoints() {
    // Only the points given to Append are dropped; a history passed to AddSignal is not touched.
    for (const auto& signal : m_signals)
        if (signal) signal->own = SignalHistory();
    // The point count and change flag start again, and Redraw counts the points anew.
    m_points = 0;
    m_changed = false;
    Redraw();
}

void SignalPlot::Append(int signal, double time, double value) {
    // at() throws for an index past the end. The slot of a removed signal is null, and the point
    // is dropped.
    Signal* appended = m_signals.at(static_cast<size_t>(signal)).get();
    if (!appended) return;
    appended->own.Append(time, value);
    // This only marks the change; the next tick redraws.
    m_changed = true;
}

void SignalPlot::FillPlotInMenu(QMenu& menu, const std::function<void(int pane)>& plotIn) const {
    // Entries are numbered from 1 but pass the 0-based pane. "New plot" passes PaneCount(), which
    // AddSignal turns into a new pane.
    for (int pane = 0; pane < PaneCount(); ++pane)
        menu.addAction(Text(PlotText::PlotNumber).arg(pane + 1), [plotIn, pane] { plotIn(pane); });
    menu.addAction(Text(PlotText::NewPlot), [plotIn, count = PaneCount()] { plotIn(count); });
}

int SignalPlot::PaneAt(QPoint at) const {
    for (size_t p = 0; p < m_panes.size(); ++p) {
        const QWidget& legend = m_panes[p]->Legend();
        // A point over a legend picks that legend's pane first; otherwise the plot area under the
        // point, or -1 if none.
        if (QRect(legend.mapTo(this, QPoint(0, 0)), legend.size()).contains(at)) return static_cast<int>(p);
    }
    const auto pane = PaneOfPlotPoint(m_plot->mapFrom(this, at));
    return pane ? static_cast<int>(*pane) : -1;
}

std::optional<size_t> SignalPlot::PaneOfPlotPoint(QPoint at) const {
    // outerRect includes the axes' margins, so a point on a value axis's labels counts for its
    // pane.
    for (size_t p = 0; p < m_panes.size(); ++p)
        if (m_panes[p]->Area().outerRect().contains(at)) return p;
    return std::nullopt;
}

// Panes are joined by ';' and names by ',': two panes holding A, B and C give "A,B;C".
std::string SignalPlot::Arrangement() const {
    std::string text;
    for (int pane = 0; pane < PaneCount(); ++pane) {
        if (pane > 0) text += ';';
        std::vector<std::string> names = SignalsIn(pane);
        // Those still waiting for their first frame belong to the arrangement too.
        if (static_cast<size_t>(pane) < m_wanted.size())
            names.insert(names.end(), m_wanted[pane].begin(), m_wanted[pane].end());
        for (size_t n = 0; n < names.size(); ++n) text += (n > 0 ? "," : "") + names[n];
    }
    return text;
}

void SignalPlot::TakeArrangement(const std::string& arrangement) {
    RemoveSignals();
    std::vector<std::vector<std::string>> wanted(1);
    std::string name;
    // The appended ';' closes the last name and pane. Empty names, such as from doubled commas,
    // are dropped.
    for (const char c : arrangement + ';') {
        if (c == ',' || c == ';') {
            if (!name.empty()) wanted.back().push_back(name);
            name.clear();
            if (c == ';') wanted.emplace_back();
        } else {
            name += c;
        }
    }
    // The final ';' opened one pane too many, which is dropped here: "A,B;C" gives {{A,B},{C}},
    // and an empty text gives one empty pane.
    wanted.pop_back();
    m_wanted = std::move(wanted);
    while (m_panes.size() < m_wanted.size()) AddPane();
    // Panes are made first, so every pane in the arrangement exists before its signals are found.
    // Signals found now are plotted at once; the rest wait in m_wanted for later ticks.
    PlotWanted();
}

void SignalPlot::PlotWanted() {
    for (size_t pane = 0; pane < m_wanted.size(); ++pane) {
        std::vector<std::string>& names = m_wanted[pane];
        for (auto name = names.begin(); name != names.end();) {
            std::optional<Source> found;
            // The finders are asked in order, and the first answer wins.
            for (auto finder = m_finders.begin(); !found && finder != m_finders.end(); ++finder)
                found = (*finder)(*name);
            if (!found) {
                ++name;
                continue;
            }
            AddSignal(*name, found->unit, found->history, found->steps, static_cast<int>(pane));
            // A placed name leaves m_wanted. erase returns the next name, so the iterator advances
            // by hand only past names not found.
            name = names.erase(name);
        }
    }
}

bool SignalPlot::Paused() const { return m_pause->isChecked(); }
bool SignalPlot::Following() const { return m_follow->isChecked(); }
void SignalPlot::SetPaused(bool paused) { m_pause->setChecked(paused); }
void SignalPlot::SetFollow(bool follow) { m_follow->setChecked(follow); }
// While following, this many seconds of time are shown.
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

bool SignalPlot::HistoriesGrew() {
    size_t points = 0;
    for (const auto& signal : m_signals)
        if (signal) points += signal->history->Count();
    // The sum of the points in every history is stored. The function returns true when the sum
    // differs from the last count, so a shrinking history also counts as a change.
    return std::exchange(m_points, points) != points;
}

std::optional<std::pair<double, double>> SignalPlot::TimeSpan() const {
    std::optional<std::pair<double, double>> span;
    for (const auto& signal : m_signals) {
        // Signals with no points are skipped; the result is nullopt when no signal has any.
        if (!signal || !signal->history->First()) continue;
        const double first = signal->history->First()->time, latest = signal->history->Latest()->time;
        span =
            span ? std::pair(std::min(span->first, first), std::max(span->second, latest)) : std::pair(first, latest);
    }
    return span;
}

void SignalPlot::OnUserMovedTime(const QCPRange& range) {
    // SetFollow toggles the Follow button, whose handler redraws. The flag is held during that
    // redraw so any range change it makes is not taken as the user's.
    m_settingRange = true;
    SetFollow(false);  // the user looks elsewhere now
    m_settingRange = false;
    // The moved pane's range is copied to every pane, keeping the time axes in step.
    SetTime(range);
    Redraw();
}

void SignalPlot::SetTime(const QCPRange& range) {
    // The previous flag value is restored rather than cleared, so a call made inside a guarded
    // section leaves the flag set.
    const bool setting = std::exchange(m_settingRange, true);
    for (const auto& pane : m_panes) pane->Time().setRange(range);
    m_settingRange = setting;
}

void SignalPlot::ShowFullView() {
    SetFollow(false);
    // Full view also hands the value axes back to automatic fitting.
    for (const auto& pane : m_panes) pane->SetValuesChosen(false);
    // A span of a single instant is widened to 1 ms so the axis never has zero width: points all
    // at 5 s show 5 to 5.001 s.
    if (const auto span = TimeSpan()) SetTime(QCPRange(span->first, std::max(span->second, span->first + 1e-3)));
    Redraw();
}

void SignalPlot::Redraw() {
    // Points are counted first, so the next tick does not take the points drawn now as new.
    HistoriesGrew();
    if (Following() && !Paused()) {
        // From the first point on, never before it.
        if (const auto span = TimeSpan()) {
            // The window ends at the latest point but never begins before the first. With a 10 s
            // span and points from 2 s to 5 s it shows 2 to 12 s; with points from 2 s to 30 s it
            // shows 20 to 30 s.
            const double from = std::max(span->first, span->second - m_followSpan);
            SetTime(QCPRange(from, from + m_followSpan));
        }
    }
    // The value axes' labels set the plot area's width, known after a replot: when it
    // changed, the columns are cut anew (a few times at most, should the labels keep
    // changing the width).
    int columns = 0;
    // columns starts at 0, so at least one pass runs; the loop stops once the width holds still,
    // or after three passes.
    for (int pass = 0; pass < 3 && columns != m_plot->axisRect()->width(); ++pass) {
        columns = m_plot->axisRect()->width();
        // At least one column is used, even while the area has no width yet.
        Reduce(std::max(1, columns));
        m_plot->replot();
    }
    UpdateLegends();
    m_changed = false;
}

void SignalPlot::Reduce(int columns) {
    // xAxis belongs to the first pane; SetTime keeps every pane on this same range.
    const QCPRange time = m_plot->xAxis->range();
    QVector<double> keys, values;
    for (const auto& signal : m_signals) {
        if (!signal) continue;
        // The history reduces its points between the time bounds to this many columns into
        // m_reduced, a buffer reused for each signal.
        signal->history->Reduce(time.lower, time.upper, columns, m_reduced);
        keys.resize(static_cast<qsizetype>(m_reduced.size()));
        values.resize(static_cast<qsizetype>(m_reduced.size()));
        for (size_t i = 0; i < m_reduced.size(); ++i) {
            keys[static_cast<qsizetype>(i)] = m_reduced[i].time;
            values[static_cast<qsizetype>(i)] = m_reduced[i].value;
        }
        // The third argument tells the graph the keys are already in time order, so it does not
        // sort them.
        signal->graph->setData(keys, values, true);
    }
    // Value axes are fitted only after all graphs hold their new points.
    for (const auto& pane : m_panes) FitValues(*pane);
}

// Each unit's axis spans the values its signals show, unless the user chose its range.
void SignalPlot::FitValues(PlotPane& pane) {
    // A range the user chose is kept until ShowFullView or RemoveSignals clears the flag.
    if (pane.ValuesChosen()) return;
    for (const auto& [unit, axis] : pane.Axes()) {
        std::optional<QCPRange> range;
        for (QCPGraph* graph : axis->graphs()) {
            bool found = false;
            // Only points inside the visible time range count, so the axis fits what is shown.
            const QCPRange shown = graph->getValueRange(found, QCP::sdBoth, m_plot->xAxis->range());
            if (found)
                range =
                    range ? QCPRange(std::min(range->lower, shown.lower), std::max(range->upper, shown.upper)) : shown;
        }
        // An axis whose graphs have no points in view shows 0 to 1.
        axis->setRange(range ? WithRoom(*range) : QCPRange(0, 1));
    }
}

// Each entry: the signal's name, unit and value at the cursor line, else its latest.
void SignalPlot::UpdateLegends() {
    for (const auto& signal : m_signals) {
        if (!signal) continue;
        std::optional<double> value;
        // While the mouse is over a plot, the legend shows each value at the cursor's time.
        // Otherwise it shows the latest value, or only the name and unit before any point exists.
        if (m_cursor) {
            value = signal->history->ValueAt(*m_cursor);
        } else if (const auto latest = signal->history->Latest()) {
            value = latest->value;
        }
        QString text = QString::fromStdString(signal->name);
        // A NaN value shows " = " with nothing after it.
        if (value)
            text +=
                QStringLiteral(" = ") + (std::isnan(*value) ? QString() : QString::fromStdString(ShortestText(*value)));
        if (!signal->unit.empty()) text += QLatin1Char(' ') + QString::fromStdString(signal->unit);
        QListWidget& legend = m_panes[signal->pane]->Legend();
        for (int row = 0; row < legend.count(); ++row) {
            QListWidgetItem* entry = legend.item(row);
            // Only entries whose text changed are set and announced, so a screen reader is not
            // told about every tick.
            if (entry->data(Qt::UserRole).toString().toStdString() == signal->name && entry->text() != text) {
                entry->setText(text);
                QAccessibleEvent changed(&legend, QAccessible::NameChanged);
                changed.setChild(row);
                QAccessible::updateAccessibility(&changed);
            }
        }
    }
}

void SignalPlot::ShowLegendMenu(size_t pane, QPoint at) {
    QListWidget& legend = m_panes[pane]->Legend();
    // A right-click off any entry opens no menu.
    QListWidgetItem* entry = legend.itemAt(at);
    if (!entry) return;
    const std::string name = entry->data(Qt::UserRole).toString().toStdString();
    auto* menu = new QMenu(&legend);
    // popup returns at once, so the menu deletes itself once it closes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Text(PlotText::Remove), this, [this, name] { RemoveSignal(name); });
    menu->addAction(Text(PlotText::ClearName), this, &SignalPlot::RemoveSignals);
    menu->popup(legend.viewport()->mapToGlobal(at));
}

bool SignalPlot::eventFilter(QObject* watched, QEvent* event) {
    // Every plot event goes to OnPlotEvent, whose answer decides whether the plot still receives
    // it.
    if (watched == m_plot) return OnPlotEvent(event);
    for (const auto& pane : m_panes) {
        QListWidget& legend = pane->Legend();
        if (watched != &legend || event->type() != QEvent::KeyPress) continue;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Keys other than Delete go on to the list; Delete is handled here.
        if (key->key() != Qt::Key_Delete) return false;
        // Names are gathered first, because RemoveSignal deletes the legend entries being read.
        std::vector<std::string> chosen;
        for (QListWidgetItem* entry : legend.selectedItems())
            chosen.push_back(entry->data(Qt::UserRole).toString().toStdString());
        // With nothing selected, the current entry is removed.
        if (chosen.empty() && legend.currentItem())
            chosen.push_back(legend.currentItem()->data(Qt::UserRole).toString().toStdString());
        for (const std::string& name : chosen) RemoveSignal(name);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Ctrl+wheel zooms the values, Shift+drag a box, and the cursor line follows the mouse;
// the rest (wheel and drag in time) is the plot's own.
bool SignalPlot::OnPlotEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::Wheel: {
            auto* wheel = static_cast<QWheelEvent*>(event);
            if (!(wheel->modifiers() & Qt::ControlModifier)) return false;
            const auto pane = PaneOfPlotPoint(wheel->position().toPoint());
            // Ctrl+wheel outside every plot area is swallowed, so the plot does not zoom time
            // instead.
            if (!pane) return true;
            // One notch is 120 units of angleDelta. One notch up scales by 0.85, narrowing the
            // range to 85% around the value under the mouse; one notch down scales by 1/0.85.
            ZoomValues(*m_panes[*pane], std::pow(kWheelZoom, wheel->angleDelta().y() / 120.0), wheel->position().y());
            return true;
        }
        case QEvent::MouseButtonPress: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // Only Shift with the left button starts a box; a plain press is left to the plot's
            // drag.
            if (mouse->button() != Qt::LeftButton || !(mouse->modifiers() & Qt::ShiftModifier)) return false;
            m_boxStart = mouse->position().toPoint();
            m_box->setGeometry(QRect(m_boxStart, QSize()));
            m_box->show();
            return true;
        }
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (m_box->isVisible()) {
                // normalized() lets the box be dragged in any direction.
                m_box->setGeometry(QRect(m_boxStart, mouse->position().toPoint()).normalized());
                return true;
            }
            const auto pane = PaneOfPlotPoint(mouse->position().toPoint());
            m_cursor.reset();
            // All panes share xAxis's range, so the cursor marks the same time in each pane.
            if (pane) m_cursor = m_plot->xAxis->pixelToCoord(mouse->position().x());
            for (const auto& each : m_panes) m_cursor ? each->ShowCursor(*m_cursor) : each->HideCursor();
            UpdateLegends();
            // A queued replot merges many mouse moves into one redraw.
            m_plot->replot(QCustomPlot::rpQueuedReplot);
            // Returns false, so the plot still sees the move for its own drag.
            return false;
        }
        case QEvent::MouseButtonRelease: {
            // A release with no box shown belongs to the plot's own drag.
            if (!m_box->isVisible()) return false;
            m_box->hide();
            BoxZoom(QRect(m_boxStart, static_cast<QMouseEvent*>(event)->position().toPoint()).normalized());
            return true;
        }
        case QEvent::Leave:
            m_cursor.reset();
            for (const auto& each : m_panes) each->HideCursor();
            UpdateLegends();
            m_plot->replot(QCustomPlot::rpQueuedReplot);
            return false;
        default:
            return false;
    }
}

void SignalPlot::ZoomValues(PlotPane& pane, double factor, double y) {
    // The pane is marked so that the next redraw does not fit its axes back.
    pane.SetValuesChosen(true);
    // Every axis of the pane scales about its value at height y, so all units zoom about the same
    // point on screen.
    for (const auto& [unit, axis] : pane.Axes()) axis->scaleRange(factor, axis->pixelToCoord(y));
    m_plot->replot();
}

// Time from the box's sides, and the values of the plot it starts in from its top and bottom.
void SignalPlot::BoxZoom(QRect box) {
    const auto pane = PaneOfPlotPoint(box.topLeft());
    // A box that starts outside a plot, or is under 3 pixels wide or high, zooms nothing, so a
    // Shift-click alone changes nothing.
    if (!pane || box.width() < 3 || box.height() < 3) return;
    PlotPane& zoomed = *m_panes[*pane];
    // Follow goes off first; otherwise the next redraw would move time back to the latest points.
    SetFollow(false);
    zoomed.SetValuesChosen(true);
    // Pixel y grows downwards, so the box's bottom edge gives the lower value.
    for (const auto& [unit, axis] : zoomed.Axes())
        axis->setRange(QCPRange(axis->pixelToCoord(box.bottom()), axis->pixelToCoord(box.top())));
    // Time is read from the zoomed pane's axis, then given to every pane.
    SetTime(QCPRange(zoomed.Time().pixelToCoord(box.left()), zoomed.Time().pixelToCoord(box.right())));
    Redraw();
}

bool SignalPlot::ExportCsv(const QString& path, Range range) {
    std::vector<PlottedSignal> plotted;
    for (const auto& signal : m_signals)
        if (signal) plotted.push_back({signal->name, signal->unit, signal->history});
    // "All" sets no bounds: minus to plus infinity lets every kept point through.
    const QCPRange time = range == Range::InView ? m_plot->xAxis->range() : QCPRange(-INFINITY, INFINITY);
    const PlotCsvText csv = PlotCsv(plotted, time.lower, time.upper);
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(csv.text.data(), static_cast<qint64>(csv.text.size())) != static_cast<qint64>(csv.text.size()) ||
        !file.commit())
        return false;
    // The status gives the row count and the path; "summarised" is added when the CSV text reports
    // its points as summarised.
    m_status->setText(Text(range == Range::InView ? PlotText::WroteInView : PlotText::WroteAll)
                          .arg(csv.rows)
                          .arg(QDir::toNativeSeparators(path)) +
                      (csv.summarised ? Text(PlotText::WroteSummarised) : QString()));
    return true;
}

QString SignalPlot::Status() const { return m_status->text(); }

bool SignalPlot::ExportPng(const QString& path, QSize size) {
    // The picture is laid out anew at its size: the columns are cut for its width.
    Reduce(std::max(1, size.width()));
    const bool saved = m_plot->savePng(path, size.width(), size.height());
    // After the picture, Redraw cuts the columns again for the plot's width on screen.
    Redraw();
    return saved;
}

// The menu says which points go into the file: those in view, or all that are kept.
void SignalPlot::OfferCsvRanges() {
    QMenu* menu = m_csv->menu();
    // The menu is rebuilt each time it opens, so its texts follow the current language.
    menu->clear();
    const QString title = Text(PlotText::CsvTitle), filter = Text(PlotText::CsvFilter);
    const struct {
        Range range;
        PlotText text;
    } choices[] = {{Range::InView, PlotText::CsvInView}, {Range::All, PlotText::CsvAll}};
    for (const auto& choice : choices) {
        menu->addAction(Text(choice.text), this, [this, title, filter, range = choice.range] {
            AskAndExport(title, filter, [this, range](const QString& path) { return ExportCsv(path, range); });
        });
    }
}

void SignalPlot::AskPng() {
    // A 1920×1080 size is offered each time. Cancelling the size dialog saves nothing.
    const std::optional<QSize> size = AskPictureSize(this, QSize(1920, 1080), m_english);
    if (!size) return;
    AskAndExport(Text(PlotText::PngTitle), Text(PlotText::PngFilter),
                 [this, size](const QString& path) { return ExportPng(path, *size); });
}

void SignalPlot::AskAndExport(const QString& title, const QString& filter,
                              const std::function<bool(const QString&)>& write) {
    SaveFileDialog dialog({filter}, this);
    dialog.setWindowTitle(title);
    // When the dialog is cancelled or no file is chosen, nothing is written and no message is
    // shown.
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty()) return;
    const QString path = dialog.ChosenFile();
    // A failed write is reported along with its path, and the status line is left unchanged.
    if (!write(path)) QMessageBox::warning(this, title, Text(PlotText::CannotWrite).arg(path));
}

}  // namespace tovrin::gui
