#pragma once

#include "document/ImageEditorAlphaChannel.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSelectionMask.h"
#include "document/ImageEditorShapeContent.h"
#include "platform/PlatformImage.h"

#include <QPointF>
#include <QUuid>

#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The image and geometry routines the layer-mask, vector-mask and channel
// operations share. Each reads the current document (and the editor's
// feather) and returns a new value; none writes anything. Mask images are
// white with the coverage in alpha; only the alpha counts. A group's raster
// mask covers the canvas; any other layer's mask covers its frame on the
// grid of its image (or a finer one).
namespace ImageEditorMaskImages {

// The selection as a canvas-size mask image, feathered by the editor's
// feather setting when above 0.
[[nodiscard]] std::optional<PlatformImage> selectionCanvasImage(const ImageEditorViewModel& viewModel,
                                                                const ImageEditorSelection& selection);
// The selection as a raster mask for one layer: the part under its frame on
// the layer's mask grid; an existing mask's grid is kept (multiplied by the
// smallest whole factor that reaches the layer's own resolution).
[[nodiscard]] std::optional<PlatformImage> layerMaskImageFromSelection(const ImageEditorViewModel& viewModel,
                                                                       const ImageEditorSelection& selection,
                                                                       const ImageEditorLayer& layer);
// A canvas-size image's alpha as mask bytes at the canvas pixel size.
[[nodiscard]] std::optional<ImageEditorSelectionMask>
selectionMaskFromCanvasImage(const ImageEditorViewModel& viewModel, const PlatformImage& image);
// A canvas-space channel projected onto a layer's mask extent: the whole
// canvas for a group or a layer covering exactly the canvas, else the part
// under the frame on the layer image's grid.
[[nodiscard]] std::optional<PlatformImage> layerMaskImageFromAlphaChannel(const ImageEditorViewModel& viewModel,
                                                                          const ImageEditorAlphaChannel& channel,
                                                                          const ImageEditorLayer& layer);

using VectorMaskPlan = std::vector<std::pair<qsizetype, ImageEditorShapeContent>>;
// A closed straight-edged path from the selection polygon for every target
// without a vector mask, in each layer's image space. Empty for an inverted
// selection or fewer than three points.
[[nodiscard]] VectorMaskPlan vectorMasksFromSelection(const ImageEditorViewModel& viewModel,
                                                      const std::vector<QPointF>& points, bool isInverted,
                                                      const std::optional<std::set<QUuid>>& ids = std::nullopt);
[[nodiscard]] bool canRasterizeVectorMask(const ImageEditorViewModel& viewModel, const ImageEditorLayer& layer);
// The raster mask that replaces a layer's raster and vector masks when its
// vector mask is rasterized (the two intersected), when the layer is among
// the ids and can be rasterized. `index` must be valid.
[[nodiscard]] std::optional<std::pair<qsizetype, PlatformImage>>
rasterizedVectorMask(const ImageEditorViewModel& viewModel, qsizetype index, const std::set<QUuid>& ids);

} // namespace ImageEditorMaskImages

} // namespace nilt
