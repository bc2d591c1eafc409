#include "paint/ImageEditorMaskStrokeLanding.h"

#include "document/ImageEditorLentDocument.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "editor/work/ImageEditorReleasedWorkLanding.h"
#include "paint/ImageEditorQuickMaskPainting.h"
#include "paint/ImageEditorRetouchCommit.h"

#include <algorithm>

#include <memory>

namespace nilt {
namespace {

// Whether the mask being edited is hidden (0) under a canvas point; not off
// the mask.
bool maskHiddenAt(const ImageEditorViewModel& viewModel, QPointF point)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> layer = document.selectedLayer();
    if (!layer)
        return false;
    if (viewModel.readouts.isEditingLayerMask.get() && layer->mask) {
        const QRectF frame = layer->isGroup() ? QRectF(QPointF(0, 0), document.canvasSize) : layer->frame;
        const QPointF at = layerSpacePoint(layer->mask->size, frame, point);
        const QImage& bitmap = layer->mask->bitmap;
        const QPointF pixel(at.x() * bitmap.width() / std::max(layer->mask->size.width(), 1.0),
                            at.y() * bitmap.height() / std::max(layer->mask->size.height(), 1.0));
        if (!(pixel.x() >= 0 && pixel.y() >= 0 && pixel.x() < bitmap.width() && pixel.y() < bitmap.height()))
            return false;
        return bitmap.pixelColor(int(pixel.x()), int(pixel.y())).alpha() == 0;
    }
    if (const std::optional<QUuid> id = viewModel.readouts.editingSmartFilterMaskID.get()) {
        for (const ImageEditorSmartFilter& filter : layer->smartFilters) {
            if (filter.id != *id || !filter.mask || !filter.mask->isWellFormed())
                continue;
            const QPointF at = layerSpacePoint(layer->image.size, layer->frame, point);
            if (!(at.x() >= 0 && at.y() >= 0 && at.x() < double(filter.mask->width)
                  && at.y() < double(filter.mask->height)))
                return false;
            return filter.mask->alpha[std::size_t(qint64(at.y()) * filter.mask->width + qint64(at.x()))] == 0;
        }
    }
    return false;
}

void landMaskStroke(ImageEditorViewModel& viewModel, const ImageEditorMaskStroke& stroke,
                    const ImageEditorMaskStrokeLaidAhead& laidAhead)
{
    // Read here, not as the stroke was released: a turn landed meanwhile
    // has turned the mask under it.
    const bool reveals =
        stroke.tone == 255
        || (stroke.autoErases && !stroke.samples.empty() && stroke.target != ImageEditorMaskStroke::Target::quickMask
            && maskHiddenAt(viewModel, stroke.samples.front().point));
    switch (stroke.target) {
    case ImageEditorMaskStroke::Target::quickMask:
        applyQuickMaskPaintStroke(viewModel, stroke.samples, stroke.tone, stroke.edgeStyle, stroke.mode,
                                  stroke.extraSamples, stroke.tip);
        return;
    case ImageEditorMaskStroke::Target::smartFilterMask:
        applySmartFilterMaskPaintStroke(viewModel, stroke.samples, reveals, stroke.edgeStyle, stroke.mode,
                                        stroke.extraSamples, stroke.tip);
        return;
    case ImageEditorMaskStroke::Target::layerMask:
        applyLayerMaskPaintStroke(viewModel, stroke.samples, reveals, stroke.edgeStyle, stroke.mode,
                                  stroke.extraSamples, laidAhead, stroke.tip);
        return;
    }
}

// What the stroke was drawn on, to be found still as it lands.
struct MaskStrokeTarget {
    std::optional<QUuid> layerID;
    std::optional<ImageEditorSelection> selection;
    bool quickMask = false;
    std::optional<QUuid> smartFilterMask;
    bool layerMask = false;

    static MaskStrokeTarget of(const ImageEditorViewModel& viewModel)
    {
        const ImageEditorDocument& document = viewModel.document.get();
        return {document.selectedLayerID, document.selection, viewModel.selectionSettings.isQuickMaskMode.get(),
                viewModel.readouts.editingSmartFilterMaskID.get(), viewModel.readouts.isEditingLayerMask.get()};
    }
    friend bool operator==(const MaskStrokeTarget&, const MaskStrokeTarget&) = default;
};

} // namespace

const QImage& strokeWrittenBitmap(const ImageEditorViewModel& viewModel, bool mask)
{
    static const QImage none;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> at = document.selectedLayerIndex();
    if (!at)
        return none;
    const ImageEditorLayer& layer = document.layers[std::size_t(*at)];
    if (!mask)
        return layer.image.bitmap;
    return layer.mask ? layer.mask->bitmap : none;
}

void commitMaskStroke(ImageEditorViewModel& viewModel, const ImageEditorMaskStroke& stroke,
                      const ImageEditorMaskStrokeLaidAhead& laidAhead)
{
    // A reading given up at the press that still reads the mask would have
    // the write copy it: the stroke lands once it ends, held meanwhile so
    // that the mask is lent to no new reading.
    const ImageEditorLentDocument::BitmapKeys written = ImageEditorLentDocument::keysOf(
        strokeWrittenBitmap(viewModel, stroke.target == ImageEditorMaskStroke::Target::layerMask));
    if (ImageEditorBackgroundWork::runsInBackground(viewModel) && !isLayerTurnBeingMade(viewModel)
        && ImageEditorLentDocument::isReadAfterGivingUp(written)) {
        afterLayerTurnAndReadingsOf(
            viewModel, written,
            [stroke, drawnOn = MaskStrokeTarget::of(viewModel),
             hold = std::make_shared<ImageEditorLentDocument::Hold>(written)](ImageEditorViewModel& target) {
                if (!(MaskStrokeTarget::of(target) == drawnOn)) {
                    setStatus(target, "imageEditor.status.workDiscarded");
                    return;
                }
                landMaskStroke(target, stroke, {});
            });
        return;
    }
    if (!isLayerTurnBeingMade(viewModel)) {
        // What waits for a reading lands first.
        landLayerTurnThatWorkWaitsFor(viewModel);
        landMaskStroke(viewModel, stroke, laidAhead);
        return;
    }
    if (!ImageEditorBackgroundWork::runsInBackground(viewModel)) {
        // The turn lands first: a stroke laid out over the unturned mask and
        // written once the edit has landed the turn would go to the turned
        // mask's pixels at the unturned places.
        finishLayerTurnBeingMade(viewModel);
        landMaskStroke(viewModel, stroke, {});
        return;
    }
    afterLayerTurnLands(viewModel, [stroke, drawnOn = MaskStrokeTarget::of(viewModel)](ImageEditorViewModel& target) {
        if (!(MaskStrokeTarget::of(target) == drawnOn)) {
            setStatus(target, "imageEditor.status.workDiscarded");
            return;
        }
        landMaskStroke(target, stroke, {});
    });
}

} // namespace nilt
