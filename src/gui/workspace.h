// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <QObject>
#include <QString>

#include "app/workspace_texts.h"

class QDockWidget;
class QMainWindow;
class QWidget;

namespace tovrin {
class Profile;
}

namespace tovrin::gui {

// What a view keeps of itself across runs beside its place (say, which signals a plot
// holds): one text it gives when the window closes and takes back at the next start.
struct ViewKeeping {
    std::function<QString()> save;
    std::function<void(const QString&)> restore;
};

// The window's docks: the converter's controls, and the analysis views the user
// arranges (tabbed, side by side, floated into windows of their own). Owns each dock's
// object name, its title in both languages, the arrangements of the View menu and the
// arrangement kept in the settings file in a section of its own.
class Workspace : public QObject {
    Q_OBJECT
public:
    explicit Workspace(QMainWindow& window);

    // The converter's controls, on the right in the converter layout, hidden in the
    // analysis layout. Without a title bar: they look as in a window of their own.
    void AddConverter(QWidget& controls);
    // A converter's control that stands in a view: it comes and goes with the others.
    void AddConverterCompanion(QWidget& control) { m_companions.push_back(&control); }
    // A view, after those added before it. Call before Remember and Restore.
    QDockWidget& AddView(const std::string& objectName, WorkspaceText title, QWidget& content,
                         ViewKeeping keeping = {});

    // The views take the window; the converter's controls go off the screen.
    void ShowAnalysisLayout();
    // The controls on the right, the views as tabs beside them, the first in front.
    void ShowConverterLayout();
    void ResetLayout();
    void ToggleConverter();
    // Brings the view that holds the widget in front of those tabbed with it.
    void Raise(QWidget& content);
    void SetEnglish(bool english);

    void Remember(const Profile& profile) const;
    // The kept arrangement, or the default one where the kept one is missing or damaged.
    void Restore(const Profile& profile);

    QDockWidget* DockOf(const QWidget& content) const;
    QDockWidget& converter() const { return *m_converter; }

private:
    struct View {
        QDockWidget* dock;
        WorkspaceText title;
        ViewKeeping keeping;
    };

    void DockAllViews();
    void ShowConverter(bool shown);
    void Place(QDockWidget& dock, Qt::DockWidgetArea area);
    void TurnTab(int step);
    void SetUpTabBars();
    void OpenAsWindow(QDockWidget& dock, bool floating);

    QMainWindow& m_window;
    QDockWidget* m_converter = nullptr;
    std::vector<QWidget*> m_companions;
    std::vector<View> m_views;
    bool m_english = false;
};

}  // namespace tovrin::gui
