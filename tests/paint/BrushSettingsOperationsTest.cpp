/*
 * Calls the brush, pencil and retouch setters on the model of a 4 by 4 document and reads the
 * results back from its published fields. The first three tests cover what a setter stores when
 * the input is out of range, not a number, or a blend mode that the tool does not offer. The last
 * two cover saving: which record in the defaults a change writes, and what a second view model
 * built on the same defaults starts with.
 */
#include "paint/ImageEditorBrushSettingsOperations.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Both keys must match the ones the setters save under. With a wrong key, the checks that a record
// is absent would pass without testing anything.
const QString brushKey = u"trelm.nilt.imageEditor.brushDynamicsPreferences"_s;
const QString retouchKey = u"trelm.nilt.imageEditor.retouchDynamicsPreferences"_s;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class BrushSettingsOperations : public ::testing::Test {
protected:
    // Must stay declared before the two references below, which are bound from it, since members
    // are initialised in declaration order.
    test::ViewModelFixture fixture{u"Brush"_s, 4, 4};
    ImageEditorViewModel& model = fixture.model();
    UserDefaults& defaults = fixture.defaults();
};

TEST_F(BrushSettingsOperations, RangeRulesClampAndSendNotANumberToTheTop)
{
    using B = ImageEditorBrushSettingsState;
    const struct {
        const char* name;
        // A pointer to member lets one loop hand the field to the setter and read the same field
        // back.
        Published<double> B::*setting;
        double input;
        double stored;
    } cases[] = {
        {"percent above", &B::brushSizeJitter, 140, 100},
        {"percent below", &B::brushFlowJitter, -3, 0},
        {"percent nan", &B::brushSmoothing, nan, 100},
        {"pressure nan", &B::brushPressureSensitivity, nan, 100},
        {"scatter above", &B::brushScatter, 5000, 1000},
        {"scatter nan", &B::brushScatter, nan, 1000},
        {"minimum roundness 0", &B::brushMinimumRoundness, 0, 1},
        {"tip roundness 5", &B::brushTipRoundness, 5, 10},
        {"tip angle below", &B::brushTipAngleDegrees, -500, -180},
        {"tip angle nan", &B::brushTipAngleDegrees, nan, 180},
        {"in range", &B::brushMinimumOpacity, 37.5, 37.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setBrushSetting(model, c.setting, c.input);
        // Exact comparison works because the expected values, 37.5 included, have exact binary
        // forms. A NaN that got stored would fail here, as it equals nothing.
        EXPECT_EQ((model.brush.*c.setting).get(), c.stored);
    }
    setRetouchPressureSensitivity(model, nan);
    EXPECT_EQ(model.brush.retouchPressureSensitivity.get(), 100);
}

TEST_F(BrushSettingsOperations, ScatterCountIsHeldBetweenOneAndSixteen)
{
    setBrushSetting(model, &ImageEditorBrushSettingsState::brushScatterCount, 0);
    EXPECT_EQ(model.brush.brushScatterCount.get(), 1);
    setBrushSetting(model, &ImageEditorBrushSettingsState::brushScatterCount, 40);
    EXPECT_EQ(model.brush.brushScatterCount.get(), 16);
}

TEST_F(BrushSettingsOperations, BlendModesOfferedToPaintAndToTheHistoryBrushDiffer)
{
    setPaintBlendMode(model, ImageEditorBlendMode::multiply);
    EXPECT_EQ(model.brush.paintBlendMode.get(), ImageEditorBlendMode::multiply);
    // The mode is multiply at this point, so reading normal afterwards shows that a mode not
    // offered is replaced, not ignored.
    setPaintBlendMode(model, ImageEditorBlendMode::dissolve);
    EXPECT_EQ(model.brush.paintBlendMode.get(), ImageEditorBlendMode::normal);
    setPaintBlendMode(model, ImageEditorBlendMode::passThrough);
    EXPECT_EQ(model.brush.paintBlendMode.get(), ImageEditorBlendMode::normal);

    setHistoryBrushBlendMode(model, ImageEditorBlendMode::dissolve);
    EXPECT_EQ(model.brush.historyBrushBlendMode.get(), ImageEditorBlendMode::dissolve);
    setHistoryBrushBlendMode(model, ImageEditorBlendMode::passThrough);
    EXPECT_EQ(model.brush.historyBrushBlendMode.get(), ImageEditorBlendMode::normal);
}

TEST_F(BrushSettingsOperations, AChangeSavesItsOwnRecordAndAnEqualValueSavesNothing)
{
    defaults.remove(brushKey);
    defaults.remove(retouchKey);
    // Read from the model, so the test holds whichever way the setting starts.
    const bool current = model.brush.brushNoiseEnabled.get();
    setBrushSetting(model, &ImageEditorBrushSettingsState::brushNoiseEnabled, current);
    EXPECT_FALSE(defaults.contains(brushKey));

    setBrushSetting(model, &ImageEditorBrushSettingsState::brushNoiseEnabled, !current);
    EXPECT_TRUE(defaults.contains(brushKey));
    EXPECT_FALSE(defaults.contains(retouchKey));

    // The change above wrote this record; it has to go before the retouch setter can be shown to
    // leave it alone.
    defaults.remove(brushKey);
    setRetouchPressureSensitivity(model, 80);
    EXPECT_TRUE(defaults.contains(retouchKey));
    EXPECT_FALSE(defaults.contains(brushKey));
}

TEST_F(BrushSettingsOperations, ANewWindowStartsWithTheSavedBrush)
{
    // 7 and 45 lie inside the ranges 1 to 16 and -180 to 180, so they are stored unclamped.
    setBrushSetting(model, &ImageEditorBrushSettingsState::brushScatterCount, 7);
    setBrushSetting(model, &ImageEditorBrushSettingsState::brushTipAngleDegrees, 45);
    setPencilAutoEraseEnabled(model, true);
    setRetouchPressureControlsSize(model, true);

    // The shared defaults carry the settings across. Nothing is closed or flushed first, so the
    // setters themselves must have saved them.
    const auto reopened = ImageEditorViewModel::makeShared(u"Again"_s, test::ViewModelFixture::image(4, 4), defaults);
    EXPECT_EQ(reopened->brush.brushScatterCount.get(), 7);
    EXPECT_EQ(reopened->brush.brushTipAngleDegrees.get(), 45);
    EXPECT_TRUE(reopened->brush.pencilAutoEraseEnabled.get());
    EXPECT_TRUE(reopened->brush.retouchPressureControlsSize.get());
}

} // namespace
} // namespace nilt
