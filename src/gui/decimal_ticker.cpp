// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/decimal_ticker.h"

#include <cmath>

#include "gui/qt_text.h"
#include "signals/decimal_scale.h"
#include "signals/physical_text.h"

namespace tovrin::gui {

QVector<double> DecimalTicker::createTickVector(double tickStep, const QCPRange& range) {
    // Each base tick is replaced by its nearest whole multiple of the step, which DecimalScale
    // rebuilds from that whole count.
    QVector<double> ticks = QCPAxisTicker::createTickVector(tickStep, range);
    const DecimalScale step(tickStep, 0);
    for (double& tick : ticks) tick = step.Of(static_cast<int64_t>(std::llround(tick / tickStep)));
    return ticks;
}

QString DecimalTicker::getTickLabel(double tick, const QLocale&, QChar, int) {
    // The locale, format character and precision are ignored; the label is the shortest text for
    // the tick.
    return FromUtf8(ShortestText(tick));
}

void UseDecimalTicks(QCPAxis& axis) { axis.setTicker(QSharedPointer<DecimalTicker>::create()); }

}  // namespace tovrin::gui
