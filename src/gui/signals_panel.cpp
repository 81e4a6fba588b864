// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signals_panel.h"

#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "app/workspace_texts.h"
#include "gui/language_pick.h"
#include "gui/plot_steps.h"
#include "gui/qt_text.h"
#include "gui/signal_plot.h"
#include "gui/signal_table_model.h"
#include "gui/signals_pick.h"

namespace tovrin::gui {
namespace {

// The status tooltip lists at most this many problems. With 87 problems it shows 20 lines and then
// "… +67".
constexpr size_t kProblemsShown = 20;  // the rest are counted

}  // namespace

// The table shows the filter model, which wraps the table model over the watch, so row numbers the
// table hands out are filter rows and must go through mapToSource before m_model->Row. The plot
// gets a finder by name, and the closing SetEnglish(false) sets every text and fills the status
// and the count.
SignalsPanel::SignalsPanel(DbcWatch& watch, SignalPlot& plot, std::function<int64_t()> nowMicros, QWidget* parent)
    : QWidget(parent),
      m_watch(watch),
      m_status(new QLabel(this)),
      m_shownCount(new QLabel(this)),
      m_showProblems(new QPushButton(this)),
      m_filterEdit(new QLineEdit(this)),
      m_allSignals(new QCheckBox(this)),
      m_model(new SignalTableModel(m_watch.Watch(), std::move(nowMicros), this)),
      m_filter(new SignalFilterModel(*m_model, this)),
      m_table(new QTableView(this)),
      m_plot(&plot) {
    m_status->setWordWrap(true);
    // The button stays hidden until ShowStatus finds at least one problem.
    m_showProblems->hide();
    connect(m_showProblems, &QPushButton::clicked, this, &SignalsPanel::ShowProblems);
    m_filterEdit->setClearButtonEnabled(true);
    // Each keystroke refilters at once; there is no delay.
    connect(m_filterEdit, &QLineEdit::textChanged, m_filter, &SignalFilterModel::SetFilter);
    // Reached by its mnemonic and the table's context menu; the page's Tab order stays.
    m_allSignals->setFocusPolicy(Qt::ClickFocus);
    connect(m_allSignals, &QCheckBox::toggled, this, &SignalsPanel::ListAllSignals);
    // The "shown of all" count is redone on any change to the filter's rows: inserts, removals, a
    // reset or a layout change.
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_filter, changed, this, &SignalsPanel::ShowCount);
    connect(m_filter, &QAbstractItemModel::modelReset, this, &SignalsPanel::ShowCount);
    connect(m_filter, &QAbstractItemModel::layoutChanged, this, &SignalsPanel::ShowCount);

    m_table->setModel(m_filter);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setTabKeyNavigation(false);
    m_table->setWordWrap(false);
    m_table->setDragEnabled(true);
    m_table->setDragDropMode(QAbstractItemView::DragOnly);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Only the visual order changes: the Identifier column shows first, while the model's column
    // numbers stay as they are.
    m_table->horizontalHeader()->moveSection(static_cast<int>(SignalColumn::Identifier), 0);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    // The table is filtered for Shift+F10, and the plot for drags and drops coming from this
    // table.
    m_table->installEventFilter(this);
    connect(m_table, &QWidget::customContextMenuRequested, this, &SignalsPanel::ShowContextMenu);
    m_plot->setAcceptDrops(true);
    m_plot->installEventFilter(this);
    // The plot asks by "Message.Signal" name when it rebuilds a saved arrangement.
    m_plot->AddFinder([this](const std::string& name) { return FindPlotSource(name); });

    auto* status = new QHBoxLayout;
    status->addWidget(m_status, 1);
    status->addWidget(m_shownCount);
    status->addWidget(m_showProblems);
    auto* filter = new QHBoxLayout;
    filter->addWidget(m_filterEdit, 1);
    filter->addWidget(m_allSignals);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(status);
    layout->addLayout(filter);
    layout->addWidget(m_table, 1);
    SetEnglish(false);
}

