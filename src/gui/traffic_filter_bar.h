// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QWidget>

#include "app/filter_dbc.h"

class QLabel;
class QLineEdit;

namespace tovrin::gui {

class TrafficView;

// The filter box of the traffic list, the count of shown rows beside it. Each change
// of the expression filters the list at once; an expression with a fault leaves the
// rows as the last good one showed them and says under the box what is wrong and in
// which column. Messages and signals come from the DBC files the Signals view has loaded.
class TrafficFilterBar : public QWidget {
    Q_OBJECT
public:
    using DbcFiles = std::function<std::vector<std::string>()>;
    TrafficFilterBar(TrafficView& view, DbcFiles dbcFiles, QWidget* parent = nullptr);

    // Replaces the expression as typing would, so that Ctrl+Z brings the old one back.
    void Replace(const QString& expression);
    QString Expression() const;
    void SetEnglish(bool english);
    // Compiles again when the DBC files changed; shows how many rows are shown.
    void Refresh();

    // The DBC set of the files loaded now, for a search to compile against and use at once.
    const DbcSet* CurrentDbc();

    QLineEdit& edit() const { return *m_edit; }
    QLabel& count() const { return *m_count; }
    QLabel& fault() const { return *m_faultLabel; }

private:
    void Apply();
    bool FollowDbc();
    void Compile();
    void ShowCount();
    void ShowFault(const QString& text);

    TrafficView& m_view;
    DbcFiles m_dbcFiles;
    FilterDbc m_dbc;
    QLineEdit* m_edit;
    QLabel* m_count;
    QLabel* m_faultLabel;
    bool m_english = false;
    QString m_fault;  // of the expression in the box, in the language of the moment; empty if none
};

}  // namespace tovrin::gui
