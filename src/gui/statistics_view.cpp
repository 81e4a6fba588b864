// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/statistics_view.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTableView>

#include "app/kelvara_dlg.h"
#include "app/statistics_texts.h"
#include "gui/qt_text.h"
#include "gui/statistics_table_model.h"

namespace tovrin::gui {
namespace {

// By default polling runs once a second; the spin box allows 0.1 to 3600 seconds.
constexpr double DEFAULT_POLL_SECONDS = 1.0;

// Maps an error flag to its text; any flag not listed shows as none.
const BilingualText& FlagText(ErrorFlag flag) {
    switch (flag) {
        case ErrorFlag::Warning:
            return statistics_text::FLAG_WARNING;
        case ErrorFlag::Passive:
            return statistics_text::FLAG_PASSIVE;
        case ErrorFlag::BusOff:
            return statistics_text::FLAG_BUS_OFF;
        default:
            return statistics_text::FLAG_NONE;
    }
}

}  // namespace

StatisticsView::StatisticsView(CKelvaraDlg& dlg, SignalPlot& plot, std::function<int64_t()> nowMicros, QWidget* parent)
    : QWidget(parent),
      m_dlg(dlg),
      m_plot(plot),
      m_now(std::move(nowMicros)),
      m_board(static_cast<uint32_t>(dlg.canBitRate())),
      m_model(new StatisticsTableModel(this)),
      m_sorted(new QSortFilterProxyModel(this)),
      m_table(new QTableView(this)),
      m_figures(new QLabel(this)),
      m_errors(new QLabel(this)),
      m_poll(new QCheckBox(this)),
      m_pollSeconds(new QDoubleSpinBox(this)),
      m_plotLoad(new QPushButton(this)),
      m_plotErrors(new QPushButton(this)),
      m_restart(new QPushButton(this)) {
    // Frames a log shows carry the log's own times: they are not the bus of now.
    m_listening = dlg.frameStream().Listen("statistics", [this](const FrameEvent& event) {
        if (event.source != FrameSource::Log) m_board.Take(event);
    });
    // Bus error samples, answers to PollBusState, go straight to the board.
    m_busStateListening = dlg.ListenBusState([this](const BusErrorSample& sample) { m_board.TakeErrorSample(sample); });
    // The figures count from construction time.
    m_board.StartAt(m_now());

    m_sorted->setSourceModel(m_model);
    // The proxy sorts by SORT_ROLE, so numeric columns compare as numbers rather than as text.
    m_sorted->setSortRole(StatisticsTableModel::SORT_ROLE);
    m_table->setModel(m_sorted);
    m_table->setSortingEnabled(true);
    // The table starts sorted by the first column, ascending.
    m_table->sortByColumn(0, Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table instead of walking its cells, so TabStops' order holds.
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Measured when identifiers come and go, not at every redraw.
    connect(m_model, &QAbstractItemModel::modelReset, m_table, &QTableView::resizeColumnsToContents);
    m_figures->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pollSeconds->setRange(0.1, 3600);
    m_pollSeconds->setDecimals(1);
    m_pollSeconds->setValue(DEFAULT_POLL_SECONDS);
    // Polling starts checked, but its timer only starts in FollowPolling once the view is shown.
    m_poll->setChecked(true);

    // Short rows, and figures that give way: the view may stand in a narrow column
    // beside the converter. Their whole text is their accessible name.
    for (QLabel* label : {m_figures, m_errors}) label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* polling = new QHBoxLayout;
    polling->addWidget(m_poll);
    polling->addWidget(m_pollSeconds);
    polling->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_plotLoad);
    buttons->addWidget(m_plotErrors);
    buttons->addWidget(m_restart);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_figures);
    layout->addWidget(m_errors);
    layout->addLayout(polling);
    layout->addLayout(buttons);
    layout->addWidget(m_table, 1);

    connect(m_plotLoad, &QPushButton::clicked, this, &StatisticsView::PlotLoad);
    connect(m_plotErrors, &QPushButton::clicked, this, &StatisticsView::PlotErrors);
    connect(m_restart, &QPushButton::clicked, this, &StatisticsView::Restart);
    connect(m_poll, &QCheckBox::toggled, this, &StatisticsView::FollowPolling);
    connect(m_pollSeconds, &QDoubleSpinBox::valueChanged, this, &StatisticsView::FollowPolling);
    // Each tick asks the converter for its error state; the answer comes back through the
    // ListenBusState callback.
    connect(&m_polling, &QTimer::timeout, this, [this] { m_dlg.PollBusState(); });
    connect(&m_redraw, &QTimer::timeout, this, &StatisticsView::Redraw);
    // The plot can look up this view's histories by name through Find.
    m_plot.AddFinder([this](const std::string& name) { return Find(name); });
    // The redraw timer runs even while hidden: the figures and errors keep updating, while the
    // table is refreshed only when visible.
    m_redraw.start(REDRAW_MS);
    // SetEnglish sets every text and ends in Redraw.
    SetEnglish(false);
}

StatisticsView::~StatisticsView() {
    // Both lambdas capture this, so both listeners are removed before the members go.
    m_dlg.frameStream().StopListening(m_listening);
    m_dlg.StopListeningBusState(m_busStateListening);
}

QString StatisticsView::Text(const BilingualText& text) const { return FromUtf8(std::string(text.For(m_english))); }

