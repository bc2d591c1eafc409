#include "formats/psd/PSDSaveLosses.h"

#include "document/ImageEditorDocument.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "formats/psd/PSDLayerPixelCapture.h"

#include <algorithm>
#include <array>

namespace nilt::ImageEditorPSDCodec {

std::vector<ImageEditorPSDSaveLoss> saveLosses(const ImageEditorDocument& document)
{
    using Kind = ImageEditorPSDSaveLossKind;
    std::array<qint64, caseCount<Kind>()> counts{};
    const auto count = [&counts](Kind kind) { ++counts[std::size_t(kind)]; };
    for (const ImageEditorLayer& layer : document.layers) {
        // The writer keeps no record of these at all; what they do to the
        // layers below is lost with them.
        if (layer.isAdjustmentLayer()) {
            count(Kind::adjustmentLayerLeftOut);
            continue;
        }
        if (layer.isFilterLayer()) {
            count(Kind::filterLayerLeftOut);
            continue;
        }
        if (std::ranges::any_of(layer.smartFilters, [](const auto& filter) { return filter.isEnabled; }))
            count(Kind::smartFilterFlattened);
        if (layer.smartObjectContent())
            count(Kind::smartObjectFlattened);
        // A layer's effects are drawn into its pixels; a group's record has
        // no pixels to draw them into, so a group's effects go.
        if (hasVisibleEffect(layer.style))
            count(Kind::layerEffectsFlattened);
        // Such a layer's mask is written to go with its drawn effects.
        if (combinesMaskWithEffects(layer))
            count(Kind::maskCombinedWithEffects);
    }
    std::vector<ImageEditorPSDSaveLoss> losses;
    for (const Kind kind : allCases<Kind>()) {
        if (const qint64 n = counts[std::size_t(kind)]; n > 0)
            losses.push_back({kind, n});
    }
    return losses;
}

} // namespace nilt::ImageEditorPSDCodec
