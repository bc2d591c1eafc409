/*
 * Calls the layer style setters directly on a view model with no window, and reads the stored
 * style back. One table feeds non-finite numbers to the setters and expects a refusal that leaves
 * the document and undo stack alone; another pushes values past both ends of each range. The last
 * two tests follow the shadow offset, where x, y, distance and angle describe one vector, so
 * setting one of them can move the others. A setter's return value is checked as well: 0 for a
 * refusal, 1 when the single layer was changed.
 */
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStyleCommands.h"
#include "styles/ImageEditorLayerStyleSettingEdits.h"
#include "styles/ImageEditorLayerStyleValueReaders.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

// Both comparisons in a clamp are false for NaN, which is how it can come out unchanged.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
// An infinity would clamp neatly to an end of the range, so refusing it is a rule of its own and
// not a by-product of clamping.
constexpr double inf = std::numeric_limits<double>::infinity();

class StyleSetterFaults : public ::testing::Test {
protected:
    // The layer is added last, which style() relies on when it takes the back of the list.
    StyleSetterFaults() { id = fixture.addSelectedLayer(ImageEditorLayer::make(QStringLiteral("A"), QSizeF(8, 8))); }

    ImageEditorViewModel& model() { return fixture.model(); }
    // The reference points into the model's current document, so take it after the last setter
    // call; one kept across an edit may no longer show the stored style.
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
        const ImageEditorLayerStyleNumber* set;
    };
    // Also covers settings that the range table below leaves out, such as the shadow offsets, the
    // gradient centre and the effect scale.
    const Case cases[] = {
        {"stroke width", &ImageEditorLayerStyleSettings::strokeWidth},
        {"stroke opacity", &ImageEditorLayerStyleSettings::strokeOpacity},
        {"stroke pattern scale", &ImageEditorLayerStyleSettings::strokePatternScale},
        {"shadow blur", &ImageEditorLayerStyleSettings::shadowBlur},
        {"shadow distance", &ImageEditorLayerStyleSettings::shadowDistance},
        {"shadow offset x", &ImageEditorLayerStyleSettings::shadowOffsetX},
        {"shadow offset y", &ImageEditorLayerStyleSettings::shadowOffsetY},
        {"inner shadow choke", &ImageEditorLayerStyleSettings::innerShadowChoke},
        {"outer glow range", &ImageEditorLayerStyleSettings::outerGlowRange},
        {"inner glow jitter", &ImageEditorLayerStyleSettings::innerGlowJitter},
        {"gradient overlay scale", &ImageEditorLayerStyleSettings::gradientOverlayScale},
        {"gradient overlay centre x", &ImageEditorLayerStyleSettings::gradientOverlayCenterX},
        {"gradient overlay centre y", &ImageEditorLayerStyleSettings::gradientOverlayCenterY},
        {"pattern overlay offset x", &ImageEditorLayerStyleSettings::patternOverlayOffsetX},
        {"satin opacity", &ImageEditorLayerStyleSettings::satinOpacity},
        {"satin distance", &ImageEditorLayerStyleSettings::satinDistance},
        {"satin size", &ImageEditorLayerStyleSettings::satinSize},
        {"bevel soften", &ImageEditorLayerStyleSettings::bevelSoften},
        {"effect scale", &ImageEditorLayerStyleSettings::effectScale},
    };
    // A copy taken before the first call, since the model's own document is what the setters would
    // change.
    const ImageEditorDocument before = model().document.get();
    const size_t undoBefore = model().undoStack.size();
    for (const Case& c : cases) {
        for (const double value : {nan, inf, -inf}) {
            // Cleared for each value, so that the message from the previous refusal can't pass for
            // this one.
            model().workspace.statusText = QString();
            EXPECT_EQ(setLayerStyleNumber(model(), *c.set, value), 0) << c.what << " " << value;
            EXPECT_EQ(model().workspace.statusText.get(),
                      L10n::string(QStringLiteral("imageEditor.status.valueNotFinite")))
                << c.what << " " << value;
        }
    }
    // Checked once after all 57 refusals: nothing is reset in between, so a change made by any of
    // them would still show here.
    EXPECT_EQ(model().document.get().layers, before.layers);
    EXPECT_EQ(model().undoStack.size(), undoBefore);
}

