/*
 * Scales the whole document to a new canvas size in two stages. The first stage checks the size
 * and works out frames, slices, hotspots and guides from the current document; the second
 * resamples the layers and returns a closure that applies everything as one edit. That second
 * stage runs in place or on a worker, so it holds its own copies and reaches the view model only
 * through the closure's argument.
 */
#include "import/ImageEditorImageResize.h"

#include "document/ImageEditorSliceTransforms.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/import/ImageEditorResizeTargets.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "canvas/crop/ImageEditorCanvasCropCommands.h"
#include "layers/ImageEditorLayerScaling.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorRulerGuides.h"
#include "render/ImageEditorFrameBudget.h"

#include <QRectF>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

namespace nilt {

void resizeImage(ImageEditorViewModel& viewModel, double width, double height)
{
    const ImageEditorDocument& current = viewModel.document.get();
    const QSizeF oldSize = current.canvasSize;
    // Rounding comes before the range check, so 7.5 becomes 8 and is accepted while 7.4 becomes 7
    // and is refused.
    const double newWidth = std::round(width);
    const double newHeight = std::round(height);
    const auto refuse = [&] { setStatus(viewModel, "imageEditor.status.resizeInvalid"); };
    // A NaN side fails both comparisons and is refused.
    const auto inRange = [](double side) { return side >= minimumCanvasSide && side <= maximumCanvasSide; };
    // The current size is rounded for the comparison as well: on a canvas 800.4 wide and 600 high,
    // a request for 800 × 600 counts as no change.
    if (!inRange(newWidth) || !inRange(newHeight) || !(oldSize.width() > 0) || !(oldSize.height() > 0)
        || (newWidth == std::round(oldSize.width()) && newHeight == std::round(oldSize.height())))
        return refuse();
    // The factors come from the rounded target and are separate for each axis. Going from 800 ×
    // 600 to 400 × 600 gives sx 0.5 and sy 1, so a frame at x 100 with width 200 moves to x 50
    // with width 100 and keeps its height.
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
    std::vector<ImageEditorSlice> slices = current.slices;
    for (ImageEditorSlice& slice : slices) {
        // One slice that cannot be scaled refuses the whole resize; the loop writes to a copy, so
        // the slices already scaled are simply discarded.
        auto scaled = scaledForImageResize(slice, sx, sy, oldSize, newCanvas.size());
        if (!scaled)
            return refuse();
        slice = *scaled;
    }
    std::vector<ImageEditorHotspot> hotspots = current.hotspots;
    for (ImageEditorHotspot& hotspot : hotspots) {
        auto scaled = scaledForImageResize(hotspot, sx, sy, newCanvas.size());
        if (!scaled)
            return refuse();
        hotspot = *scaled;
    }
    std::vector<ImageEditorGuide> guides = guidesScaledForImageResize(viewModel, sx, sy, newWidth, newHeight);

    // The layers' masks are resampled where the work runs, from a copy of
    // the layers (their bitmaps shared); the step lands with the document as
    // it was, or is dropped when it changed meanwhile.
    auto work = [layers = current.layers, frames = std::move(frames), oldCanvas, newCanvas, slices = std::move(slices),
                 hotspots = std::move(hotspots), guides = std::move(guides)] {
        // No result means some layer could not take its new frame. That is carried into the
        // closure rather than reported here, because this part may run on a worker and has no view
        // model.
        std::optional<std::map<QUuid, ImageEditorLayer>> resized =
            layersWithFrames(layers, frames, layers, oldCanvas, newCanvas);
        return ImageEditorBackgroundWork::Finish(
            [resized = std::move(resized), newCanvas, slices, hotspots, guides](ImageEditorViewModel& viewModel) {
                // Returning before the edit is opened keeps a failed resize out of the history.
                if (!resized) {
                    setStatus(viewModel, "imageEditor.status.resizeInvalid");
                    return;
                }
                ImageEditorEdit edit(viewModel);
                ImageEditorDocument& next = edit.document();
                // Layers are matched by id, not by position, and one without a resized counterpart
                // is left as it is.
                for (ImageEditorLayer& layer : next.layers.editAll()) {
                    if (const auto found = resized->find(layer.id); found != resized->end())
                        layer = found->second;
                }
                next.slices = slices;
                next.hotspots = hotspots;
                next.guides = guides;
                // The canvas size changes in the same edit as the frames, so a single undo brings
                // both back together.
                next.canvasSize = newCanvas.size();
                next.selection.reset();
                edit.commit(L10n::string(QStringLiteral("imageEditor.history.imageResize")));
                syncResizeTargetsToCanvas(viewModel);
            });
    };
    // Either size being large is enough: shrinking a huge canvas still reads the large masks, and
    // enlarging a small one still writes them.
    if (ImageEditorBackgroundWork::runsInBackground(viewModel)
        && (canvasTakesOverAFrame(oldSize) || canvasTakesOverAFrame(newCanvas.size()))) {
        ImageEditorBackgroundWork::start(
            viewModel, L10n::string(QStringLiteral("imageEditor.status.imageResizeRunning")), std::move(work));
        return;
    }
    // The same two stages in direct succession: work() computes, and the closure it returns is
    // applied to the view model at once.
    work()(viewModel);
}

void resizeImageToTargets(ImageEditorViewModel& viewModel)
{
    resizeImage(viewModel, viewModel.readouts.targetImageWidth.get(), viewModel.readouts.targetImageHeight.get());
}

} // namespace nilt
