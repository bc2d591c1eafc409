#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillStyle.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "platform/RGBAColor.h"
#include "styles/ImageEditorLayerStyleTargets.h"

#include <functional>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// The parameter setters of the layer style: each changes one field on every
// style target, switches the effect's own flag on (never `effectsEnabled`),
// limits numbers to the field's range (refusing a non-finite one with
// "operationFailed") and returns
// the number of layers whose stored style changed. No target: status
// "layerLocked"; nothing changed: "operationFailed"; both return 0 and leave
// document, undo and history alone. Otherwise one undo step, one write and
// one history entry "imageEditor.history.layerStyle".

// What a change may read besides the style it edits.
struct ImageEditorLayerStyleChangeContext {
    RGBAColor foreground;
    RGBAColor background;
    double globalLightAngle = -45;
};

using ImageEditorLayerStyleChange =
    std::function<void(ImageEditorLayerStyle&, const ImageEditorLayerStyleChangeContext&)>;

// The shared procedure: the change applied to a copy of each target's style.
int updateLayerStyleTargets(ImageEditorViewModel& viewModel, const ImageEditorLayerStyleChange& change);

// The default colour rules: the view model's colour when its alpha is above
// 0.01, else the fallback.
RGBAColor colorOrFallback(const RGBAColor& color, const RGBAColor& fallback);

// Limited to at most hi, then to at least lo; NaN gives hi.
double clampedStyleValue(double value, double lo, double hi);
// The remainder of division by 360, its sign kept.
double wrappedDegrees(double degrees);

int setLayerStyleStrokeColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStyleStrokeColorFromForeground(ImageEditorViewModel& viewModel);
int setLayerStyleStrokeWidth(ImageEditorViewModel& viewModel, double width);
int setLayerStyleStrokePosition(ImageEditorViewModel& viewModel, ImageEditorStrokePosition position);
int setLayerStyleStrokeOpacity(ImageEditorViewModel& viewModel, double opacity);
int setLayerStyleStrokeFillType(ImageEditorViewModel& viewModel, ImageEditorStrokeFillType fillType);
int setLayerStyleStrokeGradientStartColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStyleStrokeGradientEndColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStyleStrokeGradientStyle(ImageEditorViewModel& viewModel, ImageEditorGradientFillStyle style);
// Refuses a non-finite angle ("operationFailed", 0) instead of storing NaN.
int setLayerStyleStrokeGradientAngle(ImageEditorViewModel& viewModel, double degrees);
int setLayerStyleStrokePatternKind(ImageEditorViewModel& viewModel, ImageEditorPatternOverlayKind kind);
int setLayerStyleStrokePatternColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStyleStrokePatternScale(ImageEditorViewModel& viewModel, double scale);
int setLayerStyleStrokePatternOffsetX(ImageEditorViewModel& viewModel, double x);
int setLayerStyleStrokePatternOffsetY(ImageEditorViewModel& viewModel, double y);

int setLayerStyleShadowColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStyleShadowColorFromForeground(ImageEditorViewModel& viewModel);
int setLayerStyleShadowOpacity(ImageEditorViewModel& viewModel, double opacity);
int setLayerStyleShadowBlur(ImageEditorViewModel& viewModel, double blur);
int setLayerStyleShadowSpread(ImageEditorViewModel& viewModel, double spread);
int setLayerStyleShadowNoise(ImageEditorViewModel& viewModel, double noise);
int setLayerStyleShadowContour(ImageEditorViewModel& viewModel, ImageEditorLayerEffectContour contour);
int setLayerStyleShadowDistance(ImageEditorViewModel& viewModel, double distance);
int setLayerStyleUsesGlobalLight(ImageEditorViewModel& viewModel, bool usesGlobalLight,
                                 ImageEditorLayerLightEffect effect);
int setLayerStyleShadowOffsetX(ImageEditorViewModel& viewModel, double x);
int setLayerStyleShadowOffsetY(ImageEditorViewModel& viewModel, double y);

int setLayerStyleInnerShadowOpacity(ImageEditorViewModel& viewModel, double opacity);
int setLayerStyleInnerShadowBlur(ImageEditorViewModel& viewModel, double blur);
int setLayerStyleInnerShadowChoke(ImageEditorViewModel& viewModel, double choke);
int setLayerStyleInnerShadowNoise(ImageEditorViewModel& viewModel, double noise);
int setLayerStyleInnerShadowContour(ImageEditorViewModel& viewModel, ImageEditorLayerEffectContour contour);
int setLayerStyleInnerShadowDistance(ImageEditorViewModel& viewModel, double distance);

int setLayerStyleOuterGlowColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStyleOuterGlowOpacity(ImageEditorViewModel& viewModel, double opacity);
int setLayerStyleOuterGlowBlur(ImageEditorViewModel& viewModel, double blur);
int setLayerStyleOuterGlowSpread(ImageEditorViewModel& viewModel, double spread);
int setLayerStyleOuterGlowTechnique(ImageEditorViewModel& viewModel, ImageEditorGlowTechnique technique);
int setLayerStyleOuterGlowNoise(ImageEditorViewModel& viewModel, double noise);
int setLayerStyleOuterGlowContour(ImageEditorViewModel& viewModel, ImageEditorLayerEffectContour contour);
int setLayerStyleOuterGlowRange(ImageEditorViewModel& viewModel, double range);
int setLayerStyleOuterGlowJitter(ImageEditorViewModel& viewModel, double jitter);

int setLayerStyleInnerGlowColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStyleInnerGlowOpacity(ImageEditorViewModel& viewModel, double opacity);
int setLayerStyleInnerGlowBlur(ImageEditorViewModel& viewModel, double blur);
int setLayerStyleInnerGlowChoke(ImageEditorViewModel& viewModel, double choke);
int setLayerStyleInnerGlowTechnique(ImageEditorViewModel& viewModel, ImageEditorGlowTechnique technique);
int setLayerStyleInnerGlowNoise(ImageEditorViewModel& viewModel, double noise);
int setLayerStyleInnerGlowSource(ImageEditorViewModel& viewModel, ImageEditorInnerGlowSource source);
int setLayerStyleInnerGlowContour(ImageEditorViewModel& viewModel, ImageEditorLayerEffectContour contour);
int setLayerStyleInnerGlowRange(ImageEditorViewModel& viewModel, double range);
int setLayerStyleInnerGlowJitter(ImageEditorViewModel& viewModel, double jitter);

int setLayerStyleColorOverlayColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStyleColorOverlayOpacity(ImageEditorViewModel& viewModel, double opacity);

// One operation for both ends of the gradient overlay: `start` picks the end.
int setLayerStyleGradientOverlayEndpointColor(ImageEditorViewModel& viewModel, const RGBAColor& color, bool start);
int setLayerStyleGradientOverlayStartColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStyleGradientOverlayEndColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStyleGradientOverlayOpacity(ImageEditorViewModel& viewModel, double opacity);
// Refuses passThrough ("operationFailed", 0) before reading any target.
int setLayerStyleGradientOverlayBlendMode(ImageEditorViewModel& viewModel, ImageEditorBlendMode mode);
int setLayerStyleGradientOverlayStyle(ImageEditorViewModel& viewModel, ImageEditorGradientFillStyle style);
int setLayerStyleGradientOverlayScale(ImageEditorViewModel& viewModel, double scale);
int setLayerStyleGradientOverlayReverse(ImageEditorViewModel& viewModel, bool reverse);
int setLayerStyleGradientOverlayDither(ImageEditorViewModel& viewModel, bool dither);
int setLayerStyleGradientOverlayColorStops(ImageEditorViewModel& viewModel,
                                           const std::vector<ImageEditorGradientColorStop>& stops);
int setLayerStyleGradientOverlayCenterX(ImageEditorViewModel& viewModel, double x);
int setLayerStyleGradientOverlayCenterY(ImageEditorViewModel& viewModel, double y);
// The inspector's toggles: on unless every target already has the flag.
int toggleLayerStyleGradientOverlayReverse(ImageEditorViewModel& viewModel);
int toggleLayerStyleGradientOverlayDither(ImageEditorViewModel& viewModel);

int setLayerStylePatternOverlayKind(ImageEditorViewModel& viewModel, ImageEditorPatternOverlayKind kind);
int setLayerStylePatternOverlayColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStylePatternOverlayOpacity(ImageEditorViewModel& viewModel, double opacity);
int setLayerStylePatternOverlayScale(ImageEditorViewModel& viewModel, double scale);
int setLayerStylePatternOverlayOffsetX(ImageEditorViewModel& viewModel, double x);
int setLayerStylePatternOverlayOffsetY(ImageEditorViewModel& viewModel, double y);

int setLayerStyleSatinColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStyleSatinColorFromForeground(ImageEditorViewModel& viewModel);
int setLayerStyleSatinOpacity(ImageEditorViewModel& viewModel, double opacity);
int setLayerStyleSatinDistance(ImageEditorViewModel& viewModel, double distance);
int setLayerStyleSatinSize(ImageEditorViewModel& viewModel, double size);
// Refuses a non-finite angle ("operationFailed", 0) instead of storing NaN.
int setLayerStyleSatinAngle(ImageEditorViewModel& viewModel, double degrees);
int setLayerStyleSatinInvert(ImageEditorViewModel& viewModel, bool invert);
int toggleLayerStyleSatinInvert(ImageEditorViewModel& viewModel);
int setLayerStyleSatinContour(ImageEditorViewModel& viewModel, ImageEditorLayerEffectContour contour);

int setLayerStyleBevelHighlightColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStyleBevelShadowColor(ImageEditorViewModel& viewModel, const RGBAColor& color);
int setLayerStyleBevelOpacity(ImageEditorViewModel& viewModel, double opacity);
int setLayerStyleBevelSize(ImageEditorViewModel& viewModel, double size);
int setLayerStyleBevelSoften(ImageEditorViewModel& viewModel, double soften);
int setLayerStyleBevelDirection(ImageEditorViewModel& viewModel, ImageEditorBevelDirection direction);

} // namespace nilt
