/*
 * Checks the numbers behind layer effects: which effects are on, how far they reach past the
 * layer, how scales and light angles apply, and which defaults a new style has. The tests set
 * fields on a default style and call free functions that read it, so many expected values rest on
 * defaults such as a stroke width of 3. The last test gives the numeric fields distinct values
 * through the stored JSON form and compares scaled and bounded copies with a fixture byte for
 * byte. Changing a default or a stored key therefore moves results in several tests.
 */
#include "document/ImageEditorDocument.h"
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "document/styles/ImageEditorLayerStyleEffect.h"
#include "document/styles/ImageEditorLayerStyleRenderBounds.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "pixels/ImageEditorLayerEffectContour.h"
#include "render/import/ImageEditorLayerStyleScaling.h"
#include "styles/ImageEditorLayerResizeHandle.h"
#include "support/SourcePaths.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using Style = ImageEditorLayerStyle;

TEST(LayerStyle, EnabledAndVisibleEffects)
{
    Style style;
    EXPECT_FALSE(hasEnabledEffect(style));
    EXPECT_FALSE(hasVisibleEffect(style));
    EXPECT_EQ(effectMargin(style, -45), 0);

    using Effect = ImageEditorLayerStyleEffect;
    // Pairs a switch, as a pointer to member, with the effect it stands for, so one loop can drive
    // them. An effect missing from this table is not covered by the loop.
    const std::pair<bool Style::*, Effect> switches[] = {
        {&Style::strokeEnabled, Effect::stroke},
        {&Style::shadowEnabled, Effect::shadow},
        {&Style::innerShadowEnabled, Effect::innerShadow},
        {&Style::outerGlowEnabled, Effect::outerGlow},
        {&Style::innerGlowEnabled, Effect::innerGlow},
        {&Style::colorOverlayEnabled, Effect::colorOverlay},
        {&Style::gradientOverlayEnabled, Effect::gradientOverlay},
        {&Style::patternOverlayEnabled, Effect::patternOverlay},
        {&Style::satinEnabled, Effect::satin},
        {&Style::bevelEnabled, Effect::bevel},
    };
    for (const auto& [flag, effect] : switches) {
        Style one;
        one.*flag = true;
        // Exactly one effect may be listed, which catches two switches mapped to the same effect
        // or to each other's.
        EXPECT_EQ(enabledEffects(one), std::vector{effect}) << toString(effect).toStdString();
        EXPECT_TRUE(enabledFlag(one, effect));
        // On a style that can be changed, enabledFlag gives a reference to the field itself, so
        // the assignment must show through the member pointer below.
        enabledFlag(one, effect) = false;
        EXPECT_FALSE(one.*flag);
        one.*flag = true;
        EXPECT_TRUE(hasVisibleEffect(one));
        // The style's main switch hides the effects without clearing their own switches: they
        // still count as enabled, but not as visible, and need no margin.
        one.effectsEnabled = false;
        EXPECT_TRUE(hasEnabledEffect(one));
        EXPECT_FALSE(hasVisibleEffect(one));
        EXPECT_EQ(effectMargin(one, -45), 0);
    }
}

