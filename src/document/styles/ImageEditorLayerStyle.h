#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillStyle.h"
#include "document/adjustments/ImageEditorPatternOverlayKind.h"
#include "document/styles/ImageEditorBevelDirection.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "document/styles/ImageEditorGlowTechnique.h"
#include "document/styles/ImageEditorInnerGlowSource.h"
#include "document/styles/ImageEditorStrokeFillType.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "pixels/ImageEditorLayerEffectContour.h"
#include "platform/RGBAColor.h"

#include <QPointF>
#include <QSizeF>

#include <concepts>
#include <optional>
#include <vector>

namespace nilt {

enum class ImageEditorLayerStyleEffect;
enum class ImageEditorLayerLightEffect;
struct ImageEditorProjectLayerStyle;

// A layer's effects: a master switch, a scale for every size, and the
// settings of ten effects (stroke, drop shadow, inner shadow, outer glow,
// inner glow, colour overlay, gradient overlay, pattern overlay, satin,
// bevel). Sizes are pixels of the layer's image; angles are degrees
// counter-clockwise from +x with y up. A rendered colour's own alpha is
// replaced by its effect's opacity. The record enforces no range: the editing
// operations keep values in range and the project reader clamps.
struct ImageEditorLayerStyle {
    bool effectsEnabled = true;
    double effectScale = 1; // clamped to 0.01...10 when applied

    bool strokeEnabled = false;
    RGBAColor strokeColor = RGBAColor::white();
    double strokeWidth = 3; // rendered rounded, at least 1
    ImageEditorStrokePosition strokePosition = ImageEditorStrokePosition::outside;
    double strokeOpacity = 1;
    ImageEditorStrokeFillType strokeFillType = ImageEditorStrokeFillType::color;
    RGBAColor strokeGradientStartColor = RGBAColor::white();
    RGBAColor strokeGradientEndColor = RGBAColor::black();
    ImageEditorGradientFillStyle strokeGradientStyle = ImageEditorGradientFillStyle::linear;
    double strokeGradientAngle = 0;
    ImageEditorPatternOverlayKind strokePatternKind = ImageEditorPatternOverlayKind::checkerboard;
    RGBAColor strokePatternColor = RGBAColor::white();
    double strokePatternScale = 14; // drawn clamped to 6...64
    QSizeF strokePatternOffset{0, 0};

    bool shadowEnabled = false;
    RGBAColor shadowColor = RGBAColor::black();
    double shadowOpacity = 0.35;
    double shadowBlur = 8;
    double shadowSpread = 0; // rendered rounded, negative as 0
    double shadowNoise = 0;
    ImageEditorLayerEffectContour shadowContour = ImageEditorLayerEffectContour::linear;
    double shadowDistance = 10;
    double shadowAngle = -45;
    bool shadowUsesGlobalLight = true;
    // Stored beside distance and angle; rendering and the margin use those.
    QSizeF shadowOffset{7, -7};

    bool innerShadowEnabled = false;
    RGBAColor innerShadowColor = RGBAColor::black();
    double innerShadowOpacity = 0.35;
    double innerShadowBlur = 8;
    double innerShadowChoke = 0;
    double innerShadowNoise = 0;
    ImageEditorLayerEffectContour innerShadowContour = ImageEditorLayerEffectContour::linear;
    double innerShadowDistance = 7;
    double innerShadowAngle = -45;
    bool innerShadowUsesGlobalLight = true;

    bool outerGlowEnabled = false;
    RGBAColor outerGlowColor = RGBAColor::systemYellow();
    double outerGlowOpacity = 0.42;
    double outerGlowBlur = 10; // blur radius, or falloff distance for `precise`
    double outerGlowSpread = 3;
    ImageEditorGlowTechnique outerGlowTechnique = ImageEditorGlowTechnique::softer;
    double outerGlowNoise = 0;
    ImageEditorLayerEffectContour outerGlowContour = ImageEditorLayerEffectContour::linear;
    double outerGlowRange = 0.5; // clamped to 0.01...1 when drawn
    double outerGlowJitter = 0;

    bool innerGlowEnabled = false;
    RGBAColor innerGlowColor = RGBAColor::systemCyan();
    double innerGlowOpacity = 0.36;
    double innerGlowBlur = 8;
    double innerGlowChoke = 2;
    ImageEditorGlowTechnique innerGlowTechnique = ImageEditorGlowTechnique::softer;
    double innerGlowNoise = 0;
    ImageEditorInnerGlowSource innerGlowSource = ImageEditorInnerGlowSource::edge;
    ImageEditorLayerEffectContour innerGlowContour = ImageEditorLayerEffectContour::linear;
    double innerGlowRange = 0.5;
    double innerGlowJitter = 0;

    bool colorOverlayEnabled = false;
    RGBAColor colorOverlayColor = RGBAColor::systemRed();
    double colorOverlayOpacity = 0.55;

    bool gradientOverlayEnabled = false;
    RGBAColor gradientOverlayStartColor = RGBAColor::systemRed();
    RGBAColor gradientOverlayEndColor = RGBAColor::white();
    double gradientOverlayOpacity = 0.55;
    ImageEditorBlendMode gradientOverlayBlendMode = ImageEditorBlendMode::normal;
    ImageEditorGradientFillStyle gradientOverlayStyle = ImageEditorGradientFillStyle::linear;
    double gradientOverlayScale = 1;
    double gradientOverlayAngle = 0;
    bool gradientOverlayReverse = false;
    bool gradientOverlayDither = false;
    std::optional<std::vector<ImageEditorGradientColorStop>> gradientOverlayColorStops;
    // Unit coordinates of the layer; rendered clamped to -4...5 (non-finite 0.5).
    QPointF gradientOverlayCenter{0.5, 0.5};

