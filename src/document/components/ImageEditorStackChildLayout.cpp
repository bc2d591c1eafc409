/*
 * Builds a child's stack settings with the grow brought into range, and converts them to and from
 * JSON with the grow left as it is.
 */
#include "document/components/ImageEditorStackChildLayout.h"

#include "platform/JsonFields.h"

#include <algorithm>
#include <cmath>

namespace nilt {

ImageEditorStackChildLayout ImageEditorStackChildLayout::make(double grow, bool stretchesCrossAxis)
{
    // Finiteness is tested before the upper limit is applied, so infinity gives 0 and not 1024. A
    // grow of 5000 gives 1024, and -2 gives 0.
    const double clamped = std::isfinite(grow) && grow > 0 ? std::min(grow, maximumGrow) : 0.0;
    return {clamped, stretchesCrossAxis};
}

template <>
std::expected<ImageEditorStackChildLayout, QString> fromJson<ImageEditorStackChildLayout>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    ImageEditorStackChildLayout layout;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("grow"), layout.grow);
    reader.required(QLatin1String("stretchesCrossAxis"), layout.stretchesCrossAxis);
    if (reader.error())
        return std::unexpected(*reader.error());
    return layout;
}

QJsonObject toJson(const ImageEditorStackChildLayout& layout)
{
    return QJsonObject{
        {QStringLiteral("grow"), layout.grow},
        {QStringLiteral("stretchesCrossAxis"), layout.stretchesCrossAxis},
    };
}

} // namespace nilt
