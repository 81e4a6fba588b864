// SPDX-License-Identifier: GPL-3.0-or-later
// The plot written to files: its points as CSV, its picture as PNG.
#include "gui/signal_plot.h"

#include <algorithm>

#include <qcustomplot.h>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QSaveFile>
#include <QToolButton>

#include "gui/plot_size_dialog.h"
#include "gui/save_file_dialog.h"
#include "signals/plot_csv.h"

namespace tovrin::gui {

// Gathers each non-null signal's name, unit and kept history, then has PlotCsv cut them to a time
// window. For InView the window is the x axis's current range. The file is written through
// QSaveFile, so the target is replaced only when commit succeeds. A failed open, a short write or
// a failed commit returns false and leaves the status text as it was.
bool SignalPlot::ExportCsv(const QString& path, Range range) {
    std::vector<PlottedSignal> plotted;
    for (const auto& signal : m_signals)
        if (signal) plotted.push_back({signal->name, signal->unit, signal->history});
    // Infinite bounds let every kept point through, whatever its time.
    const QCPRange time = range == Range::InView ? m_plot->xAxis->range() : QCPRange(-INFINITY, INFINITY);
    const PlotCsvText csv = PlotCsv(plotted, time.lower, time.upper);
    QSaveFile file(path);
    // Fewer bytes written than the text holds counts as a failure, just as a failed open or commit
    // does.
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(csv.text.data(), static_cast<qint64>(csv.text.size())) != static_cast<qint64>(csv.text.size()) ||
        !file.commit())
        return false;
    // The status names the rows written and the path with native separators. A note is appended
    // when PlotCsv reports that it summarised points.
    m_status->setText(Text(range == Range::InView ? PlotText::WroteInView : PlotText::WroteAll)
                          .arg(csv.rows)
                          .arg(QDir::toNativeSeparators(path)) +
                      (csv.summarised ? Text(PlotText::WroteSummarised) : QString()));
    return true;
}

QString SignalPlot::Status() const { return m_status->text(); }

// The width is clamped to at least 1 before Reduce, so a zero or negative width still reaches it
// as 1.
bool SignalPlot::ExportPng(const QString& path, QSize size) {
    // The picture is laid out anew at its size: the columns are cut for its width.
    Reduce(std::max(1, size.width()));
    const bool saved = m_plot->savePng(path, size.width(), size.height());
    // After the save, the plot is drawn again, since Reduce was last called for the picture's
    // width, not the widget's.
    Redraw();
    return saved;
}

// The menu says which points go into the file: those in view, or all that are kept.
void SignalPlot::OfferCsvRanges() {
    QMenu* menu = m_csv->menu();
    // Cleared first, so that filling the menu again does not add a second pair of entries.
    menu->clear();
    const QString title = Text(PlotText::CsvTitle), filter = Text(PlotText::CsvFilter);
    const struct {
        Range range;
        PlotText text;
    } choices[] = {{Range::InView, PlotText::CsvInView}, {Range::All, PlotText::CsvAll}};
    for (const auto& choice : choices) {
        // The title, the filter and this choice's range are captured by value, so each action
        // exports its own range when it is triggered later.
        menu->addAction(Text(choice.text), this, [this, title, filter, range = choice.range] {
            AskAndExport(title, filter, [this, range](const QString& path) { return ExportCsv(path, range); });
        });
    }
}

void SignalPlot::AskPng() {
    // 1920×1080 is offered as the starting size. A cancelled size dialog ends here, before any
    // file is asked for.
    const std::optional<QSize> size = AskPictureSize(this, QSize(1920, 1080), m_english);
    if (!size) return;
    AskAndExport(Text(PlotText::PngTitle), Text(PlotText::PngFilter),
                 [this, size](const QString& path) { return ExportPng(path, *size); });
}

// A dialog that is cancelled, or that returns an empty path, writes nothing. A write that returns
// false brings up a warning naming the path.
void SignalPlot::AskAndExport(const QString& title, const QString& filter,
                              const std::function<bool(const QString&)>& write) {
    SaveFileDialog dialog({filter}, this);
    dialog.setWindowTitle(title);
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty()) return;
    const QString path = dialog.ChosenFile();
    if (!write(path)) QMessageBox::warning(this, title, Text(PlotText::CannotWrite).arg(path));
}

}  // namespace tovrin::gui
