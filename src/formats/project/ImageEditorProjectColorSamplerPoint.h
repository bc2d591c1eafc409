#pragma once

#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QPointF>
#include <QUuid>

namespace nilt {

// A colour sampler marker as a project stores it: where it is, not what it
// last read.
struct ImageEditorProjectColorSamplerPoint {
    QUuid id;
    QPointF point;

    // Ids equal and both coordinates exactly equal.
    friend bool operator==(const ImageEditorProjectColorSamplerPoint& a, const ImageEditorProjectColorSamplerPoint& b)
    {
        return a.id == b.id && a.point.x() == b.point.x() && a.point.y() == b.point.y();
    }
};

// "id" (identifier text) and "point" ([x, y]), both required.
QJsonObject toJson(const ImageEditorProjectColorSamplerPoint& samplerPoint);
template <>
std::expected<ImageEditorProjectColorSamplerPoint, QString>
fromJson<ImageEditorProjectColorSamplerPoint>(const QJsonValue& value);

} // namespace nilt