SignalsPanel::~SignalsPanel() = default;

SignalsPanel::Loaded SignalsPanel::LoadFiles(const std::vector<std::string>& paths) {
    return ShowLoaded(m_watch.LoadFiles(paths));
}

SignalsPanel::Loaded SignalsPanel::CloseFiles(const std::vector<std::string>& paths) {
    return ShowLoaded(m_watch.CloseFiles(paths));
}

// The refusal text joins one line per refused file with newlines and ends with the refused note.
// When nothing was replaced it returns early, so the model, the plot and the status keep showing
// the files still in use. Otherwise the model is reset and the plot's own arrangement is given
// back to it, so it is rebuilt against the new files.
SignalsPanel::Loaded SignalsPanel::ShowLoaded(DbcWatch::Loaded watched) {
    Loaded loaded;
    loaded.missing = std::move(watched.missing);
    loaded.replaced = watched.replaced;
    QStringList refused;
    for (const DbcDatabase& database : watched.refused) refused << NoMessageText(database);
    if (!refused.isEmpty()) {
        loaded.refusal =
            refused.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + SignalsPick(m_english, SignalsText::RefusedNote);
    }
    if (!loaded.replaced) return loaded;
    m_model->Reset();
    // The plots keep their signals by name: those the files still define come back with their frames.
    m_plot->TakeArrangement(m_plot->Arrangement());
    ShowStatus();
    return loaded;
}

// "x.dbc holds no DBC message (the first of 87 problems, line 1: ...)".
QString SignalsPanel::NoMessageText(const DbcDatabase& database) const {
    // The arguments go in order: file, then problem count, line and problem text. The subject and
    // ": " are put before the text only when the subject is not empty.
    QString text = SignalsPick(m_english, SignalsText::NoMessage).arg(FromUtf8(database.file));
    if (database.problems.empty()) return text;
    const DbcProblem& first = database.problems.front();
    const QString problem = FromUtf8((first.subject.empty() ? "" : first.subject + ": ") + first.text);
    return text +
           SignalsPick(m_english, SignalsText::FirstProblem).arg(database.problems.size()).arg(first.line).arg(problem);
}

// How many files loaded, or which are gone; the problems they had in the tooltip.
void SignalsPanel::ShowStatus() {
    // Exactly one of three texts is chosen: no file loaded, the file count when none is missing,
    // or one line per missing file. The problem count is appended in every case that has problems,
    // and the tooltip holds at most kProblemsShown of them.
    QString text;
    const std::vector<std::string>& files = m_watch.Files();
    const std::vector<std::string>& missing = m_watch.Missing();
    const std::vector<DbcProblem>& problems = m_watch.Problems();
    if (files.empty()) {
        text = SignalsPick(m_english, SignalsText::NoFileLoaded);
    } else if (missing.empty()) {
        text = SignalsPick(m_english, SignalsText::FilesLoaded).arg(files.size());
    } else {
        QStringList gone;
        for (const std::string& path : missing)
            gone << SignalsPick(m_english, SignalsText::FileGone).arg(FromUtf8(path));
        text = gone.join(QLatin1Char('\n'));
    }
    QStringList details;
    for (size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) details << FromUtf8(DbcProblemText(problems[i]));
    if (problems.size() > kProblemsShown) details << QStringLiteral("… +%1").arg(problems.size() - kProblemsShown);
    if (!problems.empty()) text += SignalsPick(m_english, SignalsText::ProblemCount).arg(problems.size());
    m_status->setText(text);
    m_status->setToolTip(details.join(QLatin1Char('\n')));
    // Red marks only the case where remembered files are missing.
    m_status->setStyleSheet(missing.empty() ? QString() : QStringLiteral("color: red"));
    m_showProblems->setVisible(!problems.empty());
}

// The rows the filter lets through of all the table holds; a reader hears it as a name.
void SignalsPanel::ShowCount() {
    // The filter's rows against all the model's rows, e.g. 12 of 40 when the filter text lets 12
    // through.
    const QString text =
        SignalsPick(m_english, SignalsText::ShownCount).arg(m_filter->rowCount()).arg(m_model->rowCount());
    m_shownCount->setText(text);
    m_shownCount->setAccessibleName(text);
}

