// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/traffic_filter_bar.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "app/traffic_texts.h"
#include "gui/qt_text.h"
#include "gui/traffic_view.h"

namespace tovrin::gui {
namespace {

QString TextOf(TrafficText text, bool english) { return QString::fromUtf8(TrafficTextFor(text, english)); }

}  // namespace

// `dbcFiles` is asked anew each time the filter follows the DBC files, so the bar always sees the
// files loaded at that moment.
TrafficFilterBar::TrafficFilterBar(TrafficView& view, DbcFiles dbcFiles, QWidget* parent)
    : QWidget(parent),
      m_view(view),
      m_dbcFiles(std::move(dbcFiles)),
      m_edit(new QLineEdit(this)),
      m_count(new QLabel(this)),
      m_faultLabel(new QLabel(this)) {
    // Beside the list's buttons, so that the list keeps its rows; only a fault takes a line.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(1);
    grid->addWidget(m_edit, 0, 0);
    grid->addWidget(m_count, 0, 1);
    grid->addWidget(m_faultLabel, 1, 0, 1, 2);
    m_edit->setClearButtonEnabled(true);
    m_faultLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_faultLabel->setStyleSheet(QStringLiteral("color: #b00020;"));
    m_faultLabel->hide();
    m_count->hide();
    // Every change of the text reaches Apply, including one made through Replace.
    connect(m_edit, &QLineEdit::textChanged, this, &TrafficFilterBar::Apply);
    // Sets the placeholder and accessible name and hides the empty count before any language is
    // chosen.
    SetEnglish(false);
}

QString TrafficFilterBar::Expression() const { return m_edit->text(); }

void TrafficFilterBar::Replace(const QString& expression) {
    // Selecting all and inserting goes through the edit's undo stack, whereas setText would clear
    // that history.
    m_edit->selectAll();
    m_edit->insert(expression);
}

void TrafficFilterBar::SetEnglish(bool english) {
    m_english = english;
    m_edit->setPlaceholderText(TextOf(TrafficText::FilterPlaceholder, english));
    m_edit->setAccessibleName(TextOf(TrafficText::FilterName, english));
    // Only the words change: the rows, and the user's place among them, stay.
    if (m_fault.isEmpty())
        ShowCount();
    else
        Compile();
}

void TrafficFilterBar::Apply() {
    // The DBC set is followed first, so that the expression is compiled against the files loaded
    // now.
    FollowDbc();
    Compile();
}

// A compiled filter points into the set read before: it goes with it.
bool TrafficFilterBar::FollowDbc() {
    // Follow reports whether the set changed; if it did not, the compiled filter still points into
    // the current set and stays.
    if (!m_dbc.Follow(m_dbcFiles())) return false;
    // The filter in force points into the old set, so it is dropped before that set can be used
    // again; the caller compiles anew.
    if (m_view.shownModel().shown().Filtering()) m_view.shownModel().SetFilter(std::nullopt);
    return true;
}

void TrafficFilterBar::Compile() {
    const std::string expression = ToUtf8(m_edit->text());
    // A blank or spaces-only expression such as "   " has no non-space character: the filter is
    // removed and the count hidden.
    if (expression.find_first_not_of(' ') == std::string::npos) {
        if (m_view.shownModel().shown().Filtering()) m_view.shownModel().SetFilter(std::nullopt);
        m_fault.clear();
        return ShowCount();
    }
    std::variant<FilterProgram, FilterError> compiled = FilterProgram::Compile(expression, m_dbc.Set());
    // On a fault the shown model keeps the last good filter; only the message changes, and the
    // count is left as it was.
    if (auto* error = std::get_if<FilterError>(&compiled))
        return ShowFault(FromUtf8(FilterErrorText(*error, m_english)));
    m_fault.clear();
    // A new program resets the shown model, since any row may come into view or leave it.
    m_view.shownModel().SetFilter(std::move(std::get<FilterProgram>(compiled)));
    ShowCount();
}

const DbcSet* TrafficFilterBar::CurrentDbc() {
    // Compiling again when the set changed keeps the filter from pointing into the old set once
    // the new one is handed out.
    if (FollowDbc()) Compile();
    return m_dbc.Set();
}

void TrafficFilterBar::Refresh() {
    // When the DBC set changed the filter is compiled again; otherwise only the count is redrawn,
    // as it is after new rows arrive.
    if (FollowDbc()) return Compile();
    ShowCount();
}

void TrafficFilterBar::ShowFault(const QString& text) {
    m_fault = text;
    m_faultLabel->setText(text);
    m_faultLabel->setAccessibleName(text);
    m_faultLabel->show();
}

void TrafficFilterBar::ShowCount() {
    // The fault line shows only while a fault is kept; the count shows only while a filter is in
    // force.
    m_faultLabel->setVisible(!m_fault.isEmpty());
    const ShownRows& shown = m_view.shownModel().shown();
    m_count->setVisible(shown.Filtering());
    if (!shown.Filtering()) return;
    const QString text =
        TextOf(TrafficText::ShownCount, m_english).arg(shown.size()).arg(m_view.trafficModel().rowCount());
    m_count->setText(text);
    m_count->setAccessibleName(text);
}

}  // namespace tovrin::gui
