#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStyleCommands.h"
#include "styles/ImageEditorLayerStyleSetters.h"
#include "styles/ImageEditorLayerStyleValueReaders.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

class StyleSetterFaults : public ::testing::Test {
protected:
    StyleSetterFaults() { id = fixture.addSelectedLayer(ImageEditorLayer::make(QStringLiteral("A"), QSizeF(8, 8))); }

    ImageEditorViewModel& model() { return fixture.model(); }
    const ImageEditorLayerStyle& style() { return model().document.get().layers.back().style; }

    test::ViewModelFixture fixture{QStringLiteral("Faults"), 8, 8};
    QUuid id;
};

// A clamp passes NaN through (or turns it into an end of the range), so
// every number setter behind the rows must refuse what is not finite.
TEST_F(StyleSetterFaults, NumberSettersRefuseNonFiniteValues)
{
    struct Case {
        const char* what;
        int (*set)(ImageEditorViewModel&, double);
    };
    const Case cases[] = {
        {"stroke width", setLayerStyleStrokeWidth},
        {"stroke opacity", setLayerStyleStrokeOpacity},
        {"stroke pattern scale", setLayerStyleStrokePatternScale},
        {"shadow blur", setLayerStyleShadowBlur},
        {"shadow distance", setLayerStyleShadowDistance},
        {"shadow offset x", setLayerStyleShadowOffsetX},
        {"shadow offset y", setLayerStyleShadowOffsetY},
        {"inner shadow choke", setLayerStyleInnerShadowChoke},
        {"outer glow range", setLayerStyleOuterGlowRange},
        {"inner glow jitter", setLayerStyleInnerGlowJitter},
        {"gradient overlay scale", setLayerStyleGradientOverlayScale},
        {"gradient overlay centre x", setLayerStyleGradientOverlayCenterX},
        {"gradient overlay centre y", setLayerStyleGradientOverlayCenterY},
        {"pattern overlay offset x", setLayerStylePatternOverlayOffsetX},
        {"satin opacity", setLayerStyleSatinOpacity},
        {"satin distance", setLayerStyleSatinDistance},
        {"satin size", setLayerStyleSatinSize},
        {"bevel soften", setLayerStyleBevelSoften},
        {"effect scale", scaleLayerEffects},
    };
    const ImageEditorDocument before = model().document.get();
    const size_t undoBefore = model().undoStack.size();
    for (const Case& c : cases) {
        for (const double value : {nan, inf, -inf}) {
            model().workspace.statusText = QString();
            EXPECT_EQ(c.set(model(), value), 0) << c.what << " " << value;
            EXPECT_EQ(model().workspace.statusText.get(),
                      L10n::string(QStringLiteral("imageEditor.status.operationFailed")))
                << c.what << " " << value;
        }
    }
    EXPECT_EQ(model().document.get().layers, before.layers);
    EXPECT_EQ(model().undoStack.size(), undoBefore);
}

