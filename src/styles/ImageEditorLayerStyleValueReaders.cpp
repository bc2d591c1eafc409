#include "styles/ImageEditorLayerStyleValueReaders.h"

#include "document/ImageEditorDocument.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/adjustments/ImageEditorGradientFillStops.h"
#include "document/paint/ImageEditorGradientOverlayCenterGeometry.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorGradientOverlayStopDraftEditing.h"

namespace nilt {

namespace {

using Style = ImageEditorLayerStyle;
namespace Center = ImageEditorGradientOverlayCenterGeometry;

template <typename T>
T activeValue(const ImageEditorViewModel& viewModel, T (*read)(const Style&))
{
    // Read in place: a panel refresh asks this once per row.
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> active = document.selectedLayerIndex();
    return read(active ? document.layers[std::size_t(*active)].style : Style());
}

// The gradient overlay's drawn stops: its own (fewer than two standing for
// black to white) or its two end colours, normalised as the stops editor
// stores them.
std::vector<ImageEditorGradientColorStop> drawnOverlayStops(const Style& s)
{
    if (s.gradientOverlayColorStops)
        return ImageEditorGradientOverlayStopDraftEditing::normalized(*s.gradientOverlayColorStops);
    const auto opaque = [](const RGBAColor& c) { return RGBAColor{c.red, c.green, c.blue, 1}; };
    return ImageEditorGradientOverlayStopDraftEditing::normalized(
        {ImageEditorGradientColorStop::fromColor(0, opaque(s.gradientOverlayStartColor)),
         ImageEditorGradientColorStop::fromColor(1, opaque(s.gradientOverlayEndColor))});
}

} // namespace

template <typename T>
ImageEditorLayerStyleValueState<T> layerStyleValueState(const ImageEditorViewModel& viewModel,
                                                        const std::function<T(const Style&)>& read)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::vector<qsizetype> targets = layerStyleTargetIndices(viewModel);
    if (targets.empty())
        return ImageEditorLayerStyleValueState<T>::unavailable();
    const T first = read(document.layers[size_t(targets.front())].style);
    for (size_t i = 1; i < targets.size(); ++i) {
        if (!(read(document.layers[size_t(targets[i])].style) == first))
            return ImageEditorLayerStyleValueState<T>::mixed();
    }
    return ImageEditorLayerStyleValueState<T>::value(first);
}

double activeLayerComputedStyleValue(const ImageEditorViewModel& viewModel,
                                     const ImageEditorLayerStyleComputedValue& value, double fallback)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<ImageEditorLayer> active = document.selectedLayer();
    return active ? value(document.globalLightAngle, active->style) : fallback;
}

ImageEditorLayerStyleValueState<double> layerStyleComputedValueState(const ImageEditorViewModel& viewModel,
                                                                     const ImageEditorLayerStyleComputedValue& value)
{
    const double light = viewModel.document.get().globalLightAngle;
    return layerStyleValueState<double>(viewModel, [&](const Style& s) { return value(light, s); });
}

#define NILT_STYLE_ACTIVE_READER(Name, Type, expression)                                                               \
    Type activeLayer##Name(const ImageEditorViewModel& viewModel)                                                      \
    {                                                                                                                  \
        return activeValue<Type>(viewModel, [](const Style& s) -> Type { return expression; });                        \
    }
#define NILT_STYLE_STATE_READER(Name, Type, expression)                                                                \
    ImageEditorLayerStyleValueState<Type> layerStyle##Name##State(const ImageEditorViewModel& viewModel)               \
    {                                                                                                                  \
        return layerStyleValueState<Type>(viewModel, [](const Style& s) -> Type { return expression; });               \
    }
#define NILT_STYLE_READER_PAIR(Name, Type, expression)                                                                 \
    NILT_STYLE_ACTIVE_READER(Name, Type, expression)                                                                   \
    NILT_STYLE_STATE_READER(Name, Type, expression)

