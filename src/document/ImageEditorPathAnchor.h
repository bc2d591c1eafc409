#pragma once

#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QPointF>
#include <QSizeF>

#include <optional>

namespace nilt {

// One anchor of a path with the Bézier controls of the segments that arrive
// at it and leave it; an absent control means a straight end.
struct ImageEditorPathAnchor {
    QPointF point;
    std::optional<QPointF> inControl;
    std::optional<QPointF> outControl;

    // The point and the present controls clamped to 0...width and
    // 0...height; a coordinate that is not a number becomes the upper bound.
    [[nodiscard]] ImageEditorPathAnchor clamped(QSizeF size) const;

    // Exact: QPointF's own comparison is fuzzy, and a coordinate that is not
    // a number is never equal.
    friend bool operator==(const ImageEditorPathAnchor& a, const ImageEditorPathAnchor& b);
};

// Points compared exactly (QPointF's operator== is fuzzy).
inline bool exactlyEqual(QPointF a, QPointF b) { return a.x() == b.x() && a.y() == b.y(); }

inline bool exactlyEqual(const std::optional<QPointF>& a, const std::optional<QPointF>& b)
{
    return a.has_value() == b.has_value() && (!a || exactlyEqual(*a, *b));
}

// Stored form: "point" always, "inControl" and "outControl" only when
// present, each a point [x, y]. "point" is required when reading.
QJsonObject toJson(const ImageEditorPathAnchor& anchor);
template <>
std::expected<ImageEditorPathAnchor, QString> fromJson<ImageEditorPathAnchor>(const QJsonValue& value);

} // namespace nilt