TEST(LayerStyle, EffectMargins)
{
    struct Case {
        const char* label;
        void (*setUp)(Style&);
        // The document's light angle; without one, the effect's own angle is used.
        std::optional<double> light;
        int margin;
    };
    // The margins add up from the defaults plus 2 pixels. A shadow takes twice its blur of 8 and
    // the longer side of its offset: 10 at -45 degrees is 7.07, rounded up to 8, so 16 + 8 + 2 =
    // 26. A stroke adds the part of its width outside the edge: 3, 2 or 0 for outside, centre or
    // inside.
    const Case cases[] = {
        {"colour overlay only", [](Style& s) { s.colorOverlayEnabled = true; }, -45, 2},
        {"shadow, global light", [](Style& s) { s.shadowEnabled = true; }, -45, 26},
        {"shadow scaled by 2",
         [](Style& s) {
             s.shadowEnabled = true;
             // The scale applies before rounding: 2 * 16 for the blur, 14.14 rounded up to 15 for
             // the offset, and 2 make 49, not twice 26.
             s.effectScale = 2;
         },
         -45, 49},
        {"shadow own angle 0",
         [](Style& s) {
             s.shadowEnabled = true;
             // At angle 0 the whole distance of 10 lies along one axis, so 16 + 10 + 2 = 28. This
             // applies because no global light is passed.
             s.shadowAngle = 0;
         },
         std::nullopt, 28},
        {"shadow ignores own angle under global light",
         [](Style& s) {
             s.shadowEnabled = true;
             s.shadowAngle = 0;
         },
         -45, 26},
        {"stroke outside", [](Style& s) { s.strokeEnabled = true; }, -45, 5},
        {"stroke centre",
         [](Style& s) {
             s.strokeEnabled = true;
             // Half of 3 is 1.5, and the outside part rounds up to 2, so the margin is 2 + 2.
             s.strokePosition = ImageEditorStrokePosition::center;
         },
         -45, 4},
        {"stroke inside",
         [](Style& s) {
             s.strokeEnabled = true;
             s.strokePosition = ImageEditorStrokePosition::inside;
         },
         -45, 2},
        {"outer glow", [](Style& s) { s.outerGlowEnabled = true; }, -45, 25},
        // A stored size is bounded by the largest the editor can set (40 at
        // scale 10): spread 3 + 2 × 400 + 2.
        {"absurd blur is bounded",
         [](Style& s) {
             s.outerGlowEnabled = true;
             s.outerGlowBlur = 1e300;
         },
         -45, 805},
        {"NaN blur counts as none, the spread still does",
         [](Style& s) {
             s.outerGlowEnabled = true;
             // The blur drops out and 3 + 0 + 2 remains. A NaN let through would spoil the sum and
             // its conversion to a whole number.
             s.outerGlowBlur = std::numeric_limits<double>::quiet_NaN();
         },
         -45, 5},
    };
    for (const Case& c : cases) {
        Style style;
        c.setUp(style);
        EXPECT_EQ(effectMargin(style, c.light), c.margin) << c.label;
    }
}

TEST(LayerStyle, EffectScaledCopy)
{
    Style style;
    style.effectScale = 2;
    style.shadowOffset = QSizeF(7, -7);
    style.shadowOpacity = 0.5;
    style.shadowAngle = 30;
    // The copy has the scale worked into its sizes and its own scale set to 1, so it can be used
    // without multiplying again.
    const Style scaled = effectScaled(style);
    EXPECT_EQ(scaled.effectScale, 1);
    EXPECT_EQ(scaled.strokeWidth, 6);
    EXPECT_EQ(scaled.shadowOffset, QSizeF(14, -14));
    EXPECT_EQ(scaled.bevelSoften, 0);
    // The gradient's scale is a factor and not a length, but it follows the effect scale as well,
    // from 1 to 2.
    EXPECT_EQ(scaled.gradientOverlayScale, 2);
    // Opacity and angle are not sizes and must pass through unchanged.
    EXPECT_EQ(scaled.shadowOpacity, 0.5);
    EXPECT_EQ(scaled.shadowAngle, 30);
    // A second application changes nothing, because the first left the scale at 1.
    EXPECT_EQ(effectScaled(scaled), scaled);

    struct Case {
        double scale;
        double strokeWidth;
    };
    // The scale is held between 0.01 and 10, seen on a stroke of 3: 0 gives 3 * 0.01 = 0.03 and 25
    // gives 3 * 10 = 30. NaN counts as 1.
    for (const Case c : {Case{0, 0.03}, Case{25, 30}, Case{std::numeric_limits<double>::quiet_NaN(), 3}}) {
        Style s;
        s.effectScale = c.scale;
        EXPECT_DOUBLE_EQ(effectScaled(s).strokeWidth, c.strokeWidth) << c.scale;
    }
    Style nearOne;
    nearOne.effectScale = 1.00005;
    // So close to 1 the style is returned as it is, with its scale kept and not reset to 1.
    EXPECT_EQ(effectScaled(nearOne).effectScale, 1.00005);
}

