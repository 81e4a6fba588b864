// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/traffic_tools.h"

#include <algorithm>

#include <QBoxLayout>
#include <QLineEdit>

#include "gui/traffic_filter_bar.h"
#include "gui/traffic_row_menu.h"
#include "gui/traffic_search_bar.h"
#include "gui/traffic_view.h"

namespace tovrin::gui {

namespace {

// The row of the column that holds the widget.
QBoxLayout* RowOf(QLayout& column, QWidget& widget) {
    // This looks only one level down. Each item of the column that is itself a box layout is asked
    // whether it holds the widget directly; widget items have no layout and are passed over.
    for (int i = 0; i < column.count(); ++i)
        if (auto* row = qobject_cast<QBoxLayout*>(column.itemAt(i)->layout()); row && row->indexOf(&widget) >= 0)
            return row;
    return nullptr;
}

}  // namespace

TrafficTools::TrafficTools(TrafficView& view, QWidget& lastButton, CKelvaraDlg& dlg,
                           std::function<std::vector<std::string>()> dbcFiles)
    : QObject(&view), m_view(view) {
    // The view must already have a parent, because the bars are placed in that widget's layout.
    QWidget& side = *view.parentWidget();
    m_filter = new TrafficFilterBar(view, std::move(dbcFiles), &side);
    m_search = new TrafficSearchBar(
        view, [this] { return m_filter->CurrentDbc(); }, side, &side);
    if (auto* column = qobject_cast<QBoxLayout*>(side.layout())) {
        column->insertWidget(column->indexOf(&view) + 1, m_search);
        // Stretch factor 1 lets the filter box take the row's spare width.
        if (QBoxLayout* row = RowOf(*column, lastButton)) row->insertWidget(row->indexOf(&lastButton) + 1, m_filter, 1);
    }
    OfferRowMenu(view, *m_filter, dlg);
}

void TrafficTools::SetEnglish(bool english) {
    m_filter->SetEnglish(english);
    m_search->SetEnglish(english);
}

void TrafficTools::Refresh() { m_filter->Refresh(); }

void TrafficTools::JoinTabOrder(std::vector<QWidget*>& order) const {
    const auto list = std::ranges::find(order, &m_view);
    // If the view is not in the order, nothing is added.
    if (list == order.end()) return;
    // insert returns the filter's position, so +2 lands just after the view. Example: [a, view, b]
    // becomes [a, filter, view, b] and then [a, filter, view, search, b].
    const auto after = order.insert(list, &m_filter->edit()) + 2;
    order.insert(after, {&m_search->edit()});
}

}  // namespace tovrin::gui
