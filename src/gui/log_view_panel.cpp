// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/log_view_panel.h"

#include <algorithm>
#include <climits>

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "app/captions.h"
#include "app/log_go_to.h"
#include "app/unread_lines_text.h"
#include "gui/qt_text.h"
#include "logs/log_index.h"

namespace tovrin::gui {

LogViewPanel::LogViewPanel(QWidget* parent)
    : QWidget(parent),
      m_state(new QLabel(this)),
      m_progress(new QProgressBar(this)),
      m_cancel(new QPushButton(this)),
      m_goToLabel(new QLabel(this)),
      m_goTo(new QLineEdit(this)),
      m_note(new QLabel(this)),
      m_replay(new QPushButton(this)),
      m_table(new QTableView(this)),
      m_scroll(new QScrollBar(Qt::Vertical, this)) {
    // The table's own scroll bar is off because the model holds only the rows on the screen;
    // m_scroll stands for the whole log and chooses which rows those are.
    m_table->setModel(&m_model);
    m_table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Key presses reach the panel through the table's filter; wheel and resize events through the
    // viewport's.
    m_table->installEventFilter(this);
    m_table->viewport()->installEventFilter(this);
    m_table->verticalHeader()->hide();
    // A fixed row height lets FitRows work out how many rows fit by dividing the viewport height
    // by it.
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_goToLabel->setBuddy(m_goTo);
    // The go-to field is at most as wide as 24 zeros.
    m_goTo->setMaximumWidth(m_goTo->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);
    m_progress->setMaximumWidth(160);
    // The bar counts thousandths of the share read.
    m_progress->setRange(0, 1000);
    m_progress->setTextVisible(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_state, 1);
    bar->addWidget(m_progress);
    bar->addWidget(m_cancel);
    bar->addWidget(m_goToLabel);
    bar->addWidget(m_goTo);
    bar->addWidget(m_replay);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(bar);
    layout->addWidget(m_note);
    auto* rows = new QHBoxLayout;
    rows->setSpacing(0);
    rows->addWidget(m_table, 1);
    rows->addWidget(m_scroll);
    layout->addLayout(rows, 1);

    m_poll.setInterval(POLL_MS);
    // The timer drives Poll until the index reports it is done.
    connect(&m_poll, &QTimer::timeout, this, &LogViewPanel::Poll);
    // Cancel only asks the index to stop; Poll notices when it has and stops the timer.
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_index) m_index->Cancel();
    });
    connect(m_goTo, &QLineEdit::returnPressed, this, &LogViewPanel::GoTo);
    // Any change of the scroll value, from the user or from code, reframes the rows.
    connect(m_scroll, &QScrollBar::valueChanged, this, [this](int) { FitRows(); });
    connect(m_replay, &QPushButton::clicked, this, [this] { emit ReplayWanted(FromUtf8(m_path)); });
    // Sets every text in English and shows the state with no log open.
    SetEnglish(true);
    ShowState();
}

// The model lets go of its raw index pointer before the panel's members are destroyed.
LogViewPanel::~LogViewPanel() { m_model.Show(nullptr); }

QString LogViewPanel::Text(LogViewText text) const { return QString::fromUtf8(LogViewTextFor(text, m_english)); }

void LogViewPanel::SetEnglish(bool english) {
    m_english = english;
    QStringList headings;
    for (const Heading& heading : TrafficListHeadings().first(TRAFFIC_COLUMN_COUNT))
        headings << QString::fromUtf8(english ? heading.english : heading.chinese);
    m_model.SetLanguage(headings, english);
    m_cancel->setText(Text(LogViewText::Cancel));
    m_goToLabel->setText(Text(LogViewText::GoToLabel));
    m_goTo->setPlaceholderText(Text(LogViewText::GoToPlaceholder));
    m_goTo->setAccessibleName(Text(LogViewText::GoToName));
    m_replay->setText(Text(LogViewText::Replay));
    m_progress->setAccessibleName(Text(LogViewText::ProgressName));
    m_table->setAccessibleName(Text(LogViewText::TableName));
    m_scroll->setAccessibleName(Text(LogViewText::ScrollName));
    // The note was written in the old language, so it is cleared instead of left stale.
    m_note->clear();
    ShowState();
}

