/*
 * Places ruler guides on whole positions, tests stored ones against the canvas and converts them
 * to and from JSON. Placement and the canvas test both measure through guideExtent. Reading JSON
 * neither rounds nor checks the position, so isGuideOnCanvas is a separate step for the caller.
 */
#include "document/ImageEditorGuide.h"

#include "platform/Numeric.h"

#include <algorithm>
#include <cmath>

namespace nilt {

double guideExtent(ImageEditorGuideOrientation orientation, QSizeF canvasSize)
{
    return orientation == ImageEditorGuideOrientation::vertical ? canvasSize.width() : canvasSize.height();
}

double placedGuidePosition(ImageEditorGuideOrientation orientation, double proposedPosition, QSizeF canvasSize)
{
    const double upper = roundHalfAwayFromZero(guideExtent(orientation, canvasSize));
    const double rounded = roundHalfAwayFromZero(proposedPosition);
    // Negated so that a NaN extent is caught along with zero and negative ones, which std::clamp
    // couldn't take as an upper bound. On a width of 800, 812.4 rounds to 812 and ends at 800.
    if (std::isnan(rounded) || !(upper > 0))
        return 0;
    return std::clamp(rounded, 0.0, upper);
}

bool isGuideOnCanvas(const ImageEditorGuide& guide, QSizeF canvasSize)
{
    return guide.position >= 0 && guide.position <= guideExtent(guide.orientation, canvasSize);
}

QJsonObject toJson(const ImageEditorGuide& guide)
{
    return QJsonObject{
        {QStringLiteral("id"), uuidToJson(guide.id)},
        {QStringLiteral("orientation"), toString(guide.orientation)},
        {QStringLiteral("position"), guide.position},
    };
}

template <>
std::expected<ImageEditorGuide, QString> fromJson<ImageEditorGuide>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("guide: expected an object"));
    ImageEditorGuide guide;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("id"), guide.id);
    reader.required(QLatin1String("orientation"), guide.orientation);
    reader.required(QLatin1String("position"), guide.position);
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return guide;
}

} // namespace nilt
