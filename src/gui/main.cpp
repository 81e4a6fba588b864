// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>
#include <QDockWidget>
#include <QLineEdit>
#include <QPixmap>
#include <QTimer>

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "gui/app_icon.h"
#include "gui/demo_start.h"
#include "gui/log_commands.h"
#include "gui/main_window.h"
#include "gui/qt_platform.h"
#include "gui/qt_text.h"
#include "gui/signal_plot.h"
#include "gui/signal_views.h"
#include "gui/signals_panel.h"
#include "gui/traffic_filter_bar.h"
#include "gui/traffic_search_bar.h"
#include "gui/traffic_tools.h"
#include "gui/workspace.h"
#include "version/tovrin_version.h"

namespace {

// Start-up settings, read once from the command line; each default gives the run that would happen
// with the option left out.
struct Options {
    bool chinese = false;
    bool demo = false;
    QString screenshot;  // empty: none
    int screenshotDelayMs = 1000;
    int plotSignals = 0;  // the plot in front, with the first signals seen plotted
    bool analysis = false;
    QString view;    // the object name of the view to bring in front; empty: none
    QString filter;  // the traffic list's filter box
    QString find;    // the traffic list's search, just before the picture
    QString log;     // shown in the Log view; empty: none
};

// QCommandLineParser::process answers --help and --version itself, and leaves the program on an
// unknown option. toInt gives 0 for text that is no number, so "--plot x" plots nothing and
// "--screenshot-delay x" waits 0 ms.
Options ParseOptions(const QCoreApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Tovrin: host tool for USB-to-CAN converters.\n"
                       "Settings are kept in cfgCANA.ini in the working directory. With no converter\n"
                       "plugged in, choose the port \"virtual converter (demo)\" to watch sample traffic."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption chinese(QStringLiteral("chinese"),
                                     QStringLiteral("Show the window in Chinese (the language menu switches back)."));
    const QCommandLineOption demo(QStringLiteral("demo"),
                                  QStringLiteral("Open the virtual converter and start it, as a user would; with "
                                                 "no DBC file in use, decode with the demo DBC."));
    const QCommandLineOption screenshot(QStringLiteral("screenshot"),
                                        QStringLiteral("Save a picture of the window to <file>, then quit."),
                                        QStringLiteral("file"));
    const QCommandLineOption delay(QStringLiteral("screenshot-delay"),
                                   QStringLiteral("Milliseconds the window is shown before the picture (1000)."),
                                   QStringLiteral("ms"), QStringLiteral("1000"));
    const QCommandLineOption plot(QStringLiteral("plot"),
                                  QStringLiteral("Show the plot and plot the first <n> signals seen."),
                                  QStringLiteral("n"), QStringLiteral("0"));
    const QCommandLineOption analysis(
        QStringLiteral("analysis"),
        QStringLiteral("Start in the analysis layout: the views take the window, the converter controls go."));
    const QCommandLineOption view(QStringLiteral("view"),
                                  QStringLiteral("Bring a view in front: traffic, signals, plot, sniffer, "
                                                 "transactions, statistics, captures or log."),
                                  QStringLiteral("name"));
    const QCommandLineOption filter(QStringLiteral("filter"),
                                    QStringLiteral("Filter the traffic list with <expression>."),
                                    QStringLiteral("expression"));
    const QCommandLineOption find(QStringLiteral("find"),
                                  QStringLiteral("Search the traffic list for <text> just before the picture."),
                                  QStringLiteral("text"));
    const QCommandLineOption log(QStringLiteral("log"),
                                 QStringLiteral("Open the log <file> in the Log view, as File, Open log does."),
                                 QStringLiteral("file"));
    parser.addOptions({chinese, demo, screenshot, delay, plot, analysis, view, filter, find, log});
    parser.process(app);
    // The braced list fills Options by position, so its order has to follow the order of the
    // struct's fields.
    return {parser.isSet(chinese),      parser.isSet(demo),     parser.value(screenshot), parser.value(delay).toInt(),
            parser.value(plot).toInt(), parser.isSet(analysis), parser.value(view),       parser.value(filter),
            parser.value(find),         parser.value(log)};
}

// Name and version are what --version prints, so they are set on each application object before
// its options are parsed.
void NameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("tovrin"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tovrin::VERSION));
}

