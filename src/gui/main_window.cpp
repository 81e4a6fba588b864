// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/main_window.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>

#include "app/control_ids.h"
#include "app/log_view_texts.h"
#include "app/signals_texts.h"
#include "app/sniffer_texts.h"
#include "app/transaction_texts.h"
#include "app/workspace_texts.h"
#include "gui/accessible_names.h"
#include "gui/app_icon.h"
#include "gui/button_partners.h"
#include "gui/capture_view.h"
#include "gui/control_widgets.h"
#include "gui/dbc_close_menu.h"
#include "gui/editable_list_view.h"
#include "gui/language_pick.h"
#include "gui/language_room.h"
#include "gui/list_columns.h"
#include "gui/log_commands.h"
#include "gui/log_view_panel.h"
#include "gui/qt_text.h"
#include "gui/signal_plot.h"
#include "gui/signal_views.h"
#include "gui/signals_panel.h"
#include "gui/sniffer_view.h"
#include "gui/statistics_view.h"
#include "gui/text_field.h"
#include "gui/traffic_tools.h"
#include "gui/traffic_view.h"
#include "gui/transaction_view.h"
#include "gui/window_layout.h"
#include "gui/window_menus.h"
#include "gui/window_placement.h"
#include "gui/workspace.h"

namespace tovrin::gui {

// The order of the steps matters. CreateWidgets makes m_traffic, which SignalViews needs.
// PlaceWidgets adds the views made just before it. The loop over Show touches the menus and every
// view, so it comes after them. m_received watches the port's notify descriptor for reading.
MainWindow::MainWindow(CKelvaraDlg& dlg, QtPlatform& platform, QWidget* parent)
    : QMainWindow(parent), m_dlg(dlg), m_platform(platform), m_received(dlg.port().NotifyFd(), QSocketNotifier::Read) {
    setWindowTitle(QString::fromLatin1(APP_TITLE));
    setWindowIcon(AppIcon());
    CreateWidgets();
    m_signals = new SignalViews(*this, *m_traffic, m_dlg.profile(), m_dlg.frameStream(),
                                [this] { return m_platform.Now().epochMicros; });
    m_transactions = new TransactionView(
        m_dlg.frameStream(), m_dlg.profile(), [this] { return m_platform.Now().epochMicros; }, this);
    PlaceWidgets();
    CreateMenu();
    // The frame list is always made as an EditableListView by CreateList, which is what this
    // static_cast relies on.
    m_signals->OfferSignalSending(*static_cast<EditableListView*>(widgetFor(id::FRAME_LIST)), m_dlg);
    // Each widget starts from the model's present state before the observer is set, so from then
    // on only changes arrive.
    for (const auto& [controlId, control] : m_dlg.controls().All()) Show(control);
    ReserveRoomForBothLanguages(m_widgets);
    m_dlg.controls().SetObserver(this);

    m_platform.SetWindow(this);
    m_platform.SetTimerHandler([this](int timerId) { m_dlg.OnTimer(timerId); });
    m_platform.SetEndHandler([this](int) { EndRun(); });
    // Data waiting on the port's descriptor is handed to the port, which delivers it.
    connect(&m_received, &QSocketNotifier::activated, this, [this] { m_dlg.port().DeliverPending(); });
    // After each flush the list follows the last row placed, and the traffic tools refresh for the
    // new rows.
    connect(&m_traffic->trafficModel(), &TrafficTableModel::Flushed, this, [this] {
        m_traffic->ScrollToRow(m_dlg.traffic().LastPlacedRow());
        m_trafficTools->Refresh();
    });

    // The controller starts only once the observer, the timer and the end handlers are in place,
    // so everything it shows on starting reaches the widgets.
    m_dlg.OnInitDialog();
    m_workspace->Restore(m_dlg.profile());
    PlaceWindow(*this, m_dlg.profile());
    m_signals->LoadRemembered();
}

// Teardown runs in the reverse order of set-up: signals, then the observer, then the platform's
// handlers, then the window.
MainWindow::~MainWindow() {
    // Widgets still signal while they go (a list losing the focus): none of it may
    // reach the controller from a window half gone.
    for (const auto& [controlId, widget] : m_widgets) widget->disconnect(this);
    m_dlg.controls().SetObserver(nullptr);
    m_platform.SetTimerHandler({});
    m_platform.SetEndHandler({});
    m_platform.SetWindow(nullptr);
}

// Gives nullptr for an id that has no widget.
QWidget* MainWindow::widgetFor(int controlId) const {
    const auto found = m_widgets.find(controlId);
    return found == m_widgets.end() ? nullptr : found->second;
}

// Every control of the model gets one widget, described as "control N" by its id, so an
// accessibility tool can tell them apart.
void MainWindow::CreateWidgets() {
    for (const auto& [controlId, control] : m_dlg.controls().All()) {
        QWidget* widget =
            control.kind == ControlKind::List ? CreateList(controlId) : CreateControlWidget(control, this);
        widget->setAccessibleDescription(QStringLiteral("control %1").arg(controlId));
        ConnectUserActions(*widget, controlId);
        m_widgets[controlId] = widget;
    }
}

// The traffic list, the Signals view and the plot as views, the converter's controls
// beside them.
void MainWindow::PlaceWidgets() {
    // The sample-point label has to exist before LayOutWindow, which places it among the controls.
    m_samplePoint = new QLabel(this);
    const WindowParts parts = LayOutWindow(m_widgets, *m_samplePoint);
    // The list of files is asked of the Signals panel each time it is needed, not copied here.
    m_trafficTools =
        new TrafficTools(*m_traffic, *widgetFor(id::SAVE), m_dlg, [this] { return m_signals->panel().Files(); });
    m_workspace = new Workspace(*this);
    m_workspace->AddConverter(*parts.converter);
    m_workspace->AddConverterCompanion(*parts.busState);
    m_workspace->AddView("traffic", workspace_text::TRAFFIC, *parts.traffic);
    m_workspace->AddView("signals", workspace_text::SIGNALS, m_signals->panel());
    SignalPlot& plot = m_signals->plot();
    // The plot's arrangement is kept as text: one function gives the text, the other takes back
    // the text that was kept.
    m_workspace->AddView("plot", workspace_text::PLOT, plot,
                         {[&plot] { return FromUtf8(plot.Arrangement()); },
                          [&plot](const QString& kept) { plot.TakeArrangement(ToUtf8(kept)); }});
    m_sniffer = new SnifferView(
        m_dlg.frameStream(), [this] { return m_platform.Now().epochMicros; }, this);
    m_workspace->AddView("sniffer", workspace_text::SNIFFER, *m_sniffer);
    m_workspace->AddView("transactions", TRANSACTIONS_VIEW, *m_transactions);
    connect(m_signals, &SignalViews::DbcOpened, this, [this] { m_workspace->Raise(m_signals->panel()); });
    m_statistics = new StatisticsView(
        m_dlg, plot, [this] { return m_platform.Now().epochMicros; }, this);
    m_workspace->AddView("statistics", workspace_text::STATISTICS, *m_statistics);
    connect(m_statistics, &StatisticsView::Plotted, this, [this, &plot] { m_workspace->Raise(plot); });
    m_captures = new CaptureView(
        m_dlg, m_signals->panel(), [this] { return m_platform.Now().epochMicros; }, this);
    m_workspace->AddView("captures", workspace_text::CAPTURES, *m_captures);
    // Replay takes the log's path first, then runs the same replay command the menu uses.
    m_log = new LogViewPanel(this);
    m_workspace->AddView("log", LOG_VIEW_TITLE, *m_log);
    connect(m_log, &LogViewPanel::Opened, this, [this] { m_workspace->Raise(*m_log); });
    connect(m_log, &LogViewPanel::ReplayWanted, this, [this](const QString& path) {
        m_dlg.replay().Take(ToUtf8(path));
        ReplayCommand(*this, m_dlg);
    });

    // The views stand left of the converter's controls, and so they come first.
    std::vector<QWidget*> order = WidgetsOf(parts.trafficOrder);
    m_trafficTools->JoinTabOrder(order);
    for (QWidget* stop : m_signals->panel().TabStops()) order.push_back(stop);
    for (QWidget* stop : m_signals->plot().Buttons()) order.push_back(stop);
    for (QWidget* stop : m_sniffer->TabStops()) order.push_back(stop);
    for (QWidget* stop : m_transactions->TabStops()) order.push_back(stop);
    for (QWidget* stop : m_statistics->TabStops()) order.push_back(stop);
    for (QWidget* stop : m_captures->TabStops()) order.push_back(stop);
    for (QWidget* widget : WidgetsOf(parts.converterOrder)) order.push_back(widget);
    FollowReadingOrder(order);
}

std::vector<QWidget*> MainWindow::WidgetsOf(const std::vector<int>& controlIds) const {
    std::vector<QWidget*> widgets;
    for (const int controlId : controlIds) widgets.push_back(widgetFor(controlId));
    return widgets;
}

// Tab goes the way a reader goes, not by control number.
void MainWindow::FollowReadingOrder(const std::vector<QWidget*>& order) {
    // Widgets that take no focus are skipped, which keeps the chain unbroken. For the order A, B,
    // C, where B takes no focus, A is linked straight to C.
    QWidget* previous = nullptr;
    for (QWidget* widget : order) {
        if (widget->focusPolicy() == Qt::NoFocus) continue;
        if (previous) setTabOrder(previous, widget);
        previous = widget;
    }
}

// The traffic list is also kept in m_traffic. Any other list id that is not the frame list gets
// the receive-ID list.
QWidget* MainWindow::CreateList(int controlId) {
    if (controlId == id::TRAFFIC_LIST) {
        m_traffic = new TrafficView(m_dlg.trafficList(), this);
        return m_traffic;
    }
    if (controlId == id::FRAME_LIST) return new EditableListView(m_dlg.frameList(), FrameListColumns(), this);
    return new EditableListView(m_dlg.receiveIdList(), ReceiveIdColumns(), this);
}

// Each user action reaches the controller; the widget then shows the control as the
// controller left it, which undoes what the controller refused. What the controller
// shows itself comes with the widget's signals blocked, so it never comes back here.
void MainWindow::ConnectUserActions(QWidget& widget, int controlId) {
    // resync shows the control again as the controller now holds it.
    auto resync = [this, controlId] { Show(m_dlg.controls().Get(controlId)); };
    if (auto* button = qobject_cast<QAbstractButton*>(&widget); button && button->isCheckable()) {
        // Mouse, keyboard and a screen reader's toggle all end in toggled(); only the
        // mouse and the keyboard also click.
        connect(button, &QAbstractButton::toggled, this, [this, controlId, resync](bool checked) {
            // Click only when the widget and the model disagree. With the model at 0 and the box
            // now checked, the controller clicks; with the model already at 1, nothing is sent.
            if ((m_dlg.controls().Get(controlId).check != 0) != checked) m_dlg.Click(controlId);
            resync();
        });
    } else if (button) {
        connect(button, &QAbstractButton::clicked, this, [this, controlId, resync] {
            m_dlg.Click(controlId);
            resync();
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        // Typed, pasted or set by an assistive tool: every change the user makes.
        connect(edit, &QLineEdit::textChanged, this, [this, controlId, resync](const QString& text) {
            m_dlg.Type(controlId, ToUtf8(text));
            resync();
        });
    } else if (auto* field = qobject_cast<TextField*>(&widget)) {
        connect(field, &QPlainTextEdit::textChanged, this,
                [this, controlId, field] { m_dlg.Type(controlId, ToUtf8(field->toPlainText())); });
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        ConnectComboActions(*combo, controlId);
    } else if (auto* list = qobject_cast<EditableListView*>(&widget)) {
        // A list reports only losing the focus; its edits go through its own model.
        connect(list, &EditableListView::FocusLeft, this, [this, controlId] { m_dlg.LoseFocus(controlId); });
    } else if (auto* traffic = qobject_cast<TrafficView*>(&widget)) {
        connect(traffic, &TrafficView::DoubleClicked, this, [this, controlId, traffic] {
            // The selection is handed over first, so the double click acts on the rows the user
            // sees selected.
            m_dlg.traffic().Select(traffic->SelectedRows());
            m_dlg.DoubleClick(controlId);
        });
    }
}

// A chosen entry goes as a choice; anything else in the field as typed text.
void MainWindow::ConnectComboActions(QComboBox& combo, int controlId) {
    connect(&combo, &QComboBox::activated, this, [this, controlId](int index) {
        m_dlg.Choose(controlId, index);
        Show(m_dlg.controls().Get(controlId));
    });
    if (!combo.isEditable()) return;
    connect(&combo, &QComboBox::editTextChanged, this, [this, controlId, &combo](const QString& text) {
        const int entry = combo.currentIndex();
        // Choosing the entry "500k" also sets the edit text to "500k". The text equals the entry's
        // own, so it is not sent a second time as typed text.
        if (entry >= 0 && combo.itemText(entry) == text) return;  // activated() follows
        m_dlg.Type(controlId, ToUtf8(text));
    });
}

// The language button of the window's layout is never shown; the View menu offers it.
void MainWindow::CreateMenu() {
    auto* bar = new QMenuBar(this);
    m_menus = new WindowMenus(*bar, m_dlg);
    setMenuBar(bar);
    using Place = WindowMenus::Place;
    auto add = [this](Place place, WorkspaceText text, std::function<void()> command) {
        m_menus->AddEntry(place, text.chinese, text.english, std::move(command));
    };
    add(Place::File,
        {SignalsTextFor(SignalsText::OpenDbcEntry, false), SignalsTextFor(SignalsText::OpenDbcEntry, true)},
        [this] { m_signals->OpenDbc(); });
    // The submenu is given as a factory of parent and language, not as a menu already built.
    m_menus->AddSubmenu(Place::File, [this](QWidget* parent, bool english) {
        return new DbcCloseMenu(m_signals->panel(), m_dlg.profile(), english, parent);
    });
    add(Place::View, workspace_text::ANALYSIS_LAYOUT, [this] { m_workspace->ShowAnalysisLayout(); });
    add(Place::View, workspace_text::CONVERTER_LAYOUT, [this] { m_workspace->ShowConverterLayout(); });
    add(Place::View, workspace_text::RESET_LAYOUT, [this] { m_workspace->ResetLayout(); });
    add(Place::View, workspace_text::CONVERTER_CONTROLS, [this] { m_workspace->ToggleConverter(); });
}

void MainWindow::ControlChanged(const Control& control) { Show(control); }

// Selecting the line edit's text makes the next key typed replace it.
void MainWindow::FocusRequested(int controlId) {
    QWidget* widget = widgetFor(controlId);
    if (!widget) return;
    widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) edit->selectAll();
}

void MainWindow::Show(const Control& control) {
    QWidget* widget = widgetFor(control.id);
    if (!widget) return;
    // Worked out before ShowControl, while the widget still has focus and is still enabled. A
    // focused, enabled widget whose control is now disabled gives true.
    const bool losesFocus = widget->hasFocus() && widget->isEnabled() && !control.enabled;
    ShowControl(*widget, control);
    if (losesFocus) PassFocusOn(control.id);
    NameFromCaption(control);
    // Each port entry's tooltip is refreshed whenever the port control changes.
    if (control.id == id::PORT) ShowPortDescriptions();
    // A change of language rebuilds the menus and passes the language to every view and to Qt's
    // own texts.
    if (control.id == id::LANGUAGE) {
        m_menus->Build();
        m_traffic->setAccessibleName(Pick(m_dlg.english(), "报文列表", "Traffic list"));
        m_signals->SetEnglish(m_dlg.english());
        m_sniffer->SetEnglish(m_dlg.english());
        m_transactions->SetEnglish(m_dlg.english());
        m_trafficTools->SetEnglish(m_dlg.english());
        m_statistics->SetEnglish(m_dlg.english());
        m_captures->SetEnglish(m_dlg.english());
        m_log->SetEnglish(m_dlg.english());
        m_workspace->SetEnglish(m_dlg.english());
        m_qtTexts.Follow(m_dlg.english());
    }
    if (control.id == id::STATISTICS) m_traffic->ShowStatistics(control.check != 0);
    // The controller tells no change of it: any control may be the one that moved it.
    m_samplePoint->setText(FromUtf8(m_dlg.samplePointText()));
}

// Qt has moved the focus to the next control already; the partner, once the handler
// has enabled it, is the better place.
void MainWindow::PassFocusOn(int disabledId) {
    // A control with no partner leaves the focus where Qt put it. The queued call runs after the
    // current handling, and only moves the focus to the partner if it is enabled and visible by
    // then.
    const std::optional<int> partner = PartnerOf(disabledId);
    if (!partner) return;
    QMetaObject::invokeMethod(
        this,
        [this, partner = *partner] {
            QWidget* widget = widgetFor(partner);
            if (widget->isEnabled() && widget->isVisible()) widget->setFocus(Qt::TabFocusReason);
        },
        Qt::QueuedConnection);
}

// The first table names other controls after this caption. The second gives the control itself a
// fixed name in the present language.
void MainWindow::NameFromCaption(const Control& caption) {
    const QString name = FromUtf8(caption.text).trimmed();
    for (const NamedBy& entry : AccessibleNameSources())
        if (entry.captionId == caption.id) m_widgets.at(entry.controlId)->setAccessibleName(name);
    for (const SpelledOut& entry : SpelledOutNames())
        if (entry.controlId == caption.id)
            m_widgets.at(entry.controlId)->setAccessibleName(Pick(m_dlg.english(), entry.chinese, entry.english));
}

// Each entry's tooltip is the platform's description of that port. An empty description sets an
// empty QVariant, which clears the tooltip.
void MainWindow::ShowPortDescriptions() {
    auto* ports = static_cast<QComboBox*>(widgetFor(id::PORT));
    for (int i = 0; i < ports->count(); ++i) {
        const std::string description = m_platform.PortDescription(ToUtf8(ports->itemText(i)));
        ports->setItemData(i, description.empty() ? QVariant() : QVariant(FromUtf8(description)), Qt::ToolTipRole);
    }
}

// Enter and Escape end nothing here: only Exit and closing the window do.
void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Every other key goes on to QMainWindow.
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QMainWindow::keyPressEvent(event);
    }
}

// The controller releases the port and ends the run, which lets the window close.
void MainWindow::closeEvent(QCloseEvent* event) {
    // The first close only asks the controller. The event is accepted once m_ending is set, which
    // happens after EndRun.
    if (!m_ending) m_dlg.CloseWindow();
    if (m_ending)
        event->accept();
    else
        event->ignore();
}

// The guard lets only the first end do anything. Placement and layout are saved while the window
// is still open; close() then reaches closeEvent with m_ending set, and main quits on RunEnded.
void MainWindow::EndRun() {
    if (m_ending) return;
    m_ending = true;
    RememberPlacement(*this, m_dlg.profile());
    m_workspace->Remember(m_dlg.profile());
    close();
    emit RunEnded();
}

}  // namespace tovrin::gui
