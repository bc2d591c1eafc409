/*
 * Compares two shape records or two text records member by member, as templates, so that record
 * types with the same member names share one list of fields. The lists are written by hand: a
 * field added to a record is ignored by the comparison until it is added here too. Floating-point
 * members are compared with ==, so a record holding a NaN in one of them differs even from itself.
 */
#pragma once

#include "document/ImageEditorPathAnchor.h"

#include <algorithm>
#include <vector>

namespace nilt {

// Field by field, for the editor's shape record and its file form, whose
// members carry the same names; points compare exactly (QPointF's own == is
// fuzzy).
template <typename Shape>
bool shapeFieldsEqual(const Shape& a, const Shape& b)
{
    // Passing both ends makes std::equal compare the lengths as well, so a path that is only the
    // beginning of the other is unequal and neither is read past its end.
    const auto samePoints = [](const std::vector<QPointF>& x, const std::vector<QPointF>& y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end(),
                          [](QPointF p, QPointF q) { return exactlyEqual(p, q); });
    };
    // The chain stops at the first difference, so shapes of different kinds never get as far as
    // walking their point lists.
    return a.kind == b.kind && a.fillColor == b.fillColor && a.fillGradient == b.fillGradient
           && exactlyEqual(a.fillGradientCenter, b.fillGradientCenter) && a.fillOpacity == b.fillOpacity
           && a.strokeColor == b.strokeColor && a.strokeWidth == b.strokeWidth && a.strokeOpacity == b.strokeOpacity
           && a.strokePosition == b.strokePosition && a.strokeCap == b.strokeCap
           && a.strokeStartDecoration == b.strokeStartDecoration && a.strokeEndDecoration == b.strokeEndDecoration
           && a.strokeJoin == b.strokeJoin && a.strokeMiterLimit == b.strokeMiterLimit
           && a.strokeDashPattern == b.strokeDashPattern && a.strokeDashOffset == b.strokeDashOffset
           && a.cornerRadius == b.cornerRadius && a.cornerRadii == b.cornerRadii
           && a.cornerSmoothing == b.cornerSmoothing && samePoints(a.pathPoints, b.pathPoints)
           && a.pathAnchors == b.pathAnchors && a.pathSubpaths == b.pathSubpaths
           && a.pathComponentOperations == b.pathComponentOperations
           && a.pathStartsWithAllPixels == b.pathStartsWithAllPixels && a.isPathClosed == b.isPathClosed;
}

// Every field but the quarter turns, which the editor's record compares
// normalised and the file form as stored.
template <typename Text>
bool textFieldsEqualButTurns(const Text& a, const Text& b)
{
    // Coordinates are compared one by one because QPointF's == accepts nearly equal positions. A
    // true result is not yet full equality: the caller still has to compare the quarter turns.
    return a.text == b.text && a.color == b.color && a.fontSize == b.fontSize && a.fontFamilyName == b.fontFamilyName
           && a.point.x() == b.point.x() && a.point.y() == b.point.y() && a.isBold == b.isBold
           && a.isItalic == b.isItalic && a.isUnderlined == b.isUnderlined && a.isStruckThrough == b.isStruckThrough
           && a.characterSpacing == b.characterSpacing && a.lineSpacing == b.lineSpacing && a.boxWidth == b.boxWidth
           && a.boxHeight == b.boxHeight && a.alignment == b.alignment && a.leftIndent == b.leftIndent
           && a.rightIndent == b.rightIndent && a.firstLineIndent == b.firstLineIndent
           && a.paragraphSpacing == b.paragraphSpacing && a.textCase == b.textCase
           && a.truncatesOverflow == b.truncatesOverflow && a.verticalAlignment == b.verticalAlignment
           && a.isMirrored == b.isMirrored;
}

} // namespace nilt
