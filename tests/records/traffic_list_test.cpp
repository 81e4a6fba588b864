// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/traffic_list.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tovrin {
namespace {

// Tests TrafficList. FindFrame looks rows up by frame id and format through an index, and the
// tests compare it with a plain linear scan; they also check where ReplaceAt puts rows and what it
// reports to an observer. Rows come from FrameOf and WithFrame with only id and format set,
// because the search compares only those two fields. The observer test relies on the list calling
// its about-to hooks before the row count changes and its done hooks after, so the recorder can
// read the size at each moment.
CanFrame FrameOf(uint32_t id, FrameFormat format = FrameFormat::Standard) {
    CanFrame frame;
    frame.id = id;
    frame.format = format;
    return frame;
}

TrafficRecord WithFrame(const CanFrame& frame) {
    TrafficRecord record;
    record.frame = frame;
    return record;
}

// Reference search: it scans from first up to the smaller of limit and the row count and returns
// the first row with the same id and format. A first at or past that bound gives -1.
int LinearFind(const TrafficList& list, const CanFrame& frame, int limit, int first) {
    for (int p = first; p < limit && p < list.size(); ++p) {
        const CanFrame& row = list.row(p).frame;
        if (row.id == frame.id && row.format == frame.format) return p;
    }
    return -1;
}

TEST(TrafficList, IndexedSearchChoosesWhatALinearSearchChooses) {
    std::mt19937 random(7);
    TrafficList list;
    const auto frame = [&] {
        // Six ids in two formats give twelve keys over up to 40 rows, so keys repeat across rows
        // and the first-match rule is exercised.
        const auto format = random() % 2 ? FrameFormat::Standard : FrameFormat::Extended;
        return FrameOf(static_cast<uint32_t>(random() % 6), format);
    };
    for (int step = 0; step < 5000; ++step) {
        if (step % 1000 == 999) list.Clear();
        list.ReplaceAt(static_cast<int>(random() % 40), WithFrame(frame()));
        if (step % 1000 < 100) continue;  // the first search after a while indexes what is there
        const CanFrame wanted = frame();
        // limit and first reach up to 44, past the 40 positions ReplaceAt uses, so bounds beyond
        // the row count are checked as well.
        const int limit = static_cast<int>(random() % 45);
        const int first = random() % 2 ? 0 : static_cast<int>(random() % 45);
        ASSERT_EQ(list.FindFrame(wanted, limit, first), LinearFind(list, wanted, limit, first)) << "step " << step;
    }
}

TEST(TrafficList, ReplaceAtKeepsOtherRowsInPlace) {
    TrafficList list;
    // Traced: on an empty list, position 5 appends at 0. Position 1 with one row appends at 1.
    // Position 0 replaces row 0, and -3 also lands on row 0, so the count stays 2.
    EXPECT_EQ(list.ReplaceAt(5, WithFrame(FrameOf(0xA))), 0);
    EXPECT_EQ(list.ReplaceAt(1, WithFrame(FrameOf(0xB))), 1);
    EXPECT_EQ(list.ReplaceAt(0, WithFrame(FrameOf(0xC))), 0);
    EXPECT_EQ(list.ReplaceAt(-3, WithFrame(FrameOf(0xD))), 0);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.row(0).frame.id, 0xDu);
    EXPECT_EQ(list.row(1).frame.id, 0xBu);
    EXPECT_EQ(list.FindFrame(FrameOf(0xB), 10), 1);
    // Replaced frames must leave the index, so 0xA and 0xC are no longer found.
    EXPECT_EQ(list.FindFrame(FrameOf(0xA), 10), -1);
    EXPECT_EQ(list.FindFrame(FrameOf(0xC), 10), -1);
}

class RecordingObserver : public TrafficListObserver {
public:
    explicit RecordingObserver(const TrafficList& list) : list_(list) {}
    void RowsChanged(int first, int last) override { Note("changed", first, last); }
    // Each note records the row count at the moment of the call, so the expected events show
    // whether the count has changed between the about-to hook and the done hook.
    void RowAboutToBeAppended(int position) override { Note("about to append", position, list_.size()); }
    void RowAppended(int position) override { Note("appended", position, list_.size()); }
    void AboutToClear() override { Note("about to clear", list_.size(), 0); }
    void Cleared() override { Note("cleared", list_.size(), 0); }
    std::vector<std::string> events;

private:
    void Note(const char* what, int a, int b) {
        events.push_back(std::string(what) + " " + std::to_string(a) + " " + std::to_string(b));
    }
    // The observer only reads the list through this reference, so the list must outlive the
    // observer.
    const TrafficList& list_;
};

TEST(TrafficList, ObserverHearsEveryChangeAroundTheRowCount) {
    TrafficList list;
    RecordingObserver observer(list);
    list.SetObserver(&observer);
    list.ReplaceAt(0, WithFrame(FrameOf(0xA)));
    list.ReplaceAt(7, WithFrame(FrameOf(0xB)));
    // Replacing an existing row reports only RowsChanged over that one row, with no append events.
    list.ReplaceAt(0, WithFrame(FrameOf(0xC)));
    list.Clear();
    EXPECT_EQ(observer.events,
              (std::vector<std::string>{"about to append 0 0", "appended 0 1", "about to append 1 1", "appended 1 2",
                                        "changed 0 0", "about to clear 2 0", "cleared 0 0"}));
}

}  // namespace
}  // namespace tovrin