TEST(LayerStyle, AnglesAndVectors)
{
    Style style;
    using Light = ImageEditorLayerLightEffect;
    // Without a document light the shadow falls back to its own angle, -45 by default, even though
    // it is set to follow the global one.
    EXPECT_EQ(effectiveAngle(style, Light::shadow, std::nullopt), -45);
    EXPECT_EQ(effectiveAngle(style, Light::shadow, 30), 30);
    style.bevelUsesGlobalLight = false;
    style.bevelAngle = 12;
    EXPECT_EQ(effectiveAngle(style, Light::bevel, 30), 12);
    // The bevel's switch was turned off above; the inner shadow has its own and still follows the
    // document.
    EXPECT_EQ(effectiveAngle(style, Light::innerShadow, 60), 60);
    style.innerShadowUsesGlobalLight = false;
    style.innerShadowAngle = 33;
    EXPECT_EQ(effectiveAngle(style, Light::innerShadow, 60), 33);

    const QPointF v = shadowVector(style, 90);
    // The cosine of 90 degrees is not exactly zero in doubles, so this one needs a tolerance.
    EXPECT_NEAR(v.x(), 0, 1e-12);
    EXPECT_DOUBLE_EQ(v.y(), 10);
    const QPointF own = shadowVectorFromOwnAngle(style);
    // Length and angle undo the vector: they must give back the distance of 10 and the angle of
    // -45 it was built from.
    EXPECT_DOUBLE_EQ(Style::vectorLength(own.x(), own.y()), 10);
    EXPECT_DOUBLE_EQ(Style::vectorAngleDegrees(own.x(), own.y()), -45);
}

// A drop shadow switched on as it comes: black at 35 %, blurred by 8,
// 10 px along the document's light, which falls at -45 degrees: 7 px right
// and 7 px down on screen.
TEST(LayerStyle, DropShadowDefaults)
{
    const Style style;
    const std::pair<const char*, double Style::*> numbers[] = {
        {"opacity", &Style::shadowOpacity}, {"blur", &Style::shadowBlur},         {"spread", &Style::shadowSpread},
        {"noise", &Style::shadowNoise},     {"distance", &Style::shadowDistance}, {"angle", &Style::shadowAngle},
    };
    // Matched to the table above by position, so an entry added to one has to go at the same place
    // in the other.
    const double expected[] = {0.35, 8, 0, 0, 10, -45};
    for (std::size_t i = 0; i < std::size(numbers); ++i)
        EXPECT_EQ(style.*numbers[i].second, expected[i]) << numbers[i].first;
    EXPECT_FALSE(style.shadowEnabled);
    EXPECT_EQ(style.shadowColor, RGBAColor::black());
    EXPECT_EQ(style.shadowContour, ImageEditorLayerEffectContour::linear);
    EXPECT_TRUE(style.shadowUsesGlobalLight);
    EXPECT_EQ(style.shadowOffset, QSizeF(7, -7));
    EXPECT_EQ(ImageEditorDocument().globalLightAngle, -45);
    // The vector is worked out from distance and angle, 10 * cos(45) = 7.071, while the held
    // offset is the whole-number pair 7 and -7.
    const QPointF along = shadowVector(style, ImageEditorDocument().globalLightAngle);
    EXPECT_NEAR(along.x(), 7.071, 1e-3);
    EXPECT_NEAR(along.y(), -7.071, 1e-3) << "y points up";
}

