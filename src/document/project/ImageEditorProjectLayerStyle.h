#pragma once

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillStyle.h"
#include "document/project/ImageEditorProjectColor.h"
#include "document/styles/ImageEditorBevelDirection.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "document/styles/ImageEditorGlowTechnique.h"
#include "document/styles/ImageEditorInnerGlowSource.h"
#include "document/styles/ImageEditorPatternOverlayKind.h"
#include "document/styles/ImageEditorStrokeFillType.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "pixels/ImageEditorLayerEffectContour.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QPointF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace nilt {

struct ImageEditorLayerStyle;

// The stored form of a layer's effects, shared by project files and layer
// style presets: the editor style's 96 fields with project colours, 48 of
// them optional so that a file may leave them out. The record holds what
// was read; defaults and clamping belong to the conversion into the editor
// style.
struct ImageEditorProjectLayerStyle {
    std::optional<bool> effectsEnabled;
    std::optional<double> effectScale;
    bool strokeEnabled = false;
    ImageEditorProjectColor strokeColor;
    double strokeWidth = 0;
    std::optional<ImageEditorStrokePosition> strokePosition;
    std::optional<double> strokeOpacity;
    std::optional<ImageEditorStrokeFillType> strokeFillType;
    std::optional<ImageEditorProjectColor> strokeGradientStartColor;
    std::optional<ImageEditorProjectColor> strokeGradientEndColor;
    std::optional<ImageEditorGradientFillStyle> strokeGradientStyle;
    std::optional<double> strokeGradientAngle;
    std::optional<ImageEditorPatternOverlayKind> strokePatternKind;
    std::optional<ImageEditorProjectColor> strokePatternColor;
    std::optional<double> strokePatternScale;
    std::optional<QSizeF> strokePatternOffset;
    bool shadowEnabled = false;
    ImageEditorProjectColor shadowColor;
    double shadowOpacity = 0;
    double shadowBlur = 0;
    std::optional<double> shadowSpread;
    std::optional<double> shadowNoise;
    std::optional<ImageEditorLayerEffectContour> shadowContour;
    std::optional<double> shadowDistance;
    std::optional<double> shadowAngle;
    std::optional<bool> shadowUsesGlobalLight;
    QSizeF shadowOffset;
    bool innerShadowEnabled = false;
    ImageEditorProjectColor innerShadowColor;
    double innerShadowOpacity = 0;
    double innerShadowBlur = 0;
    std::optional<double> innerShadowChoke;
    std::optional<double> innerShadowNoise;
    std::optional<ImageEditorLayerEffectContour> innerShadowContour;
    double innerShadowDistance = 0;
    double innerShadowAngle = 0;
    std::optional<bool> innerShadowUsesGlobalLight;
    bool outerGlowEnabled = false;
    ImageEditorProjectColor outerGlowColor;
    double outerGlowOpacity = 0;
    double outerGlowBlur = 0;
    double outerGlowSpread = 0;
    std::optional<ImageEditorGlowTechnique> outerGlowTechnique;
    std::optional<double> outerGlowNoise;
    std::optional<ImageEditorLayerEffectContour> outerGlowContour;
    std::optional<double> outerGlowRange;
    std::optional<double> outerGlowJitter;
    bool innerGlowEnabled = false;
    ImageEditorProjectColor innerGlowColor;
    double innerGlowOpacity = 0;
    double innerGlowBlur = 0;
    double innerGlowChoke = 0;
    std::optional<ImageEditorGlowTechnique> innerGlowTechnique;
    std::optional<double> innerGlowNoise;
    std::optional<ImageEditorInnerGlowSource> innerGlowSource;
    std::optional<ImageEditorLayerEffectContour> innerGlowContour;
    std::optional<double> innerGlowRange;
    std::optional<double> innerGlowJitter;
    bool colorOverlayEnabled = false;
    ImageEditorProjectColor colorOverlayColor;
    double colorOverlayOpacity = 0;
    bool gradientOverlayEnabled = false;
    ImageEditorProjectColor gradientOverlayStartColor;
    ImageEditorProjectColor gradientOverlayEndColor;
    double gradientOverlayOpacity = 0;
    std::optional<ImageEditorBlendMode> gradientOverlayBlendMode;
    std::optional<ImageEditorGradientFillStyle> gradientOverlayStyle;
    std::optional<double> gradientOverlayScale;
    double gradientOverlayAngle = 0;
    std::optional<bool> gradientOverlayReverse;
    std::optional<bool> gradientOverlayDither;
    std::optional<std::vector<ImageEditorGradientColorStop>> gradientOverlayColorStops;
    std::optional<QPointF> gradientOverlayCenter;
    bool patternOverlayEnabled = false;
    ImageEditorPatternOverlayKind patternOverlayKind = ImageEditorPatternOverlayKind::checkerboard;
    ImageEditorProjectColor patternOverlayColor;
    double patternOverlayOpacity = 0;
    double patternOverlayScale = 0;
    std::optional<QSizeF> patternOverlayOffset;
    bool satinEnabled = false;
    ImageEditorProjectColor satinColor;
    double satinOpacity = 0;
    double satinDistance = 0;
    double satinSize = 0;
    double satinAngle = 0;
    std::optional<bool> satinInvert;
    std::optional<ImageEditorLayerEffectContour> satinContour;
    bool bevelEnabled = false;
    ImageEditorProjectColor bevelHighlightColor;
    ImageEditorProjectColor bevelShadowColor;
    double bevelOpacity = 0;
    double bevelSize = 0;
    std::optional<double> bevelSoften;
    std::optional<double> bevelAngle;
    std::optional<bool> bevelUsesGlobalLight;
    std::optional<ImageEditorBevelDirection> bevelDirection;

    // Every field filled (the colour stops only when the style has them);
    // the shadow offset is written from distance and angle, not copied.
    static ImageEditorProjectLayerStyle make(const ImageEditorLayerStyle& style);

    // All 96 fields: numbers exactly, an absent optional equal only to an
    // absent one.
    friend bool operator==(const ImageEditorProjectLayerStyle& a, const ImageEditorProjectLayerStyle& b);
};

// The editor style: absent fields at their defaults, the ranged ones
// clamped (upper bound first), the shadow's distance and angle taken from
// the stored offset when missing and the offset recomputed from them, a
// passThrough overlay blend mode made normal, the overlay centre clamped.
// Values the table keeps as stored (stroke width, opacities and blurs of
// shadows and glows, satin, bevel size) are fitted where effects render.
ImageEditorLayerStyle layerStyle(const ImageEditorProjectLayerStyle& projectStyle);

// The keys are the field names; optional fields only when present.
QJsonObject toJson(const ImageEditorProjectLayerStyle& style);
// Every required key must be present and not null, with a value of its
// type; an enumeration text must name a case.
template <>
std::expected<ImageEditorProjectLayerStyle, QString> fromJson<ImageEditorProjectLayerStyle>(const QJsonValue& value);

} // namespace nilt
