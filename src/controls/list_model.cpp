// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/list_model.h"

#include <algorithm>

#include "text/utf.h"

namespace tovrin {
namespace {

// AcceptsChar always passes these control characters, so erasing and the clipboard keys still work
// in a column whose character filter lacks them.
constexpr char16_t kBackspace = 8;
constexpr char16_t kCopy = 3;    // Ctrl+C
constexpr char16_t kPaste = 22;  // Ctrl+V
constexpr char16_t kCut = 24;    // Ctrl+X

char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Case is folded only for ASCII letters; every other byte, including each byte of a multi-byte
// UTF-8 character, must match exactly. An empty prefix matches any text.
bool BeginsWithIgnoringCase(std::string_view text, std::string_view prefix) {
    return prefix.size() <= text.size() && std::equal(prefix.begin(), prefix.end(), text.begin(),
                                                      [](char a, char b) { return AsciiLower(a) == AsciiLower(b); });
}

// Cell returns this by reference for any position out of range, so it has to outlive every caller.
const std::string kNoText;

}  // namespace

void ListModel::SetOwner(ItemsRequest itemsRequest, CellEdited cellEdited) {
    itemsRequest_ = std::move(itemsRequest);
    cellEdited_ = std::move(cellEdited);
}

void ListModel::SetObserver(Observer observer) { observer_ = std::move(observer); }

void ListModel::Notify(ListChangeKind kind, size_t row, size_t column) const {
    if (observer_) observer_({kind, row, column});
}

// An edit cannot outlive a change of the rows or columns it points into.
void ListModel::DropEdit() {
    // Views hear of an Edit change only when an edit really was open. Unlike EndEdit, this neither
    // writes the cell nor tells the owner.
    if (!edit_) return;
    edit_.reset();
    Notify(ListChangeKind::Edit);
}

void ListModel::SetColumns(std::vector<ListColumn> columns) {
    DropEdit();
    columns_ = std::move(columns);
    // Every existing row is trimmed or padded, which keeps the rule of one cell per column.
    for (auto& cells : rows_) cells.resize(columns_.size());
    Notify(ListChangeKind::Columns);
}

size_t ListModel::InsertRow(size_t at, std::vector<std::string> cells) {
    DropEdit();
    // For example, at = 10 with 3 rows inserts at the end and returns 3, the index the row really
    // got.
    at = std::min(at, rows_.size());
    cells.resize(columns_.size());
    rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(at), std::move(cells));
    // Marks at or after the insertion point move down one, so they stay on the same row. For
    // example, selected row 2 with an insert at 2 becomes 3.
    for (auto* mark : {&selected_, &focused_})
        if (*mark && **mark >= at) ++**mark;
    Notify(ListChangeKind::Rows);
    return at;
}

void ListModel::DeleteRow(size_t row) {
    if (row >= rows_.size()) return;
    DropEdit();
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    // A mark on the deleted row is cleared and later marks move up. For example, selected 4 with
    // row 2 deleted becomes 3.
    for (auto* mark : {&selected_, &focused_}) {
        if (*mark == row)
            mark->reset();
        else if (*mark && **mark > row)
            --**mark;
    }
    Notify(ListChangeKind::Rows);
}

void ListModel::DeleteAllRows() { ReplaceRows({}); }

void ListModel::ReplaceRows(const ListCells& rows) {
    DropEdit();
    rows_ = rows;
    for (auto& cells : rows_) cells.resize(columns_.size());
    // The new rows share nothing with the old ones, so the old selection and focus indices are
    // dropped rather than kept.
    selected_.reset();
    focused_.reset();
    Notify(ListChangeKind::Rows);
}

const std::string& ListModel::Cell(size_t row, size_t column) const {
    // The column is checked against this row's cells, which by the one-cell-per-column rule equals
    // ColumnCount().
    if (row >= rows_.size() || column >= rows_[row].size()) return kNoText;
    return rows_[row][column];
}

