#pragma once

#include "document/styles/ImageEditorLayerStyleFields.h"
#include "styles/ImageEditorLayerStyleSetters.h"

#include <type_traits>

namespace nilt {

// The setters of the layer style's settings table, each as its rule says:
// a number limited to its edited range (a non-finite one refused with
// "valueNotFinite"), written with its effect switched on.
int setLayerStyleNumber(ImageEditorViewModel& viewModel, const ImageEditorLayerStyleNumber& setting, double value);
int setLayerStyleColor(ImageEditorViewModel& viewModel, const ImageEditorLayerStyleColor& setting,
                       const RGBAColor& color);
// The foreground, or the setting's fallback while the foreground is clear.
int setLayerStyleColorFromForeground(ImageEditorViewModel& viewModel, const ImageEditorLayerStyleColor& setting);
int setLayerStyleFlag(ImageEditorViewModel& viewModel, const ImageEditorLayerStyleFlag& setting, bool on);

template <typename E>
int setLayerStyleChoice(ImageEditorViewModel& viewModel, const ImageEditorLayerStyleChoice<E>& setting, E value)
{
    std::optional<ImageEditorStrokeFillType> strokeFill = setting.strokeFill;
    if constexpr (std::is_same_v<E, ImageEditorStrokeFillType>) {
        if (setting.rule == ImageEditorLayerStyleChoiceRule::strokeFill)
            strokeFill = value;
    }
    if constexpr (std::is_same_v<E, ImageEditorBlendMode>) {
        // Refused before any target is read.
        if (setting.rule == ImageEditorLayerStyleChoiceRule::layerBlendMode
            && value == ImageEditorBlendMode::passThrough)
            return refuseLayerStyleSetting(viewModel);
    }
    return updateLayerStyleTargets(viewModel,
                                   [&](ImageEditorLayerStyle& s, const ImageEditorLayerStyleChangeContext& context) {
                                       switchLayerStyleEffectOn(s, setting.effect, strokeFill, context);
                                       s.*setting.member = value;
                                   });
}

} // namespace nilt
