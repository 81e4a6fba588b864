// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/bit_field.h"
#include "analysis/id_table.h"
#include "frame/frame_event.h"

namespace tovrin {

// A run of bits that follows the user's marks.
struct SearchCandidate {
    uint32_t id = 0;
    bool extended = false;
    BitField field;
    bool isSigned = false;
    double score = 0;  // 1 when it follows every mark
    // With reference values: the scaling that turns the raw value into them.
    double factor = 1;
    double offset = 0;
};

// Value-guided search: the user marks moments, each with a label ("door open") or a
// reference value read elsewhere (a speed), and every identifier's latest frame at
// each mark is kept. Ranking then tries every run of 1-32 bits in both orders: with
// labels, how many pairs of marks it gets right (equal at equal labels, different at
// different ones); with reference values, how well a straight line through its raw
// values (signed or not) fits them. Works the same on live frames and on a log fed in
// order with marks at their moments.
class ValueSearch {
public:
    void Take(const FrameEvent& event);
    void Mark(std::string label);
    void MarkValue(double reference);
    size_t Marks() const { return m_marks.size(); }
    void Clear();

    // The best `limit` candidates, best first; of equally good ones the shorter, so that
    // a flag found by its labels is its own bit. Identifiers first seen after a mark
    // are left out. Nothing before two marks.
    std::vector<SearchCandidate> Rank(size_t limit) const;

private:
    struct Latest {
        uint64_t little = 0;
        uint8_t length = 0;
    };
    struct Snapshot {
        std::string label;
        std::optional<double> reference;
        std::vector<Latest> frames;  // by index in m_latest at that moment
    };

    IdTable<Latest> m_latest;
    std::vector<Snapshot> m_marks;
};

}  // namespace tovrin