NILT_STYLE_READER_PAIR(StrokeColor, RGBAColor, s.strokeColor)
NILT_STYLE_READER_PAIR(StrokeWidth, double, s.strokeWidth)
NILT_STYLE_STATE_READER(StrokePosition, ImageEditorStrokePosition, s.strokePosition)
NILT_STYLE_READER_PAIR(StrokeOpacity, double, s.strokeOpacity)
NILT_STYLE_STATE_READER(StrokeFillType, ImageEditorStrokeFillType, s.strokeFillType)
NILT_STYLE_READER_PAIR(StrokeGradientStartColor, RGBAColor, s.strokeGradientStartColor)
NILT_STYLE_READER_PAIR(StrokeGradientEndColor, RGBAColor, s.strokeGradientEndColor)
NILT_STYLE_STATE_READER(StrokeGradientStyle, ImageEditorGradientFillStyle, s.strokeGradientStyle)
NILT_STYLE_READER_PAIR(StrokeGradientAngle, double, s.strokeGradientAngle)
NILT_STYLE_STATE_READER(StrokePatternKind, ImageEditorPatternOverlayKind, s.strokePatternKind)
NILT_STYLE_READER_PAIR(StrokePatternColor, RGBAColor, s.strokePatternColor)
NILT_STYLE_READER_PAIR(StrokePatternScale, double, s.strokePatternScale)
NILT_STYLE_READER_PAIR(StrokePatternOffsetX, double, s.strokePatternOffset.width())
NILT_STYLE_READER_PAIR(StrokePatternOffsetY, double, s.strokePatternOffset.height())
NILT_STYLE_READER_PAIR(ShadowColor, RGBAColor, s.shadowColor)
NILT_STYLE_READER_PAIR(ShadowOpacity, double, s.shadowOpacity)
NILT_STYLE_READER_PAIR(ShadowBlur, double, s.shadowBlur)
NILT_STYLE_READER_PAIR(ShadowSpread, double, s.shadowSpread)
NILT_STYLE_READER_PAIR(ShadowNoise, double, s.shadowNoise)
NILT_STYLE_STATE_READER(ShadowContour, ImageEditorLayerEffectContour, s.shadowContour)
NILT_STYLE_STATE_READER(ShadowDistance, double, s.shadowDistance)
NILT_STYLE_READER_PAIR(InnerShadowOpacity, double, s.innerShadowOpacity)
NILT_STYLE_READER_PAIR(InnerShadowBlur, double, s.innerShadowBlur)
NILT_STYLE_READER_PAIR(InnerShadowChoke, double, s.innerShadowChoke)
NILT_STYLE_READER_PAIR(InnerShadowNoise, double, s.innerShadowNoise)
NILT_STYLE_STATE_READER(InnerShadowContour, ImageEditorLayerEffectContour, s.innerShadowContour)
NILT_STYLE_READER_PAIR(InnerShadowDistance, double, s.innerShadowDistance)
NILT_STYLE_READER_PAIR(OuterGlowColor, RGBAColor, s.outerGlowColor)
NILT_STYLE_READER_PAIR(OuterGlowOpacity, double, s.outerGlowOpacity)
NILT_STYLE_READER_PAIR(OuterGlowBlur, double, s.outerGlowBlur)
NILT_STYLE_READER_PAIR(OuterGlowSpread, double, s.outerGlowSpread)
NILT_STYLE_STATE_READER(OuterGlowTechnique, ImageEditorGlowTechnique, s.outerGlowTechnique)
NILT_STYLE_READER_PAIR(OuterGlowNoise, double, s.outerGlowNoise)
NILT_STYLE_STATE_READER(OuterGlowContour, ImageEditorLayerEffectContour, s.outerGlowContour)
NILT_STYLE_READER_PAIR(OuterGlowRange, double, s.outerGlowRange)
NILT_STYLE_READER_PAIR(OuterGlowJitter, double, s.outerGlowJitter)
NILT_STYLE_READER_PAIR(InnerGlowColor, RGBAColor, s.innerGlowColor)
NILT_STYLE_READER_PAIR(InnerGlowOpacity, double, s.innerGlowOpacity)
NILT_STYLE_READER_PAIR(InnerGlowBlur, double, s.innerGlowBlur)
NILT_STYLE_READER_PAIR(InnerGlowChoke, double, s.innerGlowChoke)
NILT_STYLE_STATE_READER(InnerGlowTechnique, ImageEditorGlowTechnique, s.innerGlowTechnique)
NILT_STYLE_READER_PAIR(InnerGlowNoise, double, s.innerGlowNoise)
NILT_STYLE_STATE_READER(InnerGlowSource, ImageEditorInnerGlowSource, s.innerGlowSource)
NILT_STYLE_STATE_READER(InnerGlowContour, ImageEditorLayerEffectContour, s.innerGlowContour)
NILT_STYLE_READER_PAIR(InnerGlowRange, double, s.innerGlowRange)
NILT_STYLE_READER_PAIR(InnerGlowJitter, double, s.innerGlowJitter)
NILT_STYLE_ACTIVE_READER(ColorOverlayColor, RGBAColor, s.colorOverlayColor)
NILT_STYLE_READER_PAIR(ColorOverlayOpacity, double, s.colorOverlayOpacity)
NILT_STYLE_ACTIVE_READER(GradientOverlayStartColor, RGBAColor, s.gradientOverlayStartColor)
NILT_STYLE_ACTIVE_READER(GradientOverlayEndColor, RGBAColor, s.gradientOverlayEndColor)
NILT_STYLE_READER_PAIR(GradientOverlayOpacity, double, s.gradientOverlayOpacity)
NILT_STYLE_STATE_READER(GradientOverlayBlendMode, ImageEditorBlendMode, s.gradientOverlayBlendMode)
NILT_STYLE_STATE_READER(GradientOverlayStyle, ImageEditorGradientFillStyle, s.gradientOverlayStyle)
NILT_STYLE_READER_PAIR(GradientOverlayScale, double, s.gradientOverlayScale)
NILT_STYLE_READER_PAIR(GradientOverlayAngle, double, s.gradientOverlayAngle)
NILT_STYLE_STATE_READER(GradientOverlayColorStops, std::vector<ImageEditorGradientColorStop>, drawnOverlayStops(s))
NILT_STYLE_READER_PAIR(GradientOverlayCenterX, double, Center::clampedComponent(s.gradientOverlayCenter.x()))
NILT_STYLE_READER_PAIR(GradientOverlayCenterY, double, Center::clampedComponent(s.gradientOverlayCenter.y()))
NILT_STYLE_STATE_READER(PatternOverlayKind, ImageEditorPatternOverlayKind, s.patternOverlayKind)
NILT_STYLE_READER_PAIR(PatternOverlayColor, RGBAColor, s.patternOverlayColor)
NILT_STYLE_READER_PAIR(PatternOverlayOpacity, double, s.patternOverlayOpacity)
NILT_STYLE_READER_PAIR(PatternOverlayScale, double, s.patternOverlayScale)
NILT_STYLE_READER_PAIR(PatternOverlayOffsetX, double, s.patternOverlayOffset.width())
NILT_STYLE_READER_PAIR(PatternOverlayOffsetY, double, s.patternOverlayOffset.height())
NILT_STYLE_ACTIVE_READER(SatinColor, RGBAColor, s.satinColor)
NILT_STYLE_ACTIVE_READER(SatinOpacity, double, s.satinOpacity)
NILT_STYLE_ACTIVE_READER(SatinDistance, double, s.satinDistance)
NILT_STYLE_ACTIVE_READER(SatinSize, double, s.satinSize)
NILT_STYLE_ACTIVE_READER(SatinAngle, double, s.satinAngle)
NILT_STYLE_STATE_READER(SatinContour, ImageEditorLayerEffectContour, s.satinContour)
NILT_STYLE_READER_PAIR(BevelHighlightColor, RGBAColor, s.bevelHighlightColor)
NILT_STYLE_READER_PAIR(BevelShadowColor, RGBAColor, s.bevelShadowColor)
NILT_STYLE_READER_PAIR(BevelOpacity, double, s.bevelOpacity)
NILT_STYLE_READER_PAIR(BevelSize, double, s.bevelSize)
NILT_STYLE_READER_PAIR(BevelSoften, double, s.bevelSoften)
NILT_STYLE_STATE_READER(BevelDirection, ImageEditorBevelDirection, s.bevelDirection)

