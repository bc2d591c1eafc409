#include "editor/panels/ImageEditorColorSamplerRestore.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/panels/ImageEditorSampleCaches.h"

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

    std::vector<ImageEditorColorSamplerPoint> restored;
    std::set<QUuid> usedIDs;
    for (const ImageEditorProjectColorSamplerPoint& saved : points) {
        if (restored.size() >= std::size_t(ImageEditorColorSamplerPoint::maximumCount))
            break;
        // Read with the settings just stored. A point outside the canvas or
        // without a colour is skipped and leaves its place to a later one.
        const std::optional<RGBAColor> color = colorSamplerColor(viewModel, saved.point);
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
}

} // namespace nilt
