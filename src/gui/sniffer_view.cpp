// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/sniffer_view.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "analysis/id_filter.h"
#include "app/sniffer_cells.h"
#include "gui/qt_text.h"
#include "gui/sniffer_bytes_delegate.h"
#include "gui/sniffer_heat_map.h"
#include "gui/sniffer_table_model.h"

namespace tovrin::gui {

// m_listening is declared after m_state, m_heat and m_clock, so all three exist before the
// listener that feeds them is registered.
SnifferView::SnifferView(FrameStream& stream, std::function<int64_t()> nowMicros, QWidget* parent)
    : QWidget(parent),
      m_stream(stream),
      m_wallMicros(std::move(nowMicros)),
      m_listening(stream.Listen("sniffer",
                                [this](const FrameEvent& event) {
                                    // Each frame only updates the bookkeeping; nothing is redrawn
                                    // until the timer fires.
                                    m_state.Take(event);
                                    m_heat.Take(event);
                                    // The clock records frame times; Now() combines them with the
                                    // wall clock.
                                    m_clock.Saw(event.epochMicros);
                                })),
      m_model(new SnifferTableModel(m_state, this)),
      m_filter(new QLineEdit(this)),
      m_order(new QComboBox(this)),
      m_notchAll(new QPushButton(this)),
      m_clearNotches(new QPushButton(this)),
      m_clear(new QPushButton(this)),
      m_table(new QTableView(this)),
      m_heatMap(new SnifferHeatMap(this)),
      m_status(new QLabel(this)),
      m_keys(new QLabel(this)) {
    m_filter->setClearButtonEnabled(true);
    // Two empty items are added here and SetEnglish names them: index 0 orders by identifier,
    // index 1 by rate.
    m_order->addItems({QString(), QString()});
    m_table->setModel(m_model);
    // The delegate is parented to the table, which deletes it.
    m_table->setItemDelegateForColumn(SnifferTableModel::DataColumn, new SnifferBytesDelegate(m_table));
    m_table->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    // Rows keep a fixed height of the font height plus 6; FitGridRows resizes single rows that
    // show their bit grid.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 6);
    m_table->horizontalHeader()->setStretchLastSection(true);
    // Key presses on the table reach eventFilter before the table handles them.
    m_table->installEventFilter(this);
    m_keys->setWordWrap(true);

    m_status->setWordWrap(true);

    // Two short rows rather than one long one: the view shares the window with the
    // converter's controls on a small screen.
    auto* find = new QHBoxLayout;
    find->addWidget(m_filter, 1);
    find->addWidget(m_order);
    auto* notches = new QHBoxLayout;
    notches->addWidget(m_notchAll);
    notches->addWidget(m_clearNotches);
    notches->addWidget(m_clear);
    notches->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(find);
    layout->addLayout(notches);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_heatMap);
    // The heat map starts hidden; the H key toggles it.
    m_heatMap->hide();
    layout->addWidget(m_status);
    layout->addWidget(m_keys);

    connect(m_filter, &QLineEdit::textChanged, this, &SnifferView::ApplyFilter);
    // Changing the order redraws at once instead of waiting for the next tick.
    connect(m_order, &QComboBox::currentIndexChanged, this, &SnifferView::Redraw);
    connect(m_notchAll, &QPushButton::clicked, this, [this] { NotchRow(true); });
    connect(m_clearNotches, &QPushButton::clicked, this, [this] { UnNotchRow(true); });
    connect(m_clear, &QPushButton::clicked, this, &SnifferView::Clear);
    connect(m_table, &QTableView::doubleClicked, this, &SnifferView::ToggleGrid);
    // Hidden behind another view it costs nothing but the frames' bookkeeping.
    connect(&m_tick, &QTimer::timeout, this, [this] {
        if (isVisible()) Redraw();
    });
    // The timer fires every REDRAW_MS (40 ms) for the view's whole life.
    m_tick.start(REDRAW_MS);
    // SetEnglish sets every text and ends in Redraw, so the view is complete before the first
    // tick.
    SetEnglish(false);
}

// The listener's lambda captures this, so it must be removed before the members it touches are
// destroyed.
SnifferView::~SnifferView() { m_stream.StopListening(m_listening); }

QString SnifferView::Text(SnifferText text) const { return QString::fromUtf8(SnifferTextFor(text, m_english)); }

