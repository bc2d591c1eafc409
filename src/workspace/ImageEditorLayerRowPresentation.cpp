/*
 * Works out what a row in the layers panel shows: its badge, its percentage, the strength of its
 * background tint and the filter that the list is built with. Each function computes its result
 * from its arguments alone and changes nothing, so a row can ask again at any time.
 */
#include "workspace/ImageEditorLayerRowPresentation.h"

#include "document/styles/ImageEditorBlendMode.h"
#include "platform/EnumNames.h"
#include "workspace/ImageEditorLayerAdvancedControlsTexts.h"
#include "workspace/state/ImageEditorViewState.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorLayerRowPresentation {

std::optional<KindBadge> kindBadge(const ImageEditorLayer& layer)
{
    // The text made here is a localisation key still to be looked up, whereas the blend mode
    // branch stores a finished title. isBlendModeTitle tells the two apart, so a reader must check
    // it before translating.
    const auto key = [](const char* name) { return KindBadge{.text = QString::fromLatin1(name)}; };
    if (layer.isGroup())
        return key("imageEditor.layer.groupBadge");
    if (layer.isAdjustmentLayer())
        return key("imageEditor.layer.adjustmentBadge");
    if (layer.isFilterLayer())
        return key("imageEditor.layer.filterBadge");
    if (layer.isSolidColorFillLayer())
        return key("imageEditor.layer.solidColorFillBadge");
    if (layer.isPatternFillLayer())
        return key("imageEditor.layer.patternFillBadge");
    if (layer.isGradientFillLayer())
        return key("imageEditor.layer.gradientFillBadge");
    if (layer.isTextLayer())
        return key("imageEditor.layer.textBadge");
    if (layer.isShapeLayer())
        return key("imageEditor.layer.shapeBadge");
    if (layer.isSmartObjectLayer())
        return key("imageEditor.layer.smartObjectBadge");
    // Reached only when no kind above matched, so a text layer with smart filters keeps its text
    // badge, and a filtered layer in a special blend mode shows the filter badge.
    if (!layer.smartFilters.empty())
        return key("imageEditor.layer.smartFilterBadge");
    if (layer.blendMode != ImageEditorBlendMode::normal)
        return KindBadge{.text = title(layer.blendMode), .isBlendModeTitle = true};
    return std::nullopt;
}

// Where the advanced controls show a dash for an unusable value, a row falls back to 0.
qint64 percent(double fraction) { return ImageEditorLayerAdvancedControlsTexts::percent(fraction).value_or(0); }

double backgroundOpacity(bool isInsideGroupDropTarget, bool isSelected)
{
    if (isInsideGroupDropTarget)
        return 0.58;
    return isSelected ? 0.45 : 0.14;
}

ImageEditorLayerPanelFilter panelFilter(const ImageEditorViewState& state)
{
    return ImageEditorLayerPanelFilter{
        .searchText = state.layerSearchQuery,
        .labelColor = state.selectedLayerLabelFilter,
        .kind = state.selectedLayerKindFilter,
        .state = state.selectedLayerStateFilter,
        .attribute = state.selectedLayerAttributeFilter,
    };
}

} // namespace nilt::ImageEditorLayerRowPresentation
