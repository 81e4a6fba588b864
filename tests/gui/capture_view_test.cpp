// SPDX-License-Identifier: GPL-3.0-or-later
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <filesystem>
#include <vector>

#include "analysis/capture_file.h"
#include "app/control_ids.h"
#include "gui/capture_view.h"
#include "gui/workspace.h"
#include "records/traffic_list.h"
#include "sim/converter_model.h"
#include "sim/virtual_converter.h"
#include "window_fixture.h"

namespace tovrin::test {
namespace {

// Milliseconds any qWaitFor below waits before the test fails.
constexpr int WAIT_MS = 10000;
// Joins every label's text with a "|" after each, so a failure message shows them all.
std::string ToUtf8Texts(const QList<QLabel*>& labels) {
    std::string texts;
    for (const QLabel* label : labels) texts += label->text().toStdString() + "|";
    return texts;
}

// 300000 microseconds is the 0.3 seconds typed into both spin boxes, so a frame counts when it is
// at most this far from the trigger, bounds included.
constexpr int64_t SPAN_MICROS = 300'000;  // before and after the trigger

class CaptureViewTest : public WindowTest {
protected:
    // The converter starts before Start so its device path is the only port offered. Open is
    // clicked once the view shows, and every event the frame stream delivers is kept in heard, the
    // record the written files are checked against.
    void SetUp() override {
        converter.Start();
        platform.ports = {{converter.DevicePath(), ""}};
        Start();
        window->workspace().Raise(View());
        ASSERT_TRUE(QTest::qWaitFor([this] { return View().isVisible(); }, WAIT_MS));
        QTest::mouseClick(&Widget<QPushButton>(id::OPEN), Qt::LeftButton);
        ASSERT_TRUE(dlg->port().IsOpen());
        dlg->frameStream().Listen("test", [this](const FrameEvent& event) { heard.push_back(event); });
    }

    void TearDown() override {
        window.reset();
        dlg.reset();  // the port closes before its converter goes away
    }

    gui::CaptureView& View() const { return window->captureView(); }

    // Finds the first child of type W whose text, with '&' mnemonic marks removed, equals text; a
    // logic_error is thrown if none does.
    template <class W>
    W& Named(const QString& text) const {
        for (W* widget : View().findChildren<W*>())
            if (QString(widget->text()).remove(QLatin1Char('&')) == text) return *widget;
        throw std::logic_error("no widget " + text.toStdString());
    }

    // Ctrl+A selects what the field holds, so the typed text replaces it rather than adding to it.
    void TypeInto(QWidget& field, const QString& text) {
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(&field, text);
    }

    // Builds a two-byte frame (the counter, then 0x5A) and has the converter send it as a data
    // packet, so it arrives at the open port as received traffic.
    void Send(uint32_t id, uint8_t counter) {
        CanFrame frame;
        frame.id = id;
        frame.length = frame.carried = 2;
        frame.data[0] = counter;
        frame.data[1] = 0x5A;
        converter.SendRaw(sim::EncodeFrame(frame, sim::PacketForm::DataPacket));
    }

    sim::VirtualConverter converter;
    std::vector<FrameEvent> heard;
};

// A trigger frame from the converter at a known moment: the file holds exactly the
// frames the window received from the seconds before it to the seconds after it, in
// each format. The settings are typed and Start clicked as a user does.
TEST_F(CaptureViewTest, ATriggerFrameWritesExactlyTheFramesOfItsWindow) {
    // formatIndex picks the combo entry; after its increment it equals the number of captures the
    // list should hold, since captures from earlier formats stay listed.
    int formatIndex = 0;
    for (std::string_view format : CAPTURE_FORMAT_NAMES) {
        SCOPED_TRACE(std::string(format));
        heard.clear();
        const std::string folder = dir.File("captures-" + std::string(format));
        TypeInto(View().expression(), QStringLiteral("id == 0x7DF"));
        TypeInto(View().folder(), QString::fromStdString(folder));
        auto spins = View().findChildren<QDoubleSpinBox*>();
        ASSERT_EQ(spins.size(), 2);
        for (QDoubleSpinBox* seconds : spins) TypeInto(*seconds, QStringLiteral("0.3"));
        View().findChild<QComboBox*>()->setCurrentIndex(formatIndex++);
        QTest::mouseClick(&Named<QPushButton>(QStringLiteral("Start capturing")), Qt::LeftButton);
        ASSERT_TRUE(View().Capturing()) << View().findChildren<QLabel*>().size();

        // 70 frames about 20 ms apart take about 1.4 s. The trigger is frame 35, about 0.7 s in,
        // so the ±0.3 s window holds roughly 30 frames and leaves frames outside it, as the checks
        // after the loop require.
        for (uint8_t i = 0; i < 70; ++i) {
            Send(i == 35 ? 0x7DF : 0x100, i);
            QTest::qWait(20);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return View().captures().count() == formatIndex; }, WAIT_MS));
        QTest::mouseClick(&Named<QPushButton>(QStringLiteral("Stop capturing")), Qt::LeftButton);

