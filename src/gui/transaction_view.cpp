// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/transaction_view.h"

#include <stdexcept>

#include <QBoxLayout>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTreeWidget>

#include "app/transaction_columns.h"
#include "app/transaction_fields.h"
#include "gui/language_pick.h"
#include "gui/qt_text.h"
#include "gui/transaction_table_model.h"

namespace tovrin::gui {
namespace {

// Often enough to look live, seldom enough that a full bus makes few, large batches.
constexpr int DRAIN_PERIOD_MS = 100;
// BuildLayout lays out the check boxes in this order, and ChangeWatch reads them in it.
constexpr Protocol PROTOCOLS[] = {Protocol::IsoTp, Protocol::Uds, Protocol::Obd, Protocol::J1939};

// Gives the flag of ProtocolChoice that belongs to the protocol, for reading or for setting.
// J1939, and any value not listed, land on j1939.
bool& Chosen(ProtocolChoice& choice, Protocol protocol) {
    switch (protocol) {
        case Protocol::IsoTp:
            return choice.isoTp;
        case Protocol::Uds:
            return choice.uds;
        case Protocol::Obd:
            return choice.obd;
        case Protocol::J1939:
            break;
    }
    return choice.j1939;
}

// Takes a copy because Chosen needs a reference it can write through.
bool IsChosen(ProtocolChoice choice, Protocol protocol) { return Chosen(choice, protocol); }

}  // namespace

TransactionView::TransactionView(FrameStream& stream, const Profile& profile, std::function<int64_t()> nowMicros,
                                 QWidget* parent)
    : QWidget(parent),
      m_stream(stream),
      m_profile(profile),
      m_nowMicros(std::move(nowMicros)),
      m_log([&profile] {
          // Pairs the file holds but that cannot be read are dropped rather than refused at start.
          TransactionWatch watch = ReadTransactionWatch(profile);
          // WatchedPairs is called only for its check. It throws std::invalid_argument on pairs it
          // cannot read, and then the pairs are emptied while the protocol choice is kept.
          try {
              WatchedPairs(watch);
          } catch (const std::invalid_argument&) {
              watch.pairs.clear();
          }
          return watch;
      }()),
      m_listening(stream.Listen("transactions", [this](const FrameEvent& event) { m_log.Take(event); })),
      m_model(new TransactionTableModel(m_log, this)) {
    // m_log is declared before m_listening, so the log exists before the listener that feeds it is
    // registered. BuildLayout must come before SetEnglish, which writes texts into the widgets it
    // makes.
    BuildLayout();
    connect(&m_drainTimer, &QTimer::timeout, this, &TransactionView::Drain);
    // The listener only keeps frames as they arrive; decoding and new rows wait for this timer.
    m_drainTimer.start(DRAIN_PERIOD_MS);
    SetEnglish(false);
}

// Stops the listener, whose callback writes to m_log, before the log is destroyed.
TransactionView::~TransactionView() { m_stream.StopListening(m_listening); }

void TransactionView::BuildLayout() {
    auto* choices = new QHBoxLayout;
    // The boxes start from the watch the log was built with, not from defaults.
    const ProtocolChoice chosen = m_log.watching().choice;
    for (const Protocol protocol : PROTOCOLS) {
        auto* box = new QCheckBox(FromUtf8(ProtocolTitle(protocol)), this);
        box->setChecked(IsChosen(chosen, protocol));
        connect(box, &QCheckBox::toggled, this, &TransactionView::ChangeWatch);
        // Each box is stored by its protocol's value, so protocol() finds it again.
        m_protocols[static_cast<size_t>(protocol)] = box;
        choices->addWidget(box);
    }
    m_pairsLabel = new QLabel(this);
    m_pairs = new QLineEdit(FromUtf8(m_log.watching().pairs), this);
    m_pairsLabel->setBuddy(m_pairs);
    // This uses editingFinished rather than textChanged, so half-typed pairs are not handed to the
    // log.
    connect(m_pairs, &QLineEdit::editingFinished, this, &TransactionView::ChangeWatch);
    m_pairsProblem = new QLabel(this);
    m_pairsProblem->setStyleSheet(QStringLiteral("color: darkred"));
    m_pairsProblem->setWordWrap(true);
    choices->addStretch(1);

    auto* bar = new QHBoxLayout;
    m_filter = new QLineEdit(this);
    m_filter->setClearButtonEnabled(true);
    // Refiltering resets the model, so the details and the count are redrawn from the new shown
    // rows.
    connect(m_filter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_model->SetFilter(text);
        ShowDetails();
        ShowCount();
    });
    m_clear = new QPushButton(this);
    // Clearing also resets the model. Afterwards there is no current row, so ShowDetails empties
    // the details.
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_model->Clear();
        ShowDetails();
        ShowCount();
    });
    m_shownCount = new QLabel(this);
    // Two rows of controls: the view must fit low in a column beside the list.
    choices->addWidget(m_shownCount);
    choices->addWidget(m_clear);
    bar->addWidget(m_filter, 2);
    bar->addWidget(m_pairsLabel);
    bar->addWidget(m_pairs, 1);
    bar->addWidget(m_pairsProblem, 1);

    m_table = new QTableView(this);
    m_table->setModel(m_model);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setWordWrap(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    QHeaderView* header = m_table->horizontalHeader();
    header->setStretchLastSection(true);
    const int digit = m_table->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    // Widths are measured in digit widths, so they follow the font. Columns past 4 are left to the
    // header, and the last one stretches to fill.
    for (const auto& [column, digits] : {std::pair{0, 13}, {1, 8}, {2, 20}, {3, 22}, {4, 52}})
        header->resizeSection(column, digit * digits);
    connect(m_table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, &TransactionView::ShowDetails);
    // An answer can arrive for the row being read. Its details are redrawn when the repainted
    // range covers the current row.
    connect(m_model, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex& to) {
        const int current = m_table->currentIndex().row();
        if (current >= from.row() && current <= to.row()) ShowDetails();
    });

    m_details = new QTreeWidget(this);
    m_details->setColumnCount(2);
    m_details->setRootIsDecorated(false);
    m_details->setAlternatingRowColors(true);
    m_details->header()->resizeSection(0, digit * 24);

    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(m_table);
    split->addWidget(m_details);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);
    // The table cannot be dragged shut, but the details can.
    split->setCollapsible(0, false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(choices);
    layout->addLayout(bar);
    layout->addWidget(split, 1);
}