    bool patternOverlayEnabled = false;
    ImageEditorPatternOverlayKind patternOverlayKind = ImageEditorPatternOverlayKind::checkerboard;
    RGBAColor patternOverlayColor = RGBAColor::white();
    double patternOverlayOpacity = 0.45; // drawn clamped to 0.05...1
    double patternOverlayScale = 14; // drawn clamped to 6...64
    QSizeF patternOverlayOffset{0, 0};

    bool satinEnabled = false;
    RGBAColor satinColor = RGBAColor::black();
    double satinOpacity = 0.35;
    double satinDistance = 8; // at least 1 when drawn
    double satinSize = 6;
    double satinAngle = 19; // never the global light
    bool satinInvert = false;
    ImageEditorLayerEffectContour satinContour = ImageEditorLayerEffectContour::linear;

    bool bevelEnabled = false;
    RGBAColor bevelHighlightColor = RGBAColor::white();
    RGBAColor bevelShadowColor = RGBAColor::black();
    double bevelOpacity = 0.38;
    double bevelSize = 4; // rendered rounded, at least 1
    double bevelSoften = 0;
    double bevelAngle = -45;
    bool bevelUsesGlobalLight = true;
    ImageEditorBevelDirection bevelDirection = ImageEditorBevelDirection::up;

    static constexpr double minimumEffectScale = 0.01;
    static constexpr double maximumEffectScale = 10;

    // (distance·cos angle, distance·sin angle), angle in degrees.
    static QPointF polarOffset(double distance, double angleDegrees);
    // √(dx² + dy²) and atan2(dy, dx) in degrees: an edited offset back into
    // distance and angle.
    static double vectorLength(double dx, double dy);
    static double vectorAngleDegrees(double dx, double dy);

    // Styles are compared through their project form elsewhere; value
    // equality here serves document comparisons (undo, tests).
    // Defined once beside the record: inline, every file that copies, moves or
    // compares one would compile the whole member list again.
    ImageEditorLayerStyle();
    ImageEditorLayerStyle(const ImageEditorLayerStyle&);
    ImageEditorLayerStyle(ImageEditorLayerStyle&&) noexcept;
    ImageEditorLayerStyle& operator=(const ImageEditorLayerStyle&);
    ImageEditorLayerStyle& operator=(ImageEditorLayerStyle&&) noexcept;
    ~ImageEditorLayerStyle();
    friend bool operator==(const ImageEditorLayerStyle&, const ImageEditorLayerStyle&);
    // A stored style's values are as a file held them: it opens through
    // layerStyle(), which defaults and clamps them. (Templates, so that
    // `style = {}` still means the defaults.)
    template <std::same_as<ImageEditorProjectLayerStyle> Stored>
    ImageEditorLayerStyle(const Stored&) = delete;
    template <std::same_as<ImageEditorProjectLayerStyle> Stored>
    ImageEditorLayerStyle& operator=(const Stored&) = delete;
};

// An effect's own switch.
bool& enabledFlag(ImageEditorLayerStyle& style, ImageEditorLayerStyleEffect effect);
bool enabledFlag(const ImageEditorLayerStyle& style, ImageEditorLayerStyleEffect effect);
// The effects switched on, in their list order.
std::vector<ImageEditorLayerStyleEffect> enabledEffects(const ImageEditorLayerStyle& style);
// Any of the ten effects enabled, whatever the master switch says.
bool hasEnabledEffect(const ImageEditorLayerStyle& style);
// The master switch on and some effect enabled.
bool hasVisibleEffect(const ImageEditorLayerStyle& style);

// A light effect's link to the document's global light.
bool& usesGlobalLightFlag(ImageEditorLayerStyle& style, ImageEditorLayerLightEffect effect);
bool usesGlobalLightFlag(const ImageEditorLayerStyle& style, ImageEditorLayerLightEffect effect);
// Switches the light effect on at its own angle `degrees`; the drop
// shadow's offset follows.
void setOwnLightAngle(ImageEditorLayerStyle& style, ImageEditorLayerLightEffect effect, double degrees);

// A copy with the effect scale folded into every size. The scale is clamped
// to 0.01...10 first; within 0.0001 of 1 the copy is the style unchanged,
// otherwise the copy's scale is 1.
ImageEditorLayerStyle effectScaled(const ImageEditorLayerStyle& style);

// The whole pixels the effects can reach beyond the layer's image on every
// side (0 when nothing is visible, otherwise at least 2), computed on the
// scaled copy. Effects that take the global light use the given angle.
int effectMargin(const ImageEditorLayerStyle& style, std::optional<double> globalLightAngle);
int effectMarginIgnoringGlobalLight(const ImageEditorLayerStyle& style);

// The global angle when the effect takes the global light and one is given,
// else the effect's own angle.
double effectiveAngle(const ImageEditorLayerStyle& style, ImageEditorLayerLightEffect effect,
                      std::optional<double> globalLightAngle);

// The drop shadow's offset: shadowDistance along the effective angle.
QPointF shadowVector(const ImageEditorLayerStyle& style, std::optional<double> globalLightAngle);
QPointF shadowVectorFromOwnAngle(const ImageEditorLayerStyle& style);

} // namespace nilt
