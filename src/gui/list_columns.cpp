// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/list_columns.h"

#include <span>

#include "frame/frame_names.h"
#include "gui/qt_text.h"
#include "transmit/frame_list_row.h"

namespace tovrin::gui {
namespace {

// Every hexadecimal digit in either case, as many times as an identifier has digits:
// the width test takes the widest of them.
QStringList HexSamples(int digits) {
    QStringList samples;
    // With digits 8 this gives 22 strings, from "00000000" through "ffffffff" to "FFFFFFFF".
    for (const QChar digit : QStringLiteral("0123456789abcdefABCDEF")) samples << QString(digits, digit);
    return samples;
}

QStringList Texts(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) list << FromUtf8(text);
    return list;
}

// text is any callable taking the language flag; its result is turned into a std::string, so it
// may return anything a std::string can be built from. The Chinese text comes first.
QStringList InBothLanguages(auto text) {
    QStringList samples;
    for (const bool english : {false, true}) samples << FromUtf8(std::string(text(english)));
    return samples;
}

// Samples pair with headings by position: a heading with no sample list gets an empty one, and
// samples past the last heading are dropped.
std::vector<ColumnPlan> Plan(std::span<const Heading> headings, std::vector<QStringList> samples) {
    std::vector<ColumnPlan> plans;
    for (size_t column = 0; column < headings.size(); ++column)
        plans.push_back({headings[column], column < samples.size() ? samples[column] : QStringList{}});
    return plans;
}

}  // namespace

std::vector<ColumnPlan> TrafficColumns() {
    QStringList directions, types, formats;
    // Format texts depend on the direction as well, so formats collects 2 directions × 2 formats ×
    // 2 languages = 8 samples, and directions collects 4.
    for (const Direction direction : {Direction::Receive, Direction::Send}) {
        directions << InBothLanguages([&](bool en) { return DirectionText(direction, en); });
        for (const FrameFormat format : {FrameFormat::Standard, FrameFormat::Extended})
            formats << InBothLanguages([&](bool en) { return FrameFormatText(format, direction, en); });
    }
    for (const FrameType type : {FrameType::Data, FrameType::Remote})
        types << InBothLanguages([&](bool en) { return FrameTypeText(type, en); });
    // The sample lists follow the order of TrafficListHeadings; one out of place would size the
    // wrong column.
    return Plan(TrafficListHeadings(), {{QStringLiteral("999999")},
                                        directions,
                                        {QStringLiteral("88:88:88:888")},
                                        types,
                                        formats,
                                        HexSamples(8),
                                        {QStringLiteral("8")},
                                        {QStringLiteral("ff ff ff ff ff ff ff ff ")},
                                        {QStringLiteral("9999999")},
                                        {QStringLiteral("99999.9")}});
}

std::vector<ColumnPlan> FrameListColumns() {
    // Both languages' combo entries of a list column; columns 1 and 2 are the two with selectors.
    auto entries = [](size_t column) {
        QStringList all = Texts(FrameListComboItems(column, false));
        return all << Texts(FrameListComboItems(column, true));
    };
    return Plan(
        FrameListHeadings(),
        {{QStringLiteral("999")}, entries(1), entries(2), HexSamples(8), {QStringLiteral("FF FF FF FF FF FF FF FF")}});
}

// Two columns: a short number and an eight-digit identifier.
std::vector<ColumnPlan> ReceiveIdColumns() {
    return Plan(ReceiveIdListHeadings(), {{QStringLiteral("99")}, HexSamples(8)});
}

}  // namespace tovrin::gui
