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
