#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/styles/ImageEditorLayerStyleFields.h"
#include "platform/RGBAColor.h"
#include "styles/ImageEditorLayerStyleTargets.h"

#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The style read back one setting at a time: the active layer's value (the
// default style's without an active layer; kind and locks do not matter) and
// the value reduced over the style targets (exact comparison; the first
// difference gives mixed, no target unavailable). Light angles read the
// effective angle; the shadow's distance and offset on the active layer are
// the ones drawn, from the effective angle.
double activeLayerStyleNumber(const ImageEditorViewModel& viewModel, const ImageEditorLayerStyleNumber& setting);
ImageEditorLayerStyleValueState<double> layerStyleNumberState(const ImageEditorViewModel& viewModel,
                                                              const ImageEditorLayerStyleNumber& setting);
RGBAColor activeLayerStyleColor(const ImageEditorViewModel& viewModel, const ImageEditorLayerStyleColor& setting);
ImageEditorLayerStyleValueState<RGBAColor> layerStyleColorState(const ImageEditorViewModel& viewModel,
                                                                const ImageEditorLayerStyleColor& setting);
ImageEditorLayerStyleSelectionState layerStyleFlagState(const ImageEditorViewModel& viewModel,
                                                        const ImageEditorLayerStyleFlag& setting);

// The shown layers' styles (see layerStyleShownIndices), bottom first.
std::vector<const ImageEditorLayerStyle*> layerStyleTargetStyles(const ImageEditorViewModel& viewModel);

template <typename E>
ImageEditorLayerStyleValueState<E> layerStyleChoiceState(const ImageEditorViewModel& viewModel,
                                                         const ImageEditorLayerStyleChoice<E>& setting)
{
    const std::vector<const ImageEditorLayerStyle*> styles = layerStyleTargetStyles(viewModel);
    if (styles.empty())
        return ImageEditorLayerStyleValueState<E>::unavailable();
    const E first = styles.front()->*setting.member;
    for (const ImageEditorLayerStyle* style : styles) {
        if (style->*setting.member != first)
            return ImageEditorLayerStyleValueState<E>::mixed();
    }
    return ImageEditorLayerStyleValueState<E>::value(first);
}

// The gradient overlay's drawn stops: its own (fewer than two standing for
// black to white) or its two end colours, normalised as the stops editor
// stores them.
ImageEditorLayerStyleValueState<std::vector<ImageEditorGradientColorStop>>
layerStyleGradientOverlayColorStopsState(const ImageEditorViewModel& viewModel);

} // namespace nilt
