#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillStyle.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/RGBAColor.h"
#include "styles/ImageEditorLayerStyleTargets.h"

#include <functional>
#include <optional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The style read back one field at a time: the active layer's value (the
// default style's without an active layer; kind and locks do not matter) and
// the value reduced over the style targets (exact comparison; the first
// difference gives mixed, no target unavailable).

// Derived values that depend on the document's global light angle.
using ImageEditorLayerStyleComputedValue = std::function<double(std::optional<double>, const ImageEditorLayerStyle&)>;
double activeLayerComputedStyleValue(const ImageEditorViewModel& viewModel,
                                     const ImageEditorLayerStyleComputedValue& value, double fallback);
ImageEditorLayerStyleValueState<double> layerStyleComputedValueState(const ImageEditorViewModel& viewModel,
                                                                     const ImageEditorLayerStyleComputedValue& value);

#define NILT_STYLE_READER_PAIR(Name, Type)                                                                             \
    Type activeLayer##Name(const ImageEditorViewModel& viewModel);                                                     \
    ImageEditorLayerStyleValueState<Type> layerStyle##Name##State(const ImageEditorViewModel& viewModel);
#define NILT_STYLE_STATE_READER(Name, Type)                                                                            \
    ImageEditorLayerStyleValueState<Type> layerStyle##Name##State(const ImageEditorViewModel& viewModel);
#define NILT_STYLE_ACTIVE_READER(Name, Type) Type activeLayer##Name(const ImageEditorViewModel& viewModel);

