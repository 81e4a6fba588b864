// SPDX-License-Identifier: GPL-3.0-or-later
// The real window (offscreen) on a virtual converter at the line's limit, with Auto
// Save on, for a minute: what reached the ring and the automatic files is checked
// against what the converter generated, the UI thread's longest stall is timed, and
// the CPU time of the window's own threads (the converter's thread left out) is taken.
// With a DBC file the Signals view decodes every frame, and N of its signals are
// plotted live as soon as they have been seen. With --sniffer the Sniffer view is on
// screen instead, redrawing from every frame; --ids N spreads the frames over N
// identifiers (2,048 is the only count a frame shorter than eight bytes allows, its
// identifier being its mark). With --transactions the Transactions view is in front and
// the frames are J1939 groups of sixteen sources, a line each: the most the view can be
// asked to add. With --statistics the Statistics view is in front, redrawing, and what
// it counted is checked against what was generated.
// Frames shorter than eight bytes are told apart by their identifier (see frame_marks.h).
//   e2e_load [--rate FRAMES_PER_S] [--length BYTES] [--total ROWS] [--seconds N] [--dbc FILE --plot N]
//            [--sniffer] [--ids N] [--transactions] [--statistics]
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>
#include <QTimer>

#include "app/control_ids.h"
#include "app/dbc_file_setting.h"
#include "app/kelvara_dlg.h"
#include "frame_marks.h"
#include "gui/main_window.h"
#include "gui/qt_platform.h"
#include "gui/signal_views.h"
#include "gui/signals_panel.h"
#include "gui/sniffer_table_model.h"
#include "gui/sniffer_view.h"
#include "gui/statistics_view.h"
#include "gui/transaction_view.h"
#include "gui/workspace.h"
#include "sim/virtual_converter.h"
#include "support/process_census.h"

using namespace tovrin;

namespace {

constexpr unsigned LINE_BAUD = 2000000;
constexpr int FRAMES_PER_SECOND = 15000;  // eight-byte standard frames at 2,000,000 baud 8N1

// A working directory of its own: the settings and the automatic files land there.
class WorkDir {
public:
    WorkDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tovrin-e2e-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        std::filesystem::current_path(path_);
    }
    ~WorkDir() {
        std::error_code ignored;
        std::filesystem::current_path("/", ignored);
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// What the automatic text files hold: their rows, and the frames of the plan missing
// from them (or there twice). Without a counter in the data, the files' rows must come
// in turn within each file and add up to the plan.
struct FileCheck {
    uint64_t rows = 0;
    uint64_t lost = 0;
};

FileCheck CheckFiles(const std::filesystem::path& dir, uint64_t count, const bench::FrameMarks& marks) {
    FileCheck check;
    std::vector<uint8_t> seen(marks.inData() ? count : 0, 0);
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".txt") continue;
        std::ifstream file(entry.path(), std::ios::binary);
        std::string line;
        std::getline(file, line);  // the header
        std::optional<uint64_t> previous;
        while (std::getline(file, line)) {
            const std::optional<uint64_t> mark = marks.OfLine(line);
            if (!mark) continue;
            ++check.rows;
            if (marks.inData()) {
                if (*mark < count && seen[*mark] < 2) ++seen[*mark];
            } else if (previous && *mark != (*previous + 1) % bench::FrameMarks::ID_RANGE) {
                ++check.lost;
            }
            previous = mark;
        }
    }
    if (marks.inData())
        check.lost = static_cast<uint64_t>(std::count_if(seen.begin(), seen.end(), [](uint8_t n) { return n != 1; }));
    else
        check.lost += check.rows > count ? check.rows - count : count - check.rows;
    return check;
}

// Rows of the ring that do not hold the frame the plan put there: frame k goes to
// row k mod the ring's size, and the ring keeps the last frames.
uint64_t LostFromRing(const TrafficList& list, uint64_t count, const bench::FrameMarks& marks) {
    const uint64_t rows = static_cast<uint64_t>(list.size());
    uint64_t wrong = count < rows ? rows - count : 0;
    for (uint64_t row = 0; row < std::min(rows, count); ++row) {
        const uint64_t lastRound = (count - 1 - row) / rows * rows + row;  // last frame meant for this row
        if (marks.OfRow(list.row(static_cast<int>(row))) != marks.Expected(lastRound)) ++wrong;
    }
    return wrong;
}

// The longest gap between ticks of a 10 ms timer on the UI thread.
class StallMeter : public QObject {
public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, this, [this] {
            maxGapMs_ = std::max(maxGapMs_, since_.nsecsElapsed() / 1000000);
            since_.restart();
        });
        since_.start();
        timer_.start(10);
    }
    qint64 maxGapMs() const { return maxGapMs_; }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 maxGapMs_ = 0;
};

