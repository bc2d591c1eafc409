/*
 * Puts saved colour samplers and their readout settings back into the view model, adjusting what
 * does not suit the document. The settings are stored first, the points are then filtered against
 * the count limit and the canvas, and the colours are read last because that reading uses the
 * settings. A saved source the document cannot offer gives way to the composite.
 */
#include "panels/ImageEditorColorSamplerRestore.h"

#include "editor/ImageEditorViewModel.h"
#include "panels/ImageEditorSampleCaches.h"
#include "platform/RectMath.h"

#include <set>

namespace nilt {

// Both layer sources need a selected layer; selectedLayer also turns down adjustment and filter
// layers, which currentAndBelow accepts.
bool isColorSamplerSourceAvailable(const ImageEditorDocument& document, ImageEditorColorSamplerSource source)
{
    switch (source) {
    case ImageEditorColorSamplerSource::composite:
        return true;
    case ImageEditorColorSamplerSource::selectedLayer: {
        const std::optional<ImageEditorLayer> layer = document.selectedLayer();
        return layer && !layer->isAdjustmentLayer() && !layer->isFilterLayer();
    }
    case ImageEditorColorSamplerSource::currentAndBelow:
        return document.selectedLayer().has_value();
    }
    return false;
}

void restoreColorSamplers(ImageEditorViewModel& viewModel,
                          const std::vector<ImageEditorProjectColorSamplerPoint>& points,
                          ImageEditorColorSamplerReadoutMode readoutMode,
                          ImageEditorColorSamplerSampleSize sampleSize, ImageEditorColorSamplerSource source,
                          bool ignoresAdjustmentLayers)
{
    const ImageEditorDocument& document = viewModel.document.get();
    viewModel.readouts.selectedColorSamplerReadoutMode = readoutMode;
    viewModel.readouts.selectedColorSamplerSampleSize = sampleSize;
    viewModel.readouts.selectedColorSamplerSource =
        isColorSamplerSourceAvailable(document, source) ? source : ImageEditorColorSamplerSource::composite;
    viewModel.readouts.colorSamplerIgnoresAdjustmentLayers = ignoresAdjustmentLayers;

    const QRectF canvas(QPointF(0, 0), document.canvasSize);
    std::vector<ImageEditorColorSamplerPoint> restored;
    std::set<QUuid> usedIDs;
    for (const ImageEditorProjectColorSamplerPoint& saved : points) {
        // Counts the points accepted, not those looked at, so saved points off the canvas take no
        // place from later ones.
        if (restored.size() >= std::size_t(ImageEditorColorSamplerPoint::maximumCount))
            break;
        if (!RectMath::contains(canvas, saved.point))
            continue;
        ImageEditorColorSamplerPoint point;
        // Moving and removing find a sampler by its id, so ids must differ: the first point keeps
        // a repeated id and later ones get a new one.
        point.id = usedIDs.contains(saved.id) ? QUuid::createUuid() : saved.id;
        point.point = saved.point;
        usedIDs.insert(point.id);
        restored.push_back(point);
    }
    viewModel.colors.colorSamplerPoints = std::move(restored);
    // Reads each restored point's colour with the settings just stored.
    revalidateColorSamplerPoints(viewModel);
}

} // namespace nilt