// Help and version need no display.
bool AsksForHelpOrVersion(int argc, char** argv) {
    // Index 0 is the program's own name. Only these exact spellings count: any other argument
    // waits for the full parse.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version") return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    // A QCoreApplication needs no display, so help and version work even where no window can open.
    // ParseOptions ends the process in this branch, so nothing after it runs.
    if (AsksForHelpOrVersion(argc, argv)) {
        QCoreApplication info(argc, argv);
        NameApplication();
        ParseOptions(info);  // prints the answer and exits
    }
    // A second application object, now with a display, so the name and version are set again.
    QApplication app(argc, argv);
    NameApplication();
    QApplication::setWindowIcon(tovrin::gui::AppIcon());
    const Options options = ParseOptions(app);

    // The platform, the controller and the window are built in this order and destroyed in the
    // reverse order, so the window goes first, before what it refers to.
    tovrin::gui::QtPlatform platform;
    tovrin::CKelvaraDlg dlg(platform);
    tovrin::gui::MainWindow window(dlg, platform);
    // The window emits RunEnded once the controller ends the run, and only then does the event
    // loop stop.
    QObject::connect(&window, &tovrin::gui::MainWindow::RunEnded, &app, &QApplication::quit);
    if (options.chinese) dlg.OnLanguageSwitch();
    if (options.analysis) window.workspace().ShowAnalysisLayout();
    window.show();
    tovrin::gui::SignalViews& views = window.signalViews();
    if (options.demo) tovrin::gui::StartDemo(dlg, views, QCoreApplication::applicationDirPath());
    if (options.plotSignals > 0) {
        window.workspace().Raise(views.plot());
        views.panel().PlotFirstSignals(options.plotSignals);
    }

    tovrin::gui::TrafficTools& traffic = window.trafficTools();
    if (!options.filter.isEmpty()) traffic.filterBar().Replace(options.filter);
    // The search opens 300 ms before the picture. std::max keeps a short delay from going
    // negative: with a delay of 100 the search runs at 0 ms and the picture at 100 ms.
    if (!options.find.isEmpty())
        QTimer::singleShot(std::max(0, options.screenshotDelayMs - 300), &window, [&] {
            traffic.searchBar().Open();
            traffic.searchBar().edit().setText(options.find);
        });

    // The name has to match a dock's object name. An unknown name finds nothing, and no view is
    // raised.
    if (auto* view = options.view.isEmpty() ? nullptr : window.findChild<QDockWidget*>(options.view))
        window.workspace().Raise(*view->widget());
    // Once the window has taken its place: a view raised before that takes the room it had.
    if (!options.log.isEmpty())
        QTimer::singleShot(0, &window, [&] { tovrin::gui::OpenLog(window, dlg, tovrin::gui::ToUtf8(options.log)); });

    // Set inside the picture's callback and read only after the event loop has returned.
    bool pictureFailed = false;
    if (!options.screenshot.isEmpty()) {
        QTimer::singleShot(options.screenshotDelayMs, &window, [&] {
            // The picture is a grab of the whole window. QPixmap::save chooses the image format
            // from the file's suffix.
            pictureFailed = !window.grab().save(options.screenshot);
            if (pictureFailed) std::fprintf(stderr, "tovrin: cannot write %s\n", qPrintable(options.screenshot));
            // Closing asks the controller to end the run, and RunEnded then stops the event loop.
            window.close();
        });
    }
    const int status = app.exec();
    // A picture that could not be written makes the exit status 1, whatever the loop returned.
    return pictureFailed ? 1 : status;
}
