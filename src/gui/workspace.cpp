// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/workspace.h"

#include <algorithm>

#include <QApplication>
#include <QDockWidget>
#include <QMainWindow>
#include <QShortcut>
#include <QTabBar>
#include <QToolButton>

#include "app/profile.h"
#include "gui/language_pick.h"
#include "gui/qt_text.h"

namespace tovrin::gui {
namespace {

constexpr const char* kSection = "Workspace";
constexpr const char* kStateKey = "State";
// Raised when the docks change in a way an older arrangement cannot describe.
constexpr int kStateVersion = 1;
// What a view may be narrowed to, whatever its controls would like.
constexpr QSize kLeastView(200, 120);

// The bytes in base64 after their checksum, so that a value cut short or changed by
// hand is told from one this window wrote: Qt takes some such values as arrangements.
std::string Encoded(const QByteArray& bytes) {
    return std::to_string(qChecksum(bytes)) + ' ' + bytes.toBase64().toStdString();
}

QByteArray Decoded(const std::string& text) {
    const size_t space = text.find(' ');
    if (space == std::string::npos) return {};
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text.substr(space + 1)),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || std::to_string(qChecksum(*decoded)) != text.substr(0, space)) return {};
    return *decoded;
}

}  // namespace

Workspace::Workspace(QMainWindow& window) : QObject(&window), m_window(window) {
    // Not animated: a view is where the layout puts it as soon as the layout is chosen.
    m_window.setDockOptions(QMainWindow::AllowNestedDocks | QMainWindow::AllowTabbedDocks);
    // Tabs above the views, where a tabbed view has its tabs elsewhere in the window.
    m_window.setTabPosition(Qt::AllDockWidgetAreas, QTabWidget::North);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), &m_window), &QShortcut::activated, this,
            [this] { TurnTab(1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), &m_window), &QShortcut::activated, this,
            [this] { TurnTab(-1); });
}

void Workspace::AddConverter(QWidget& controls) {
    m_converter = new QDockWidget(&m_window);
    m_converter->setObjectName(QStringLiteral("converter"));
    m_converter->setTitleBarWidget(new QWidget(m_converter));
    m_converter->setFeatures(QDockWidget::NoDockWidgetFeatures);
    m_converter->setWidget(&controls);
    // No wider than they ask: most of the room the window gains goes to the views.
    controls.setSizePolicy(QSizePolicy::Maximum, controls.sizePolicy().verticalPolicy());
    m_window.addDockWidget(Qt::RightDockWidgetArea, m_converter);
}

QDockWidget& Workspace::AddView(const std::string& objectName, WorkspaceText title, QWidget& content,
                                ViewKeeping keeping) {
    auto* dock = new QDockWidget(&m_window);
    dock->setObjectName(FromUtf8(objectName));
    // Never closed: each view stays reachable without a menu of its own.
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    dock->setWidget(&content);
    // Once the dock has done its own floating.
    connect(
        dock, &QDockWidget::topLevelChanged, this, [this, dock](bool floating) { OpenAsWindow(*dock, floating); },
        Qt::QueuedConnection);
    // A view behind another's tab is only moved out of sight: hidden, Tab and a screen
    // reader pass over it.
    connect(dock, &QDockWidget::visibilityChanged, &content, &QWidget::setVisible);
    // Hidden so, a view still gives its dock its sizes: a dock of hidden content asks
    // for no more than its title, and held a column of tabs at its least width. Tabs
    // share a column, so each view may be narrowed to a common least size: else the
    // widest view's least would widen every column it joins.
    QSizePolicy policy = content.sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    content.setSizePolicy(policy);
    content.setMinimumSize(content.minimumSizeHint().boundedTo(kLeastView));
    m_views.push_back({dock, title, std::move(keeping)});
    m_window.addDockWidget(Qt::LeftDockWidgetArea, dock);
    if (m_views.size() > 1) m_window.tabifyDockWidget(m_views.front().dock, dock);
    m_views.front().dock->raise();
    SetEnglish(m_english);
    return *dock;
}

// A floated view is a window of its own that the window manager can maximise, not a
// tool window over the main one.
void Workspace::OpenAsWindow(QDockWidget& dock, bool floating) {
    if (!floating || !dock.isFloating()) return;
    dock.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint);
    dock.show();
}

// Each view out of its place and back docked, shown, before it goes to its new place.
void Workspace::DockAllViews() {
    for (const View& view : m_views) {
        view.dock->setFloating(false);
        m_window.removeDockWidget(view.dock);
    }
}

void Workspace::Place(QDockWidget& dock, Qt::DockWidgetArea area) {
    m_window.addDockWidget(area, &dock);
    dock.show();
}

