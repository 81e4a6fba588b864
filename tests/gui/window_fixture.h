// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "app/kelvara_dlg.h"
#include "event_waits.h"
#include "gui/main_window.h"
#include "gui/qt_platform.h"
#include "support/temp_dir.h"

namespace tovrin::test {

// The real platform, but the system's serial ports are the ones the test names.
class ListedPortsPlatform : public gui::QtPlatform {
public:
    std::optional<std::vector<PortInfo>> ListSerialPorts() override { return ports; }

    std::vector<PortInfo> ports{{"/dev/ttyS0", ""}, {"/dev/ttyS1", ""}};
};

// The real window over a settings file of its own, shown and active.
class WindowTest : public ::testing::Test {
protected:
    void Start(const std::string& settings = {}) {
        if (!settings.empty()) WriteFileBytes(SettingsPath(), settings);
        dlg = std::make_unique<CKelvaraDlg>(platform, SettingsPath());
        window = std::make_unique<gui::MainWindow>(*dlg, platform);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // The docks take their places, and the window its least size, at the layout's next turn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    }

    void TearDown() override {
        window.reset();
        dlg.reset();
    }

    template <class W>
    W& Widget(int controlId) const {
        auto* widget = qobject_cast<W*>(window->widgetFor(controlId));
        if (!widget) throw std::logic_error("no widget of that type for control " + std::to_string(controlId));
        return *widget;
    }

    // Opens a menu of the menu bar with Alt and its mnemonic, then takes an entry by its
    // mnemonic, as a keyboard user does.
    void UseMenu(Qt::Key menu, Qt::Key entry) {
        QTest::keyClick(window.get(), menu, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << "no menu opened";
        QTest::keyClick(popup, entry);
    }

    std::string SettingsPath() const { return dir.File("cfgCANA.ini"); }
    std::string Settings() const { return ReadFileBytes(SettingsPath()); }
    bool SettingsHave(const std::string& line) const { return Settings().find(line) != std::string::npos; }

    TempDir dir;
    ListedPortsPlatform platform;
    std::unique_ptr<CKelvaraDlg> dlg;
    std::unique_ptr<gui::MainWindow> window;
};

}  // namespace tovrin::test
