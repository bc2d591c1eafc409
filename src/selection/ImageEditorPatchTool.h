#pragma once

#include "document/ImageEditorSelection.h"
#include "platform/PlatformImage.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtGlobal>

#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// What a patch drag would do to the selected layer.
struct ImageEditorPatchEditResult {
    qsizetype layerIndex = 0;
    PlatformImage image;
    ImageEditorSelection resultingSelection;
    bool hasSampleOverlap = false;
    bool didChangePixels = false;
};

// The lasso of the patch tool, combined by the options bar's mode.
void setPatchSelection(ImageEditorViewModel& viewModel, const std::vector<QPointF>& points);
[[nodiscard]] bool isPointInPatchSelection(const ImageEditorViewModel& viewModel, std::optional<QPointF> point);

// Nothing unless the selected layer itself can take pixels (an unlocked
// pixel layer the selection meets) and the drag is at least a unit long.
[[nodiscard]] std::optional<ImageEditorPatchEditResult>
patchEditResult(const ImageEditorViewModel& viewModel, std::optional<QPointF> start, std::optional<QPointF> end);
// The whole document rendered with the patched layer; the document stays.
[[nodiscard]] std::optional<PlatformImage> patchPreviewImage(const ImageEditorViewModel& viewModel,
                                                             std::optional<QPointF> start, std::optional<QPointF> end);
// One undo step and history entry when the patch finds source pixels and
// changes some.
void commitPatch(ImageEditorViewModel& viewModel, std::optional<QPointF> start, std::optional<QPointF> end);

// The pixel work: the target's feathered coverage takes the pixels found at
// the offset (canvas units), from `sample` (layer space) or the layer
// itself, optionally softened by a diffusion blur; the transparent form
// lays only the source's fine detail over the target.
namespace ImageEditorPatchKernel {
[[nodiscard]] std::optional<PlatformImage> patchedImage(const ImageEditorSelection& target, bool transparent,
                                                        qint64 diffusion, const std::optional<PlatformImage>& sample,
                                                        const QRectF& frame, QSizeF canvasSize, QSizeF offset,
                                                        double opacity, double feather, const PlatformImage& image);
[[nodiscard]] bool hasSampleOverlap(const ImageEditorSelection& target, const QRectF& frame, QSizeF imageSize,
                                    QSizeF canvasSize, QSizeF offset, double feather);
} // namespace ImageEditorPatchKernel

} // namespace nilt
