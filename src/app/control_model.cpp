// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/control_model.h"

#include <stdexcept>

namespace tovrin {

// Only A to Z are folded to lower case; other bytes must match exactly. An empty prefix matches
// any text, and "com3" matches "COM3 (USB)".
bool StartsWithNoCase(const std::string& text, const std::string& prefix) {
    if (prefix.size() > text.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(text[i]) != lower(prefix[i])) return false;
    }
    return true;
}

// operator[] creates the control or reuses it. A repeated Add resets id, kind and text but keeps
// items, check and the flags, and it never notifies.
Control& ControlModel::Add(int id, ControlKind kind, std::string text) {
    Control& c = m_controls[id];
    c.id = id;
    c.kind = kind;
    c.text = std::move(text);
    return c;
}

// Throws std::out_of_range for an id that was never added; Mutable and every setter inherit this.
const Control& ControlModel::Get(int id) const {
    auto it = m_controls.find(id);
    if (it == m_controls.end()) throw std::out_of_range("no control " + std::to_string(id));
    return it->second;
}

Control& ControlModel::Mutable(int id) { return const_cast<Control&>(Get(id)); }

void ControlModel::Changed(const Control& control) {
    ++m_changes;
    if (m_observer) m_observer->ControlChanged(control);
}

// Typed text on a drop-down no longer matches a chosen entry, so the selection is cleared.
// Unchanged text returns early without a notice.
void ControlModel::SetText(int id, std::string text) {
    Control& c = Mutable(id);
    if (c.text == text) return;
    c.text = std::move(text);
    if (c.kind == ControlKind::DropDown || c.kind == ControlKind::DropList) c.selection = -1;
    Changed(c);
}

void ControlModel::SetCheck(int id, int check) {
    Control& c = Mutable(id);
    if (c.check == check) return;
    c.check = check;
    Changed(c);
}

// Always counts as a change, even when the list is the same, and any selection is lost.
void ControlModel::SetItems(int id, std::vector<std::string> items) {
    Control& c = Mutable(id);
    c.items = std::move(items);
    c.selection = -1;
    if (c.kind == ControlKind::DropList) c.text.clear();
    Changed(c);
}

// Appending keeps the current selection and text.
void ControlModel::AddItem(int id, std::string item) {
    Control& c = Mutable(id);
    c.items.push_back(std::move(item));
    Changed(c);
}

void ControlModel::Select(int id, int index) {
    Control& c = Mutable(id);
    // An out-of-range index becomes -1. For example, Select(id, 5) on three items clears the
    // selection; a DropDown keeps its typed text then, while a DropList empties.
    if (index < -1 || index >= static_cast<int>(c.items.size())) index = -1;
    c.selection = index;
    if (index >= 0)
        c.text = c.items[static_cast<size_t>(index)];
    else if (c.kind == ControlKind::DropList)
        c.text.clear();
    Changed(c);
}

void ControlModel::Enable(int id, bool enabled) {
    Control& c = Mutable(id);
    if (c.enabled == enabled) return;
    c.enabled = enabled;
    Changed(c);
}

void ControlModel::Show(int id, bool visible) {
    Control& c = Mutable(id);
    if (c.visible == visible) return;
    c.visible = visible;
    Changed(c);
}

void ControlModel::RequestFocus(int id) {
    if (m_observer) m_observer->FocusRequested(id);
}

// The scan runs from the top and the first prefix match wins. With items {"COM1", "COM10"}, the
// text "com1" selects COM1. Empty text matches entry 0 whenever there are items, unless a DropDown
// already shows empty text.
void ControlModel::SelectByPrefixOrSetText(int id, const std::string& text) {
    const Control& c = Get(id);
    // What the user typed stays as typed: completing it to a longer entry would open
    // another port than the one shown a moment ago.
    if (c.kind == ControlKind::DropDown && c.text == text) return;
    for (size_t i = 0; i < c.items.size(); ++i) {
        if (StartsWithNoCase(c.items[i], text)) {
            // Select is skipped when the entry is already shown, so a repeated write does not
            // notify again.
            if (c.selection != static_cast<int>(i) || c.text != c.items[i]) Select(id, static_cast<int>(i));
            return;
        }
    }
    Control& m = Mutable(id);
    // Without a matching entry the text is stored as typed with no selection; the observer hears
    // only of a real change.
    if (m.text == text && m.selection == -1) return;
    m.text = text;
    m.selection = -1;
    Changed(m);
}

}  // namespace tovrin