// The watch lists the unseen signals first, so the model's refresh finds them; the filter then
// lets them through, and the count is redone directly afterwards.
void SignalsPanel::ListAllSignals(bool all) {
    m_watch.ListAllSignals(all);
    m_filter->ShowUnseen(all);
    m_model->Refresh();
    ShowCount();
}

QString SignalsPanel::SummaryOf(const CanFrame& frame) { return FromUtf8(m_watch.SummaryOf(frame)); }

// An out-of-range shownRow gives an invalid index and plots nothing. The index from
// m_watch.Plot(row) is used into Plotted() for the name, unit and history; DrawsAsSteps decides
// from the signal's definition whether the plot draws it as steps.
void SignalsPanel::PlotRow(int shownRow, int pane) {
    const QModelIndex shown = m_filter->index(shownRow, 0);
    if (!shown.isValid()) return;
    const WatchedSignal& row = m_model->Row(m_filter->mapToSource(shown).row());
    const PlottedSignal& plotted = m_watch.Plotted()[static_cast<size_t>(m_watch.Plot(row))];
    m_plot->AddSignal(plotted.name, plotted.unit, plotted.history, DrawsAsSteps(*row.value.signal), pane);
}

// A signal of a saved plot arrangement is plotted once it has been seen.
std::optional<SignalPlot::Source> SignalsPanel::FindPlotSource(const std::string& name) {
    // A linear search over the watched rows, matching "Message.Signal" and returning the first
    // match. A signal not seen yet gives nullopt, so it does not come back from the arrangement
    // now.
    for (const WatchedSignal& row : m_watch.Watch().Rows()) {
        if (row.message->name + "." + row.value.signal->name != name) continue;
        const PlottedSignal& plotted = m_watch.Plotted()[static_cast<size_t>(m_watch.Plot(row))];
        return SignalPlot::Source{plotted.unit, plotted.history, DrawsAsSteps(*row.value.signal)};
    }
    return std::nullopt;
}

void SignalsPanel::PlotFirstSignals(int count) {
    // Checks every 50 ms until the filter shows at least count rows, then plots rows 0 to count-1
    // in the first pane and deletes the timer. With count 0 it plots nothing and stops at the
    // first tick. The timer is a child of the panel, so it goes with the panel if the count is
    // never reached.
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, count, poll] {
        if (m_filter->rowCount() < count) return;
        for (int row = 0; row < count; ++row) PlotRow(row);
        poll->deleteLater();
    });
    poll->start(50);
}

void SignalsPanel::PlotSelectedRows(int pane) {
    // selectedRows yields filter rows, one per selected row, and each one is plotted into the same
    // pane.
    for (const QModelIndex& shown : m_table->selectionModel()->selectedRows()) PlotRow(shown.row(), pane);
}

// Also on an empty table, where listing all signals gives something to plot.
void SignalsPanel::ShowContextMenu(const QPoint& at) {
    // A new menu is built on each request and deleted once closed.
    auto* menu = new QMenu(m_table);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The plot entries are enabled only when the click lands on a row; the all-signals entry is
    // always enabled.
    const bool onRow = m_table->indexAt(at).isValid();
    menu->addAction(SignalsPick(m_english, SignalsText::PlotEntry), this, [this] { PlotSelectedRows(); })
        ->setEnabled(onRow);
    QMenu* plotIn = menu->addMenu(QString::fromUtf8(PlotTextFor(PlotText::PlotIn, m_english)));
    m_plot->FillPlotInMenu(*plotIn, [this](int pane) { PlotSelectedRows(pane); });
    plotIn->setEnabled(onRow);
    // The entry drives the checkbox itself, whose toggled signal runs ListAllSignals; its check
    // mark mirrors the box.
    QAction* all = menu->addAction(m_allSignals->text(), m_allSignals, &QCheckBox::setChecked);
    all->setCheckable(true);
    all->setChecked(m_allSignals->isChecked());
    // The position arrives in viewport coordinates, so it is mapped from the viewport.
    menu->popup(m_table->viewport()->mapToGlobal(at));
}

