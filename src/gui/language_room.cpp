// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/language_room.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QSignalBlocker>

#include "app/captions.h"
#include "app/control_ids.h"
#include "frame/frame_names.h"
#include "gui/qt_text.h"

namespace tovrin::gui {
namespace {

// Callers must pass a QLabel or a QAbstractButton: anything that is not a label is cast to a
// button unchecked, which is why ReserveForCaptions tests both kinds first.
QString TextOf(const QWidget& widget) {
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    return static_cast<const QAbstractButton&>(widget).text();
}

void SetTextOf(QWidget& widget, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(&widget))
        label->setText(text);
    else
        static_cast<QAbstractButton&>(widget).setText(text);
}

// The size the widget asks for with each text, the largest of them kept as its least.
void ReserveForCaptions(QWidget& widget, std::initializer_list<const char*> captions) {
    // Other kinds of widget are left alone, since TextOf and SetTextOf know only labels and
    // buttons.
    if (!qobject_cast<QLabel*>(&widget) && !qobject_cast<QAbstractButton*>(&widget)) return;
    // The trial captions set below reach no connected slot while the blocker lives.
    const QSignalBlocker quiet(&widget);
    const QString shown = TextOf(widget);
    // Starting from the present minimum keeps any larger minimum already set, so the room only
    // ever grows.
    QSize room = widget.minimumSize();
    for (const char* caption : captions) {
        SetTextOf(widget, QString::fromUtf8(caption));
        room = room.expandedTo(widget.sizeHint());
    }
    // The shown caption is restored before the minimum is set, so the widget keeps its text and
    // gains the widest caption's size.
    SetTextOf(widget, shown);
    widget.setMinimumSize(room);
}

QStringList Entries(const std::vector<std::string>& texts) {
    QStringList entries;
    for (const std::string& text : texts) entries << FromUtf8(text);
    return entries;
}

void ReserveForEntries(QComboBox& combo, std::vector<std::string> (*entries)(bool english)) {
    const QSignalBlocker quiet(&combo);
    QStringList shown;
    // clear() drops the items and the selection, so both are saved here and put back after the
    // trials.
    for (int i = 0; i < combo.count(); ++i) shown << combo.itemText(i);
    const int current = combo.currentIndex();
    QSize room = combo.minimumSize();
    // Each language's entries are loaded in turn, Chinese first, and the combo's size hint for
    // each is folded into the room.
    for (const bool english : {false, true}) {
        combo.clear();
        combo.addItems(Entries(entries(english)));
        room = room.expandedTo(combo.sizeHint());
    }
    combo.clear();
    combo.addItems(shown);
    combo.setCurrentIndex(current);
    combo.setMinimumSize(room);
}

}  // namespace

// Every caption id in the table and every control named below must be in the map: std::map::at
// throws std::out_of_range otherwise.
void ReserveRoomForBothLanguages(const std::map<int, QWidget*>& widgets) {
    for (const Caption& caption : CaptionTable())
        ReserveForCaptions(*widgets.at(caption.id), {caption.chinese, caption.english});
    // The first send row's button is also sized for both auto-answer captions.
    ReserveForCaptions(*widgets.at(id::SEND_ROWS[0].button),
                       {AutoAnswerButtonCaption(false), AutoAnswerButtonCaption(true)});

    ReserveForEntries(*qobject_cast<QComboBox*>(widgets.at(id::FRAME_TYPE)), FrameFormatEntries);
    ReserveForEntries(*qobject_cast<QComboBox*>(widgets.at(id::WORK_MODE)), WorkModeEntries);
    // Each send row has its own frame type selector, each given room for both languages' entries.
    for (const id::SendRowIds& row : id::SEND_ROWS)
        ReserveForEntries(*qobject_cast<QComboBox*>(widgets.at(row.frameType)), FrameTypeEntries);
}

}  // namespace tovrin::gui
