// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up time: from the moment the system created this process to the first paint of
// the main window, built as the program builds it, in a fresh working directory (a
// default settings file is written there).
//   startup_timing            prints startup_ms=N
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include "app/kelvara_dlg.h"
#include "gui/app_icon.h"
#include "gui/main_window.h"
#include "gui/qt_platform.h"

namespace {

// Milliseconds since boot at which this process was created (field 22 of its stat line,
// after the name in parentheses), and now.
double ProcessStartMs() {
    char line[1024] = {};
    if (FILE* stat = std::fopen("/proc/self/stat", "r")) {
        if (!std::fgets(line, sizeof line, stat)) line[0] = 0;
        std::fclose(stat);
    }
    const char* afterName = std::strrchr(line, ')');
    unsigned long long ticks = 0;
    if (!afterName ||
        std::sscanf(afterName + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %*u %*u %*d %*d %*d %*d %*d %*d %llu",
                    &ticks) != 1)
        return 0;
    return static_cast<double>(ticks) * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
}

double BootTimeMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Quits at the window's first paint, noting when it came.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && atMs == 0) {
            atMs = BootTimeMs();
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return false;
    }
    double atMs = 0;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::string dir = (std::filesystem::temp_directory_path() / "tovrin-startup-XXXXXX").string();
    if (!mkdtemp(dir.data())) return 1;
    std::filesystem::current_path(dir);

    QApplication app(argc, argv);
    QApplication::setWindowIcon(tovrin::gui::AppIcon());
    tovrin::gui::QtPlatform platform;
    tovrin::CKelvaraDlg dlg(platform);
    tovrin::gui::MainWindow window(dlg, platform);
    FirstPaint paint;
    window.installEventFilter(&paint);
    window.show();
    QTimer::singleShot(10000, &app, &QCoreApplication::quit);  // never painted: give up
    app.exec();

    std::filesystem::current_path("/");
    std::filesystem::remove_all(dir);
    if (paint.atMs == 0) {
        std::fprintf(stderr, "the window was never painted\n");
        return 1;
    }
    std::printf("startup_ms=%.0f\n", paint.atMs - ProcessStartMs());
    return 0;
}
