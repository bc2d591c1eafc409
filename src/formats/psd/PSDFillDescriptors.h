#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillStyle.h"
#include "document/adjustments/ImageEditorSolidColorFillContent.h"
#include "formats/psd/PSDDescriptorValue.h"
#include "formats/psd/PSDLayerRecord.h"

#include <QByteArrayView>
#include <QString>

#include <optional>
#include <vector>

// The fills of fill and shape layers as their SoCo, GdFl and vscg blocks
// carry them. None of these raise: a damaged block gives no fill.
namespace nilt::PSDFillDescriptors {

std::optional<ImageEditorSolidColorFillContent> readSolidColor(QByteArrayView block);
std::optional<PSDParsedGradientFill> readGradientFill(QByteArrayView block);

// A vscg block: the key of the fill it names, a version that must be 16,
// and that fill's descriptor. At most one of the two is present.
struct VectorStrokeContent {
    std::optional<ImageEditorSolidColorFillContent> solid;
    std::optional<PSDParsedGradientFill> gradient;
};
VectorStrokeContent readVectorStrokeContent(QByteArrayView block);

std::optional<ImageEditorGradientFillStyle> gradientStyle(const QString* value);

// The alpha of sorted colour stops from a "Trns" list (or none): one shared
// opacity, or one transparency stop per colour stop at the same place.
// Nothing when the lists do not fit together.
std::optional<std::vector<ImageEditorGradientColorStop>>
applyTransparencyStops(const PSDDescriptorValue::List* transparency, std::vector<ImageEditorGradientColorStop> stops);

} // namespace nilt::PSDFillDescriptors
