// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editable_list_view.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include "gui/focus_within.h"

namespace tovrin::gui {

EditableListView::EditableListView(ListModel& list, std::vector<ColumnPlan> columns, QWidget* parent)
    : QTableView(parent), m_list(list), m_columns(std::move(columns)), m_model(list), m_delegate(list, this) {
    setModel(&m_model);
    setItemDelegate(&m_delegate);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the list, so that an open edit ends through its focus loss.
    setTabKeyNavigation(false);
    setWordWrap(false);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 10);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setStretchLastSection(true);

    m_list.SetObserver([this](const ListChange& change) { Follow(change); });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& current) {
        if (!m_showingModel && current.isValid()) m_list.SelectRow(static_cast<size_t>(current.row()));
    });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (IsWithin(old, this) && !IsWithin(now, this)) emit FocusLeft();
    });
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
        connect(bar, &QScrollBar::actionTriggered, this, &EditableListView::EndEditBeforeScrolling);
    ShowColumns();
}

EditableListView::~EditableListView() { m_list.SetObserver({}); }

QSize EditableListView::sizeHint() const { return {m_allColumnsWidth, QTableView::sizeHint().height()}; }

void EditableListView::Follow(const ListChange& change) {
    switch (change.kind) {
        case ListChangeKind::Columns:
            m_model.Reload();
            ShowColumns();
            ShowSelection();
            break;
        case ListChangeKind::Rows:
            m_model.Reload();
            ShowSelection();
            break;
        case ListChangeKind::Cell:
            m_model.CellChanged(change.row, change.column);
            break;
        case ListChangeKind::Selection:
            ShowSelection();
            break;
        case ListChangeKind::EnsureVisible:
            scrollTo(m_model.index(static_cast<int>(change.row), 0));
            break;
        case ListChangeKind::Edit:
            if (!m_list.Edit()) m_delegate.DropEditor();
            break;
    }
}

// A new model of the columns resets their widths; they are the same in both languages.
void EditableListView::ShowColumns() {
    m_allColumnsWidth = ApplyColumnWidths(*this, m_columns);
    updateGeometry();
}

// The current cell keeps its column, so that the keyboard stays where it was.
void EditableListView::ShowSelection() {
    m_showingModel = true;
    if (const auto row = m_list.SelectedRow()) {
        const int column = std::max(currentIndex().column(), 0);
        selectionModel()->setCurrentIndex(m_model.index(static_cast<int>(*row), column),
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    } else {
        selectionModel()->clear();
    }
    m_showingModel = false;
}

// A click on a cell goes to the list model; a click beside the cells does nothing.
void EditableListView::mousePressEvent(QMouseEvent* event) {
    event->accept();
    const QModelIndex cell = indexAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || !cell.isValid()) return;
    OpenEditor(cell, {(event->modifiers() & Qt::ShiftModifier) != 0, (event->modifiers() & Qt::ControlModifier) != 0});
}

// The list model decides, as for a click, whether the cell gets an editor.
QWidget* EditableListView::OpenEditor(const QModelIndex& cell, ClickModifiers modifiers) {
    m_list.BeginEditAt(static_cast<size_t>(cell.row()), static_cast<size_t>(cell.column()), modifiers);
    if (!m_list.Edit()) return nullptr;
    scrollTo(cell);
    edit(cell);
    return m_delegate.Editor();
}

// The current cell, or the first one of its row that can be edited when it cannot.
QModelIndex EditableListView::CellToEdit() const {
    QModelIndex cell = currentIndex();
    if (!cell.isValid()) {
        const std::optional<size_t> row = m_list.SelectedRow();
        if (!row) return {};
        cell = m_model.index(static_cast<int>(*row), 0);
    }
    for (int column = cell.column(); column < m_model.columnCount(); ++column)
        if (!m_list.IsReadOnlyColumn(static_cast<size_t>(column))) return m_model.index(cell.row(), column);
    return {};
}

// F2 or Enter edits the current cell, Alt+Down opens the list of a drop-down cell,
// and a character typed on a text cell starts its edit with that character.
void EditableListView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const bool openList = key == Qt::Key_Down && event->modifiers() == Qt::AltModifier;
    const bool startEdit = key == Qt::Key_F2 || key == Qt::Key_Return || key == Qt::Key_Enter || openList;
    const bool typed = !event->text().isEmpty() && event->text().front().isPrint() &&
                       !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const QModelIndex cell = startEdit || typed ? CellToEdit() : QModelIndex();
    const bool comboCell = cell.isValid() && m_list.IsComboColumn(static_cast<size_t>(cell.column()));
    if (!cell.isValid() || (typed && comboCell)) return QTableView::keyPressEvent(event);
    QWidget* editor = OpenEditor(cell, {});
    if (!editor) return QTableView::keyPressEvent(event);
    event->accept();
    if (auto* combo = qobject_cast<QComboBox*>(editor); combo && openList) combo->showPopup();
    if (typed) {
        QKeyEvent again(event->type(), key, event->modifiers(), event->text());
        QApplication::sendEvent(editor, &again);
    }
}

// Selection follows clicks only, never a drag.
void EditableListView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

void EditableListView::mouseDoubleClickEvent(QMouseEvent* event) { event->accept(); }

void EditableListView::Leave() {
    m_delegate.CommitEdit();
    emit FocusLeft();
}

// Scrolling moves the cells away from the editor: the edit ends first.
void EditableListView::EndEditBeforeScrolling() {
    if (EditorOpen()) setFocus(Qt::OtherFocusReason);
}

}  // namespace tovrin::gui
