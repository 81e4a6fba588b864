// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/control_widgets.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStackedWidget>

#include "app/control_ids.h"
#include "gui/qt_text.h"
#include "gui/text_field.h"
#include "gui/traffic_view.h"

namespace tovrin::gui {
namespace {

// Captions are shown as they are: an '&' is a character, not a shortcut mark.
QString Caption(const std::string& text) { return FromUtf8(text).replace(u'&', QStringLiteral("&&")); }

QWidget* CreateLineEdit(const Control& control, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    if (control.digitsOnly)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

QWidget* CreateComboBox(const Control& control, QWidget* parent) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(control.kind == ControlKind::DropDown);
    // Completing inline shows text the user did not type: a device path must come
    // out exactly as typed.
    if (combo->isEditable()) combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return combo;
}

QStringList ItemsOf(const QComboBox& combo) {
    QStringList items;
    for (int i = 0; i < combo.count(); ++i) items << combo.itemText(i);
    return items;
}

// The box shows its longest entry (long port paths only in the opened list), so no
// entry is ever cut short. It never narrows again: new entries move nothing beside it.
void FitEntries(QComboBox& combo) {
    constexpr int MAX_SHOWN_CHARACTERS = 28;
    const int cap = combo.fontMetrics().averageCharWidth() * MAX_SHOWN_CHARACTERS;
    combo.setMinimumWidth(std::max(combo.minimumWidth(), std::min(combo.sizeHint().width(), cap)));
    combo.view()->setMinimumWidth(combo.view()->sizeHintForColumn(0) + 8);
}

// An editable drop-down shows the control's text, and has an entry current only when
// the control has one selected: a stale current entry would put its own text back
// into the field whenever Qt touches that entry.
void ShowEditableCombo(QComboBox& combo, const Control& control) {
    QLineEdit& field = *combo.lineEdit();
    const QString text = FromUtf8(control.text);
    const bool typing = field.text() == text;
    const int cursor = field.cursorPosition();
    if (combo.currentIndex() != control.selection) combo.setCurrentIndex(control.selection);
    if (field.text() != text) field.setText(text);
    if (typing) field.setCursorPosition(cursor);
}

void ShowCombo(QComboBox& combo, const Control& control) {
    QStringList items;
    for (const std::string& item : control.items) items << FromUtf8(item);
    if (ItemsOf(combo) != items) {
        combo.clear();
        combo.addItems(items);
        FitEntries(combo);
    }
    if (combo.isEditable())
        ShowEditableCombo(combo, control);
    else
        combo.setCurrentIndex(control.selection);
}

// A field the user cannot change is no Tab stop; a click still reaches it, to copy.
template <class Field>
void SetReadOnly(Field& field, bool readOnly) {
    field.setReadOnly(readOnly);
    field.setFocusPolicy(readOnly ? Qt::ClickFocus : Qt::StrongFocus);
}

// The bus state text ends its lines with CR LF; the field wants plain line feeds.
void ShowTextField(TextField& field, const Control& control) {
    const QString text = FromUtf8(control.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (field.toPlainText() != text) field.setPlainText(text);
    SetReadOnly(field, control.readOnly);
}

void ShowLineEdit(QLineEdit& edit, const Control& control) {
    const QString text = FromUtf8(control.text);
    if (edit.text() != text) edit.setText(text);
    SetReadOnly(edit, control.readOnly);
}

}  // namespace

QWidget* CreateControlWidget(const Control& control, QWidget* parent) {
    switch (control.kind) {
        case ControlKind::Button: {
            auto* button = new QPushButton(parent);
            button->setAutoDefault(false);
            return button;
        }
        case ControlKind::CheckBox:
            return new QCheckBox(parent);
        case ControlKind::OptionButton: {
            auto* option = new QRadioButton(parent);
            option->setAutoExclusive(false);  // the controller sets both buttons of the pair
            return option;
        }
        case ControlKind::Edit:
            return CreateLineEdit(control, parent);
        case ControlKind::MultiLineEdit:
            // A bus state report has two long lines; a data field eight bytes.
            return control.id == id::BUS_STATE ? new TextField(2, 60, parent) : new TextField(1, 24, parent);
        case ControlKind::DropDown:
        case ControlKind::DropList:
            return CreateComboBox(control, parent);
        case ControlKind::Static: {
            auto* label = new QLabel(parent);
            label->setTextFormat(Qt::PlainText);
            return label;
        }
        case ControlKind::Group:
            return new QGroupBox(parent);
        case ControlKind::List:
            break;
    }
    return nullptr;
}

void ShowControl(QWidget& widget, const Control& control) {
    const QSignalBlocker quiet(&widget);
    if (auto* button = qobject_cast<QAbstractButton*>(&widget)) {
        button->setText(Caption(control.text));
        if (button->isCheckable()) button->setChecked(control.check != 0);
    } else if (auto* label = qobject_cast<QLabel*>(&widget)) {
        label->setText(FromUtf8(control.text));
    } else if (auto* group = qobject_cast<QGroupBox*>(&widget)) {
        group->setTitle(Caption(control.text));
    } else if (auto* edit = qobject_cast<QLineEdit*>(&widget)) {
        ShowLineEdit(*edit, control);
    } else if (auto* field = qobject_cast<TextField*>(&widget)) {
        ShowTextField(*field, control);
    } else if (auto* combo = qobject_cast<QComboBox*>(&widget)) {
        ShowCombo(*combo, control);
    } else if (auto* traffic = qobject_cast<TrafficView*>(&widget)) {
        traffic->SetHeadings(control.items);
    }
    widget.setEnabled(control.enabled);
    // A page of the tabs shows when its tab is current, and only then.
    if (!qobject_cast<QStackedWidget*>(widget.parentWidget())) widget.setHidden(!control.visible);
}

}  // namespace tovrin::gui