void LogViewPanel::Open(const std::string& path) {
    // The model is detached before the old index is replaced and destroyed, so it never holds a
    // pointer to a dead index.
    m_model.Show(nullptr);
    m_index = std::make_unique<LogIndex>(path, ToUtf8(QDir::tempPath()));
    m_model.Show(m_index.get());
    m_path = path;
    m_note->clear();
    m_poll.start();
    // Polling once at once shows the first progress without waiting a whole interval.
    Poll();
    emit Opened();
}

void LogViewPanel::Poll() {
    if (!m_index) return;
    const LogIndex::Progress now = m_index->Now();
    // The model grows first so that FitRows widens the scroll range over the new rows.
    m_model.Grow(now.rows);
    FitRows();
    if (now.done) m_poll.stop();
    ShowState();
}

void LogViewPanel::ShowState() {
    // With no log a default Progress stands in, so the buttons below are turned off.
    const LogIndex::Progress now = m_index ? m_index->Now() : LogIndex::Progress{};
    const bool working = m_index && !now.done;
    m_progress->setVisible(working);
    m_cancel->setVisible(working);
    // Replay and Go to need at least one row.
    m_replay->setEnabled(now.rows > 0);
    m_goTo->setEnabled(now.rows > 0);
    m_state->setToolTip({});
    if (!m_index) return m_state->setText(Text(LogViewText::NoLog));
    if (now.share < 0)
        m_progress->setRange(0, 0);  // a busy bar while the share cannot be told
    else {
        m_progress->setRange(0, 1000);
        // Example: a share of 0.25 sets the bar to 250 of 1000.
        m_progress->setValue(static_cast<int>(now.share * 1000));
    }
    const QString name = QFileInfo(FromUtf8(m_path)).fileName();
    // The count is formatted with the language's digit grouping, e.g. 1234567 as "1,234,567" in
    // English.
    const QString rows = QLocale(m_english ? QLocale::English : QLocale::Chinese).toString(qulonglong(now.rows));
    const BusLog& report = m_index->Report();  // whole once done
    // A finished log without frames shows the reader's error if it has one, otherwise that no
    // frames were found.
    if (now.done && now.rows == 0) {
        return m_state->setText(report.error.empty() ? Text(LogViewText::NoFrames).arg(name)
                                                     : Text(LogViewText::CannotOpen).arg(FromUtf8(report.error)));
    }
    // While reading, the state tells copying from reading; once done, cancelled from fully
    // indexed.
    LogViewText state = now.cancelled ? LogViewText::Cancelled : LogViewText::Indexed;
    if (!now.done) state = now.copying ? LogViewText::Copying : LogViewText::Reading;
    QString text = Text(state).arg(name, rows);
    // Unread lines are counted in the text, and the tooltip holds their details.
    if (now.done && report.unreadLines > 0) {
        text += Text(LogViewText::Unread).arg(report.unreadLines);
        m_state->setToolTip(FromUtf8(UnreadLinesText(m_path, report, m_english)));
    }
    if (now.done && !report.error.empty()) text += QStringLiteral("; ") + FromUtf8(report.error);
    m_state->setText(text);
}

void LogViewPanel::GoTo() {
    m_note->clear();
    const std::optional<LogGoTo> goTo = ParseLogGoTo(ToUtf8(m_goTo->text()));
    // Unparsable input, or a table with no rows, only shows a note.
    if (!goTo || m_model.rowCount() == 0) return m_note->setText(Text(LogViewText::GoToBad));
    // A row past the end goes to the last row.
    if (goTo->row) return GoToRow(std::min(*goTo->row, m_model.Rows() - 1));
    // A time of day is taken as the next such time from the first frame's time, and RowAt gives
    // the row there; an empty log or no row there shows a note with the entered text.
    const std::vector<FrameEvent> first = m_index->Frames(0, 1);
    const std::optional<uint64_t> row =
        first.empty() ? std::nullopt : m_index->RowAt(NextTimeOfDay(first.front().epochMicros, *goTo->microsOfDay));
    if (!row) return m_note->setText(Text(LogViewText::NoFrameAfter).arg(m_goTo->text().trimmed()));
    GoToRow(*row);
}

void LogViewPanel::GoToRow(uint64_t row) {
    const auto half = static_cast<uint64_t>(m_model.Shown() / 2);
    // Centres the row: with 30 shown, row 1000 puts the scroll at 985 and the row at table row 15.
    // The value is capped to fit the int scroll bar.
    m_scroll->setValue(static_cast<int>(std::min<uint64_t>(row > half ? row - half : 0, INT_MAX)));
    // setValue emits nothing when the value is unchanged, so the frame is refitted here to be sure
    // that Top() is current.
    FitRows();
    // Near the end the top is clamped, so the row sits below the middle; its table row is its
    // offset from Top().
    m_table->setCurrentIndex(m_model.index(static_cast<int>(row - m_model.Top()), 0));
    m_table->setFocus();
}