// Each number setter keeps its value within the range its row offers: both
// ends from past them, and a value inside as given.
TEST_F(StyleSetterFaults, NumberSettersClampToTheirRanges)
{
    struct Case {
        const ImageEditorLayerStyleNumber* set;
        // Names the field the setter must write, so a setting wired to another field shows up as a
        // wrong value here.
        double ImageEditorLayerStyle::*field;
        // Both bounds are inclusive and in stored units, so an opacity runs from 0.05 to 1 and not
        // in percent.
        double lower;
        double upper;
    };
    const Case cases[] = {
        {&ImageEditorLayerStyleSettings::strokeWidth, &ImageEditorLayerStyle::strokeWidth, 1, 24},
        {&ImageEditorLayerStyleSettings::strokeOpacity, &ImageEditorLayerStyle::strokeOpacity, 0.05, 1},
        {&ImageEditorLayerStyleSettings::strokePatternScale, &ImageEditorLayerStyle::strokePatternScale, 6, 64},
        {&ImageEditorLayerStyleSettings::shadowOpacity, &ImageEditorLayerStyle::shadowOpacity, 0.05, 1},
        {&ImageEditorLayerStyleSettings::shadowBlur, &ImageEditorLayerStyle::shadowBlur, 0, 30},
        {&ImageEditorLayerStyleSettings::shadowSpread, &ImageEditorLayerStyle::shadowSpread, 0, 24},
        {&ImageEditorLayerStyleSettings::shadowNoise, &ImageEditorLayerStyle::shadowNoise, 0, 1},
        {&ImageEditorLayerStyleSettings::shadowDistance, &ImageEditorLayerStyle::shadowDistance, 0, 80},
        {&ImageEditorLayerStyleSettings::innerShadowOpacity, &ImageEditorLayerStyle::innerShadowOpacity, 0.05, 1},
        {&ImageEditorLayerStyleSettings::innerShadowBlur, &ImageEditorLayerStyle::innerShadowBlur, 0, 40},
        {&ImageEditorLayerStyleSettings::innerShadowChoke, &ImageEditorLayerStyle::innerShadowChoke, 0, 24},
        {&ImageEditorLayerStyleSettings::innerShadowNoise, &ImageEditorLayerStyle::innerShadowNoise, 0, 1},
        {&ImageEditorLayerStyleSettings::innerShadowDistance, &ImageEditorLayerStyle::innerShadowDistance, 0, 48},
        {&ImageEditorLayerStyleSettings::outerGlowOpacity, &ImageEditorLayerStyle::outerGlowOpacity, 0.05, 1},
        {&ImageEditorLayerStyleSettings::outerGlowBlur, &ImageEditorLayerStyle::outerGlowBlur, 0, 40},
        {&ImageEditorLayerStyleSettings::outerGlowSpread, &ImageEditorLayerStyle::outerGlowSpread, 0, 24},
        {&ImageEditorLayerStyleSettings::outerGlowNoise, &ImageEditorLayerStyle::outerGlowNoise, 0, 1},
        {&ImageEditorLayerStyleSettings::outerGlowRange, &ImageEditorLayerStyle::outerGlowRange, 0.01, 1},
        {&ImageEditorLayerStyleSettings::outerGlowJitter, &ImageEditorLayerStyle::outerGlowJitter, 0, 1},
        {&ImageEditorLayerStyleSettings::innerGlowOpacity, &ImageEditorLayerStyle::innerGlowOpacity, 0.05, 1},
        {&ImageEditorLayerStyleSettings::innerGlowBlur, &ImageEditorLayerStyle::innerGlowBlur, 0, 40},
        {&ImageEditorLayerStyleSettings::innerGlowChoke, &ImageEditorLayerStyle::innerGlowChoke, 0, 24},
        {&ImageEditorLayerStyleSettings::innerGlowNoise, &ImageEditorLayerStyle::innerGlowNoise, 0, 1},
        {&ImageEditorLayerStyleSettings::innerGlowRange, &ImageEditorLayerStyle::innerGlowRange, 0.01, 1},
        {&ImageEditorLayerStyleSettings::innerGlowJitter, &ImageEditorLayerStyle::innerGlowJitter, 0, 1},
        {&ImageEditorLayerStyleSettings::colorOverlayOpacity, &ImageEditorLayerStyle::colorOverlayOpacity, 0.05, 1},
        {&ImageEditorLayerStyleSettings::gradientOverlayOpacity, &ImageEditorLayerStyle::gradientOverlayOpacity, 0.05,
         1},
        {&ImageEditorLayerStyleSettings::gradientOverlayScale, &ImageEditorLayerStyle::gradientOverlayScale, 0.25, 4},
        {&ImageEditorLayerStyleSettings::patternOverlayOpacity, &ImageEditorLayerStyle::patternOverlayOpacity, 0.05, 1},
        {&ImageEditorLayerStyleSettings::patternOverlayScale, &ImageEditorLayerStyle::patternOverlayScale, 6, 64},
        {&ImageEditorLayerStyleSettings::satinOpacity, &ImageEditorLayerStyle::satinOpacity, 0.05, 1},
        {&ImageEditorLayerStyleSettings::satinDistance, &ImageEditorLayerStyle::satinDistance, 1, 48},
        {&ImageEditorLayerStyleSettings::satinSize, &ImageEditorLayerStyle::satinSize, 0, 40},
        {&ImageEditorLayerStyleSettings::bevelOpacity, &ImageEditorLayerStyle::bevelOpacity, 0.05, 1},
        {&ImageEditorLayerStyleSettings::bevelSize, &ImageEditorLayerStyle::bevelSize, 1, 24},
        {&ImageEditorLayerStyleSettings::bevelSoften, &ImageEditorLayerStyle::bevelSoften, 0, 24},
    };
    for (const Case& c : cases) {
        // For the stroke width this is (1 + 24) / 2 = 12.5, so the test also shows that a fraction
        // is kept and not rounded.
        const double middle = (c.lower + c.upper) / 2;
        // For the stroke width, -999 gives 1, 1024 gives 24 and 12.5 stays. Each expected value
        // differs from the one before it, so a setter that did nothing would fail by the second
        // pair at the latest.
        for (const auto& [given, kept] :
             {std::pair{c.lower - 1000, c.lower}, std::pair{c.upper + 1000, c.upper}, std::pair{middle, middle}}) {
            setLayerStyleNumber(model(), *c.set, given);
            // Exact comparison is meant: the result has to be the bound itself or the very number
            // given.
            EXPECT_EQ(style().*c.field, kept) << c.lower << "..." << c.upper << " given " << given;
        }
    }
}

