// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/traffic_search_bar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

#include "app/traffic_texts.h"
#include "gui/qt_text.h"
#include "gui/traffic_view.h"

namespace tovrin::gui {
namespace {

QString TextOf(TrafficText text, bool english) { return QString::fromUtf8(TrafficTextFor(text, english)); }

// The arrow buttons never take focus, so clicking one leaves the cursor in the search box.
QToolButton* Button(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);  // F3, Shift+F3 and Esc do their work from the keyboard
    return button;
}

// With this context the keys fire only while the focus is in `scope` or its children; `receiver`
// ends the connection when it is destroyed.
QShortcut* OnKeys(QWidget& scope, const QKeySequence& keys, QObject* receiver, std::function<void()> action) {
    auto* shortcut = new QShortcut(keys, &scope);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, receiver, std::move(action));
    return shortcut;
}

}  // namespace

TrafficSearchBar::TrafficSearchBar(TrafficView& view, std::function<const DbcSet*()> dbc, QWidget& scope,
                                   QWidget* parent)
    : QWidget(parent),
      m_view(view),
      m_dbc(std::move(dbc)),
      m_edit(new QLineEdit(this)),
      m_previous(Button(this, Qt::UpArrow)),
      m_next(Button(this, Qt::DownArrow)),
      m_count(new QLabel(this)),
      m_close(new QToolButton(this)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Only the edit stretches; the buttons and count keep their size.
    row->addWidget(m_edit, 1);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    row->addWidget(m_count);
    row->addWidget(m_close);
    m_close->setText(QStringLiteral("✕"));
    m_close->setAutoRaise(true);
    m_close->setFocusPolicy(Qt::NoFocus);
    // Lets eventFilter turn Enter and Shift+Enter in the box into stepping.
    m_edit->installEventFilter(this);
    connect(m_edit, &QLineEdit::textChanged, this, [this] {
        // Starting one row before the current one, unlike F3, lets the current row itself be the
        // match when the new text still fits it.
        Recount();
        GoTo(m_search.Next(CurrentRow() - 1));
    });
    connect(m_next, &QToolButton::clicked, this, &TrafficSearchBar::Next);
    connect(m_previous, &QToolButton::clicked, this, &TrafficSearchBar::Previous);
    connect(m_close, &QToolButton::clicked, this, &TrafficSearchBar::Close);
    // QKeySequence::Find is the platform's standard find key, Ctrl+F on most systems.
    OnKeys(scope, QKeySequence::Find, this, [this] { Open(); });
    OnKeys(scope, Qt::Key_F3, this, [this] { Next(); });
    OnKeys(scope, Qt::SHIFT | Qt::Key_F3, this, [this] { Previous(); });
    m_escape = OnKeys(scope, Qt::Key_Escape, this, [this] { Close(); });
    m_escape->setEnabled(false);  // Esc means nothing else to the list
    // The rows change with every flush, a filter and a clear: the count follows them.
    TrafficShownModel& shown = m_view.shownModel();
    // Both signals share one slot that drops their arguments.
    for (auto change : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&shown, change, this, [this] { Recount(); });
    connect(&shown, &QAbstractItemModel::modelReset, this, &TrafficSearchBar::Recount);
    // dataChanged comes from rows overwritten under a full list, whose matches may differ.
    connect(&shown, &QAbstractItemModel::dataChanged, this, &TrafficSearchBar::Recount);
    SetEnglish(false);
    // Starts hidden; Recount does nothing while hidden, so no search runs until Open.
    hide();
}

void TrafficSearchBar::SetEnglish(bool english) {
    m_english = english;
    m_edit->setPlaceholderText(TextOf(TrafficText::SearchPlaceholder, english));
    m_edit->setAccessibleName(TextOf(TrafficText::SearchName, english));
    const std::pair<QToolButton*, TrafficText> buttons[] = {{m_next, TrafficText::SearchNext},
                                                            {m_previous, TrafficText::SearchPrevious},
                                                            {m_close, TrafficText::SearchClose}};
    for (const auto& [button, text] : buttons) {
        // The tooltip and accessible name use the same text.
        button->setToolTip(TextOf(text, english));
        button->setAccessibleName(TextOf(text, english));
    }
    // Recounting writes any fault in the new language and redraws the count's words.
    Recount();
}