uint64_t LogViewPanel::CurrentRow() const {
    // With no current cell (row -1) the top row counts as current.
    return m_model.Top() + static_cast<uint64_t>(std::max(m_table->currentIndex().row(), 0));
}

void LogViewPanel::FitRows() {
    // Both are kept at least 1: no division by zero, and the model always shows a row.
    const int rowHeight = std::max(m_table->verticalHeader()->defaultSectionSize(), 1);
    const int shown = std::max(m_table->viewport()->height() / rowHeight, 1);
    const uint64_t last = m_model.Rows() > static_cast<uint64_t>(shown) ? m_model.Rows() - shown : 0;
    // setRange may clamp the value; blocking stops valueChanged from calling FitRows again from
    // inside itself.
    const QSignalBlocker quiet(m_scroll);
    // QScrollBar takes int, so the range is capped at INT_MAX.
    m_scroll->setRange(0, static_cast<int>(std::min<uint64_t>(last, INT_MAX)));
    m_scroll->setPageStep(shown);
    m_model.Frame(static_cast<uint64_t>(m_scroll->value()), shown);
}

void LogViewPanel::MoveBy(int64_t rows) {
    // Clamped to the scroll range; setValue's signal then reframes the rows.
    const int64_t to = std::clamp<int64_t>(m_scroll->value() + rows, 0, m_scroll->maximum());
    m_scroll->setValue(static_cast<int>(to));
}

// Keys that would leave the rows on the screen move the rows instead.
bool LogViewPanel::TakeKey(int key, Qt::KeyboardModifiers modifiers) {
    const int row = m_table->currentIndex().row(), last = m_model.rowCount() - 1;
    const uint64_t wanted = CurrentRow();
    const auto keepOn = [this](uint64_t logRow) {
        m_table->setCurrentIndex(m_model.index(static_cast<int>(logRow - m_model.Top()), 0));
        return true;
    };
    // The filter calls this only when the log has rows, so this cannot wrap below zero.
    const uint64_t end = m_model.Rows() - 1;
    switch (key) {
        case Qt::Key_Down:
            // Inside the screen the table moves the cursor itself; on the last screen row the rows
            // scroll by one and the cursor stays on the next log row.
            if (row < last || wanted >= end) return false;
            MoveBy(1);
            return keepOn(wanted + 1);
        case Qt::Key_Up:
            if (row > 0 || wanted == 0) return false;
            MoveBy(-1);
            return keepOn(wanted - 1);
        case Qt::Key_PageDown:
            // Page keys move both the rows and the cursor by a screen, the cursor clamped to the
            // log's ends.
            MoveBy(m_model.Shown());
            return keepOn(std::min(wanted + static_cast<uint64_t>(m_model.Shown()), end));
        case Qt::Key_PageUp:
            MoveBy(-m_model.Shown());
            return keepOn(wanted > static_cast<uint64_t>(m_model.Shown()) ? wanted - m_model.Shown() : 0);
        case Qt::Key_End:
        case Qt::Key_Home:
            // Home and End without Ctrl are left to the table.
            if (!(modifiers & Qt::ControlModifier)) return false;
            m_scroll->setValue(key == Qt::Key_Home ? 0 : m_scroll->maximum());
            return keepOn(key == Qt::Key_Home ? 0 : end);
        default:
            return false;
    }
}

bool LogViewPanel::eventFilter(QObject* watched, QEvent* event) {
    // Returning true consumes the key; false leaves it to the table.
    if (watched == m_table && event->type() == QEvent::KeyPress && m_model.Rows() > 0) {
        const auto* key = static_cast<QKeyEvent*>(event);
        return TakeKey(key->key(), key->modifiers());
    }
    if (watched == m_table->viewport() && event->type() == QEvent::Wheel) {
        // One notch is 120 units of angleDelta and moves three rows; turning up gives a positive
        // delta and moves toward the start.
        const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
        MoveBy(-3 * static_cast<int64_t>(notches));
        return true;
    }
    // A resize changes how many rows fit; the event is not consumed, so the table still handles
    // it.
    if (watched == m_table->viewport() && event->type() == QEvent::Resize) FitRows();
    return QWidget::eventFilter(watched, event);
}

}  // namespace tovrin::gui
