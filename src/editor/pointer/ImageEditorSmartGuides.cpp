/*
 * Measures and shifts spacing guides, and builds identity texts from a guide's orientation and its
 * numbers, which both overloads write through one locale-independent formatter.
 */
#include "editor/pointer/ImageEditorSmartGuides.h"

#include "platform/Numeric.h"

#include <QLocale>

#include <cmath>

namespace nilt {
namespace {

// The shortest text that reads back as the same number, always with a
// fractional part so whole numbers stay recognisable as coordinates.
QString shortestText(double value)
{
    QString text = QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
    // Text with an exponent, infinity and NaN stay as they are; 120 becomes "120.0".
    if (std::isfinite(value) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

double length(const ImageEditorSpacingGuide& guide)
{
    // The absolute value lets the ends come in either order.
    return guide.orientation == ImageEditorGuideOrientation::vertical ? std::abs(guide.end.y() - guide.start.y())
                                                                      : std::abs(guide.end.x() - guide.start.x());
}

ImageEditorSpacingGuide offsetBy(const ImageEditorSpacingGuide& guide, double dx, double dy)
{
    return {guide.orientation, guide.start + QPointF(dx, dy), guide.end + QPointF(dx, dy)};
}

QString identity(const ImageEditorAlignmentGuide& guide)
{
    // Positions 119.6 and 120.2 both give 120.0, so moves within that rounding keep the identity.
    return toString(guide.orientation) + u'-' + shortestText(roundHalfAwayFromZero(guide.position));
}

QString identity(const ImageEditorSpacingGuide& guide)
{
    QString text = toString(guide.orientation);
    // Unrounded, unlike the alignment position; a negative coordinate gives two hyphens in a row.
    for (const double value : {guide.start.x(), guide.start.y(), guide.end.x(), guide.end.y()})
        text += u'-' + shortestText(value);
    return text;
}

} // namespace nilt
