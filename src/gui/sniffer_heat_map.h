// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>

#include <QWidget>

#include "analysis/bit_heat_map.h"

namespace tovrin::gui {

// The bit heat map of one identifier over everything the sniffer has seen: 8 rows of 8
// bits (byte 0 on top, bit 7 on the left) coloured by how often each bit changed, each
// with its share of ones in per cent; a cell's tooltip says both in words.
class SnifferHeatMap : public QWidget {
    Q_OBJECT
public:
    explicit SnifferHeatMap(QWidget* parent = nullptr);

    void Show(const QString& title, const std::array<BitHeat, 64>& cells);
    void SetEnglish(bool english) { m_english = english; }
    const std::array<BitHeat, 64>& Cells() const { return m_cells; }
    const QString& Title() const { return m_title; }
    // The cell of a bit position, in this widget's coordinates.
    QRect CellRect(int position) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int TitleHeight() const;

    QString m_title;
    std::array<BitHeat, 64> m_cells{};
    std::array<double, 64> m_heat{};
    bool m_english = false;
};

}  // namespace tovrin::gui
