#include "paint/ImageEditorBrushSettingsOperations.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/UserDefaults.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

const QString brushKey = u"trelm.nilt.imageEditor.brushDynamicsPreferences"_s;
const QString retouchKey = u"trelm.nilt.imageEditor.retouchDynamicsPreferences"_s;
constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class BrushSettingsOperations : public ::testing::Test {
protected:
    test::ViewModelFixture fixture{u"Brush"_s, 4, 4};
    ImageEditorViewModel& model = fixture.model();
    UserDefaults& defaults = fixture.defaults();
};

struct RangeCase {
    const char* name;
    std::function<void(ImageEditorViewModel&, double)> set;
    std::function<double(const ImageEditorViewModel&)> get;
    double input;
    double stored;
};

TEST_F(BrushSettingsOperations, RangeRulesClampAndSendNotANumberToTheTop)
{
    const auto percent = [](auto member) {
        return [member](const ImageEditorViewModel& m) { return (m.brush.*member).get(); };
    };
    using B = ImageEditorBrushSettingsState;
    const RangeCase cases[] = {
        {"percent above", setBrushSizeJitter, percent(&B::brushSizeJitter), 140, 100},
        {"percent below", setBrushFlowJitter, percent(&B::brushFlowJitter), -3, 0},
        {"percent nan", setBrushSmoothing, percent(&B::brushSmoothing), nan, 100},
        {"pressure nan", setBrushPressureSensitivity, percent(&B::brushPressureSensitivity), nan, 100},
        {"scatter above", setBrushScatter, percent(&B::brushScatter), 5000, 1000},
        {"scatter nan", setBrushScatter, percent(&B::brushScatter), nan, 1000},
        {"minimum roundness 0", setBrushMinimumRoundness, percent(&B::brushMinimumRoundness), 0, 1},
        {"tip roundness 5", setBrushTipRoundness, percent(&B::brushTipRoundness), 5, 10},
        {"tip angle below", setBrushTipAngleDegrees, percent(&B::brushTipAngleDegrees), -500, -180},
        {"tip angle nan", setBrushTipAngleDegrees, percent(&B::brushTipAngleDegrees), nan, 180},
        {"retouch nan", setRetouchPressureSensitivity, percent(&B::retouchPressureSensitivity), nan, 100},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        c.set(model, c.input);
        EXPECT_EQ(c.get(model), c.stored);
    }
}

TEST_F(BrushSettingsOperations, ScatterCountIsHeldBetweenOneAndSixteen)
{
    setBrushScatterCount(model, 0);
    EXPECT_EQ(model.brush.brushScatterCount.get(), 1);
    setBrushScatterCount(model, 40);
    EXPECT_EQ(model.brush.brushScatterCount.get(), 16);
}

TEST_F(BrushSettingsOperations, BlendModesOfferedToPaintAndToTheHistoryBrushDiffer)
{
    setPaintBlendMode(model, ImageEditorBlendMode::multiply);
    EXPECT_EQ(model.brush.paintBlendMode.get(), ImageEditorBlendMode::multiply);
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
    const bool current = model.brush.brushNoiseEnabled.get();
    setBrushNoiseEnabled(model, current);
    EXPECT_FALSE(defaults.contains(brushKey));

    setBrushNoiseEnabled(model, !current);
    EXPECT_TRUE(defaults.contains(brushKey));
    EXPECT_FALSE(defaults.contains(retouchKey));

    defaults.remove(brushKey);
    setRetouchPressureSensitivity(model, 80);
    EXPECT_TRUE(defaults.contains(retouchKey));
    EXPECT_FALSE(defaults.contains(brushKey));
}

TEST_F(BrushSettingsOperations, ANewWindowStartsWithTheSavedBrush)
{
    setBrushScatterCount(model, 7);
    setBrushTipAngleDegrees(model, 45);
    setPencilAutoEraseEnabled(model, true);
    setRetouchPressureControlsSize(model, true);

    const auto reopened = ImageEditorViewModel::makeShared(u"Again"_s, test::ViewModelFixture::image(4, 4), defaults);
    EXPECT_EQ(reopened->brush.brushScatterCount.get(), 7);
    EXPECT_EQ(reopened->brush.brushTipAngleDegrees.get(), 45);
    EXPECT_TRUE(reopened->brush.pencilAutoEraseEnabled.get());
    EXPECT_TRUE(reopened->brush.retouchPressureControlsSize.get());
}

} // namespace
} // namespace nilt
