#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContent.h"
#include "figma/NiltFigmaNodeImportPlan.h"
#include "figma/NiltFigmaPlacement.h"

#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <map>
#include <optional>
#include <vector>

// Building one editor layer from one planned Figma node.
namespace nilt::NiltFigmaNodeMaterializer {

// The layer of one item by its target kind, with every attribute the item
// carries; nothing for a slice, an item without target kind, or one whose
// kind lacks what it needs (a frame, a text record, a parsable path, an
// image asset). A group takes `groupImage` (a clear canvas shared by the
// groups of one import) when given, a clear canvas of its own otherwise;
// a clipping frame clips by a path, not a bitmap.
[[nodiscard]] std::optional<ImageEditorLayer>
makeLayer(const NiltFigmaNodeImportItem& item, const NiltFigmaPlacement& placement, std::optional<QUuid> groupID,
          std::optional<QUuid> parentGroupID, const std::map<QString, NiltFigmaImageAsset>& imageAssets,
          QSizeF canvasSize, const PlatformImage* groupImage = nullptr);

// The visible box of a frame that becomes a group: a rectangle below the
// group's content, left out of its auto layout. Nothing without a fill or
// stroke, or without a frame of positive size.
[[nodiscard]] std::optional<ImageEditorLayer> makeFrameBackgroundLayer(const NiltFigmaNodeImportItem& item,
                                                                       const NiltFigmaPlacement& placement,
                                                                       std::optional<QUuid> groupID);

// Fills, strokes and corners of a shape layer, lengths scaled by `scale`.
[[nodiscard]] ImageEditorShapeContent makeShapeContent(const NiltFigmaNodeImportItem& item, ImageEditorShapeKind kind,
                                                       double scale);

// Shadows go into the layer style (a later one replaces an earlier one of
// its kind); every blur becomes a Gaussian blur smart filter.
void applyEffects(const std::vector<NiltFigmaPlanEffect>& effects, ImageEditorLayer& layer, double scale);

// A transparent image of `size` with `rect` (top-left coordinates) filled
// white as a rectangle or an ellipse.
[[nodiscard]] PlatformImage maskImage(QSizeF size, const QRectF& rect, NiltFigmaPlanMaskShape shape);

} // namespace nilt::NiltFigmaNodeMaterializer