void TrafficSearchBar::Open() {
    show();
    m_escape->setEnabled(true);
    // Holding scrolling keeps the list from following new rows while the user steps through
    // matches.
    m_view.HoldScrolling(true);
    m_edit->setFocus(Qt::ShortcutFocusReason);
    // Selecting the old text lets typing replace it, while Enter still steps with it.
    m_edit->selectAll();
    // Counting happens here because Recount returns early while the bar is hidden.
    Recount();
}

void TrafficSearchBar::Close() {
    hide();
    m_escape->setEnabled(false);
    // Clearing drops the matches, so a hidden bar holds no stale results.
    m_search.Clear();
    m_view.HoldScrolling(false);
    // Focus goes back to the list, so its keys work again at once.
    m_view.setFocus(Qt::ShortcutFocusReason);
}

void TrafficSearchBar::Next() {
    // While hidden, F3 and Shift+F3 only open the bar, without stepping.
    if (isHidden()) return Open();
    GoTo(m_search.Next(CurrentRow()));
}

void TrafficSearchBar::Previous() {
    if (isHidden()) return Open();
    GoTo(m_search.Previous(CurrentRow()));
}

// -1 means no current row.
int TrafficSearchBar::CurrentRow() const { return m_view.currentIndex().isValid() ? m_view.currentIndex().row() : -1; }

void TrafficSearchBar::GoTo(int shownRow) {
    // A negative row means no match: the view stays where it is, but the count is still redrawn.
    if (shownRow >= 0) m_view.GoToShownRow(shownRow);
    ShowCount();
}

void TrafficSearchBar::Recount() {
    // Old matches and fault go first, so each early return below leaves nothing from a previous
    // query.
    m_search.Clear();
    m_fault.clear();
    const std::string text = ToUtf8(m_edit->text());
    // Hidden or blank text leaves the search empty; ShowCount then shows nothing for blank text.
    if (isHidden() || text.find_first_not_of(' ') == std::string::npos) return ShowCount();
    // The query is read against the DBC set the callback gives now, so message and signal names
    // resolve against the loaded files.
    std::variant<RowQuery, FilterError> query = RowQuery::Read(text, m_dbc());
    if (auto* error = std::get_if<FilterError>(&query)) {
        m_fault = FromUtf8(FilterErrorText(*error, m_english));
        return ShowCount();
    }
    // Matches are counted over all list rows and the rows the filter shows.
    m_search.Recount(std::move(std::get<RowQuery>(query)), m_view.trafficModel().List(), m_view.shownModel().shown());
    ShowCount();
}

void TrafficSearchBar::ShowCount() {
    QString text = m_fault;
    // A positive ordinal means the current row is a match: being on the third of 7 matches shows 3
    // and 7; otherwise only the total 7 shows.
    if (m_fault.isEmpty() && !m_edit->text().trimmed().isEmpty()) {
        const int ordinal = m_search.Ordinal(CurrentRow());
        if (m_search.Count() == 0)
            text = TextOf(TrafficText::NoMatch, m_english);
        else if (ordinal > 0)
            text = TextOf(TrafficText::MatchCount, m_english).arg(ordinal).arg(m_search.Count());
        else
            text = TextOf(TrafficText::MatchTotal, m_english).arg(m_search.Count());
    }
    // The label is red only while it holds a fault.
    m_count->setStyleSheet(m_fault.isEmpty() ? QString() : QStringLiteral("color: #b00020;"));
    m_count->setText(text);
    m_count->setAccessibleName(text);
}

bool TrafficSearchBar::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses in the search box are taken; every other event goes on as usual.
    if (watched != m_edit || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return QWidget::eventFilter(watched, event);
    // Shift+Enter steps back, plain Enter steps forward, matching Shift+F3 and F3.
    if (key->modifiers() & Qt::ShiftModifier)
        Previous();
    else
        Next();
    // Returning true consumes the Enter key, so it goes no further than this filter.
    return true;
}

}  // namespace tovrin::gui
