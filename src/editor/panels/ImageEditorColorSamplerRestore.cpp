#include "editor/panels/ImageEditorColorSamplerRestore.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/panels/ImageEditorSampleCaches.h"
#include "platform/RectMath.h"

#include <set>

namespace nilt {

void restoreColorSamplers(ImageEditorViewModel& viewModel,
                          const std::vector<ImageEditorProjectColorSamplerPoint>& points,
                          ImageEditorColorSamplerReadoutMode readoutMode, ImageEditorColorSamplerSampleSize sampleSize,
                          ImageEditorColorSamplerSource source, bool ignoresAdjustmentLayers)
{
    const ImageEditorDocument& document = viewModel.document.get();
    viewModel.readouts.selectedColorSamplerReadoutMode = readoutMode;
    viewModel.readouts.selectedColorSamplerSampleSize = sampleSize;
    viewModel.readouts.selectedColorSamplerSource = effectiveColorSamplerSource(document, source);
    viewModel.readouts.colorSamplerIgnoresAdjustmentLayers = ignoresAdjustmentLayers;

    // Where the read would composite a large canvas on the window's thread
    // (a document composited only whole, just opened), the samplers stand
    // where they were saved at once, so that the document matches its file
    // from the start, and take their colours as the image read lands from a
    // worker. Off that image a point on the canvas always gives a colour.
    const bool readsOnAWorker = colorSamplingReadsOnAWorker(viewModel);
    const QRectF canvas(QPointF(0, 0), document.canvasSize);
    std::vector<ImageEditorColorSamplerPoint> restored;
    std::set<QUuid> usedIDs;
    for (const ImageEditorProjectColorSamplerPoint& saved : points) {
        if (restored.size() >= std::size_t(ImageEditorColorSamplerPoint::maximumCount))
            break;
        // Read with the settings just stored. A point outside the canvas or
        // without a colour is skipped and leaves its place to a later one.
        const std::optional<RGBAColor> color = !readsOnAWorker ? colorSamplerColor(viewModel, saved.point)
                                               : RectMath::contains(canvas, saved.point)
                                                   ? std::optional(RGBAColor::clear())
                                                   : std::nullopt;
        if (!color)
            continue;
        ImageEditorColorSamplerPoint point;
        point.id = usedIDs.contains(saved.id) ? QUuid::createUuid() : saved.id;
        point.point = saved.point;
        point.color = *color;
        usedIDs.insert(point.id);
        restored.push_back(point);
    }
    viewModel.colors.colorSamplerPoints = std::move(restored);
    if (readsOnAWorker)
        revalidateColorSamplerPoints(viewModel);
}

} // namespace nilt
