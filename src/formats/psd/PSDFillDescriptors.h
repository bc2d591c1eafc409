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
// opacity, one transparency stop per colour stop at the same place, or,
// where the lists place their stops apart, a stop at every place of
// either (colour and alpha each read straight off their own list there).
// Nothing for fewer than two transparency stops, midpoints that differ at
// shared places, two stops of a list at one place, or more places than
// the model's stop count.
std::optional<std::vector<ImageEditorGradientColorStop>>
applyTransparencyStops(const PSDDescriptorValue::List* transparency, std::vector<ImageEditorGradientColorStop> stops);

} // namespace nilt::PSDFillDescriptors