void SnifferView::SetEnglish(bool english) {
    m_english = english;
    m_model->SetEnglish(english);
    // Columns are refitted because each header section's size hint depends on the heading text in
    // the new language.
    FitColumns();
    m_filter->setPlaceholderText(Text(SnifferText::FilterPlaceholder));
    m_filter->setAccessibleName(Text(SnifferText::FilterName));
    m_order->setItemText(0, Text(SnifferText::ById));
    m_order->setItemText(1, Text(SnifferText::ByRate));
    m_order->setAccessibleName(Text(SnifferText::OrderName));
    m_notchAll->setText(Text(SnifferText::NotchAll));
    m_notchAll->setAccessibleName(Text(SnifferText::NotchAllName));
    m_clearNotches->setText(Text(SnifferText::ClearNotches));
    m_clearNotches->setAccessibleName(Text(SnifferText::ClearNotchesName));
    m_clear->setText(Text(SnifferText::Clear));
    m_clear->setAccessibleName(Text(SnifferText::ClearName));
    m_table->setAccessibleName(Text(SnifferText::TableName));
    m_keys->setText(Text(SnifferText::Keys));
    m_heatMap->SetEnglish(english);
    m_heatMap->setAccessibleName(Text(SnifferText::HeatMapName));
    Redraw();
}

// Each call reads the wall clock afresh through m_wallMicros.
int64_t SnifferView::Now() { return m_clock.Now(m_wallMicros()); }

void SnifferView::Redraw() {
    // The current row is remembered by identifier, since Refresh may reorder or reset the rows.
    const QModelIndex current = m_table->currentIndex();
    const SnifferRow* before = m_model->RowAt(current.row());
    const std::optional<std::pair<uint32_t, bool>> kept =
        before ? std::optional(std::pair(before->id, before->extended)) : std::nullopt;
    // Combo index 1 means ordering by rate; any other index, including -1, orders by identifier.
    m_model->Refresh(Now(), m_order->currentIndex() == 1 ? SnifferOrder::Rate : SnifferOrder::Id);
    if (kept) {
        const int row = m_model->RowOf(kept->first, kept->second);
        // The current index moves only when the kept identifier now sits on another row. Its
        // column is kept, or becomes 0 when it was -1.
        if (row >= 0 && row != m_table->currentIndex().row())
            m_table->setCurrentIndex(m_model->index(row, std::max(0, current.column())));
    }
    // Row heights are fitted after the refresh because row numbers may have changed. The heat map
    // follows once the current row is restored, so it shows the kept identifier.
    FitGridRows();
    ShowHeatMap();
    const QString shown =
        Text(SnifferText::Status).arg(m_model->rowCount()).arg(static_cast<qulonglong>(m_state.Identifiers()));
    // A filter error is appended after two spaces.
    m_status->setText(m_filterError.isEmpty() ? shown : shown + QStringLiteral("  ") + m_filterError);
}

// Room for the widest identifier and for eight bytes; the numbers take what is left.
void SnifferView::FitColumns() {
    const QFontMetrics metrics(m_table->font());
    QHeaderView& columns = *m_table->horizontalHeader();
    // The padding is the width of three digits.
    const int padding = 3 * metrics.horizontalAdvance(QLatin1Char('0'));
    const auto fit = [&](int column, int content) {
        // A column is never made narrower than the header's own hint, so its heading still fits.
        columns.resizeSection(column, std::max(content + padding, columns.sectionSizeHint(column)));
    };
    fit(SnifferTableModel::IdColumn, metrics.horizontalAdvance(QStringLiteral("00000000")));
    fit(SnifferTableModel::LengthColumn, metrics.horizontalAdvance(QStringLiteral("00")));
    fit(SnifferTableModel::DataColumn, SnifferBytesDelegate::BytesWidth(metrics));
}

// Rows move as rates change: the tall ones are found anew at each redraw.
void SnifferView::FitGridRows() {
    std::vector<int> tall;
    // Grid identifiers that are not shown, for example because the filter hides them, are skipped.
    for (const auto& [extended, id] : m_model->GridIds())
        if (const int row = m_model->RowOf(id, extended); row >= 0) tall.push_back(row);
    // When the list of tall rows is unchanged, no resizing is done.
    if (tall == m_tallRows) return;
    QHeaderView& rows = *m_table->verticalHeader();
    // Old tall rows return to the default height first, then the new ones grow. A row in both
    // lists ends up tall.
    for (const int row : m_tallRows) rows.resizeSection(row, rows.defaultSectionSize());
    for (const int row : tall) rows.resizeSection(row, SnifferBytesDelegate::GridRowHeight(m_table->fontMetrics()));
    m_tallRows = std::move(tall);
}

