#pragma once

#include "document/adjustments/ImageEditorPatternOverlayKind.h"
#include "document/adjustments/ImageEditorPatternRepeatMode.h"
#include "platform/JsonFields.h"
#include "platform/RGBAColor.h"

namespace nilt {

// The content of a pattern fill (also the selection fill's and the patch
// tool's pattern). Sizes and offsets are in pixels, the angle in degrees.
struct ImageEditorPatternFillContent {
    ImageEditorPatternOverlayKind kind = ImageEditorPatternOverlayKind::checkerboard;
    ImageEditorPatternRepeatMode repeatMode = ImageEditorPatternRepeatMode::tile;
    double red = 0.1;
    double green = 0.24;
    double blue = 0.95;
    double opacity = 0.55;
    double scale = 16; // side of the square motif tile
    double scaleX = 1;
    double scaleY = 1;
    bool linksAxisScales = false; // kept for the editor; nothing renders from it
    double angle = 0;
    bool flipsHorizontally = false;
    bool flipsVertically = false;
    double offsetX = 0;
    double offsetY = 0;

    // The motif colour: the normalised red, green and blue with alpha 1 (the
    // opacity is not in it).
    [[nodiscard]] RGBAColor color() const;

    friend bool operator==(const ImageEditorPatternFillContent&, const ImageEditorPatternFillContent&) = default;
};

// Every number in its range: colour 0...1 and opacity 0.05...1 (NaN 1),
// scale 6...64 (NaN 64), axis scales 0.25...4, angle -180...180 (clamped,
// not wrapped), offsets -128...128; non-finite scales, angle and offsets
// take 1, 0 and 0.
ImageEditorPatternFillContent normalized(const ImageEditorPatternFillContent& content);

// Stored form: written normalised, all fifteen keys. Reading requires
// "kind", "red", "green", "blue", "opacity", "scale"; never clamps.
QJsonObject toJson(const ImageEditorPatternFillContent& content);
template <>
std::expected<ImageEditorPatternFillContent, QString> fromJson<ImageEditorPatternFillContent>(const QJsonValue& value);

} // namespace nilt