bool ListModel::SetCell(size_t row, size_t column, std::string text) {
    if (row >= rows_.size() || column >= columns_.size()) return false;
    rows_[row][column] = std::move(text);
    Notify(ListChangeKind::Cell, row, column);
    return true;
}

void ListModel::SelectRow(size_t row) {
    if (row >= rows_.size()) return;
    selected_ = focused_ = row;
    Notify(ListChangeKind::Selection, row);
}

void ListModel::ClearSelection() {
    selected_.reset();
    focused_.reset();
    Notify(ListChangeKind::Selection);
}

void ListModel::EnsureVisible(size_t row) {
    if (row < rows_.size()) Notify(ListChangeKind::EnsureVisible, row);
}

void ListModel::SetColumnChars(size_t column, std::string_view chars) {
    // Columns at or beyond CHAR_FILTER_COLUMNS (100) cannot get a filter and so take every
    // character.
    if (column < chars_.size()) chars_[column] = Utf8ToUtf16(chars);
}

bool ListModel::AcceptsChar(size_t column, char16_t ch) const {
    if (ch == kBackspace || ch == kCopy || ch == kPaste || ch == kCut) return true;
    if (column >= chars_.size() || chars_[column].empty()) return true;
    return chars_[column].find(ch) != std::u16string::npos;
}

void ListModel::BeginEditAt(size_t row, size_t column, ClickModifiers modifiers) {
    if (row >= rows_.size() || column >= columns_.size()) return;
    DropEdit();
    // The row is selected before the modifiers are looked at, so a Shift or Ctrl click still
    // selects it but opens no editor.
    SelectRow(row);
    if (modifiers.shift || modifiers.control) return;

    // This copy becomes the edit's initialText, which EndEdit writes back when the edit is
    // cancelled.
    std::string text = rows_[row][column];
    // A combo column is checked before read-only, so a column that is both still opens its
    // drop-down.
    if (IsComboColumn(column)) {
        OpenCombo(row, column, std::move(text));
    } else if (!IsReadOnlyColumn(column)) {
        edit_ = EditSession{EditorKind::Text, row, column, std::move(text), {}, std::nullopt};
        Notify(ListChangeKind::Edit, row, column);
    }
}

void ListModel::OpenCombo(size_t row, size_t column, std::string text) {
    std::vector<std::string> items = itemsRequest_ ? itemsRequest_(column) : std::vector<std::string>{};
    // The owner may have changed the list while it answered.
    if (row >= rows_.size() || column >= columns_.size()) return;
    // For example, a column 8 pixels wide opens no drop-down, but the row stays selected.
    if (columns_[column].width < MIN_COMBO_WIDTH) return;

    // The first entry that begins with the cell's text, ignoring case, is shown as chosen. For
    // example, "ext" against {"Standard", "Extended"} chooses 1; an empty cell text chooses entry
    // 0 whenever there are entries.
    const auto match = std::find_if(items.begin(), items.end(),
                                    [&](const std::string& item) { return BeginsWithIgnoringCase(item, text); });
    std::optional<size_t> selected;
    if (match != items.end()) selected = static_cast<size_t>(match - items.begin());
    edit_ = EditSession{EditorKind::Combo, row, column, std::move(text), std::move(items), selected};
    Notify(ListChangeKind::Edit, row, column);
}

void ListModel::EndEdit(std::optional<std::string> text) {
    if (!edit_) return;
    // The edit is taken out and cleared before anyone is told. Callbacks therefore see no open
    // edit, and a second EndEdit returns at once.
    EditSession edit = std::move(*edit_);
    edit_.reset();
    Notify(ListChangeKind::Edit, edit.row, edit.column);

    std::string result = text ? std::move(*text) : std::move(edit.initialText);
    // If the observer removed the row or column while hearing of the close, nothing is written and
    // the owner is not told.
    if (!SetCell(edit.row, edit.column, result)) return;
    if (cellEdited_) cellEdited_(edit.row, edit.column, result);
}

}  // namespace tovrin