void ChooseLineRate(CKelvaraDlg& dlg) {
    const auto& rates = dlg.controls().Get(id::COM_BAUD).items;
    const auto found = std::find(rates.begin(), rates.end(), std::to_string(LINE_BAUD));
    if (found != rates.end()) dlg.Choose(id::COM_BAUD, static_cast<int>(found - rates.begin()));
}

sim::TrafficPlan LinePacedPlan(int framesPerSecond, int seconds, uint8_t length) {
    sim::TrafficPlan plan;
    plan.ratePerSecond = framesPerSecond;
    plan.count = static_cast<uint64_t>(framesPerSecond) * static_cast<uint64_t>(seconds);
    plan.idCount = 16;
    plan.length = length;
    plan.form = sim::FormMix::DataPackets;
    plan.raw = true;
    return plan;
}

// The row the last record went to and the mark of the frame in it, or nothing yet.
struct Placed {
    int row = -1;
    std::optional<uint64_t> mark;
    bool operator==(const Placed&) const = default;
};

Placed LastPlaced(CKelvaraDlg& dlg, const bench::FrameMarks& marks) {
    const int row = dlg.traffic().LastPlacedRow();
    if (row < 0) return {};
    return {row, marks.OfRow(dlg.trafficList().row(row))};
}

// Counts the paints a widget gets: what the user sees redrawn, not what was asked for.
class PaintCounter : public QObject {
public:
    uint64_t count = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return false;
    }
};

bool HasFlag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

// The value after the option's name, or nothing.
std::optional<std::string> TextOption(int argc, char** argv, const char* name) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return std::string(argv[i + 1]);
    return std::nullopt;
}

