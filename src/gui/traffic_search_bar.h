// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

#include <QWidget>

#include "app/traffic_search.h"

class QLabel;
class QLineEdit;
class QShortcut;
class QToolButton;

namespace tovrin::gui {

class TrafficView;

// The search under the traffic list: Ctrl+F opens it, F3 and Shift+F3 (Enter and
// Shift+Enter in the box, or the buttons) go to the next and the previous match,
// selected and scrolled to, Esc closes it. While it is open the list stays where the
// user looks instead of following new rows; the count follows them.
class TrafficSearchBar : public QWidget {
    Q_OBJECT
public:
    // `scope` is the part of the window whose keys open and step the search.
    TrafficSearchBar(TrafficView& view, std::function<const DbcSet*()> dbc, QWidget& scope, QWidget* parent = nullptr);

    void Open();
    void Close();
    void Next();
    void Previous();
    void SetEnglish(bool english);

    QLineEdit& edit() const { return *m_edit; }
    QLabel& count() const { return *m_count; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Recount();
    void GoTo(int shownRow);
    void ShowCount();
    int CurrentRow() const;

    TrafficView& m_view;
    std::function<const DbcSet*()> m_dbc;
    TrafficSearch m_search;
    QLineEdit* m_edit;
    QToolButton* m_previous;
    QToolButton* m_next;
    QLabel* m_count;
    QToolButton* m_close;
    QShortcut* m_escape;
    bool m_english = false;
    QString m_fault;  // of the text in the box; empty if none
};

}  // namespace tovrin::gui