        // The trigger's time is the one the listener heard, the same clock the window bounds use.
        const auto trigger =
            std::find_if(heard.begin(), heard.end(), [](const FrameEvent& event) { return event.frame.id == 0x7DF; });
        ASSERT_NE(trigger, heard.end());
        // The expected file is rebuilt with the chosen format's own text: its opening, then the
        // lines of each heard frame inside the window, then its closing.
        const std::unique_ptr<LogText> text = CaptureFormatNamed(format)->makeText();
        const std::string opening = text->Opening();
        std::string body;
        size_t frames = 0;
        for (const FrameEvent& event : heard) {
            if (event.epochMicros < trigger->epochMicros - SPAN_MICROS ||
                event.epochMicros > trigger->epochMicros + SPAN_MICROS)
                continue;
            body += text->FrameLines(event);
            ++frames;
        }
        body += text->Closing();
        EXPECT_GT(frames, 10u);
        EXPECT_LT(frames, heard.size());
        // The list item keeps the written file's path in its UserRole data.
        const QString path = View().captures().item(formatIndex - 1)->data(Qt::UserRole).toString();
        ASSERT_TRUE(path.startsWith(QString::fromStdString(folder + "/capture-")));
        const std::string written = ReadFileBytes(path.toStdString());
        ASSERT_GE(written.size(), body.size());
        // The opening is compared by length only; the frames and closing are compared byte for
        // byte from the end.
        EXPECT_EQ(written.size(), opening.size() + body.size());  // no frame more, no frame less
        EXPECT_EQ(written.substr(written.size() - body.size()), body);
        EXPECT_TRUE(View().captures().item(formatIndex - 1)->text().contains(QStringLiteral("%1 frames").arg(frames)));
    }
}

// Mark and Ctrl+M trigger; one while the capture is open extends it into one file.
// A click on the list opens the capture in the traffic list.
TEST_F(CaptureViewTest, CtrlMMarksAndAClickOpensTheCapture) {
    TypeInto(View().folder(), QString::fromStdString(dir.File("marks")));
    for (QDoubleSpinBox* seconds : View().findChildren<QDoubleSpinBox*>()) TypeInto(*seconds, QStringLiteral("0.2"));
    QTest::mouseClick(&Named<QPushButton>(QStringLiteral("Start capturing")), Qt::LeftButton);
    ASSERT_TRUE(View().Capturing());
    for (uint8_t i = 0; i < 10; ++i) {
        Send(0x123, i);
        QTest::qWait(20);
        // Ctrl+M goes after frames 3 and 8; the second comes about 100 ms after the first, inside
        // the first capture's 0.2 s after-span, so it extends that capture.
        if (i == 3 || i == 8) QTest::keyClick(window.get(), Qt::Key_M, Qt::ControlModifier);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return View().captures().count() == 1; }, WAIT_MS));
    // A second more lets a separate capture from the second mark show up before the count is
    // checked again.
    QTest::qWait(1000);
    EXPECT_EQ(View().captures().count(), 1);  // the second mark extended the first capture
    QListWidgetItem* item = View().captures().item(0);
    // All 10 sent frames fall between 0.2 s before the first mark and 0.2 s after the second.
    EXPECT_TRUE(item->text().contains(QStringLiteral("10 frames"))) << item->text().toStdString();
    EXPECT_TRUE(item->text().contains(QStringLiteral("mark")));

    // The click goes to the viewport at the item's centre, where the list takes its mouse events.
    const QRect row = View().captures().visualItemRect(item);
    QTest::mouseClick(View().captures().viewport(), Qt::LeftButton, {}, row.center());
    // Opening the capture fills the traffic list with its 10 frames.
    EXPECT_TRUE(QTest::qWaitFor([&] { return dlg->trafficList().size() == 10; }, WAIT_MS)) << dlg->trafficList().size();
}

// A bad expression is told under the field with its column, and nothing starts.
TEST_F(CaptureViewTest, ABadExpressionIsToldWithItsColumn) {
    TypeInto(View().folder(), QString::fromStdString(dir.File("bad")));
    TypeInto(View().expression(), QStringLiteral("id == 0x12G"));
    QTest::mouseClick(&Named<QPushButton>(QStringLiteral("Start capturing")), Qt::LeftButton);
    EXPECT_FALSE(View().Capturing());
    bool told = false;
    // Any visible label with exactly this text is enough.
    for (QLabel* label : View().findChildren<QLabel*>())
        told |= label->isVisible() && label->text() == QStringLiteral("column 9: 0x12G is not a number");
    EXPECT_TRUE(told) << ToUtf8Texts(View().findChildren<QLabel*>());
}

}  // namespace
}  // namespace tovrin::test