// Shift+F10 opens the context menu as the Menu key does, at the current row.
bool SignalsPanel::OpenMenuByShiftF10(const QKeyEvent& key) {
    // Only F10 with Shift alone matches, so Ctrl+Shift+F10 does not. Returning false lets the
    // table handle every other key.
    if (key.key() != Qt::Key_F10 || key.modifiers() != Qt::ShiftModifier) return false;
    const QModelIndex current = m_table->currentIndex();
    // With no current row, the menu opens at the viewport's top-left corner.
    ShowContextMenu(current.isValid() ? m_table->visualRect(current).center() : QPoint(0, 0));
    return true;
}

// Rows dragged from the table onto the plot are plotted, as the context menu does.
bool SignalsPanel::eventFilter(QObject* watched, QEvent* event) {
    // Drags and drops are refused unless their source is this table; returning false leaves the
    // event to the plot. A drop plots the selected rows into the pane under the drop point.
    if (watched == m_table && event->type() == QEvent::KeyPress)
        return OpenMenuByShiftF10(*static_cast<QKeyEvent*>(event));
    if (watched != m_plot) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->source() != m_table) return false;
        drag->acceptProposedAction();
        return true;
    }
    if (event->type() == QEvent::Drop) {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() != m_table) return false;
        PlotSelectedRows(m_plot->PaneAt(drop->position().toPoint()));
        drop->acceptProposedAction();
        return true;
    }
    return false;
}

// The watch is cleared first so that the model's reset reads the empty watch; the loaded files and
// the status stay as they are.
void SignalsPanel::Clear() {
    m_watch.Clear();
    m_model->Reset();
    m_plot->ClearPoints();
    ShowCount();
}

QAbstractButton& SignalsPanel::problemsButton() const { return *m_showProblems; }

// The all-signals checkbox is not a tab stop, since its focus policy is click-only.
std::vector<QWidget*> SignalsPanel::TabStops() const { return {m_showProblems, m_filterEdit, m_table}; }

// Every problem, in a text that the keyboard reaches and that can be copied.
void SignalsPanel::ShowProblems() {
    // Shown modally with exec; the widgets belong to the dialog on the stack and go with it.
    QDialog dialog(this);
    dialog.setWindowTitle(SignalsPick(m_english, SignalsText::ProblemsTitle));
    auto* text = new QPlainTextEdit(&dialog);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setAccessibleName(dialog.windowTitle());
    QStringList lines;
    // Every problem is listed here, unlike the status tooltip, which stops at kProblemsShown.
    for (const DbcProblem& problem : m_watch.Problems()) lines << FromUtf8(DbcProblemText(problem));
    text->setPlainText(lines.join(QLatin1Char('\n')));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    // About 100 average characters wide by 20 lines high.
    dialog.resize(fontMetrics().averageCharWidth() * 100, fontMetrics().height() * 20);
    text->setFocus();
    dialog.exec();
}

void SignalsPanel::SetEnglish(bool english) {
    m_english = english;
    // The panel and the table get the same accessible name.
    const QString name = Pick(english, workspace_text::SIGNALS.chinese, workspace_text::SIGNALS.english);
    setAccessibleName(name);
    m_showProblems->setText(SignalsPick(english, SignalsText::ShowProblems));
    m_filterEdit->setPlaceholderText(SignalsPick(english, SignalsText::FilterPlaceholder));
    m_filterEdit->setAccessibleName(SignalsPick(english, SignalsText::FilterName));
    m_allSignals->setText(SignalsPick(english, SignalsText::AllSignals));
    m_table->setAccessibleName(name);
    m_model->SetEnglish(english);
    // The status and the count are built from language-picked texts, so they are rebuilt here.
    ShowStatus();
    ShowCount();
}

}  // namespace tovrin::gui