#undef NILT_STYLE_READER_PAIR
#undef NILT_STYLE_STATE_READER
#undef NILT_STYLE_ACTIVE_READER

// The shadow's geometry as it is drawn: distance and angle from the effective
// angle, never the stored offset.
double activeLayerShadowDistance(const ImageEditorViewModel& viewModel)
{
    return activeLayerComputedStyleValue(
        viewModel,
        [](std::optional<double> light, const Style& s) {
            const QPointF v = shadowVector(s, light);
            return Style::vectorLength(v.x(), v.y());
        },
        10);
}

double activeLayerShadowOffsetX(const ImageEditorViewModel& viewModel)
{
    return activeLayerComputedStyleValue(
        viewModel, [](std::optional<double> light, const Style& s) { return shadowVector(s, light).x(); }, 7);
}

double activeLayerShadowOffsetY(const ImageEditorViewModel& viewModel)
{
    return activeLayerComputedStyleValue(
        viewModel, [](std::optional<double> light, const Style& s) { return shadowVector(s, light).y(); }, -7);
}

double activeLayerShadowAngle(const ImageEditorViewModel& viewModel)
{
    return activeLayerComputedStyleValue(
        viewModel, [](std::optional<double> light, const Style& s) { return effectiveShadowAngle(s, light); }, -45);
}

ImageEditorLayerStyleValueState<double> layerStyleShadowAngleState(const ImageEditorViewModel& viewModel)
{
    return layerStyleComputedValueState(
        viewModel, [](std::optional<double> light, const Style& s) { return effectiveShadowAngle(s, light); });
}

double activeLayerInnerShadowAngle(const ImageEditorViewModel& viewModel)
{
    return activeLayerComputedStyleValue(
        viewModel, [](std::optional<double> light, const Style& s) { return effectiveInnerShadowAngle(s, light); },
        -45);
}

ImageEditorLayerStyleValueState<double> layerStyleInnerShadowAngleState(const ImageEditorViewModel& viewModel)
{
    return layerStyleComputedValueState(
        viewModel, [](std::optional<double> light, const Style& s) { return effectiveInnerShadowAngle(s, light); });
}

double activeLayerBevelAngle(const ImageEditorViewModel& viewModel)
{
    return activeLayerComputedStyleValue(
        viewModel, [](std::optional<double> light, const Style& s) { return effectiveBevelAngle(s, light); }, -45);
}

ImageEditorLayerStyleValueState<double> layerStyleBevelAngleState(const ImageEditorViewModel& viewModel)
{
    return layerStyleComputedValueState(
        viewModel, [](std::optional<double> light, const Style& s) { return effectiveBevelAngle(s, light); });
}

} // namespace nilt
