// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QObject>

namespace tovrin {
class CKelvaraDlg;
}

namespace tovrin::gui {

class TrafficFilterBar;
class TrafficSearchBar;
class TrafficView;

// What the traffic list has around it: the filter box in the row of its buttons, the
// search under it and the row menu.
class TrafficTools : public QObject {
    Q_OBJECT
public:
    // The filter box goes after `lastButton`, in its row.
    TrafficTools(TrafficView& view, QWidget& lastButton, CKelvaraDlg& dlg,
                 std::function<std::vector<std::string>()> dbcFiles);

    void SetEnglish(bool english);
    // After each flush of the list: the count of shown rows, and the DBC files of the moment.
    void Refresh();
    // The filter box comes before the list, the search after it.
    void JoinTabOrder(std::vector<QWidget*>& order) const;

    TrafficFilterBar& filterBar() const { return *m_filter; }
    TrafficSearchBar& searchBar() const { return *m_search; }

private:
    TrafficView& m_view;
    TrafficFilterBar* m_filter;
    TrafficSearchBar* m_search;
};

}  // namespace tovrin::gui