TEST(LayerStyleEnums, ContourStrokeWidthsAndHandles)
{
    using C = ImageEditorLayerEffectContour;
    EXPECT_NEAR(curveValue(C::soft, 0.5), 0.3078, 1e-4);
    EXPECT_NEAR(curveValue(C::steep, 0.5), 0.6830, 1e-4);
    EXPECT_NEAR(curveValue(C::cone, 1), 0, 1e-12);
    EXPECT_DOUBLE_EQ(curveValue(C::ring, 0.25), 1);
    // Input outside 0 to 1 is held to the ends of that range before the curve is read, and NaN
    // reads as 0.
    EXPECT_EQ(curveValue(C::linear, -2), 0);
    EXPECT_EQ(curveValue(C::steep, 3), 1);
    EXPECT_EQ(curveValue(C::linear, std::numeric_limits<double>::quiet_NaN()), 0);

    using P = ImageEditorStrokePosition;
    struct Case {
        P position;
        int width;
        int outside;
        int inside;
    };
    // The two parts must add up to the width. A centred stroke of odd width puts the extra pixel
    // outside, so 5 splits into 3 and 2, and a width of 1 lies wholly outside.
    const Case cases[] = {
        {P::center, 1, 1, 0}, {P::center, 4, 2, 2}, {P::center, 5, 3, 2}, {P::outside, 5, 5, 0}, {P::inside, 5, 0, 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(outsideWidth(c.position, c.width), c.outside) << c.width;
        EXPECT_EQ(insideWidth(c.position, c.width), c.inside) << c.width;
    }
    EXPECT_EQ(outsideFraction(P::center), 0.5);

    // An edge handle moves one dimension, a corner handle both.
    EXPECT_FALSE(changesWidth(ImageEditorLayerResizeHandle::top));
    EXPECT_TRUE(changesHeight(ImageEditorLayerResizeHandle::topLeft));
    EXPECT_FALSE(changesHeight(ImageEditorLayerResizeHandle::right));
}

// Every number of a style (each component of an offset or centre too) a
// value of its own, from `number` on by `step`.
ImageEditorLayerStyle everyStyleNumberFrom(double number, double step)
{
    // Starting from the stored form means a number newly added to it gets a value here without a
    // list to maintain.
    QJsonObject object = toJson(ImageEditorProjectLayerStyle::make(ImageEditorLayerStyle{}));
    // keys() returns a list of its own, so replacing values during the loop does not disturb it.
    // Its sorted order fixes which key gets which number: from 0.5 by 0.25 the first gets 0.75,
    // the next 1. An array is taken to be a pair, and its second component is negated.
    for (const QString& key : object.keys()) {
        if (object.value(key).isDouble())
            object.insert(key, number += step);
        else if (object.value(key).isArray())
            object.insert(key, QJsonArray{number += step, -(number += step)});
    }
    // value() throws if the filled object is refused, so a form that no longer reads fails the
    // test at once.
    ImageEditorLayerStyle style = layerStyle(fromJson<ImageEditorProjectLayerStyle>(object).value());
    // Opening clamps these two to their ranges; the sizes stay as stored.
    style.effectScale = 2.5;
    style.gradientOverlayCenter = QPointF(0.3, 0.7);
    return style;
}

// Which numbers the effect scale, the import scale and the render bounds
// reach: the bytes the hand-written lists of sizes gave.
TEST(LayerStyleSizes, ScaledAndBoundedKeepTheirBytes)
{
    // The stored form writes the shadow's offset from its distance and angle.
    const auto written = [](const ImageEditorLayerStyle& style) {
        QJsonObject object = toJson(ImageEditorProjectLayerStyle::make(style));
        // Adds the offset the style really holds under a key of its own, so a scaling step that
        // misses it cannot hide behind the derived one.
        object.insert(QStringLiteral("shadowOffsetAsHeld"),
                      QJsonArray{style.shadowOffset.width(), style.shadowOffset.height()});
        return object;
    };
    const ImageEditorLayerStyle small = everyStyleNumberFrom(0.5, 0.25);
    // Values from 1001 upwards, and -1001 downwards further on, meant to press on both ends of the
    // ranges used for rendering.
    const ImageEditorLayerStyle large = everyStyleNumberFrom(1000, 1);
    QJsonArray results{written(effectScaled(small)), written(scaled(small, 3)), written(boundedForRendering(large)),
                       written(boundedForRendering(everyStyleNumberFrom(-1000, -1)))};
    // The fixture is compared as text: the indentation, the order of the four results and the
    // printed digits are all part of it. QJsonObject keeps its keys sorted, so the order in which
    // they are inserted does not matter.
    EXPECT_EQ(QJsonDocument(results).toJson(QJsonDocument::Indented),
              test::fixtureBytes(QStringLiteral("settings/layer-style-sizes.json")));
}

} // namespace
} // namespace nilt
