#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "platform/EnumNames.h"

#include <QSizeF>
#include <QString>
#include <QUuid>

#include <array>
#include <set>
#include <string_view>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// What a rasterize command turns into plain pixels.
enum class ImageEditorRasterizeTarget { type, shape, fillContent, vectorMask, smartObject, layerStyle, layer };

template <>
struct EnumNames<ImageEditorRasterizeTarget> {
    static constexpr std::array<std::string_view, 7> names{"type",        "shape",      "fillContent", "vectorMask",
                                                           "smartObject", "layerStyle", "layer"};
};

// "imageEditor.action.layerRasterize." + the raw value.
[[nodiscard]] QString actionTitleKey(ImageEditorRasterizeTarget target);

// The layers of `ids` the target applies to, in document order: never
// groups, adjustment or filter layers, nor layers whose pixels are locked in
// their hierarchy.
[[nodiscard]] std::vector<qsizetype> rasterizeCandidateIndices(const ImageEditorViewModel& viewModel,
                                                               ImageEditorRasterizeTarget target,
                                                               const std::set<QUuid>& ids);
// The selection set, else the active layer alone, else nothing.
[[nodiscard]] std::set<QUuid> targetedLayerIDs(const ImageEditorViewModel& viewModel);
[[nodiscard]] bool canRasterizeSelectedLayers(const ImageEditorViewModel& viewModel, ImageEditorRasterizeTarget target);
[[nodiscard]] bool canRasterizeContextLayers(const ImageEditorViewModel& viewModel, const QUuid& layerID,
                                             ImageEditorRasterizeTarget target);
// Converts every candidate as one undo step; "operationFailed" without one.
void rasterizeLayers(ImageEditorViewModel& viewModel, ImageEditorRasterizeTarget target);
void rasterizeLayer(ImageEditorViewModel& viewModel);
bool performRasterizeContextAction(ImageEditorViewModel& viewModel, const QUuid& layerID,
                                   ImageEditorRasterizeTarget target);

// The converted copy of one layer.
[[nodiscard]] ImageEditorLayer rasterizedLayer(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer,
                                               ImageEditorRasterizeTarget target);
// An enabled, closed path vector mask of three or more anchors, not hidden
// behind a disabled raster mask.
[[nodiscard]] bool hasClosedVectorMask(const ImageEditorLayer& layer);
// Folds a closed vector mask into the raster mask (in place).
void mergeClosedVectorMaskIntoMask(ImageEditorLayer& layer);
[[nodiscard]] ImageEditorLayer rasterizedSmartObjectLayer(const ImageEditorLayer& layer);
[[nodiscard]] ImageEditorLayer layerStyleRasterizedLayer(const ImageEditorViewModel& viewModel,
                                                         const ImageEditorLayer& layer);
// The outline of a shape as a white closed path mask for an image of `size`.
[[nodiscard]] ImageEditorShapeContent fillOutlineVectorMask(const ImageEditorShapeContent& content, QSizeF size);

} // namespace nilt
