// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <map>
#include <string>

#include <QColor>
#include <QString>

class QCustomPlot;
class QCPAxis;
class QCPAxisRect;
class QCPGraph;
class QCPItemStraightLine;
class QListWidget;

namespace tovrin::gui {

// One of the plots stacked on the shared time axis: its area, one value axis per unit
// among its signals, its cursor line and its legend.
class PlotPane {
public:
    PlotPane(QCustomPlot& plot, QCPAxisRect& area, QListWidget& legend);

    QCPAxisRect& Area() const { return m_area; }
    QListWidget& Legend() const { return m_legend; }
    QCPAxis& Time() const;

    // The axis of the unit, made when the first signal of that unit comes.
    QCPAxis& AxisFor(const std::string& unit, const QString& noUnitLabel);
    // Drops the axes no graph uses any more.
    void DropUnusedAxes();
    const std::map<std::string, QCPAxis*>& Axes() const { return m_axes; }
    void RelabelNoUnit(const QString& label);
    // A unit's axis takes the colour of its signal while it has only one.
    void ColourAxes();

    // The value axes keep what the user chose (Ctrl+wheel, box zoom) until the full view.
    bool ValuesChosen() const { return m_valuesChosen; }
    void SetValuesChosen(bool chosen) { m_valuesChosen = chosen; }

    void ShowCursor(double time);
    void HideCursor();

private:
    QCustomPlot& m_plot;
    QCPAxisRect& m_area;
    QListWidget& m_legend;
    QCPItemStraightLine* m_cursor;
    std::map<std::string, QCPAxis*> m_axes;
    bool m_valuesChosen = false;
};

}  // namespace tovrin::gui
