/*
 * Turns a scale into short display text: it rounds to hundredths, then picks zero, one or two
 * decimals by testing what is left.
 */
#include "document/export/ImageEditorExportScaleFormatter.h"

#include "platform/Numeric.h"

#include <cmath>

namespace nilt::ImageEditorExportScaleFormatter {

QString text(double value)
{
    const double rounded = roundHalfAwayFromZero(value * 100) / 100;
    if (!std::isfinite(rounded))
        return QString::number(rounded);
    if (rounded == roundHalfAwayFromZero(rounded)) {
        // Whole numbers past 64 bits still print as digits; -0 prints as 0.
        if (const auto whole = checkedIntegral<qint64>(rounded))
            return QString::number(*whole);
        return QString::number(rounded, 'f', 0);
    }
    // For 1.5 this is 15, whole, so one decimal; for 0.25 it is 2.5, so two.
    const double tenths = rounded * 10;
    return QString::number(rounded, 'f', tenths == roundHalfAwayFromZero(tenths) ? 1 : 2);
}

} // namespace nilt::ImageEditorExportScaleFormatter
