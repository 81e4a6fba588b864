// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/qt_platform.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>

#include "gui/app_icon.h"
#include "gui/change_baud_dialog.h"
#include "gui/long_text_box.h"
#include "gui/qt_text.h"
#include "gui/save_file_dialog.h"
#include "gui/transparent_dialog.h"
#include "link/port_list.h"

namespace tovrin::gui {
namespace {

// BoxIcon::None, and any value not listed in the switch, fall through to NoIcon.
QMessageBox::Icon QtIcon(BoxIcon icon) {
    switch (icon) {
        case BoxIcon::Information:
            return QMessageBox::Information;
        case BoxIcon::Warning:
            return QMessageBox::Warning;
        case BoxIcon::Stop:
            return QMessageBox::Critical;
        case BoxIcon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

QtPlatform::QtPlatform() = default;
QtPlatform::~QtPlatform() = default;

std::string QtPlatform::PortDescription(const std::string& name) const {
    const auto found = m_portDescriptions.find(name);
    return found == m_portDescriptions.end() ? std::string{} : found->second;
}

// A timer started again runs with the new period from now on.
void QtPlatform::StartTimer(int timerId, int periodMs) {
    // operator[] makes an empty slot the first time an id is used. The timer is built and
    // connected only then, so starting the same id again never adds a second timeout connection.
    auto& timer = m_timers[timerId];
    if (!timer) {
        timer = std::make_unique<QTimer>();
        // Qt::PreciseTimer asks Qt to keep millisecond accuracy rather than the coarse timer's
        // slack.
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, [this, timerId] {
            // The handler is read at each tick, so one set after StartTimer still gets the ticks.
            // With no handler set, the ticks are dropped.
            if (m_onTimer) m_onTimer(timerId);
        });
    }
    timer->start(periodMs);
}

void QtPlatform::StopTimer(int timerId) {
    // An id that was never started has no timer and is ignored. A stopped timer stays in the map
    // for a later StartTimer.
    if (const auto found = m_timers.find(timerId); found != m_timers.end()) found->second->stop();
}

BoxResult QtPlatform::MessageBox(const std::string& text, const std::string& caption, BoxIcon icon,
                                 BoxButtons buttons) {
    // Only YesNo gets two buttons; every other BoxButtons value shows a single OK.
    const auto qtButtons = buttons == BoxButtons::YesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok;
    QMessageBox box(QtIcon(icon), FromUtf8(caption), FromUtf8(text), qtButtons, m_window);
    ScrollLongText(box);
    const int answer = box.exec();
    // An Ok box always answers Ok, however it was closed. In a Yes/No box, anything but Yes counts
    // as No, including Escape.
    if (buttons == BoxButtons::Ok) return BoxResult::Ok;
    return answer == QMessageBox::Yes ? BoxResult::Yes : BoxResult::No;
}

// Each filter is one entry of the dialog's type list; the answer counts them from 1.
std::optional<SaveChoice> QtPlatform::AskSaveFile(const std::vector<std::string>& filters) {
    QStringList qtFilters;
    for (const std::string& filter : filters) qtFilters << FromUtf8(filter);
    SaveFileDialog dialog(qtFilters, m_window);
    // A cancelled dialog and an accepted one with no file name both give no choice.
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty()) return std::nullopt;
    // indexOf is 0-based and gives -1 for a filter not among those offered. For example, the
    // second filter selected gives 1, answered as 2, and an unknown filter is answered as 0.
    return SaveChoice{ToUtf8(dialog.ChosenFile()),
                      static_cast<int>(qtFilters.indexOf(dialog.selectedNameFilter())) + 1};
}

TransparentDialogResult QtPlatform::RunTransparentDialog(bool english) {
    return gui::RunTransparentDialog(english, m_window);
}

std::optional<int> QtPlatform::RunChangeBaudDialog(bool english, int initialEntry) {
    return gui::RunChangeBaudDialog(english, initialEntry, m_window);
}

std::optional<std::vector<PortInfo>> QtPlatform::ListSerialPorts() {
    // When the listing fails, the function returns nullopt and the descriptions from the previous
    // listing stay in place.
    const auto entries = tovrin::ListSerialPorts();
    if (!entries) return std::nullopt;
    std::vector<PortInfo> ports;
    // The map is cleared only after a successful listing, so PortDescription answers only for the
    // ports of the latest list.
    m_portDescriptions.clear();
    for (const SerialPortEntry& entry : *entries) {
        PortInfo port{entry.path, PortSummary(entry)};
        m_portDescriptions[port.name] = port.description;
        ports.push_back(std::move(port));
    }
    return ports;
}

// Now reads the same epoch-microsecond clock that ArrivalClock hands out, shown as local time.
LocalTime QtPlatform::Now() { return LocalTimeAt(SystemEpochMicros()); }

LocalTime QtPlatform::LocalTimeAt(int64_t epochMicros) { return tovrin::LocalTimeAt(epochMicros); }

// Returns the clock function itself, not a reading, so the caller reads it at each arrival.
MicrosClock QtPlatform::ArrivalClock() { return SystemEpochMicros; }

void QtPlatform::Beep() { QApplication::beep(); }

void QtPlatform::ShowAbout() {
    QMessageBox box(m_window);
    // The about box has fixed Chinese captions and its own OK button, whatever language the window
    // uses.
    box.setWindowTitle(QStringLiteral("关于CAN数据分析仪"));
    box.setIconPixmap(AppIcon().pixmap(64));
    box.setText(QStringLiteral("软件版本 v7.10A 硬件版本 V.2.00"));
    box.setInformativeText(QStringLiteral("Tovrin — host tool for USB-to-CAN converters"));
    box.addButton(QStringLiteral("确定"), QMessageBox::AcceptRole);
    box.exec();
}

void QtPlatform::EndDialog(int result) {
    // Without an end handler, the request to end the run is dropped.
    if (m_onEnd) m_onEnd(result);
}

}  // namespace tovrin::gui