void TransactionView::Drain() {
    QScrollBar* scroll = m_table->verticalScrollBar();
    // This is taken before the rows change. A table at the bottom keeps following new rows, and
    // one scrolled up stays put. With nothing to scroll, both values are 0, which counts as
    // following.
    const bool following = scroll->value() == scroll->maximum();
    m_model->Drain(m_nowMicros());
    ShowCount();
    if (following) m_table->scrollToBottom();
}

// A choice the decoder cannot take (pairs it cannot read) is shown and neither used nor kept.
void TransactionView::ChangeWatch() {
    // The watch is built afresh from the widgets, so it is exactly what the user has set now.
    TransactionWatch watch;
    for (const Protocol shown : PROTOCOLS) Chosen(watch.choice, shown) = protocol(shown).isChecked();
    // Blanks around the pairs do not count as a change.
    watch.pairs = ToUtf8(m_pairs->text().trimmed());
    // An unchanged watch does nothing, so leaving the pairs box with the same text neither drains
    // nor writes the settings.
    if (watch == m_log.watching()) return;
    Drain();  // what came so far, as it was watched
    try {
        m_log.Watch(watch);
    } catch (const std::invalid_argument& e) {
        // e.what() goes into the text's %1. The log keeps its old watch, and the settings file is
        // not written.
        m_pairsProblem->setText(QString::fromUtf8(Text(TransactionText::PairsRefused)).arg(FromUtf8(e.what())));
        return;
    }
    m_pairsProblem->clear();
    // The settings are written only once the log has taken the watch.
    WriteTransactionWatch(m_profile, watch);
}

void TransactionView::ShowDetails() {
    m_details->clear();
    const int row = m_table->currentIndex().row();
    // With no current row, or one past the rows, the details stay empty.
    if (row < 0 || row >= m_model->rowCount()) return;
    QTreeWidgetItem* heading = nullptr;
    for (const TransactionField& field : TransactionFields(m_log.Shown(static_cast<size_t>(row)))) {
        const QString name =
            QString::fromUtf8(Text(field.name)).replace(QStringLiteral("%1"), FromUtf8(field.argument));
        // Request and Answer start a bold heading that spans both columns. The fields after it
        // become its children until the next heading; fields before any heading go at the top
        // level.
        if (field.name == TransactionText::Request || field.name == TransactionText::Answer) {
            heading = new QTreeWidgetItem(m_details, {name});
            heading->setFirstColumnSpanned(true);
            QFont bold = heading->font(0);
            bold.setBold(true);
            heading->setFont(0, bold);
            continue;
        }
        auto* item = heading ? new QTreeWidgetItem(heading, {name, FromUtf8(field.value)})
                             : new QTreeWidgetItem(m_details, {name, FromUtf8(field.value)});
        // The tooltip holds the value in full, for when the column cuts it short.
        item->setToolTip(1, item->text(1));
    }
    m_details->expandAll();
}

void TransactionView::ShowCount() {
    const QString text =
        QString::fromUtf8(Text(TransactionText::ShownCount)).arg(m_log.ShownCount()).arg(m_log.Count());
    m_shownCount->setText(text);
    // The same text becomes the accessible name, so screen readers hear the count.
    m_shownCount->setAccessibleName(text);
}

void TransactionView::SetEnglish(bool english) {
    m_english = english;
    setAccessibleName(Pick(english, TRANSACTIONS_VIEW.chinese, TRANSACTIONS_VIEW.english));
    m_pairsLabel->setText(Text(TransactionText::PairsLabel));
    m_pairs->setPlaceholderText(Text(TransactionText::PairsPlaceholder));
    m_pairs->setAccessibleName(Text(TransactionText::PairsName));
    m_pairs->setToolTip(Text(TransactionText::Discovered));
    m_filter->setPlaceholderText(Text(TransactionText::FilterPlaceholder));
    m_filter->setAccessibleName(Text(TransactionText::FilterName));
    m_clear->setText(Text(TransactionText::Clear));
    m_table->setAccessibleName(Text(TransactionText::TableName));
    m_details->setAccessibleName(Text(TransactionText::DetailName));
    m_details->setHeaderLabels({Text(TransactionText::FieldHeading), Text(TransactionText::ValueHeading)});
    // The model is told too, for its column headings, and the count and details are rewritten in
    // the new language.
    m_model->SetEnglish(english);
    ShowCount();
    ShowDetails();
}

std::vector<QWidget*> TransactionView::TabStops() const {
    // The check boxes come first, in the order of m_protocols, then the other widgets from top to
    // bottom.
    std::vector<QWidget*> stops(m_protocols.begin(), m_protocols.end());
    for (QWidget* widget :
         {static_cast<QWidget*>(m_pairs), static_cast<QWidget*>(m_filter), static_cast<QWidget*>(m_clear),
          static_cast<QWidget*>(m_table), static_cast<QWidget*>(m_details)})
        stops.push_back(widget);
    return stops;
}

}  // namespace tovrin::gui
