// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <vector>

#include <QMainWindow>
#include <QSocketNotifier>

#include "app/control_model.h"
#include "app/kelvara_dlg.h"
#include "gui/qt_platform.h"
#include "gui/qt_translation.h"

class QComboBox;
class QLabel;

namespace tovrin::gui {

class LogViewPanel;
class SignalViews;
class TrafficView;
class WindowMenus;
class Workspace;

// The main window: one widget per control of the controller's model. Widgets show
// what the model says; what the user does goes to the controller, never a model
// change back to it. The controller starts up before the window is first shown. The
// converter's controls and the analysis views (Traffic, Signals, Plot) are docks the
// user arranges; the arrangement is kept when the window closes.
class MainWindow : public QMainWindow, private ControlObserver {
    Q_OBJECT
public:
    MainWindow(CKelvaraDlg& dlg, QtPlatform& platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    QWidget* widgetFor(int controlId) const;
    TrafficView& trafficView() const { return *m_traffic; }
    SignalViews& signalViews() const { return *m_signals; }
    Workspace& workspace() const { return *m_workspace; }

signals:
    // The controller ended the run: the window is closed.
    void RunEnded();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void ControlChanged(const Control& control) override;
    void FocusRequested(int controlId) override;

    void CreateWidgets();
    void PlaceWidgets();
    void FollowReadingOrder(const std::vector<QWidget*>& order);
    std::vector<QWidget*> WidgetsOf(const std::vector<int>& controlIds) const;
    QWidget* CreateList(int controlId);
    void ConnectUserActions(QWidget& widget, int controlId);
    void ConnectComboActions(QComboBox& combo, int controlId);
    void CreateMenu();
    void Show(const Control& control);
    void PassFocusOn(int disabledId);
    void NameFromCaption(const Control& caption);
    void ShowPortDescriptions();
    void EndRun();

    CKelvaraDlg& m_dlg;
    QtPlatform& m_platform;
    std::map<int, QWidget*> m_widgets;
    TrafficView* m_traffic = nullptr;
    WindowMenus* m_menus = nullptr;
    SignalViews* m_signals = nullptr;
    LogViewPanel* m_log = nullptr;
    Workspace* m_workspace = nullptr;
    QtTranslation m_qtTexts;
    QLabel* m_samplePoint = nullptr;  // shown by the custom rate, not a control of the model
    QSocketNotifier m_received;
    bool m_ending = false;
};

}  // namespace tovrin::gui
