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
class SnifferView;
class TrafficTools;
class StatisticsView;
class CaptureView;
class TrafficView;
class TransactionView;
class WindowMenus;
class Workspace;

// The main window: one widget per control of the controller's model. Widgets show
// what the model says; what the user does goes to the controller, never a model
// change back to it. The controller starts up before the window is first shown. The
// converter's controls and the analysis views (Traffic, Signals, Plot, Sniffer,
// Transactions) are docks the user arranges; the arrangement is kept when the window
// closes.
class MainWindow : public QMainWindow, private ControlObserver {
    Q_OBJECT
public:
    MainWindow(CKelvaraDlg& dlg, QtPlatform& platform, QWidget* parent = nullptr);
    ~MainWindow() override;

    QWidget* widgetFor(int controlId) const;
    TrafficView& trafficView() const { return *m_traffic; }
    TrafficTools& trafficTools() const { return *m_trafficTools; }
    SignalViews& signalViews() const { return *m_signals; }
    TransactionView& transactionView() const { return *m_transactions; }
    StatisticsView& statisticsView() const { return *m_statistics; }
    CaptureView& captureView() const { return *m_captures; }
    Workspace& workspace() const { return *m_workspace; }
    SnifferView& snifferView() const { return *m_sniffer; }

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
    TrafficTools* m_trafficTools = nullptr;
    WindowMenus* m_menus = nullptr;
    SignalViews* m_signals = nullptr;
    SnifferView* m_sniffer = nullptr;
    TransactionView* m_transactions = nullptr;
    StatisticsView* m_statistics = nullptr;
    CaptureView* m_captures = nullptr;
    LogViewPanel* m_log = nullptr;
    Workspace* m_workspace = nullptr;
    QtTranslation m_qtTexts;
    QLabel* m_samplePoint = nullptr;  // shown by the custom rate, not a control of the model
    QSocketNotifier m_received;
    bool m_ending = false;
};

}  // namespace tovrin::gui