// CPU seconds of the process, less those of the given threads.
double CpuSecondsExcept(const std::set<int>& threads) {
    double seconds = test::CpuSecondsUsed();
    for (int thread : threads) seconds -= test::ThreadCpuSeconds(thread);
    return seconds;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    const int seconds = test::PositiveOption(argc, argv, "--seconds", 60);
    std::optional<std::string> dbc = TextOption(argc, argv, "--dbc");
    const int plotted = dbc ? test::PositiveOption(argc, argv, "--plot", 8) : 0;
    if (dbc) dbc = std::filesystem::absolute(*dbc).string();  // before the working directory changes
    const int rate = test::PositiveOption(argc, argv, "--rate", FRAMES_PER_SECOND);
    const int total = test::PositiveOption(argc, argv, "--total", 5000);
    const std::optional<std::string> lengthText = TextOption(argc, argv, "--length");
    const bool statistics = HasFlag(argc, argv, "--statistics");
    const auto length = static_cast<uint8_t>(lengthText ? std::clamp(std::atoi(lengthText->c_str()), 0, 8) : 8);
    const bench::FrameMarks marks(length);
    const bool sniffer = HasFlag(argc, argv, "--sniffer");
    const std::optional<std::string> idsText = TextOption(argc, argv, "--ids");
    const int ids = test::PositiveOption(argc, argv, "--ids", 16);
    if (idsText && !marks.inData() && static_cast<uint64_t>(ids) != bench::FrameMarks::ID_RANGE) {
        std::fprintf(stderr, "frames shorter than 8 bytes need --ids %llu\n",
                     static_cast<unsigned long long>(bench::FrameMarks::ID_RANGE));
        return 2;
    }
    const bool transactions = HasFlag(argc, argv, "--transactions");
    QApplication app(argc, argv);
    WorkDir dir;
    // The window loads the file at start-up, as it loads the user's remembered files.
    if (dbc && !WriteDbcFileSetting(Profile(), {*dbc})) return 1;

    sim::VirtualConverter converter;
    const std::set<int> before = test::ThreadIds();
    converter.Start();
    std::set<int> converterThreads;
    std::ranges::set_difference(test::ThreadIds(), before, std::inserter(converterThreads, converterThreads.end()));
    gui::QtPlatform platform;
    CKelvaraDlg dlg(platform);
    gui::MainWindow window(dlg, platform);
    window.show();

    ChooseLineRate(dlg);
    dlg.Type(id::PORT, converter.DevicePath());
    dlg.Click(id::OPEN);
    if (!dlg.port().IsOpen()) {
        std::fprintf(stderr, "cannot open %s\n", converter.DevicePath().c_str());
        return 1;
    }
    dlg.Type(id::BUFFER_FRAMES, std::to_string(total));
    dlg.Click(id::AUTO_SAVE);
    if (dbc) {
        window.workspace().ShowAnalysisLayout();  // the signals and the plot on screen, redrawing
        window.signalViews().panel().PlotFirstSignals(plotted);
    }
    PaintCounter snifferPaints;
    if (sniffer) {
        window.workspace().ShowAnalysisLayout();
        window.workspace().Raise(window.snifferView());
        window.snifferView().Table().viewport()->installEventFilter(&snifferPaints);
    }

    if (transactions) {
        window.workspace().ShowAnalysisLayout();
        window.workspace().Raise(window.transactionView());
    }

    if (statistics) {
        window.workspace().ShowAnalysisLayout();
        window.workspace().Raise(window.statisticsView());
    }

    // The load and the stall meter start once the window is up and the loop runs.
    sim::TrafficPlan plan = LinePacedPlan(rate, seconds, length);
    plan.idCount = static_cast<uint32_t>(ids);
    marks.Shape(plan);
    if (transactions && marks.inData()) {
        plan.format = sim::IdFormat::Extended;
        plan.firstId = 0x18FEF100;  // PGN FEF1 from sources 00..0F
    }
    const uint64_t lastRow = (plan.count - 1) % static_cast<uint64_t>(total);
    std::unique_ptr<StallMeter> stalls;
    QElapsedTimer elapsed;
    double cpuAtStart = 0;
    uint64_t snifferRedrawsAtStart = 0;
    QTimer::singleShot(0, &app, [&] {
        stalls = std::make_unique<StallMeter>();
        cpuAtStart = CpuSecondsExcept(converterThreads);
        snifferRedrawsAtStart = snifferPaints.count;
        elapsed.start();
        converter.Generate(plan);
        QTimer::singleShot(10000, &app, [] {
            std::printf("rss_mb_at_10s=%.1f\n", test::ResidentMegabytes());
            std::fflush(stdout);
        });
    });
    // Done when the last frame is placed, or when nothing new has come for five seconds.
    Placed lastSeen;
    qint64 lastProgressMs = 0, endMs = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &app, [&] {
        if (!elapsed.isValid()) return;
        const Placed placed = LastPlaced(dlg, marks);
        if (placed != lastSeen) {
            lastSeen = placed;
            lastProgressMs = elapsed.elapsed();
        }
        const bool lastFrame = placed.mark == marks.Expected(plan.count - 1) &&
                               static_cast<uint64_t>(placed.row) == lastRow && converter.Generated() >= plan.count;
        if (lastFrame || elapsed.elapsed() - lastProgressMs > 5000) {
            endMs = lastProgressMs;
            app.quit();
        }
    });
    watch.start(50);
    app.exec();
    const uint64_t snifferRedraws = snifferPaints.count - snifferRedrawsAtStart;
    const double cpuPercent = (CpuSecondsExcept(converterThreads) - cpuAtStart) * 100000.0 /
                              static_cast<double>(std::max<qint64>(elapsed.elapsed(), 1));
    const qint64 maxStallMs = stalls->maxGapMs();
    const FileCheck files = CheckFiles(dir.path(), plan.count, marks);
    const uint64_t lost = LostFromRing(dlg.trafficList(), plan.count, marks) + files.lost;
    const double perSecond = endMs > 0 ? static_cast<double>(files.rows) * 1000.0 / static_cast<double>(endMs) : 0;
    std::printf("generated=%llu seconds=%.1f ring_rows=%d\n", static_cast<unsigned long long>(converter.Generated()),
                static_cast<double>(endMs) / 1000.0, dlg.trafficList().size());
    if (dbc)
        std::printf("dbc_signals_seen=%d plotted=%d\n", window.signalViews().panel().table().model()->rowCount(),
                    window.signalViews().panel().PlottedCount());
    if (sniffer)
        std::printf(
            "sniffer_identifiers=%d sniffer_redraws_per_s=%.1f\n", window.snifferView().Model().rowCount(),
            static_cast<double>(snifferRedraws) * 1000.0 / static_cast<double>(std::max<qint64>(elapsed.elapsed(), 1)));
    if (transactions) {
        window.transactionView().Drain();
        std::printf("transaction_lines=%d\n", window.transactionView().table().model()->rowCount());
    }
    std::printf("frames_per_s=%.0f lost=%llu ui_max_stall_ms=%lld rss_mb=%.1f cpu_percent=%.1f\n", perSecond,
                static_cast<unsigned long long>(lost), static_cast<long long>(maxStallMs), test::ResidentMegabytes(),
                cpuPercent);
    uint64_t statisticsMissed = 0;
    if (statistics) {
        const uint64_t counted = window.statisticsView().board().Figures().frames;
        statisticsMissed = plan.count > counted ? plan.count - counted : 0;
        std::printf("statistics_frames=%llu peak_load_pct=%.2f\n", static_cast<unsigned long long>(counted),
                    window.statisticsView().board().Figures().peakPercent);
    }
    dlg.Click(id::CLOSE);
    return lost == 0 && statisticsMissed == 0 ? 0 : 1;
}
