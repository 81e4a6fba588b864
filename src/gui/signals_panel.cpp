// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/signals_panel.h"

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
#include <QSplitter>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include "gui/language_pick.h"
#include "gui/plot_steps.h"
#include "gui/qt_text.h"
#include "gui/signal_plot.h"
#include "gui/signal_table_model.h"

namespace tovrin::gui {
namespace {

constexpr size_t kProblemsShown = 20;  // the rest are counted

}  // namespace

SignalsPanel::SignalsPanel(DbcWatch& watch, std::function<int64_t()> nowMicros, QWidget* parent)
    : QWidget(parent),
      m_watch(watch),
      m_status(new QLabel(this)),
      m_showProblems(new QPushButton(this)),
      m_filterEdit(new QLineEdit(this)),
      m_model(new SignalTableModel(m_watch.Watch(), std::move(nowMicros), this)),
      m_filter(new SignalFilterModel(*m_model, this)),
      m_table(new QTableView(this)),
      m_splitter(new QSplitter(Qt::Vertical, this)),
      m_plot(new SignalPlot) {
    m_status->setWordWrap(true);
    m_showProblems->hide();
    connect(m_showProblems, &QPushButton::clicked, this, &SignalsPanel::ShowProblems);
    m_filterEdit->setClearButtonEnabled(true);
    connect(m_filterEdit, &QLineEdit::textChanged, m_filter, &SignalFilterModel::SetFilter);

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
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_table->installEventFilter(this);
    connect(m_table, &QWidget::customContextMenuRequested, this, &SignalsPanel::ShowContextMenu);
    m_plot->setAcceptDrops(true);
    m_plot->installEventFilter(this);
    m_plot->SetFinder([this](const std::string& name) { return FindPlotSource(name); });

    m_splitter->addWidget(m_table);
    m_splitter->addWidget(m_plot);
    m_splitter->setSizes({1000, 1000});  // half each, whatever the plot's own wish
    auto* status = new QHBoxLayout;
    status->addWidget(m_status, 1);
    status->addWidget(m_showProblems);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(status);
    layout->addWidget(m_filterEdit);
    layout->addWidget(m_splitter, 1);
    SetEnglish(false);
}

SignalsPanel::~SignalsPanel() = default;

SignalsPanel::Loaded SignalsPanel::LoadFiles(const std::vector<std::string>& paths) {
    DbcWatch::Loaded watched = m_watch.LoadFiles(paths);
    Loaded loaded;
    loaded.missing = std::move(watched.missing);
    loaded.replaced = watched.replaced;
    QStringList refused;
    for (const DbcDatabase& database : watched.refused) refused << NoMessageText(database);
    if (!refused.isEmpty()) {
        loaded.refusal =
            refused.join(QLatin1Char('\n')) + QStringLiteral("\n\n") +
            Pick(m_english, "这样的文件不加载，也不记住。", "Such files are neither loaded nor remembered.");
    }
    if (!loaded.replaced) return loaded;
    m_model->Reset();
    m_plot->RemoveSignals();
    ShowStatus();
    return loaded;
}

// "x.dbc holds no DBC message (the first of 87 problems, line 1: ...)".
QString SignalsPanel::NoMessageText(const DbcDatabase& database) const {
    QString text = Pick(m_english, "%1 中没有 DBC 报文", "%1 holds no DBC message").arg(FromUtf8(database.file));
    if (database.problems.empty()) return text;
    const DbcProblem& first = database.problems.front();
    const QString problem = FromUtf8((first.subject.empty() ? "" : first.subject + ": ") + first.text);
    return text +
           Pick(m_english, "（共 %1 个问题，第一个在第 %2 行：%3）", " (the first of %1 problem(s), line %2: %3)")
               .arg(database.problems.size())
               .arg(first.line)
               .arg(problem);
}

// How many files loaded, or which are gone; the problems they had in the tooltip.
void SignalsPanel::ShowStatus() {
    QString text;
    const std::vector<std::string>& files = m_watch.Files();
    const std::vector<std::string>& missing = m_watch.Missing();
    const std::vector<DbcProblem>& problems = m_watch.Problems();
    if (files.empty()) {
        text = Pick(m_english, "未加载 DBC 文件（文件 → 打开 DBC...）", "No DBC file loaded (File → Open DBC...)");
    } else if (missing.empty()) {
        text = Pick(m_english, "已加载 %1 个 DBC 文件", "%1 DBC file(s) loaded").arg(files.size());
    } else {
        QStringList gone;
        for (const std::string& path : missing)
            gone << Pick(m_english, "DBC 文件不存在：%1", "DBC file is gone: %1").arg(FromUtf8(path));
        text = gone.join(QLatin1Char('\n'));
    }
    QStringList details;
    for (size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) details << FromUtf8(DbcProblemText(problems[i]));
    if (problems.size() > kProblemsShown) details << QStringLiteral("… +%1").arg(problems.size() - kProblemsShown);
    if (!problems.empty()) text += Pick(m_english, "；%1 个问题", "; %1 problem(s)").arg(problems.size());
    m_status->setText(text);
    m_status->setToolTip(details.join(QLatin1Char('\n')));
    m_status->setStyleSheet(missing.empty() ? QString() : QStringLiteral("color: red"));
    m_showProblems->setVisible(!problems.empty());
}

QString SignalsPanel::SummaryOf(const CanFrame& frame) { return FromUtf8(m_watch.SummaryOf(frame)); }

void SignalsPanel::PlotRow(int shownRow, int pane) {
    const QModelIndex shown = m_filter->index(shownRow, 0);
    if (!shown.isValid()) return;
    const WatchedSignal& row = m_model->Row(m_filter->mapToSource(shown).row());
    const PlottedSignal& plotted = m_watch.Plotted()[static_cast<size_t>(m_watch.Plot(row))];
    m_plot->AddSignal(plotted.name, plotted.unit, plotted.history, DrawsAsSteps(*row.value.signal), pane);
}

// A signal of a saved plot arrangement is plotted once it has been seen.
std::optional<SignalPlot::Source> SignalsPanel::FindPlotSource(const std::string& name) {
    for (const WatchedSignal& row : m_watch.Watch().Rows()) {
        if (row.message->name + "." + row.value.signal->name != name) continue;
        const PlottedSignal& plotted = m_watch.Plotted()[static_cast<size_t>(m_watch.Plot(row))];
        return SignalPlot::Source{plotted.unit, plotted.history, DrawsAsSteps(*row.value.signal)};
    }
    return std::nullopt;
}

void SignalsPanel::PlotFirstSignals(int count) {
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, count, poll] {
        if (m_filter->rowCount() < count) return;
        for (int row = 0; row < count; ++row) PlotRow(row);
        poll->deleteLater();
    });
    poll->start(50);
}

