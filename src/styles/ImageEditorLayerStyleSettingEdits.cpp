/*
 * Carries out a settings-table edit: given a table entry and a new value, it works out which write
 * the entry's rule calls for. Settings that move more than one field, or belong to the document,
 * are handed to setters of their own. The rest go through updateLayerStyleTargets with a change
 * that first switches the effect on and then writes one field through the entry's member pointer.
 */
#include "styles/ImageEditorLayerStyleSettingEdits.h"

#include "editor/ImageEditorViewModel.h"
#include "styles/ImageEditorLayerStyleCommands.h"

#include <cmath>

namespace nilt {

namespace {

using Style = ImageEditorLayerStyle;
using Context = ImageEditorLayerStyleChangeContext;
using NumberRule = ImageEditorLayerStyleNumberRule;

// A set member pointer wins; without one the number is half of an offset, and the other half keeps
// its value.
void writeStyleNumber(Style& s, const ImageEditorLayerStyleNumber& setting, double value)
{
    if (setting.member)
        s.*setting.member = value;
    else if (setting.vertical)
        (s.*setting.offset).setHeight(value);
    else
        (s.*setting.offset).setWidth(value);
}

} // namespace

int setLayerStyleNumber(ImageEditorViewModel& viewModel, const ImageEditorLayerStyleNumber& setting, double value)
{
    // These setters get the raw value: they return before the finiteness test and the clamp below,
    // so neither applies to them.
    switch (setting.rule) {
    case NumberRule::styleScale:
        return scaleLayerEffects(viewModel, value);
    case NumberRule::globalLight:
        // The global light is one angle for the document, so the result is 1 or 0, not a count of
        // layers.
        return setGlobalLightAngle(viewModel, value).didUpdate ? 1 : 0;
    case NumberRule::lightAngle:
        return setLayerStyleLightAngle(viewModel, value, setting.light);
    case NumberRule::overlayAngle:
        return setLayerStyleGradientOverlayAngle(viewModel, value);
    case NumberRule::distanceAlongAngle:
        return setLayerStyleShadowDistance(viewModel, value);
    case NumberRule::offsetComponent:
        return setLayerStyleShadowOffsetComponent(viewModel, value, setting.vertical);
    case NumberRule::overlayCenter:
        return setLayerStyleGradientOverlayCenterComponent(viewModel, value, setting.vertical);
    case NumberRule::clamped:
    case NumberRule::wrappedDegrees:
        break;
    }
    // A clamp passes NaN through and infinities to an end: neither is a
    // value the user asked for.
    if (!std::isfinite(value))
        return refuseLayerStyleSetting(viewModel);
    // Worked out once, so each target gets the same number. Wrapping -450 gives -90; clamping 130
    // to a range of 0 to 100 gives 100.
    const double kept = setting.rule == NumberRule::wrappedDegrees
                            ? wrappedDegrees(value)
                            : clampedStyleValue(value, setting.number.edited.lower, setting.number.edited.upper);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& context) {
        switchLayerStyleEffectOn(s, setting.effect, setting.strokeFill, context);
        writeStyleNumber(s, setting, kept);
    });
}

int setLayerStyleColor(ImageEditorViewModel& viewModel, const ImageEditorLayerStyleColor& setting,
                       const RGBAColor& color)
{
    // Of the rules other than plain, overlayStart picks the start of the gradient and the rest its
    // end.
    if (setting.rule != ImageEditorLayerStyleColorRule::plain)
        return setLayerStyleGradientOverlayEndpointColor(viewModel, color,
                                                         setting.rule == ImageEditorLayerStyleColorRule::overlayStart);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& context) {
        // Switching on may fill in the stroke's colours, so it must come before the write, or it
        // could replace the colour just chosen.
        switchLayerStyleEffectOn(s, setting.effect, setting.strokeFill, context);
        s.*setting.member = color;
    });
}

int setLayerStyleColorFromForeground(ImageEditorViewModel& viewModel, const ImageEditorLayerStyleColor& setting)
{
    const RGBAColor foreground = viewModel.colors.foregroundColor.get();
    // Passing through setLayerStyleColor keeps the gradient ends' own handling. With a fallback
    // set, a foreground of alpha 0.01 or less gives way to it.
    return setLayerStyleColor(viewModel, setting,
                              setting.foregroundFallback ? colorOrFallback(foreground, *setting.foregroundFallback)
                                                         : foreground);
}

int setLayerStyleFlag(ImageEditorViewModel& viewModel, const ImageEditorLayerStyleFlag& setting, bool on)
{
    // An entry with a light is a global-light switch; its member pointer is not used.
    if (setting.light)
        return setLayerStyleUsesGlobalLight(viewModel, on, *setting.light);
    return updateLayerStyleTargets(viewModel, [&](Style& s, const Context& context) {
        // This runs for off as well as on: clearing a setting still switches its effect on.
        switchLayerStyleEffectOn(s, setting.effect, setting.strokeFill, context);
        s.*setting.member = on;
    });
}

} // namespace nilt
