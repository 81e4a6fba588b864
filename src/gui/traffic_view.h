// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <string>
#include <vector>

#include <QTableView>

#include "gui/traffic_shown_model.h"
#include "gui/traffic_table_model.h"

namespace tovrin::gui {

// The traffic list: whole rows selected, several at once, and rows of one fixed
// height so that a million of them scroll as easily as a hundred. Tab leaves it; a
// click beside the rows keeps the selection. It shows the rows the filter lets
// through; rows are named by their list positions everywhere outside it.
class TrafficView : public QTableView {
    Q_OBJECT
public:
    explicit TrafficView(TrafficList& list, QWidget* parent = nullptr);

    TrafficTableModel& trafficModel() { return m_model; }
    TrafficShownModel& shownModel() { return m_shown; }
    // Headings of the current language; the columns keep their widths.
    void SetHeadings(const std::vector<std::string>& headings);
    // Scrolls to the list row, if shown, unless the view is held where the user looks.
    void ScrollToRow(int row);
    void HoldScrolling(bool held) { m_scrollingHeld = held; }
    // Selects the shown row alone, makes it current and scrolls to it.
    void GoToShownRow(int shownRow);
    // The count and cycle columns, shown in statistics mode only.
    void ShowStatistics(bool shown);
    std::vector<int> SelectedRows() const;  // list positions, in no particular order

    // Wide enough for every column.
    QSize sizeHint() const override;

signals:
    // A double click anywhere on the list: the selection, not the row under the
    // pointer, says which rows it means.
    void DoubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    TrafficTableModel m_model;
    TrafficShownModel m_shown;
    std::vector<std::string> m_headings;
    int m_allColumnsWidth = 0;
    bool m_scrollingHeld = false;
    bool m_pressBesideRows = false;  // its release must not reach the selection either
};

}  // namespace tovrin::gui