void SignalsPanel::PlotSelectedRows(int pane) {
    for (const QModelIndex& shown : m_table->selectionModel()->selectedRows()) PlotRow(shown.row(), pane);
}

void SignalsPanel::ShowContextMenu(const QPoint& at) {
    if (!m_table->indexAt(at).isValid()) return;
    auto* menu = new QMenu(m_table);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(Pick(m_english, "绘图(&P)", "&Plot"), this, [this] { PlotSelectedRows(); });
    m_plot->FillPlotInMenu(*menu->addMenu(QString::fromUtf8(PlotTextFor(PlotText::PlotIn, m_english))),
                           [this](int pane) { PlotSelectedRows(pane); });
    menu->popup(m_table->viewport()->mapToGlobal(at));
}

// Shift+F10 opens the context menu as the Menu key does, at the current row.
bool SignalsPanel::OpenMenuByShiftF10(const QKeyEvent& key) {
    if (key.key() != Qt::Key_F10 || key.modifiers() != Qt::ShiftModifier) return false;
    const QModelIndex current = m_table->currentIndex();
    if (current.isValid()) ShowContextMenu(m_table->visualRect(current).center());
    return true;
}

// Rows dragged from the table onto the plot are plotted, as the context menu does.
bool SignalsPanel::eventFilter(QObject* watched, QEvent* event) {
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

void SignalsPanel::Clear() {
    m_watch.Clear();
    m_model->Reset();
    m_plot->ClearPoints();
}

QAbstractButton& SignalsPanel::problemsButton() const { return *m_showProblems; }

std::vector<QWidget*> SignalsPanel::TabStops() const {
    std::vector<QWidget*> stops = {m_showProblems, m_filterEdit, m_table};
    for (QWidget* button : m_plot->Buttons()) stops.push_back(button);
    return stops;
}

// Every problem, in a text that the keyboard reaches and that can be copied.
void SignalsPanel::ShowProblems() {
    QDialog dialog(this);
    dialog.setWindowTitle(Pick(m_english, "DBC 文件的问题", "Problems of the DBC files"));
    auto* text = new QPlainTextEdit(&dialog);
    text->setReadOnly(true);
    text->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    text->setAccessibleName(dialog.windowTitle());
    QStringList lines;
    for (const DbcProblem& problem : m_watch.Problems()) lines << FromUtf8(DbcProblemText(problem));
    text->setPlainText(lines.join(QLatin1Char('\n')));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &dialog);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(text);
    layout->addWidget(buttons);
    dialog.resize(fontMetrics().averageCharWidth() * 100, fontMetrics().height() * 20);
    text->setFocus();
    dialog.exec();
}

void SignalsPanel::SetEnglish(bool english) {
    m_english = english;
    m_plot->SetEnglish(english);
    m_showProblems->setText(Pick(english, "查看 DBC 问题...", "Show DBC problems..."));
    m_filterEdit->setPlaceholderText(Pick(english, "按报文或信号名过滤", "Filter by message or signal name"));
    m_filterEdit->setAccessibleName(Pick(english, "信号过滤", "Signal filter"));
    m_table->setAccessibleName(Pick(english, "信号", "Signals"));
    const QStringList headings = english
                                     ? QStringList{"Message", "Signal", "Value", "Unit", "Raw", "Count", "Since update"}
                                     : QStringList{"报文", "信号", "值", "单位", "原始值", "计数", "距上次更新"};
    m_model->SetHeadings(headings, Pick(english, "超时", "late"));
    ShowStatus();
}

}  // namespace tovrin::gui