TEST_F(StyleSetterFaults, ACappedOffsetDistanceCapsTheStoredOffset)
{
    // Distance 80 straight down: the offset x row keeps y = 80, and the
    // length of (40, 80) is over the cap.
    ASSERT_EQ(setLayerStyleShadowDistance(model(), 80), 1);
    // Angles run from the x axis towards positive y, so 90 degrees turns the offset to (0, 80).
    ASSERT_EQ(setLayerStyleLightAngle(model(), 90, ImageEditorLayerLightEffect::shadow), 1);
    // The requested (40, 80) is about 89.44 long. Scaled back to 80 it becomes about (35.78,
    // 71.55), so setting x lowers y too, and x ends up below the 40 that was asked for.
    ASSERT_EQ(setLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowOffsetX, 40), 1);

    const ImageEditorLayerStyle& s = style();
    EXPECT_DOUBLE_EQ(s.shadowDistance, 80);
    // A tolerance is needed because the length is recomputed from two rounded components.
    EXPECT_NEAR(std::hypot(s.shadowOffset.width(), s.shadowOffset.height()), 80, 1e-9);
    // The stored offset is the one the rows show and the renderer draws.
    EXPECT_NEAR(s.shadowOffset.width(), activeLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowOffsetX),
                1e-9);
    EXPECT_NEAR(s.shadowOffset.height(), activeLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowOffsetY),
                1e-9);
    // Capping shortens the vector without turning it, so the angle is still that of the requested
    // (40, 80), about 63.43 degrees.
    EXPECT_NEAR(s.shadowAngle, std::atan2(80.0, 40.0) * 180 / M_PI, 1e-9);
}

TEST_F(StyleSetterFaults, OffsetRowsUnderTheCapKeepTheOffsetAsGiven)
{
    // Distance 40 at 90 degrees, then thirty steps of x: (30, 40), 50, 53.13.
    ASSERT_EQ(setLayerStyleShadowDistance(model(), 40), 1);
    // Gives the shadow its own angle and a starting offset of (0, 40), so the steps below change x
    // alone.
    ASSERT_EQ(setLayerStyleLightAngle(model(), 90, ImageEditorLayerLightEffect::shadow), 1);
    // Each step reads the value the row shows and writes it back plus one, so after step i the
    // offset should be (i, 40). Any loss in a round trip would add up over thirty steps.
    for (int i = 1; i <= 30; ++i)
        ASSERT_EQ(
            setLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowOffsetX,
                                activeLayerStyleNumber(model(), ImageEditorLayerStyleSettings::shadowOffsetX) + 1),
            1)
            << i;
    const ImageEditorLayerStyle& s = style();
    EXPECT_NEAR(s.shadowOffset.width(), 30, 1e-6);
    EXPECT_NEAR(s.shadowOffset.height(), 40, 1e-6);
    // The length of (30, 40) is 50, below the cap of 80, so nothing is scaled and y keeps its 40.
    EXPECT_NEAR(s.shadowDistance, 50, 1e-6);
    // The angle is atan2(40, 30), about 53.13 degrees, which rounds to 53.
    EXPECT_EQ(std::round(s.shadowAngle), 53);
    // The angle now belongs to this shadow, so it must not follow the document's global light.
    EXPECT_FALSE(s.shadowUsesGlobalLight);
}

} // namespace
} // namespace nilt
