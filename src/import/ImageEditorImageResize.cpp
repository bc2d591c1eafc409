#include "import/ImageEditorImageResize.h"

#include "document/ImageEditorSliceTransforms.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorResizeTargets.h"
#include "canvas/crop/ImageEditorCanvasCropCommands.h"
#include "layers/ImageEditorLayerScaling.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorRulerGuides.h"

#include <QRectF>

#include <cmath>
#include <map>

namespace nilt {

void resizeImage(ImageEditorViewModel& viewModel, double width, double height)
{
    const ImageEditorDocument& current = viewModel.document.get();
    const QSizeF oldSize = current.canvasSize;
    const double newWidth = std::round(width);
    const double newHeight = std::round(height);
    const auto refuse = [&] { setStatus(viewModel, "imageEditor.status.resizeInvalid"); };
    const auto inRange = [](double side) { return side >= minimumCanvasSide && side <= maximumCanvasSide; };
    if (!inRange(newWidth) || !inRange(newHeight) || !(oldSize.width() > 0) || !(oldSize.height() > 0)
        || (newWidth == std::round(oldSize.width()) && newHeight == std::round(oldSize.height())))
        return refuse();
    const double sx = newWidth / oldSize.width();
    const double sy = newHeight / oldSize.height();

    // Everything is worked out before the undo step, so a refusal leaves
    // neither the document nor the history touched.
    std::map<QUuid, QRectF> frames;
    for (const ImageEditorLayer& layer : current.layers)
        frames[layer.id] =
            QRectF(layer.frame.x() * sx, layer.frame.y() * sy, layer.frame.width() * sx, layer.frame.height() * sy);
    const QRectF oldCanvas(QPointF(0, 0), oldSize);
    const QRectF newCanvas(0, 0, newWidth, newHeight);
    const std::optional<std::map<QUuid, ImageEditorLayer>> layers =
        layersWithFrames(viewModel, frames, current.layers, oldCanvas, newCanvas);
    if (!layers)
        return refuse();
    ImageEditorDocument next = current;
    for (ImageEditorLayer& layer : next.layers.editAll()) {
        if (const auto found = layers->find(layer.id); found != layers->end())
            layer = found->second;
    }
    for (ImageEditorSlice& slice : next.slices) {
        auto scaled = scaledForImageResize(slice, sx, sy, oldSize, newCanvas.size());
        if (!scaled)
            return refuse();
        slice = *scaled;
    }
    for (ImageEditorHotspot& hotspot : next.hotspots) {
        auto scaled = scaledForImageResize(hotspot, sx, sy, newCanvas.size());
        if (!scaled)
            return refuse();
        hotspot = *scaled;
    }
    next.guides = guidesScaledForImageResize(viewModel, sx, sy, newWidth, newHeight);
    next.canvasSize = newCanvas.size();
    next.selection.reset();

    ImageEditorEdit edit(viewModel);
    edit.document() = std::move(next);
    edit.commit(L10n::string(QStringLiteral("imageEditor.history.imageResize")));
    syncResizeTargetsToCanvas(viewModel);
}

void resizeImageToTargets(ImageEditorViewModel& viewModel)
{
    resizeImage(viewModel, viewModel.readouts.targetImageWidth.get(), viewModel.readouts.targetImageHeight.get());
}

} // namespace nilt