NILT_STYLE_READER_PAIR(StrokeColor, RGBAColor)
NILT_STYLE_READER_PAIR(StrokeWidth, double)
NILT_STYLE_STATE_READER(StrokePosition, ImageEditorStrokePosition)
NILT_STYLE_READER_PAIR(StrokeOpacity, double)
NILT_STYLE_STATE_READER(StrokeFillType, ImageEditorStrokeFillType)
NILT_STYLE_READER_PAIR(StrokeGradientStartColor, RGBAColor)
NILT_STYLE_READER_PAIR(StrokeGradientEndColor, RGBAColor)
NILT_STYLE_STATE_READER(StrokeGradientStyle, ImageEditorGradientFillStyle)
NILT_STYLE_READER_PAIR(StrokeGradientAngle, double)
NILT_STYLE_STATE_READER(StrokePatternKind, ImageEditorPatternOverlayKind)
NILT_STYLE_READER_PAIR(StrokePatternColor, RGBAColor)
NILT_STYLE_READER_PAIR(StrokePatternScale, double)
NILT_STYLE_READER_PAIR(StrokePatternOffsetX, double)
NILT_STYLE_READER_PAIR(StrokePatternOffsetY, double)
NILT_STYLE_READER_PAIR(ShadowColor, RGBAColor)
NILT_STYLE_READER_PAIR(ShadowOpacity, double)
NILT_STYLE_READER_PAIR(ShadowBlur, double)
NILT_STYLE_READER_PAIR(ShadowSpread, double)
NILT_STYLE_READER_PAIR(ShadowNoise, double)
NILT_STYLE_STATE_READER(ShadowContour, ImageEditorLayerEffectContour)
NILT_STYLE_READER_PAIR(ShadowDistance, double)
NILT_STYLE_READER_PAIR(ShadowAngle, double)
NILT_STYLE_ACTIVE_READER(ShadowOffsetX, double)
NILT_STYLE_ACTIVE_READER(ShadowOffsetY, double)
NILT_STYLE_READER_PAIR(InnerShadowOpacity, double)
NILT_STYLE_READER_PAIR(InnerShadowBlur, double)
NILT_STYLE_READER_PAIR(InnerShadowChoke, double)
NILT_STYLE_READER_PAIR(InnerShadowNoise, double)
NILT_STYLE_STATE_READER(InnerShadowContour, ImageEditorLayerEffectContour)
NILT_STYLE_READER_PAIR(InnerShadowDistance, double)
NILT_STYLE_READER_PAIR(InnerShadowAngle, double)
NILT_STYLE_READER_PAIR(OuterGlowColor, RGBAColor)
NILT_STYLE_READER_PAIR(OuterGlowOpacity, double)
NILT_STYLE_READER_PAIR(OuterGlowBlur, double)
NILT_STYLE_READER_PAIR(OuterGlowSpread, double)
NILT_STYLE_STATE_READER(OuterGlowTechnique, ImageEditorGlowTechnique)
NILT_STYLE_READER_PAIR(OuterGlowNoise, double)
NILT_STYLE_STATE_READER(OuterGlowContour, ImageEditorLayerEffectContour)
NILT_STYLE_READER_PAIR(OuterGlowRange, double)
NILT_STYLE_READER_PAIR(OuterGlowJitter, double)
NILT_STYLE_READER_PAIR(InnerGlowColor, RGBAColor)
NILT_STYLE_READER_PAIR(InnerGlowOpacity, double)
NILT_STYLE_READER_PAIR(InnerGlowBlur, double)
NILT_STYLE_READER_PAIR(InnerGlowChoke, double)
NILT_STYLE_STATE_READER(InnerGlowTechnique, ImageEditorGlowTechnique)
NILT_STYLE_READER_PAIR(InnerGlowNoise, double)
NILT_STYLE_STATE_READER(InnerGlowSource, ImageEditorInnerGlowSource)
NILT_STYLE_STATE_READER(InnerGlowContour, ImageEditorLayerEffectContour)
NILT_STYLE_READER_PAIR(InnerGlowRange, double)
NILT_STYLE_READER_PAIR(InnerGlowJitter, double)
NILT_STYLE_ACTIVE_READER(ColorOverlayColor, RGBAColor)
NILT_STYLE_READER_PAIR(ColorOverlayOpacity, double)
NILT_STYLE_ACTIVE_READER(GradientOverlayStartColor, RGBAColor)
NILT_STYLE_ACTIVE_READER(GradientOverlayEndColor, RGBAColor)
NILT_STYLE_READER_PAIR(GradientOverlayOpacity, double)
NILT_STYLE_STATE_READER(GradientOverlayBlendMode, ImageEditorBlendMode)
NILT_STYLE_STATE_READER(GradientOverlayStyle, ImageEditorGradientFillStyle)
NILT_STYLE_READER_PAIR(GradientOverlayScale, double)
NILT_STYLE_READER_PAIR(GradientOverlayAngle, double)
NILT_STYLE_STATE_READER(GradientOverlayColorStops, std::vector<ImageEditorGradientColorStop>)
NILT_STYLE_READER_PAIR(GradientOverlayCenterX, double)
NILT_STYLE_READER_PAIR(GradientOverlayCenterY, double)
NILT_STYLE_STATE_READER(PatternOverlayKind, ImageEditorPatternOverlayKind)
NILT_STYLE_READER_PAIR(PatternOverlayColor, RGBAColor)
NILT_STYLE_READER_PAIR(PatternOverlayOpacity, double)
NILT_STYLE_READER_PAIR(PatternOverlayScale, double)
NILT_STYLE_READER_PAIR(PatternOverlayOffsetX, double)
NILT_STYLE_READER_PAIR(PatternOverlayOffsetY, double)
NILT_STYLE_ACTIVE_READER(SatinColor, RGBAColor)
NILT_STYLE_ACTIVE_READER(SatinOpacity, double)
NILT_STYLE_ACTIVE_READER(SatinDistance, double)
NILT_STYLE_ACTIVE_READER(SatinSize, double)
NILT_STYLE_ACTIVE_READER(SatinAngle, double)
NILT_STYLE_STATE_READER(SatinContour, ImageEditorLayerEffectContour)
NILT_STYLE_READER_PAIR(BevelHighlightColor, RGBAColor)
NILT_STYLE_READER_PAIR(BevelShadowColor, RGBAColor)
NILT_STYLE_READER_PAIR(BevelOpacity, double)
NILT_STYLE_READER_PAIR(BevelSize, double)
NILT_STYLE_READER_PAIR(BevelSoften, double)
NILT_STYLE_READER_PAIR(BevelAngle, double)
NILT_STYLE_STATE_READER(BevelDirection, ImageEditorBevelDirection)

#undef NILT_STYLE_READER_PAIR
#undef NILT_STYLE_STATE_READER
#undef NILT_STYLE_ACTIVE_READER

} // namespace nilt
