// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <qcustomplot.h>

namespace tovrin::gui {

// Ticks at whole multiples of the step, made and labelled as decimals: a clock far from 0
// reads tick by tick ("97172240.5", where six digits would show "9.71722e+07" for every
// tick) and steps of 0.05 show no binary noise.
class DecimalTicker : public QCPAxisTicker {
protected:
    QVector<double> createTickVector(double tickStep, const QCPRange& range) override;
    QString getTickLabel(double tick, const QLocale& locale, QChar formatChar, int precision) override;
};

// Gives the axis a ticker of its own.
void UseDecimalTicks(QCPAxis& axis);

}  // namespace tovrin::gui
