// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cstdio>

#include <QApplication>
#include <QByteArray>
#include <QCommandLineParser>
#include <QPixmap>
#include <QTimer>

#include "app/control_ids.h"
#include "app/kelvara_dlg.h"
#include "gui/app_icon.h"
#include "gui/demo_start.h"
#include "gui/main_window.h"
#include "gui/qt_platform.h"
#include "gui/signals_panel.h"
#include "gui/signals_tabs.h"
#include "version/tovrin_version.h"

namespace {

struct Options {
    bool chinese = false;
    bool demo = false;
    QString screenshot;  // empty: none
    int screenshotDelayMs = 1000;
    int plotSignals = 0;  // the Signals tab, with the first signals seen plotted
};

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
                                  QStringLiteral("Show the Signals tab and plot the first <n> signals seen."),
                                  QStringLiteral("n"), QStringLiteral("0"));
    parser.addOptions({chinese, demo, screenshot, delay, plot});
    parser.process(app);
    return {parser.isSet(chinese), parser.isSet(demo), parser.value(screenshot), parser.value(delay).toInt(),
            parser.value(plot).toInt()};
}

void NameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("tovrin"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(tovrin::VERSION));
}

// Help and version need no display.
bool AsksForHelpOrVersion(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "--help-all" || arg == "-v" || arg == "--version") return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (AsksForHelpOrVersion(argc, argv)) {
        QCoreApplication info(argc, argv);
        NameApplication();
        ParseOptions(info);  // prints the answer and exits
    }
    QApplication app(argc, argv);
    NameApplication();
    QApplication::setWindowIcon(tovrin::gui::AppIcon());
    const Options options = ParseOptions(app);

    tovrin::gui::QtPlatform platform;
    tovrin::CKelvaraDlg dlg(platform);
    tovrin::gui::MainWindow window(dlg, platform);
    QObject::connect(&window, &tovrin::gui::MainWindow::RunEnded, &app, &QApplication::quit);
    if (options.chinese) dlg.OnLanguageSwitch();
    window.show();
    if (options.demo) tovrin::gui::StartDemo(dlg, window.signalsTabs(), QCoreApplication::applicationDirPath());
    if (options.plotSignals > 0) {
        window.signalsTabs().setCurrentIndex(1);
        window.signalsTabs().panel().PlotFirstSignals(options.plotSignals);
    }

    bool pictureFailed = false;
    if (!options.screenshot.isEmpty()) {
        QTimer::singleShot(options.screenshotDelayMs, &window, [&] {
            pictureFailed = !window.grab().save(options.screenshot);
            if (pictureFailed) std::fprintf(stderr, "tovrin: cannot write %s\n", qPrintable(options.screenshot));
            window.close();
        });
    }
    const int status = app.exec();
    return pictureFailed ? 1 : status;
}
