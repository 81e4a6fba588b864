// SPDX-License-Identifier: GPL-3.0-or-later
#include <map>

#include <QAccessible>
#include <QHeaderView>
#include <QTabBar>
#include <QTableView>

#include "app/control_ids.h"
#include "gui/signal_views.h"
#include "gui/signals_panel.h"
#include "gui/traffic_view.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

// Rows with the longest texts each list shows, in both languages.
constexpr const char* kLongestTexts =
    "[RECEIVE SETTING]\ncfgCANA.ini RECEIVE ID=2:0;1FFFFFFF;1;DDDDDDDD;\n"
    "[SEND SETTING]\nMUL FLAMES=2:0;Extended Frame;Remote frame;1FFFFFFF;FF FF FF FF FF FF FF FF;"
    "1;扩展帧;远程帧;DDDDDDDD;00 01 02 03 04 05 06 07;\n";

// Uses WindowTest's Start, dlg and window, and switches languages with UseMenu(Qt::Key_V,
// Qt::Key_C).
class LanguageLayoutTest : public WindowTest {
protected:
    // Adds one traffic row per language, built from the longest texts each column takes. Flush
    // puts them in the model before any width is measured.
    void AddTrafficRows() {
        for (const bool english : {true, false}) {
            TrafficRecord row({"4999", english ? "Receive" : "接受", "23:59:59:999",
                               english ? "Remote frame" : "远程帧", english ? "Extended frame" : "扩展帧", "1fffffff",
                               "8", "ff ff ff ff ff ff ff ff "});
            dlg->AddTrafficRecord(row, false);
        }
        window->trafficView().trafficModel().Flush();
    }

    // No cell text and no heading is cut short.
    void ExpectEveryColumnFits(const char* language) {
        for (const int listId : {id::TRAFFIC_LIST, id::FRAME_LIST, id::RECEIVE_ID_LIST}) {
            const QTableView& list = Widget<QTableView>(listId);
            // Called through the base class reference, the public virtual is reached and still
            // dispatches to the table's own override.
            const QAbstractItemView& cells = list;  // QTableView hides the widest-cell width
            const int last = list.model()->columnCount() - 1;
            // Column `last` is skipped, so a list with one column is not checked at all.
            for (int column = 0; column < last; ++column) {  // the last one stretches
                if (list.isColumnHidden(column)) continue;
                // The column must be at least as wide as its widest cell asks for.
                EXPECT_GE(list.columnWidth(column), cells.sizeHintForColumn(column))
                    << language << ": list " << listId << " column " << column;
                // It must also be at least as wide as its heading asks for.
                EXPECT_GE(list.columnWidth(column), list.horizontalHeader()->sectionSizeHint(column))
                    << language << ": list " << listId << " heading " << column;
            }
        }
    }

    // Where every shown control is, once the layout has settled on its posted events:
    // two looks a moment apart agree (a loaded machine may take a while to get there).
    std::map<int, QRect> PlaceOfEveryControl() const {
        // Takes up to 100 further looks 50 ms apart, about 5 s at most, and stops at the first
        // look that equals the one before. If the layout never settles, the last look is returned.
        std::map<int, QRect> places = PlacesNow();
        for (int look = 0; look < 100; ++look) {
            QTest::qWait(50);
            std::map<int, QRect> again = PlacesNow();
            if (again == places) break;
            places = std::move(again);
        }
        return places;
    }

    std::map<int, QRect> PlacesNow() const {
        std::map<int, QRect> places;
        for (const auto& [controlId, control] : dlg->controls().All()) {
            const QWidget* widget = window->widgetFor(controlId);
            // Positions are mapped into window coordinates, so moving any parent shows up as well.
            // Hidden controls are left out, so both languages are compared over the controls they
            // show.
            if (widget->isVisible()) places[controlId] = {widget->mapTo(window.get(), QPoint(0, 0)), widget->size()};
        }
        return places;
    }
};

TEST_F(LanguageLayoutTest, ColumnsShowAnEightDigitIdentifierAndTheLongestEntryInBothLanguages) {
    Start(kLongestTexts);
    AddTrafficRows();
    ExpectEveryColumnFits("English");
    UseMenu(Qt::Key_V, Qt::Key_C);
    ExpectEveryColumnFits("Chinese");
}

TEST_F(LanguageLayoutTest, ALanguageSwitchMovesNoControl) {
    Start(kLongestTexts);
    const std::map<int, QRect> english = PlaceOfEveryControl();
    UseMenu(Qt::Key_V, Qt::Key_C);
    const std::map<int, QRect> chinese = PlaceOfEveryControl();
    // A control shown in only one language changes the count. Otherwise `at` would throw on a
    // missing id.
    ASSERT_EQ(chinese.size(), english.size());
    for (const auto& [controlId, place] : english) {
        const QRect now = chinese.at(controlId);
        EXPECT_EQ(now, place) << "control " << controlId << " moved from " << place.x() << "," << place.y() << " "
                              << place.width() << "x" << place.height() << " to " << now.x() << "," << now.y() << " "
                              << now.width() << "x" << now.height();
    }
}

// The traffic list stays behind its tab: not drawn over the Signals view, and not
// reported as showing to a screen reader.
TEST_F(LanguageLayoutTest, ALanguageSwitchLeavesTheSignalsViewInFront) {
    Start();
    QTabBar* tabs = nullptr;
    // The last visible bar with four tabs wins; `tabs` stays null if there is none.
    for (QTabBar* bar : window->findChildren<QTabBar*>())
        if (bar->isVisible() && bar->count() == 4) tabs = bar;
    ASSERT_TRUE(tabs);
    // Tab 1 holds the Signals panel.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    gui::SignalsPanel& panel = window->signalViews().panel();
    ASSERT_TRUE(panel.isVisible());
    // Chinese first, then back to English. Each switch is checked on its own.
    for (const Qt::Key language : {Qt::Key_C, Qt::Key_E}) {
        UseMenu(Qt::Key_V, language);
        EXPECT_TRUE(panel.isVisible());
        EXPECT_FALSE(window->trafficView().isVisible());
        // The accessibility state must report the traffic view as invisible, not only the widget
        // flag.
        EXPECT_TRUE(QAccessible::queryAccessibleInterface(&window->trafficView())->state().invisible);
    }
    // Tab 0 brings the traffic view back and hides the panel, so the tabs still work after both
    // switches.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
    EXPECT_TRUE(window->trafficView().isVisible());
    EXPECT_FALSE(panel.isVisible());
}

}  // namespace
}  // namespace tovrin::test
