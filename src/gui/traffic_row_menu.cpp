// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/traffic_row_menu.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "app/identifier_filter.h"
#include "app/kelvara_dlg.h"
#include "app/row_copy.h"
#include "app/traffic_texts.h"
#include "gui/qt_text.h"
#include "gui/traffic_export_menu.h"
#include "gui/traffic_filter_bar.h"
#include "gui/traffic_view.h"

namespace tovrin::gui {
namespace {

QString TextOf(TrafficText text, bool english) { return QString::fromUtf8(TrafficTextFor(text, english)); }

// The row under the pointer joins the selection, as a click would make it.
int RowAt(TrafficView& view, const QPoint& at) {
    // When the point is over no row, the current row stands in; with neither, the menu gets no row
    // entries.
    QModelIndex index = view.indexAt(at);
    if (!index.isValid()) index = view.currentIndex();
    if (!index.isValid()) return -1;
    // A row that is already selected keeps the whole selection, so a multi-row selection survives
    // a right-click on one of its rows.
    if (!view.selectionModel()->isRowSelected(index.row(), {}))
        view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The view counts shown rows; the list row is what the records are looked up by when a filter
    // hides some.
    return view.shownModel().ListRow(index.row());
}

std::vector<int> SelectedInOrder(const TrafficView& view) {
    std::vector<int> rows = view.SelectedRows();
    // Sorted so copying and adding follow the list's order rather than the order the rows were
    // clicked in.
    std::ranges::sort(rows);
    return rows;
}

void AddCopyEntries(QMenu& menu, TrafficView& view, const TrafficList& list, bool english) {
    // Builds one slot per line formatter; the selection is read when the entry is chosen, not when
    // the menu is built.
    const auto copy = [&view, &list](std::string (*lines)(const TrafficList&, std::span<const int>)) {
        return
            [&view, &list, lines] { QApplication::clipboard()->setText(FromUtf8(lines(list, SelectedInOrder(view)))); };
    };
    menu.addAction(TextOf(TrafficText::CopyCandump, english), &view, copy(RowsAsCandump));
    menu.addAction(TextOf(TrafficText::CopyText, english), &view, copy(RowsAsText));
}

void AddIdentifierEntries(QMenu& menu, TrafficFilterBar& filter, const CanFrame& frame, bool english) {
    menu.addAction(TextOf(TrafficText::ShowOnlyId, english), &filter,
                   [&filter, frame] { filter.Replace(FromUtf8(IdentifierFilter(frame))); });
    menu.addAction(TextOf(TrafficText::HideId, english), &filter,
                   [&filter, frame] { filter.Replace(FromUtf8(FilterHiding(ToUtf8(filter.Expression()), frame))); });
}

// Each selected row becomes a row of the frame list, as Add and an edit would make it.
void AddSendingEntries(QMenu& menu, TrafficView& view, CKelvaraDlg& dlg, bool english) {
    menu.addAction(TextOf(TrafficText::AddToFrameList, english), &view, [&view, &dlg] {
        // The rows are added one by one in list order, each as its own frame-list row.
        for (const int row : SelectedInOrder(view)) dlg.OnAddFrameToList(view.trafficModel().Record(row).frame);
    });
}

void AddExportEntries(QMenu& menu, TrafficView& view, CKelvaraDlg& dlg, bool english) {
    // Parented to the menu, so the submenu is deleted with it on close.
    QMenu* all = MakeExportMenu(dlg, &menu);
    all->setTitle(TextOf(TrafficText::ExportAllRows, english));
    menu.addMenu(all);
    // Without a filter the shown rows are all rows, so only the full export is offered.
    if (!view.shownModel().shown().Filtering()) return;
    // The rows as shown when the entry is chosen, not when the file is named.
    QMenu* shown = MakeExportMenu(dlg, &menu, [&view, &dlg](RecordFormat format) {
        // The list rows are read at this moment, so rows arriving before the entry is chosen are
        // included.
        const std::vector<int> rows = view.shownModel().shown().ListRows();
        dlg.OnExportShownRecords(format, rows);
    });
    shown->setTitle(TextOf(TrafficText::ExportShownRows, english));
    menu.addMenu(shown);
}

}  // namespace

void OfferRowMenu(TrafficView& view, TrafficFilterBar& filter, CKelvaraDlg& dlg) {
    // Without the custom policy the view would not emit customContextMenuRequested.
    view.setContextMenuPolicy(Qt::CustomContextMenu);
    // The slot captures all three by reference; the filter bar and the controller have to outlive
    // the view's connection.
    QObject::connect(&view, &QWidget::customContextMenuRequested, &view, [&view, &filter, &dlg](const QPoint& at) {
        // The language is read on each request, so a change of language shows in the next menu.
        const bool english = dlg.english();
        auto* menu = new QMenu(&view);
        // Deleted on close, so the menus built on each request do not pile up under the view.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Copy, identifier and sending entries need a row; without one only the export entries
        // appear.
        if (const int row = RowAt(view, at); row >= 0) {
            AddCopyEntries(*menu, view, view.trafficModel().List(), english);
            menu->addSeparator();
            AddIdentifierEntries(*menu, filter, view.trafficModel().Record(row).frame, english);
            menu->addSeparator();
            AddSendingEntries(*menu, view, dlg, english);
            menu->addSeparator();
        }
        AddExportEntries(*menu, view, dlg, english);
        // popup does not block, so the slot returns while the menu is open.
        menu->popup(view.viewport()->mapToGlobal(at));  // a scroll area reports viewport positions
    });
}

}  // namespace tovrin::gui
