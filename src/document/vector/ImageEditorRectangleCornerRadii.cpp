/*
 * Gives access to four independent corner radii, fits or scales them, and converts them to and
 * from JSON. setRadius stores what it is given, so negative, NaN or oversized values can stay in
 * the object. clamped() and scaled() return cleaned copies and leave the original as it was.
 */
#include "document/vector/ImageEditorRectangleCornerRadii.h"

#include <algorithm>
#include <cmath>

namespace nilt {

double ImageEditorRectangleCornerRadii::radius(ImageEditorRectangleCorner corner) const
{
    switch (corner) {
    case ImageEditorRectangleCorner::topLeft:
        return topLeft;
    case ImageEditorRectangleCorner::topRight:
        return topRight;
    case ImageEditorRectangleCorner::bottomRight:
        return bottomRight;
    case ImageEditorRectangleCorner::bottomLeft:
        return bottomLeft;
    }
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return 0;
}

void ImageEditorRectangleCornerRadii::setRadius(double radius, ImageEditorRectangleCorner corner)
{
    switch (corner) {
    case ImageEditorRectangleCorner::topLeft:
        topLeft = radius;
        break;
    case ImageEditorRectangleCorner::topRight:
        topRight = radius;
        break;
    case ImageEditorRectangleCorner::bottomRight:
        bottomRight = radius;
        break;
    case ImageEditorRectangleCorner::bottomLeft:
        bottomLeft = radius;
        break;
    }
}

bool ImageEditorRectangleCornerRadii::hasRoundedCorner() const
{
    return topLeft > 0 || topRight > 0 || bottomRight > 0 || bottomLeft > 0;
}

ImageEditorRectangleCornerRadii ImageEditorRectangleCornerRadii::clamped(double width, double height) const
{
    // A 100 by 40 rectangle gives a limit of 20, so two corners on the same side can meet but not
    // overlap.
    double limit = 0.5 * std::min(width, height);
    if (!(limit >= 0)) // also NaN
        limit = 0;
    const auto fit = [limit](double radius) {
        // NaN has to be caught here, because it would pass through both the max and the min below.
        if (!std::isfinite(radius))
            return 0.0;
        // With a limit of 20, a radius of 35 becomes 20 and -3 becomes 0.
        return std::min(std::max(radius, 0.0), limit);
    };
    return {fit(topLeft), fit(topRight), fit(bottomRight), fit(bottomLeft)};
}

// There is no upper bound here, so a scaled radius may exceed the rectangle until clamped() fits
// it.
ImageEditorRectangleCornerRadii ImageEditorRectangleCornerRadii::scaled(double factor) const
{
    const auto scale = [factor](double radius) {
        const double product = radius * factor;
        return product >= 0 ? product : 0.0; // NaN and negatives become 0
    };
    return {scale(topLeft), scale(topRight), scale(bottomRight), scale(bottomLeft)};
}

QJsonObject toJson(const ImageEditorRectangleCornerRadii& radii)
{
    return QJsonObject{
        {QStringLiteral("topLeft"), radii.topLeft},
        {QStringLiteral("topRight"), radii.topRight},
        {QStringLiteral("bottomRight"), radii.bottomRight},
        {QStringLiteral("bottomLeft"), radii.bottomLeft},
    };
}

template <>
std::expected<ImageEditorRectangleCornerRadii, QString>
fromJson<ImageEditorRectangleCornerRadii>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected a corner radii object"));
    JsonFieldReader reader(value.toObject());
    ImageEditorRectangleCornerRadii radii;
    reader.required(QLatin1String("topLeft"), radii.topLeft);
    reader.required(QLatin1String("topRight"), radii.topRight);
    reader.required(QLatin1String("bottomRight"), radii.bottomRight);
    reader.required(QLatin1String("bottomLeft"), radii.bottomLeft);
    // The reads above are not tested one by one; this single check must come before the radii are
    // returned.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return radii;
}

} // namespace nilt
