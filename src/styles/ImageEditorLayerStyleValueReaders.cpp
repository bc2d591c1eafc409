/*
 * Answers what a styles panel needs to show for one setting, in two ways: the active layer's value
 * and the value shared by the target layers. A setting descriptor carries a member pointer and
 * sometimes a rule, so one reader serves many fields. The shared answers run through one template
 * that compares a reading from every target, while the active ones read a single style in place.
 * Numbers that depend on the global light are resolved against the document before they are
 * returned.
 */
#include "styles/ImageEditorLayerStyleValueReaders.h"

#include "document/ImageEditorDocument.h"
#include "document/paint/ImageEditorGradientOverlayCenterGeometry.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorGradientOverlayStopDraftEditing.h"

#include <functional>

namespace nilt {

namespace {

using Style = ImageEditorLayerStyle;
using NumberRule = ImageEditorLayerStyleNumberRule;

// Calls read on the first target and then on the others until one differs. Targets reading 10, 10,
// 12 give mixed at the third, while 10, 10, 10 give value(10). A single target is not compared
// with anything.
template <typename T>
ImageEditorLayerStyleValueState<T> reducedStyleValue(const ImageEditorViewModel& viewModel,
                                                     const std::function<T(const Style&)>& read)
{
    const std::vector<const Style*> styles = layerStyleTargetStyles(viewModel);
    if (styles.empty())
        return ImageEditorLayerStyleValueState<T>::unavailable();
    const T first = read(*styles.front());
    for (size_t i = 1; i < styles.size(); ++i) {
        if (!(read(*styles[i]) == first))
            return ImageEditorLayerStyleValueState<T>::mixed();
    }
    return ImageEditorLayerStyleValueState<T>::value(first);
}

// Read in place: a panel refresh asks this once per row.
const Style& activeStyleOrDefault(const ImageEditorViewModel& viewModel)
{
    // One shared instance, so that a reference can be returned in both cases. With an active layer
    // the reference points into the document and must not outlive a change to its layers.
    static const Style defaults;
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> active = document.selectedLayerIndex();
    return active ? document.layers[std::size_t(*active)].style.get() : defaults;
}

// Tries the descriptor's pointers in the order member, offset, point. When the first two are null,
// point must be set, since it is dereferenced untested.
double storedStyleNumber(const Style& s, const ImageEditorLayerStyleNumber& setting)
{
    if (setting.member)
        return s.*setting.member;
    if (setting.offset)
        return setting.vertical ? (s.*setting.offset).height() : (s.*setting.offset).width();
    const QPointF point = s.*setting.point;
    // Only the point form is clamped; the member and offset forms return the number as stored.
    return ImageEditorGradientOverlayCenterGeometry::clampedComponent(setting.vertical ? point.y() : point.x());
}

std::vector<ImageEditorGradientColorStop> drawnOverlayStops(const Style& s)
{
    if (s.gradientOverlayColorStops)
        return ImageEditorGradientOverlayStopDraftEditing::normalized(*s.gradientOverlayColorStops);
    // The end colours lose their alpha here: a start colour with alpha 0.3 becomes a stop with
    // alpha 1. A style's own stops skip this step.
    const auto opaque = [](const RGBAColor& c) { return RGBAColor{c.red, c.green, c.blue, 1}; };
    return ImageEditorGradientOverlayStopDraftEditing::normalized(
        {ImageEditorGradientColorStop::fromColor(0, opaque(s.gradientOverlayStartColor)),
         ImageEditorGradientColorStop::fromColor(1, opaque(s.gradientOverlayEndColor))});
}

} // namespace

double activeLayerStyleNumber(const ImageEditorViewModel& viewModel, const ImageEditorLayerStyleNumber& setting)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // These two rules take their value from the view model as a whole, so they are answered before
    // any layer is looked up.
    switch (setting.rule) {
    case NumberRule::styleScale:
        return layerEffectsScalePercent(viewModel);
    case NumberRule::globalLight:
        return globalLightAngle(viewModel);
    default:
        break;
    }
    const Style& s = activeStyleOrDefault(viewModel);
    // Without an active layer the light is not applied: distance, offset and angle settings all
    // show the default style's stored number.
    if (!document.selectedLayerIndex())
        return storedStyleNumber(s, setting);
    const double light = document.globalLightAngle;
    switch (setting.rule) {
    case NumberRule::distanceAlongAngle: {
        const QPointF v = shadowVector(s, light);
        return Style::vectorLength(v.x(), v.y());
    }
    case NumberRule::offsetComponent: {
        const QPointF v = shadowVector(s, light);
        return setting.vertical ? v.y() : v.x();
    }
    case NumberRule::lightAngle:
        return effectiveAngle(s, setting.light, light);
    default:
        return storedStyleNumber(s, setting);
    }
}

ImageEditorLayerStyleValueState<double> layerStyleNumberState(const ImageEditorViewModel& viewModel,
                                                              const ImageEditorLayerStyleNumber& setting)
{
    // Of the rules, only lightAngle is resolved against the document's light here. Shadow distance
    // and offset are compared as stored, although activeLayerStyleNumber gives them as drawn.
    if (setting.rule == NumberRule::lightAngle) {
        const double light = viewModel.document.get().globalLightAngle;
        return reducedStyleValue<double>(viewModel,
                                         [&](const Style& s) { return effectiveAngle(s, setting.light, light); });
    }
    return reducedStyleValue<double>(viewModel, [&](const Style& s) { return storedStyleNumber(s, setting); });
}

RGBAColor activeLayerStyleColor(const ImageEditorViewModel& viewModel, const ImageEditorLayerStyleColor& setting)
{
    return activeStyleOrDefault(viewModel).*setting.member;
}

ImageEditorLayerStyleValueState<RGBAColor> layerStyleColorState(const ImageEditorViewModel& viewModel,
                                                                const ImageEditorLayerStyleColor& setting)
{
    return reducedStyleValue<RGBAColor>(viewModel, [&](const Style& s) { return s.*setting.member; });
}

ImageEditorLayerStyleSelectionState layerStyleFlagState(const ImageEditorViewModel& viewModel,
                                                        const ImageEditorLayerStyleFlag& setting)
{
    // A setting tied to a light reports that light's shared state; the others go to the overload
    // that takes a member pointer.
    return setting.light ? layerStyleGlobalLightState(viewModel, *setting.light)
                         : layerStyleFlagState(viewModel, setting.member);
}

std::vector<const Style*> layerStyleTargetStyles(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<const Style*> styles;
    // The pointers are borrowed from the document's layers, so use them before anything adds,
    // removes or moves a layer.
    for (qsizetype index : layerStyleShownIndices(viewModel))
        styles.push_back(&document.layers[size_t(index)].style.get());
    return styles;
}

ImageEditorLayerStyleValueState<std::vector<ImageEditorGradientColorStop>>
layerStyleGradientOverlayColorStopsState(const ImageEditorViewModel& viewModel)
{
    return reducedStyleValue<std::vector<ImageEditorGradientColorStop>>(viewModel, drawnOverlayStops);
}

} // namespace nilt
