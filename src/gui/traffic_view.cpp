// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/traffic_view.h"

#include <QHeaderView>
#include <QMouseEvent>

#include "gui/list_columns.h"
#include "gui/qt_text.h"

namespace tovrin::gui {

TrafficView::TrafficView(TrafficList& list, QWidget* parent)
    : QTableView(parent), m_model(list), m_shown(m_model, list) {
    setModel(&m_shown);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves focus out of the table instead of between its cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView* rows = verticalHeader();
    rows->hide();
    // Every row gets the same height, the font's height plus 6 pixels, and the user cannot resize
    // it.
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);
    // Statistics columns start hidden. ApplyColumnWidths then sets the widths, and the total it
    // returns is kept for sizeHint.
    ShowStatistics(false);
    m_allColumnsWidth = ApplyColumnWidths(*this, TrafficColumns());
}

void TrafficView::ShowStatistics(bool shown) {
    for (int column = TRAFFIC_COLUMN_COUNT; column < m_model.columnCount(); ++column) setColumnHidden(column, !shown);
}

// The widths stay what the user made them: they fit both languages from the start.
void TrafficView::SetHeadings(const std::vector<std::string>& headings) {
    // Unchanged headings send no headerDataChanged.
    if (headings == m_headings) return;
    m_headings = headings;
    QStringList texts;
    for (const std::string& h : headings) texts << FromUtf8(h);
    m_model.SetHeadings(texts);
}

QSize TrafficView::sizeHint() const { return {m_allColumnsWidth, QTableView::sizeHint().height()}; }

void TrafficView::ScrollToRow(int row) {
    // row is a list position and is checked against the rows the table model has announced. A row
    // the filter hides maps to -1, and then nothing scrolls.
    if (m_scrollingHeld || row < 0 || row >= m_model.rowCount()) return;
    if (const int shown = m_shown.shown().ShownRowOf(row); shown >= 0)
        scrollTo(m_shown.index(shown, 0), QAbstractItemView::EnsureVisible);
}

void TrafficView::GoToShownRow(int shownRow) {
    const QModelIndex at = m_shown.index(shownRow, 0);
    if (!at.isValid()) return;
    selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(at, QAbstractItemView::PositionAtCenter);
}

void TrafficView::mousePressEvent(QMouseEvent* event) {
    // A press on no cell is swallowed without reaching QTableView, so the selection stays, yet the
    // view still takes focus.
    m_pressBesideRows = !indexAt(event->position().toPoint()).isValid();
    if (!m_pressBesideRows) return QTableView::mousePressEvent(event);
    event->accept();
    setFocus(Qt::MouseFocusReason);
}

void TrafficView::mouseReleaseEvent(QMouseEvent* event) {
    // The release that follows such a press is swallowed too, and the flag is reset for the next
    // press.
    if (!m_pressBesideRows) return QTableView::mouseReleaseEvent(event);
    m_pressBesideRows = false;
    event->accept();
}

void TrafficView::mouseDoubleClickEvent(QMouseEvent* event) {
    // Other buttons keep the base handling; a left double click never reaches QTableView.
    if (event->button() != Qt::LeftButton) return QTableView::mouseDoubleClickEvent(event);
    event->accept();
    emit DoubleClicked();
}

std::vector<int> TrafficView::SelectedRows() const {
    std::vector<int> rows;
    for (const QItemSelectionRange& range : selectionModel()->selection())
        for (int row = range.top(); row <= range.bottom(); ++row) rows.push_back(m_shown.ListRow(row));
    return rows;
}

}  // namespace tovrin::gui
