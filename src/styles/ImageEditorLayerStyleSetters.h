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

// The layer style's setters change one setting on every style target,
// switch the effect's own flag on (never the master switch) and return the
// number of layers whose stored style changed. No target: the status says
// why; nothing changed: "layerStyleUnchanged"; both return 0 and leave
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

// Refuses a value that is not finite ("valueNotFinite") and returns 0.
int refuseLayerStyleSetting(ImageEditorViewModel& viewModel);

// The effect's colours from the editor's colours, as toggling it on takes
// them; a stroke's those of its fill type.
void seedLayerStyleColors(ImageEditorLayerStyle& style, ImageEditorLayerStyleEffect effect,
                          const ImageEditorLayerStyleChangeContext& context);

// Switches the effect on before a setter writes its value; a stroke setting
// of one fill type makes that type the layer's, filling in its colours when
// the layer had another.
void switchLayerStyleEffectOn(ImageEditorLayerStyle& style, ImageEditorLayerStyleEffect effect,
                              std::optional<ImageEditorStrokeFillType> strokeFill,
                              const ImageEditorLayerStyleChangeContext& context);

// The setters that move more than their own field.
int setLayerStyleShadowDistance(ImageEditorViewModel& viewModel, double distance);
// One component of the drawn offset; the shadow stops following the global light.
int setLayerStyleShadowOffsetComponent(ImageEditorViewModel& viewModel, double value, bool vertical);
int setLayerStyleUsesGlobalLight(ImageEditorViewModel& viewModel, bool usesGlobalLight,
                                 ImageEditorLayerLightEffect effect);
// One operation for both ends of the gradient overlay: `start` picks the end.
// The colour is made opaque, and the stop list's end follows.
int setLayerStyleGradientOverlayEndpointColor(ImageEditorViewModel& viewModel, const RGBAColor& color, bool start);
int setLayerStyleGradientOverlayColorStops(ImageEditorViewModel& viewModel,
                                           const std::vector<ImageEditorGradientColorStop>& stops);
// One component of the centre, the other clamped as well.
int setLayerStyleGradientOverlayCenterComponent(ImageEditorViewModel& viewModel, double value, bool vertical);

} // namespace nilt