void Workspace::ShowAnalysisLayout() {
    DockAllViews();
    ShowConverter(false);
    m_window.setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::West);
    if (m_views.empty()) return;
    // The first view down the left, the rest as tabs with it, their names down its
    // side so that the list keeps its rows; the second and third one above the other on
    // the right, untabbed, as a tab group keeps its column at its least width.
    Place(*m_views[0].dock, Qt::LeftDockWidgetArea);
    QDockWidget* right = nullptr;
    QDockWidget* below = nullptr;
    for (size_t i = 1; i < m_views.size(); ++i) {
        QDockWidget* dock = m_views[i].dock;
        if (!right) {
            Place(*(right = dock), Qt::RightDockWidgetArea);
        } else if (!below) {
            m_window.splitDockWidget(right, below = dock, Qt::Vertical);
            below->show();
        } else {
            m_window.tabifyDockWidget(m_views[0].dock, dock);
            dock->show();
        }
    }
    m_views[0].dock->raise();
    SetUpTabBars();
    if (right) {
        const int half = m_window.width() / 2;
        m_window.resizeDocks({m_views[0].dock, right}, {half, half}, Qt::Horizontal);
    }
}

void Workspace::ShowConverterLayout() {
    DockAllViews();
    m_window.setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::North);
    if (!m_views.empty()) Place(*m_views.front().dock, Qt::LeftDockWidgetArea);
    for (size_t i = 1; i < m_views.size(); ++i) {
        m_window.tabifyDockWidget(m_views.front().dock, m_views[i].dock);
        m_views[i].dock->show();
    }
    if (!m_views.empty()) m_views.front().dock->raise();
    m_window.addDockWidget(Qt::RightDockWidgetArea, m_converter);
    ShowConverter(true);
    SetUpTabBars();
}

// The window's Tab order stays as it was; Ctrl+Tab turns the tabs. Names are never cut
// short: eight of them scroll rather than read "P...".
void Workspace::SetUpTabBars() {
    for (QTabBar* bar : m_window.findChildren<QTabBar*>(Qt::FindDirectChildrenOnly)) {
        bar->setFocusPolicy(Qt::NoFocus);
        bar->setElideMode(Qt::ElideNone);
        bar->setUsesScrollButtons(true);
        for (QToolButton* scroll : bar->findChildren<QToolButton*>()) scroll->setFocusPolicy(Qt::NoFocus);
    }
}

void Workspace::ResetLayout() { ShowConverterLayout(); }

void Workspace::ToggleConverter() { ShowConverter(!m_converter->isVisible()); }

void Workspace::ShowConverter(bool shown) {
    m_converter->setVisible(shown);
    for (QWidget* companion : m_companions) companion->setVisible(shown);
}

void Workspace::Raise(QWidget& content) {
    QDockWidget* dock = DockOf(content);
    if (!dock) return;
    dock->show();
    dock->raise();
}

void Workspace::SetEnglish(bool english) {
    m_english = english;
    for (const View& view : m_views) {
        const QString title = Pick(english, view.title.chinese, view.title.english);
        view.dock->setWindowTitle(title);
        view.dock->setAccessibleName(title);
    }
    if (m_converter)
        m_converter->setAccessibleName(
            Pick(english, workspace_text::CONVERTER.chinese, workspace_text::CONVERTER.english));
}

void Workspace::Remember(const Profile& profile) const {
    profile.WriteText(kSection, kStateKey, Encoded(m_window.saveState(kStateVersion)));
    for (const View& view : m_views)
        if (view.keeping.save)
            profile.WriteText(kSection, ToUtf8(view.dock->objectName()), Encoded(view.keeping.save().toUtf8()));
}

void Workspace::Restore(const Profile& profile) {
    const QByteArray state = Decoded(profile.ReadWholeText(kSection, kStateKey, {}));
    // Over the default: what the kept one leaves out, or all of it if damaged, stays so.
    ResetLayout();
    if (!state.isEmpty() && !m_window.restoreState(state, kStateVersion)) ResetLayout();
    SetUpTabBars();
    for (const View& view : m_views) {
        if (!view.keeping.restore) continue;
        const QByteArray kept = Decoded(profile.ReadWholeText(kSection, ToUtf8(view.dock->objectName()), {}));
        if (!kept.isEmpty()) view.keeping.restore(QString::fromUtf8(kept));
    }
}

QDockWidget* Workspace::DockOf(const QWidget& content) const {
    for (const View& view : m_views)
        if (view.dock->isAncestorOf(&content) || view.dock == &content) return view.dock;
    return nullptr;
}

// Ctrl+Tab turns the tabs of the view holding the focus, in the order the views came,
// and the focus goes to the first widget of the view turned to.
void Workspace::TurnTab(int step) {
    const QWidget* focus = QApplication::focusWidget();
    QDockWidget* current = focus ? DockOf(*focus) : nullptr;
    if (!current) return;
    const QList<QDockWidget*> tabbed = m_window.tabifiedDockWidgets(current);
    std::vector<QDockWidget*> group;
    for (const View& view : m_views)
        if (view.dock == current || tabbed.contains(view.dock)) group.push_back(view.dock);
    if (group.size() < 2) return;
    const auto at = static_cast<int>(std::find(group.begin(), group.end(), current) - group.begin());
    const int count = static_cast<int>(group.size());
    QDockWidget* next = group[static_cast<size_t>((at + step + count) % count)];
    next->raise();
    for (QWidget* widget = m_window.nextInFocusChain(); widget != &m_window; widget = widget->nextInFocusChain()) {
        if (next->isAncestorOf(widget) && widget->isVisible() && widget->isEnabled() &&
            (widget->focusPolicy() & Qt::TabFocus)) {
            widget->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

}  // namespace tovrin::gui
