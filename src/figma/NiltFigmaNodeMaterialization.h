#pragma once

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSlice.h"
#include "figma/NiltFigmaNodeImportPlan.h"
#include "figma/NiltFigmaPlacement.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QUuid>

#include <optional>
#include <vector>

namespace nilt {

// The layers and slices one plan makes for one document.
struct NiltFigmaNodeMaterializationResult {
    // Bottom to top, to be inserted as one contiguous run.
    std::vector<ImageEditorLayer> layers;
    std::vector<ImageEditorSlice> slices;
    std::optional<QUuid> selectedLayerID;
    int importedCount = 0;
    // Plan items (and slice requests) that produced nothing.
    int omittedCount = 0;
    // Memory ran out on the way: the result holds nothing, and nothing of
    // it may be used.
    bool outOfMemory = false;
};

namespace NiltFigmaNodeMaterializer {

// Turns the plan into editor layers and slices: shrunk (never enlarged) to
// fit 90 % of the canvas, centred on the canvas or on `placementPoint`, the
// Figma hierarchy kept as groups. An invalid plan gives an empty result with
// every item counted as omitted, and so does running out of memory (with
// `outOfMemory` set). The document itself is not touched.
[[nodiscard]] NiltFigmaNodeMaterializationResult materialize(const NiltFigmaNodeImportPlan& plan,
                                                             std::optional<QPointF> placementPoint, QSizeF canvasSize);

// The placement of a plan's design on a canvas (see materialize).
[[nodiscard]] NiltFigmaPlacement placement(const NiltFigmaNodeImportPlan& plan, std::optional<QPointF> placementPoint,
                                           QSizeF canvasSize);

} // namespace NiltFigmaNodeMaterializer

} // namespace nilt
