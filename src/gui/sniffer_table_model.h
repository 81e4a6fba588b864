// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <array>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

#include <QAbstractTableModel>

#include "analysis/sniffer_state.h"

namespace tovrin::gui {

// The Sniffer table: one row per identifier as the state showed it at the last
// refresh. Rows are taken anew only when the view refreshes, never per frame.
class SnifferTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IdColumn, LengthColumn, DataColumn, CountColumn, RateColumn, CycleColumn, ColumnCount };
    // On the data column: the row's changed bits (bit p % 8 of byte p / 8), notched ones not.
    static constexpr int ChangedBitsRole = Qt::UserRole + 1;

    explicit SnifferTableModel(const SnifferState& state, QObject* parent = nullptr);

    void Refresh(int64_t nowMicros, SnifferOrder order);
    void SetEnglish(bool english);

    const SnifferRow* RowAt(int row) const;
    // -1 when the identifier is not shown.
    int RowOf(uint32_t id, bool extended) const;
    std::array<SnifferBit, 64> GridOf(int row) const;
    // Rows that show their 64 bits beneath their bytes.
    void ToggleGrid(int row);
    bool GridShown(int row) const;
    void HideGrids() { m_gridIds.clear(); }
    const std::set<std::pair<bool, uint32_t>>& GridIds() const { return m_gridIds; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const SnifferState& m_state;
    std::vector<SnifferRow> m_rows;
    std::set<std::pair<bool, uint32_t>> m_gridIds;  // (extended, id)
    int64_t m_now = 0;
    bool m_english = false;
};

}  // namespace tovrin::gui
