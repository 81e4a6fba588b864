// SPDX-License-Identifier: GPL-3.0-or-later
#include <filesystem>
#include <functional>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QStyleOptionButton>

#include "app/control_ids.h"
#include "support/case_name.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

using test::PrintTo;  // cases print as their names

// The ways a person ticks a box: the mouse, the keyboard, and a screen reader's two
// actions (its toggle emits no click).
enum class Way { Mouse, SpaceKey, AccessibleToggle, AccessiblePress };

struct WayCase {
    Way way;
    const char* name;
};

void Toggle(QCheckBox& box, Way way) {
    const bool before = box.isChecked();
    switch (way) {
        case Way::Mouse: {
            QStyleOptionButton option;
            option.initFrom(&box);
            const QRect indicator = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &box);
            QTest::mouseClick(&box, Qt::LeftButton, {}, indicator.center());
            break;
        }
        case Way::SpaceKey:
            box.setFocus();
            QTest::keyClick(&box, Qt::Key_Space);
            break;
        case Way::AccessibleToggle:
        case Way::AccessiblePress: {
            QAccessibleActionInterface* actions = QAccessible::queryAccessibleInterface(&box)->actionInterface();
            ASSERT_NE(actions, nullptr);
            actions->doAction(way == Way::AccessibleToggle ? QAccessibleActionInterface::toggleAction()
                                                           : QAccessibleActionInterface::pressAction());
            break;
        }
    }
    // A pressed button is released a moment later.
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.isChecked() != before; }, 1000));
}

// Automatic files are written to the working directory: the test's own, while it runs.
class InDirectory {
public:
    explicit InDirectory(const std::filesystem::path& dir) : m_previous(QDir::currentPath()) {
        QDir::setCurrent(QString::fromStdString(dir.string()));
    }
    ~InDirectory() { QDir::setCurrent(m_previous); }

private:
    QString m_previous;
};

class CheckBoxTest : public WindowTest, public ::testing::WithParamInterface<WayCase> {
protected:
    QCheckBox& Box(int controlId) { return Widget<QCheckBox>(controlId); }
    int Checked(int controlId) const { return dlg->controls().Get(controlId).check; }

    size_t FilesInDirectory() const {
        return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(dir.path()), {}));
    }

    // Ticks the box and takes it off again; after each step the controller's state is
    // the box's, and the handler has done its part.
    void ToggleBothWays(int controlId, const std::function<void(bool on)>& handled) {
        for (const bool on : {true, false}) {
            Toggle(Box(controlId), GetParam().way);
            EXPECT_EQ(Box(controlId).isChecked(), on) << "control " << controlId;
            EXPECT_EQ(Checked(controlId), on ? 1 : 0) << "control " << controlId;
            handled(on);
        }
    }
};

TEST_P(CheckBoxTest, EveryBoxReachesItsHandlerOnceWhicheverWayItIsTicked) {
    const InDirectory here(dir.path());
    Start();
    const auto noHandler = [](bool) {};

    ToggleBothWays(id::CUSTOM_BIT_RATE_CHECK, [&](bool on) {
        EXPECT_TRUE(SettingsHave(on ? "AUTO SET CAN BSP=1" : "AUTO SET CAN BSP=0"));
        EXPECT_EQ(window->widgetFor(id::CUSTOM_BIT_RATE)->isVisible(), on);
    });
    ToggleBothWays(id::NO_RETRANSMIT, noHandler);
    ToggleBothWays(id::CYCLE, noHandler);
    ToggleBothWays(id::RECEIVE_ONLY, [&](bool on) { EXPECT_EQ(Box(id::STATISTICS).isEnabled(), on); });
    Toggle(Box(id::RECEIVE_ONLY), GetParam().way);
    ToggleBothWays(id::STATISTICS, noHandler);
    ToggleBothWays(id::AUTO_ANSWER, [&](bool on) {
        EXPECT_EQ(Widget<QPushButton>(id::SEND_ROWS[0].button).text(),
                  on ? QStringLiteral("Receive Data") : QStringLiteral("Send a single frame"));
        EXPECT_EQ(Box(id::CYCLE).isEnabled(), !on);
    });

    const size_t filesBefore = FilesInDirectory();
    ToggleBothWays(id::AUTO_SAVE,
                   [&](bool) { EXPECT_EQ(FilesInDirectory(), filesBefore + 1) << "one automatic file, started once"; });
}

INSTANTIATE_TEST_SUITE_P(Ways, CheckBoxTest,
                         ::testing::Values(WayCase{Way::Mouse, "Mouse"}, WayCase{Way::SpaceKey, "SpaceKey"},
                                           WayCase{Way::AccessibleToggle, "AccessibleToggle"},
                                           WayCase{Way::AccessiblePress, "AccessiblePress"}),
                         test::CaseName());

using ControllerChangeTest = WindowTest;

// What the controller does to a box is shown, and never comes back as a user's tick.
TEST_F(ControllerChangeTest, BoxesTheControllerSetsDoNotRunTheirHandlers) {
    const InDirectory here(dir.path());
    Start();
    Widget<QCheckBox>(id::CYCLE).click();
    ASSERT_EQ(dlg->controls().Get(id::CYCLE).check, 1);
    Widget<QCheckBox>(id::AUTO_ANSWER).click();  // the answer runs the list once: Cycle goes off
    EXPECT_FALSE(Widget<QCheckBox>(id::CYCLE).isChecked());
    EXPECT_EQ(dlg->controls().Get(id::CYCLE).check, 0);

    const std::string settings = Settings();
    dlg->controls().SetCheck(id::AUTO_SAVE, 1);
    dlg->controls().SetCheck(id::CUSTOM_BIT_RATE_CHECK, 1);
    EXPECT_TRUE(Widget<QCheckBox>(id::AUTO_SAVE).isChecked());
    EXPECT_TRUE(Widget<QCheckBox>(id::CUSTOM_BIT_RATE_CHECK).isChecked());
    EXPECT_EQ(Settings(), settings) << "no handler wrote its setting";
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no automatic file";
}

}  // namespace
}  // namespace tovrin::test
