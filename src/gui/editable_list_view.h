// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QTableView>

#include "controls/list_model.h"
#include "gui/cell_editor_delegate.h"
#include "gui/column_widths.h"
#include "gui/list_table_model.h"

namespace tovrin::gui {

// An editable list: it draws the list model and hands it the user's clicks and edit
// keys; the list model decides what is selected and which editor opens.
class EditableListView : public QTableView {
    Q_OBJECT
public:
    EditableListView(ListModel& list, std::vector<ColumnPlan> columns, QWidget* parent = nullptr);
    ~EditableListView() override;

    bool EditorOpen() const { return m_delegate.EditorOpen(); }
    // What a click elsewhere does, without moving the focus: an open edit ends with
    // its text kept, and the list reports that it was left.
    void Leave();
    // Wide enough for every column.
    QSize sizeHint() const override;

signals:
    // The focus went from the list and its editor to somewhere else.
    void FocusLeft();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Follow(const ListChange& change);
    void ShowColumns();
    void ShowSelection();
    void EndEditBeforeScrolling();
    QWidget* OpenEditor(const QModelIndex& cell, ClickModifiers modifiers);
    QModelIndex CellToEdit() const;

    ListModel& m_list;
    std::vector<ColumnPlan> m_columns;
    int m_allColumnsWidth = 0;
    ListTableModel m_model;
    CellEditorDelegate m_delegate;
    bool m_showingModel = false;  // the view follows the list: tell it nothing back
};

}  // namespace tovrin::gui