// An empty box shows every identifier; a text that is no list keeps the filter in use.
void SnifferView::ApplyFilter(const QString& text) {
    const QString typed = text.trimmed();
    // An empty or blank box skips the parser and uses a default IdFilterRead.
    const IdFilterRead read = typed.isEmpty() ? IdFilterRead{} : ParseIdFilter(ToUtf8(typed));
    m_filterError = read.error.empty() ? QString() : Text(SnifferText::FilterError).arg(FromUtf8(read.error));
    // On a parse error the previous filter stays in force; only the message and tooltip change.
    if (read.error.empty()) m_state.SetFilter(read.filter);
    // The tooltip becomes empty again once the text parses.
    m_filter->setToolTip(m_filterError);
    Redraw();
}

void SnifferView::NotchRow(bool all) {
    const SnifferRow* row = m_model->RowAt(m_table->currentIndex().row());
    // With all set, every identifier is notched at the current time. Otherwise only the current
    // row is notched. With no current row, only the redraw happens.
    if (all)
        m_state.Notch(Now());
    else if (row)
        m_state.Notch(row->id, row->extended, Now());
    Redraw();
}

void SnifferView::UnNotchRow(bool all) {
    const SnifferRow* row = m_model->RowAt(m_table->currentIndex().row());
    if (all)
        m_state.ClearNotches();
    else if (row)
        m_state.ClearNotches(row->id, row->extended);
    Redraw();
}

void SnifferView::ToggleGrid() {
    // An invalid current index gives row -1, which the model ignores. The redraw then resizes row
    // heights through FitGridRows.
    m_model->ToggleGrid(m_table->currentIndex().row());
    Redraw();
}

void SnifferView::ShowHeatMap() {
    const SnifferRow* row = m_model->RowAt(m_table->currentIndex().row());
    // A hidden heat map is not updated. The H key shows it first and then calls this again.
    if (!m_heatMap->isVisible() || !row) return;
    const QString id = FromUtf8(SnifferIdText(row->id, row->extended));
    const auto frames = static_cast<qulonglong>(m_heat.Frames(row->id, row->extended));
    // The title's placeholders take the identifier text first, then the frame count.
    m_heatMap->Show(Text(SnifferText::HeatMapTitle).arg(id).arg(frames), m_heat.Cells(row->id, row->extended));
}

void SnifferView::Clear() {
    // The state, heat, clock and grids are all emptied. In the redraw, FitGridRows finds no tall
    // rows and restores the old ones to default height.
    m_state.Clear();
    m_heat.Clear();
    m_clock.Clear();
    m_model->HideGrids();
    Redraw();
}

bool SnifferView::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the table are handled; everything else goes to the base filter.
    if (watched != m_table || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // The keypad flag is masked off so that it alone does not disqualify a key. Keys with Ctrl,
    // Alt or Meta are left to the table.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier) return false;
    // Shift turns N and U into their every-row forms.
    const bool all = modifiers == Qt::ShiftModifier;
    switch (key->key()) {
        case Qt::Key_N:
            NotchRow(all);
            return true;
        case Qt::Key_U:
            UnNotchRow(all);
            return true;
        case Qt::Key_B:
            ToggleGrid();
            return true;
        case Qt::Key_H:
            // Visibility is toggled before ShowHeatMap, since that method does nothing while the
            // map is hidden.
            m_heatMap->setVisible(!m_heatMap->isVisible());
            ShowHeatMap();
            return true;
        case Qt::Key_S:
            // This swaps index 0 and 1; the combo's currentIndexChanged signal then triggers
            // Redraw.
            m_order->setCurrentIndex(1 - m_order->currentIndex());
            return true;
        default:
            // Other keys, such as arrows for navigation, reach the table unhandled.
            return false;
    }
}

std::vector<QWidget*> SnifferView::TabStops() const {
    return {m_filter, m_order, m_notchAll, m_clearNotches, m_clear, m_table};
}

}  // namespace tovrin::gui
