#pragma once

#include "document/vector/ImageEditorRectangleCorner.h"
#include "platform/JsonFields.h"

#include <QJsonObject>

namespace nilt {

// Independent radii of a rectangle shape's corners. Any values may be
// stored; whatever draws or keeps them fits them with clamped().
struct ImageEditorRectangleCornerRadii {
    double topLeft = 0; // corner at (minX, minY)
    double topRight = 0; // (maxX, minY)
    double bottomRight = 0; // (maxX, maxY)
    double bottomLeft = 0; // (minX, maxY)

    static constexpr ImageEditorRectangleCornerRadii uniform(double radius) { return {radius, radius, radius, radius}; }

    [[nodiscard]] double radius(ImageEditorRectangleCorner corner) const;
    void setRadius(double radius, ImageEditorRectangleCorner corner);
    // Any radius above 0 (NaN is not).
    [[nodiscard]] bool hasRoundedCorner() const;
    // Each radius fitted to 0...half the shorter side; a radius that is not
    // finite becomes 0.
    [[nodiscard]] ImageEditorRectangleCornerRadii clamped(double width, double height) const;
    // Each radius times the factor; a negative or NaN product becomes 0.
    [[nodiscard]] ImageEditorRectangleCornerRadii scaled(double factor) const;

    friend bool operator==(const ImageEditorRectangleCornerRadii&, const ImageEditorRectangleCornerRadii&) = default;
};

// Stored form: "topLeft", "topRight", "bottomRight", "bottomLeft", each a
// number, all required; the numbers are kept as they are.
QJsonObject toJson(const ImageEditorRectangleCornerRadii& radii);
template <>
std::expected<ImageEditorRectangleCornerRadii, QString>
fromJson<ImageEditorRectangleCornerRadii>(const QJsonValue& value);

} // namespace nilt
