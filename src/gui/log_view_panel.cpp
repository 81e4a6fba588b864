// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/log_view_panel.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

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
      m_table(new QTableView(this)) {
    m_table->setModel(&m_model);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setWordWrap(false);
    m_goToLabel->setBuddy(m_goTo);
    m_goTo->setMaximumWidth(m_goTo->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 24);
    m_progress->setMaximumWidth(160);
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
    layout->addWidget(m_table, 1);

    m_poll.setInterval(POLL_MS);
    connect(&m_poll, &QTimer::timeout, this, &LogViewPanel::Poll);
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        if (m_index) m_index->Cancel();
    });
    connect(m_goTo, &QLineEdit::returnPressed, this, &LogViewPanel::GoTo);
    connect(m_replay, &QPushButton::clicked, this, [this] { emit ReplayWanted(FromUtf8(m_path)); });
    SetEnglish(true);
    ShowState();
}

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
    m_note->clear();
    ShowState();
}

void LogViewPanel::Open(const std::string& path) {
    m_model.Show(nullptr);
    m_index = std::make_unique<LogIndex>(path, ToUtf8(QDir::tempPath()));
    m_model.Show(m_index.get());
    m_path = path;
    m_note->clear();
    m_poll.start();
    Poll();
    emit Opened();
}

void LogViewPanel::Poll() {
    if (!m_index) return;
    const LogIndex::Progress now = m_index->Now();
    m_model.Grow(now.rows);
    if (now.done) m_poll.stop();
    ShowState();
}

void LogViewPanel::ShowState() {
    const LogIndex::Progress now = m_index ? m_index->Now() : LogIndex::Progress{};
    const bool working = m_index && !now.done;
    m_progress->setVisible(working);
    m_cancel->setVisible(working);
    m_replay->setEnabled(now.rows > 0);
    m_goTo->setEnabled(now.rows > 0);
    m_state->setToolTip({});
    if (!m_index) return m_state->setText(Text(LogViewText::NoLog));
    if (now.share < 0)
        m_progress->setRange(0, 0);  // a busy bar while the share cannot be told
    else {
        m_progress->setRange(0, 1000);
        m_progress->setValue(static_cast<int>(now.share * 1000));
    }
    const QString name = QFileInfo(FromUtf8(m_path)).fileName();
    const QString rows = QLocale(m_english ? QLocale::English : QLocale::Chinese).toString(qulonglong(now.rows));
    const BusLog& report = m_index->Report();  // whole once done
    if (now.done && now.rows == 0) {
        return m_state->setText(report.error.empty() ? Text(LogViewText::NoFrames).arg(name)
                                                     : Text(LogViewText::CannotOpen).arg(FromUtf8(report.error)));
    }
    LogViewText state = now.cancelled ? LogViewText::Cancelled : LogViewText::Indexed;
    if (!now.done) state = now.copying ? LogViewText::Copying : LogViewText::Reading;
    QString text = Text(state).arg(name, rows);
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
    if (!goTo || m_model.rowCount() == 0) return m_note->setText(Text(LogViewText::GoToBad));
    if (goTo->row) return GoToRow(std::min<uint64_t>(*goTo->row, static_cast<uint64_t>(m_model.rowCount() - 1)));
    const std::vector<FrameEvent> first = m_index->Frames(0, 1);
    const std::optional<uint64_t> row =
        first.empty() ? std::nullopt : m_index->RowAt(NextTimeOfDay(first.front().epochMicros, *goTo->microsOfDay));
    if (!row) return m_note->setText(Text(LogViewText::NoFrameAfter).arg(m_goTo->text().trimmed()));
    GoToRow(*row);
}

void LogViewPanel::GoToRow(uint64_t row) {
    const QModelIndex at = m_model.index(static_cast<int>(row), 0);
    m_table->scrollTo(at, QAbstractItemView::PositionAtCenter);
    m_table->setCurrentIndex(at);
    m_table->setFocus();
}

}  // namespace tovrin::gui
