/*
 * Turns a spacing guide's length into label text by rounding it to whole tenths and splitting
 * those with integer arithmetic.
 */
#include "editor/pointer/ImageEditorSpacingGuideText.h"

#include "platform/Numeric.h"

#include <QLocale>

#include <cmath>

namespace nilt {

QString distanceText(const ImageEditorSpacingGuide& guide, const QLocale& locale)
{
    const double length = guide.orientation == ImageEditorGuideOrientation::vertical
                              ? std::abs(guide.end.y() - guide.start.y())
                              : std::abs(guide.end.x() - guide.start.x());
    if (!std::isfinite(length))
        return QStringLiteral("0");
    // Tenths as a whole number, so the decimal digit is exact.
    const double tenths = roundHalfAwayFromZero(length * 10);
    // A finite length can still overflow when multiplied by 10, and the bound keeps the cast below
    // within long long.
    if (!std::isfinite(tenths) || tenths > 9.0e17)
        return QStringLiteral("0");
    // A length of 12.34 gives 123 tenths, so 12 and 3; 11.96 gives 120, shown as "12".
    const auto whole = static_cast<long long>(tenths);
    const long long integer = whole / 10;
    const long long digit = whole % 10;
    if (digit == 0)
        return QString::number(integer);
    QString separator = locale.decimalPoint();
    if (separator.isEmpty())
        separator = QStringLiteral(".");
    return QString::number(integer) + separator + QString::number(digit);
}

} // namespace nilt