void StatisticsView::SetEnglish(bool english) {
    m_english = english;
    m_model->SetEnglish(english);
    m_poll->setText(Text(statistics_text::POLL));
    m_pollSeconds->setSuffix(Text(statistics_text::SECONDS_SUFFIX));
    m_pollSeconds->setAccessibleName(Text(statistics_text::POLL_NAME));
    m_plotLoad->setText(Text(statistics_text::PLOT_LOAD));
    m_plotErrors->setText(Text(statistics_text::PLOT_ERRORS));
    m_restart->setText(Text(statistics_text::RESTART));
    m_table->setAccessibleName(Text(statistics_text::TABLE_NAME));
    Redraw();
}

void StatisticsView::Redraw() {
    // The load counts at the rate the bus runs at: a new rate starts the figures anew.
    if (static_cast<uint32_t>(m_dlg.canBitRate()) != m_board.Figures().bitRate) Restart();
    // The board is advanced to now before the figures are read, so time with no frames still
    // counts.
    m_board.AdvanceTo(m_now());
    const BusFigures figures = m_board.Figures();
    // The percentages show two decimals, frames per second none, and the frame count and bit rate
    // as whole numbers.
    const QString text = Text(statistics_text::FIGURES)
                             .arg(figures.loadPercent, 0, 'f', 2)
                             .arg(figures.averagePercent, 0, 'f', 2)
                             .arg(figures.peakPercent, 0, 'f', 2)
                             .arg(figures.frames)
                             .arg(figures.framesPerSecond, 0, 'f', 0)
                             .arg(figures.bitRate);
    m_figures->setText(text);
    m_figures->setAccessibleName(text);
    // Until a first sample arrives, the errors line says the state is unknown.
    const std::optional<BusErrorSample> error = m_board.LastErrorSample();
    const QString errors = error ? Text(statistics_text::ERRORS)
                                       .arg(error->receiveErrors)
                                       .arg(error->transmitErrors)
                                       .arg(Text(FlagText(error->flag)))
                                 : Text(statistics_text::ERRORS_UNKNOWN);
    m_errors->setText(errors);
    m_errors->setAccessibleName(errors);
    // The table is refreshed only while visible. showEvent redraws at once, so a view that is
    // shown again is not stale.
    if (isVisible()) m_model->Show(m_board.Identifiers());
}

std::vector<QWidget*> StatisticsView::TabStops() const {
    return {m_poll, m_pollSeconds, m_plotLoad, m_plotErrors, m_restart, m_table};
}

void StatisticsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Polling is set up before the redraw that refreshes the table.
    FollowPolling();
    Redraw();
}

void StatisticsView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Hiding stops polling through FollowPolling, since isVisible() is now false.
    FollowPolling();
}

// Asked only while someone looks: the converter answers every query on the bus's time.
void StatisticsView::FollowPolling() {
    // The period box is enabled only while polling is checked.
    m_pollSeconds->setEnabled(m_poll->isChecked());
    if (!m_poll->isChecked() || !isVisible()) {
        m_polling.stop();
        return;
    }
    // Seconds become milliseconds: 1.5 becomes 1500.
    const int period = static_cast<int>(m_pollSeconds->value() * 1000);
    // If the timer already runs at this period, nothing happens. Otherwise it restarts and polls
    // once at once rather than waiting a full period.
    if (m_polling.isActive() && m_polling.interval() == period) return;
    m_polling.start(period);
    m_dlg.PollBusState();
}

void StatisticsView::Restart() {
    // The board restarts at the current bit rate and time, and the table is emptied through a
    // model reset.
    m_board.Restart(static_cast<uint32_t>(m_dlg.canBitRate()), m_now());
    m_model->Show({});
}

void StatisticsView::PlotLoad() {
    // The load signal is plotted in per cent from the board's load history.
    m_plot.AddSignal(statistics_text::LOAD_SIGNAL, "%", &m_board.LoadHistory());
    emit Plotted();
}

void StatisticsView::PlotErrors() {
    // The pane count is read before adding, so all three error signals get the same pane index,
    // the one past the existing panes.
    const int pane = m_plot.PaneCount();
    m_plot.AddSignal(statistics_text::RECEIVE_ERRORS_SIGNAL, "", &m_board.ReceiveErrorHistory(), true, pane);
    m_plot.AddSignal(statistics_text::TRANSMIT_ERRORS_SIGNAL, "", &m_board.TransmitErrorHistory(), true, pane);
    m_plot.AddSignal(statistics_text::ERROR_FLAG_SIGNAL, "", &m_board.ErrorFlagHistory(), true, pane);
    emit Plotted();
}

std::optional<SignalPlot::Source> StatisticsView::Find(const std::string& name) const {
    // The units and flag match those PlotLoad and PlotErrors use; any other name gives
    // std::nullopt.
    if (name == statistics_text::LOAD_SIGNAL) return SignalPlot::Source{"%", &m_board.LoadHistory(), false};
    if (name == statistics_text::RECEIVE_ERRORS_SIGNAL)
        return SignalPlot::Source{"", &m_board.ReceiveErrorHistory(), true};
    if (name == statistics_text::TRANSMIT_ERRORS_SIGNAL)
        return SignalPlot::Source{"", &m_board.TransmitErrorHistory(), true};
    if (name == statistics_text::ERROR_FLAG_SIGNAL) return SignalPlot::Source{"", &m_board.ErrorFlagHistory(), true};
    return std::nullopt;
}

}  // namespace tovrin::gui