// Each number setter keeps its value within the range its row offers: both
// ends from past them, and a value inside as given.
TEST_F(StyleSetterFaults, NumberSettersClampToTheirRanges)
{
    struct Case {
        int (*set)(ImageEditorViewModel&, double);
        double ImageEditorLayerStyle::*field;
        double lower;
        double upper;
    };
    const Case cases[] = {
        {setLayerStyleStrokeWidth, &ImageEditorLayerStyle::strokeWidth, 1, 24},
        {setLayerStyleStrokeOpacity, &ImageEditorLayerStyle::strokeOpacity, 0.05, 1},
        {setLayerStyleStrokePatternScale, &ImageEditorLayerStyle::strokePatternScale, 6, 64},
        {setLayerStyleShadowOpacity, &ImageEditorLayerStyle::shadowOpacity, 0.05, 1},
        {setLayerStyleShadowBlur, &ImageEditorLayerStyle::shadowBlur, 0, 30},
        {setLayerStyleShadowSpread, &ImageEditorLayerStyle::shadowSpread, 0, 24},
        {setLayerStyleShadowNoise, &ImageEditorLayerStyle::shadowNoise, 0, 1},
        {setLayerStyleShadowDistance, &ImageEditorLayerStyle::shadowDistance, 0, 80},
        {setLayerStyleInnerShadowOpacity, &ImageEditorLayerStyle::innerShadowOpacity, 0.05, 1},
        {setLayerStyleInnerShadowBlur, &ImageEditorLayerStyle::innerShadowBlur, 0, 40},
        {setLayerStyleInnerShadowChoke, &ImageEditorLayerStyle::innerShadowChoke, 0, 24},
        {setLayerStyleInnerShadowNoise, &ImageEditorLayerStyle::innerShadowNoise, 0, 1},
        {setLayerStyleInnerShadowDistance, &ImageEditorLayerStyle::innerShadowDistance, 0, 48},
        {setLayerStyleOuterGlowOpacity, &ImageEditorLayerStyle::outerGlowOpacity, 0.05, 1},
        {setLayerStyleOuterGlowBlur, &ImageEditorLayerStyle::outerGlowBlur, 0, 40},
        {setLayerStyleOuterGlowSpread, &ImageEditorLayerStyle::outerGlowSpread, 0, 24},
        {setLayerStyleOuterGlowNoise, &ImageEditorLayerStyle::outerGlowNoise, 0, 1},
        {setLayerStyleOuterGlowRange, &ImageEditorLayerStyle::outerGlowRange, 0.01, 1},
        {setLayerStyleOuterGlowJitter, &ImageEditorLayerStyle::outerGlowJitter, 0, 1},
        {setLayerStyleInnerGlowOpacity, &ImageEditorLayerStyle::innerGlowOpacity, 0.05, 1},
        {setLayerStyleInnerGlowBlur, &ImageEditorLayerStyle::innerGlowBlur, 0, 40},
        {setLayerStyleInnerGlowChoke, &ImageEditorLayerStyle::innerGlowChoke, 0, 24},
        {setLayerStyleInnerGlowNoise, &ImageEditorLayerStyle::innerGlowNoise, 0, 1},
        {setLayerStyleInnerGlowRange, &ImageEditorLayerStyle::innerGlowRange, 0.01, 1},
        {setLayerStyleInnerGlowJitter, &ImageEditorLayerStyle::innerGlowJitter, 0, 1},
        {setLayerStyleColorOverlayOpacity, &ImageEditorLayerStyle::colorOverlayOpacity, 0.05, 1},
        {setLayerStyleGradientOverlayOpacity, &ImageEditorLayerStyle::gradientOverlayOpacity, 0.05, 1},
        {setLayerStyleGradientOverlayScale, &ImageEditorLayerStyle::gradientOverlayScale, 0.25, 4},
        {setLayerStylePatternOverlayOpacity, &ImageEditorLayerStyle::patternOverlayOpacity, 0.05, 1},
        {setLayerStylePatternOverlayScale, &ImageEditorLayerStyle::patternOverlayScale, 6, 64},
        {setLayerStyleSatinOpacity, &ImageEditorLayerStyle::satinOpacity, 0.05, 1},
        {setLayerStyleSatinDistance, &ImageEditorLayerStyle::satinDistance, 1, 48},
        {setLayerStyleSatinSize, &ImageEditorLayerStyle::satinSize, 0, 40},
        {setLayerStyleBevelOpacity, &ImageEditorLayerStyle::bevelOpacity, 0.05, 1},
        {setLayerStyleBevelSize, &ImageEditorLayerStyle::bevelSize, 1, 24},
        {setLayerStyleBevelSoften, &ImageEditorLayerStyle::bevelSoften, 0, 24},
    };
    for (const Case& c : cases) {
        const double middle = (c.lower + c.upper) / 2;
        for (const auto& [given, kept] :
             {std::pair{c.lower - 1000, c.lower}, std::pair{c.upper + 1000, c.upper}, std::pair{middle, middle}}) {
            c.set(model(), given);
            EXPECT_EQ(style().*c.field, kept) << c.lower << "..." << c.upper << " given " << given;
        }
    }
}

TEST_F(StyleSetterFaults, ACappedOffsetDistanceCapsTheStoredOffset)
{
    // Distance 80 straight down: the offset x row keeps y = 80, and the
    // length of (40, 80) is over the cap.
    ASSERT_EQ(setLayerStyleShadowDistance(model(), 80), 1);
    ASSERT_EQ(setLayerStyleLightAngle(model(), 90, ImageEditorLayerLightEffect::shadow), 1);
    ASSERT_EQ(setLayerStyleShadowOffsetX(model(), 40), 1);

    const ImageEditorLayerStyle& s = style();
    EXPECT_DOUBLE_EQ(s.shadowDistance, 80);
    EXPECT_NEAR(std::hypot(s.shadowOffset.width(), s.shadowOffset.height()), 80, 1e-9);
    // The stored offset is the one the rows show and the renderer draws.
    EXPECT_NEAR(s.shadowOffset.width(), activeLayerShadowOffsetX(model()), 1e-9);
    EXPECT_NEAR(s.shadowOffset.height(), activeLayerShadowOffsetY(model()), 1e-9);
    EXPECT_NEAR(s.shadowAngle, std::atan2(80.0, 40.0) * 180 / M_PI, 1e-9);
}

TEST_F(StyleSetterFaults, OffsetRowsUnderTheCapKeepTheOffsetAsGiven)
{
    // Distance 40 at 90 degrees, then thirty steps of x: (30, 40), 50, 53.13.
    ASSERT_EQ(setLayerStyleShadowDistance(model(), 40), 1);
    ASSERT_EQ(setLayerStyleLightAngle(model(), 90, ImageEditorLayerLightEffect::shadow), 1);
    for (int i = 1; i <= 30; ++i)
        ASSERT_EQ(setLayerStyleShadowOffsetX(model(), activeLayerShadowOffsetX(model()) + 1), 1) << i;
    const ImageEditorLayerStyle& s = style();
    EXPECT_NEAR(s.shadowOffset.width(), 30, 1e-6);
    EXPECT_NEAR(s.shadowOffset.height(), 40, 1e-6);
    EXPECT_NEAR(s.shadowDistance, 50, 1e-6);
    EXPECT_EQ(std::round(s.shadowAngle), 53);
    EXPECT_FALSE(s.shadowUsesGlobalLight);
}

} // namespace
} // namespace nilt
