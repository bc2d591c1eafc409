// What the options bar, the tool rail and the stylus readout decide without
// a window: which rows each tool shows, slider ranges and value texts,
// stepping, the rail's hit test and the readout's texts.
#include "workspace/options/ImageEditorActivationRequest.h"
#include "workspace/options/ImageEditorOptionsBarLayout.h"
#include "workspace/options/ImageEditorStylusReadoutModel.h"
#include "workspace/sidebar/ImageEditorToolRailGeometry.h"

#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

namespace Layout = ImageEditorOptionsBarLayout;
namespace Rail = ImageEditorToolRailGeometry;
using E = ImageEditorOptionsBarElement;
using T = ImageEditorTool;

// The tool's rows without the label in front and undo and redo behind.
std::vector<E> rows(T tool)
{
    // The two flags for the gradient overlay handles are left out and so stay off. The list has to
    // hold at least the label and the undo buttons, since the last line cuts one element from each
    // end.
    std::vector<E> list = Layout::elements({tool});
    EXPECT_EQ(list.front(), E::toolLabel);
    EXPECT_EQ(list.back(), E::undoRedoButtons);
    return {list.begin() + 1, list.end() - 1};
}

TEST(OptionsBarLayout, EachToolShowsItsRowsInBarOrder)
{
    // The vectors are compared element by element, so a row in the wrong place fails just like a
    // missing one.
    const std::vector<std::pair<T, std::vector<E>>> table{
        {T::move, {E::moveRow}},
        {T::marquee, {E::selectionModePicker, E::marqueeShapeMenu, E::featherSlider}},
        {T::lasso, {E::selectionModePicker, E::featherSlider}},
        {T::magicWand, {E::selectionModePicker, E::featherSlider, E::toleranceSlider, E::magicWandContiguousToggle}},
        {T::quickSelection, {E::selectionModePicker, E::sizeSlider, E::hardnessSlider, E::featherSlider}},
        {T::brush,
         {E::stylusReadout, E::sizeSlider, E::hardnessSlider, E::opacitySlider, E::paintBlendModePicker,
          E::paintAirbrushToggle, E::brushOptionGroup}},
        {T::pencil,
         {E::stylusReadout, E::sizeSlider, E::opacitySlider, E::paintBlendModePicker, E::pencilAutoEraseToggle,
          E::brushOptionGroup}},
        {T::historyBrush,
         {E::stylusReadout, E::sizeSlider, E::hardnessSlider, E::opacitySlider, E::brushOptionGroup,
          E::historyBrushOptions}},
        {T::eraser,
         {E::stylusReadout, E::sizeSlider, E::hardnessSlider, E::opacitySlider, E::brushOptionGroup,
          E::eraseToHistoryToggle}},
        {T::cloneStamp,
         {E::sampledBrushPressureToggle, E::retouchPressureSensitivity, E::stylusReadout, E::sizeSlider,
          E::hardnessSlider, E::opacitySlider, E::cloneStampOptions}},
        {T::dodge,
         {E::toneRow, E::retouchPressureSensitivity, E::stylusReadout, E::sizeSlider, E::hardnessSlider,
          E::opacitySlider}},
        {T::sponge,
         {E::spongeRow, E::retouchPressureSensitivity, E::stylusReadout, E::sizeSlider, E::hardnessSlider,
          E::opacitySlider}},
        {T::sharpen,
         {E::blurSharpenPressureToggle, E::retouchPressureSensitivity, E::stylusReadout, E::sizeSlider,
          E::hardnessSlider, E::opacitySlider}},
        {T::smudge,
         {E::smudgeRow, E::retouchPressureSensitivity, E::stylusReadout, E::sizeSlider, E::hardnessSlider,
          E::opacitySlider}},
        {T::healingBrush,
         {E::sampledBrushPressureToggle, E::retouchPressureSensitivity, E::stylusReadout, E::sizeSlider,
          E::hardnessSlider, E::opacitySlider, E::healingBrushOptions}},
        {T::patchTool, {E::selectionModePicker, E::patchRow, E::opacitySlider, E::featherSlider}},
        {T::paintBucket, {E::opacitySlider, E::toleranceSlider, E::paintBucketContiguousToggle}},
        {T::gradient, {E::opacitySlider, E::gradientReverseToggle}},
        {T::eyedropper, {E::colorSamplerOptions}},
        {T::colorSampler, {E::colorSamplerOptions, E::clearColorSamplersButton}},
        {T::text, {E::textRow}},
        {T::rectangle, {E::opacitySlider}},
        {T::ellipse, {E::opacitySlider}},
    };
    for (const auto& [tool, expected] : table)
        EXPECT_EQ(rows(tool), expected) << toString(tool).toStdString();
    // These tools have nothing between the label and undo, yet their label keeps the wide 132.
    for (T tool : {T::crop, T::redEye, T::pen, T::pathSelection, T::directSelection, T::hand, T::zoom}) {
        EXPECT_TRUE(rows(tool).empty()) << toString(tool).toStdString();
        EXPECT_EQ(Layout::toolLabelWidth(tool), 132);
    }
}

TEST(OptionsBarLayout, GradientOverlayHandleRowsShowOnlyForTheMoveTool)
{
    EXPECT_EQ(rows(T::move), std::vector<E>{E::moveRow});
    // Index 0 is the tool label and 1 the move row, so the handle's fields come right behind the
    // row at index 2. The first flag stands for a selected stop, the second for a selected
    // midpoint.
    EXPECT_EQ(Layout::elements({T::move, true, false})[2], E::gradientOverlayStopFields);
    EXPECT_EQ(Layout::elements({T::move, false, true})[2], E::gradientOverlayMidpointField);
    // Flags left on from the move tool must not add rows to another tool's bar.
    EXPECT_EQ(Layout::elements({T::brush, true, true}), Layout::elements({T::brush}));
}

TEST(OptionsBarLayout, LabelAndSliderWidthsFollowTheToolGroups)
{
    for (T tool : allCases<T>()) {
        const int index = static_cast<int>(tool);
        // Relies on the order of the enum: a tool declared between the brush and the healing brush
        // counts as one of this group and is expected to have the narrow label.
        const bool paintOrRetouch = index >= int(T::brush) && index <= int(T::healingBrush);
        EXPECT_EQ(Layout::toolLabelWidth(tool), paintOrRetouch ? 72 : 132) << toString(tool).toStdString();
        // The narrower sliders are for these four alone; the other tools of the range above share
        // the short label but have the wider 92.
        const bool brushFamily = tool == T::brush || tool == T::pencil || tool == T::historyBrush || tool == T::eraser;
        EXPECT_EQ(Layout::optionSliderWidth(tool), brushFamily ? 76 : 92) << toString(tool).toStdString();
    }
    // Pins the patch tool outside the range, so moving it in the enum to before the healing brush
    // shows here.
    EXPECT_EQ(Layout::toolLabelWidth(T::patchTool), 132);
}

TEST(OptionsBarLayout, TheStrengthSliderIsTitledRangedAndReadByTool)
{
    struct Case {
        T tool;
        const char* title;
        // Opacity can't go below 0.05, while exposure, strength and flow reach 0.
        double minimum;
        QString valueAtOne;
        // Goes with the format of the value: 28 for plain decimals such as "1.00", 42 for the
        // percent texts.
        int width;
    };
    const std::vector<Case> cases{
        {T::brush, "imageEditor.option.opacity", 0.05, "1.00", 28},
        {T::dodge, "imageEditor.option.exposure", 0, "100%", 42},
        {T::burn, "imageEditor.option.exposure", 0, "100%", 42},
        {T::blur, "imageEditor.option.strength", 0, "100%", 42},
        {T::smudge, "imageEditor.option.strength", 0, "100%", 42},
        {T::sponge, "imageEditor.option.flow", 0, "100%", 42},
        {T::paintBucket, "imageEditor.option.opacity", 0.05, "1.00", 28},
        {T::cloneStamp, "imageEditor.option.opacity", 0.05, "1.00", 28},
    };
    for (const Case& c : cases) {
        const Layout::SliderSpec spec = Layout::strengthSlider(c.tool);
        EXPECT_EQ(spec.titleKey, QString::fromLatin1(c.title)) << toString(c.tool).toStdString();
        EXPECT_EQ(spec.minimum, c.minimum);
        // The slider's value is a fraction in each case, and the spec decides how 1.0 reads:
        // "100%" for exposure and "1.00" for opacity.
        EXPECT_EQ(Layout::formattedOptionValue(1.0, spec), c.valueAtOne);
        EXPECT_EQ(spec.valueWidth, c.width);
    }
}

TEST(OptionsBarLayout, ValueTextsRoundHalfAwayFromZeroWithASuffixAndShowTwoDecimalsWithout)
{
    // A half goes away from zero on both sides: 12.5 becomes 13 and -2.5 becomes -3, where
    // rounding up would give -2.
    EXPECT_EQ(Layout::formattedOptionValue(12.5, u"px"), "13px");
    EXPECT_EQ(Layout::formattedOptionValue(-45, u"°"), "-45°");
    EXPECT_EQ(Layout::formattedOptionValue(-2.5, u"°"), "-3°");
    EXPECT_EQ(Layout::formattedOptionValue(0.5, u""), "0.50");
    EXPECT_EQ(Layout::formattedOptionValue(0.3, u""), "0.30");
    EXPECT_EQ(Layout::formattedOptionValue(1, Layout::sizeSlider()), "1px");
    EXPECT_EQ(Layout::formattedOptionValue(96, Layout::sizeSlider()), "96px");
    // Brush flow already counts in percent, so 12.5 reads "13%" without the scaling by 100 that
    // the strength sliders need. The suffix alone doesn't tell which applies; the spec does.
    EXPECT_EQ(Layout::formattedOptionValue(12.5, Layout::brushFlowSlider()), "13%");
    EXPECT_EQ(Layout::formattedOptionValue(200, Layout::brushSpacingSlider()), "200%");
    // NaN has to give a readable text and must not reach the conversion to a whole number.
    EXPECT_EQ(Layout::formattedOptionValue(std::numeric_limits<double>::quiet_NaN(), u"px"), "0px");
    // The stepper works on whole sizes: 12.5 rounds to 13, and results are held between 6 and 240.
    EXPECT_EQ(Layout::textSizeStepperValue(12.5), 13);
    EXPECT_EQ(Layout::textSizeStepperValue(2), 6);
    EXPECT_EQ(Layout::textSizeStepperValue(1000), 240);
}

TEST(OptionsBarLayout, SteppingUpAndBackLandsExactlyWhereItStarted)
{
    // A plain sum drifts: 0.1 + 0.05 - 0.05 is not 0.1 in doubles.
    ASSERT_NE(0.1 + 0.05 - 0.05, 0.1);
    double value = 0.1;
    // The arguments after the step are the direction and then the range. The results are compared
    // for exact equality, since a tolerance would let the drift pass.
    value = Layout::steppedValue(value, 0.05, 1, 0, 1);
    value = Layout::steppedValue(value, 0.05, -1, 0, 1);
    EXPECT_EQ(value, 0.1);
    // Twenty steps of 0.05 from 0 reach 1 exactly, and the range holds.
    double sum = 0;
    // Each step feeds on the last result, so an error left over from one step would add up over
    // the twenty.
    for (int i = 0; i < 20; ++i)
        sum = Layout::steppedValue(sum, 0.05, 1, 0, 1);
    EXPECT_EQ(sum, 1.0);
    EXPECT_EQ(Layout::steppedValue(1.0, 0.05, 1, 0, 1), 1.0);
    // 0.02 - 0.05 would be -0.03, so the step ends at the minimum rather than being refused.
    EXPECT_EQ(Layout::steppedValue(0.02, 0.05, -1, 0, 1), 0.0);
    // The value is not snapped to the step grid: 0.33 keeps its offset.
    EXPECT_EQ(Layout::steppedValue(0.33, 0.02, 1, 0, 1), 0.35);
}

TEST(OptionsBarLayout, SliderPositionsMapToWholeStepsOfTheRange)
{
    const Layout::SliderSpec tolerance = Layout::toleranceSlider();
    // The positions are whole numbers and the range is divided evenly: 50 steps over 0 to 1 are
    // 0.02 each, so position 15 is 0.3, and 0.3 leads back to 15.
    EXPECT_EQ(Layout::sliderStepCount(tolerance), 50);
    EXPECT_EQ(Layout::sliderValue(15, tolerance), 0.3);
    EXPECT_EQ(Layout::sliderPosition(0.3, tolerance), 15);
    const Layout::SliderSpec opacity = Layout::strengthSlider(T::brush);
    EXPECT_EQ(Layout::sliderPosition(0.0, opacity), 0); // clamps below 0.05
    EXPECT_EQ(Layout::sliderValue(0, opacity), 0.05);
    // A position past the last step is held at the maximum instead of running on along the range.
    EXPECT_EQ(Layout::sliderValue(999, opacity), 1.0);
    // Infinity is treated as no usable value and goes to position 0, not to the last position as
    // clamping would do.
    EXPECT_EQ(Layout::sliderPosition(std::numeric_limits<double>::infinity(), opacity), 0);
}

TEST(OptionsBarLayout, TheActivationRequestNumberWrapsInsteadOfOverflowing)
{
    EXPECT_EQ(nextActivationRequestID(0), 1);
    EXPECT_EQ(nextActivationRequestID(-1), 0);
    // The number after the largest int is the smallest one, so the value still differs from the
    // one before it.
    EXPECT_EQ(nextActivationRequestID(std::numeric_limits<int>::max()), std::numeric_limits<int>::min());
    // Signed overflow is not allowed in a constant expression, so this line would not compile if
    // the function overflowed on its way to the result.
    static_assert(nextActivationRequestID(std::numeric_limits<int>::max()) != std::numeric_limits<int>::max());
}

TEST(ToolRailGeometry, TheGridHasTwoColumnsAndIsAsHighAsItsRows)
{
    // Two tiles of 36 with a gap of 2 between them: 36 + 2 + 36 = 74.
    EXPECT_EQ(Rail::width, 74);
    // 32 tools fill 16 rows, so the height is 16 × 36 + 15 × 2 = 606. Gaps count between rows
    // only, which is why one tool needs 36, and three tools, in two rows, need 74.
    EXPECT_EQ(Rail::height(32), 606);
    // With no rows there is no gap to take off either, so the height must not turn negative.
    EXPECT_EQ(Rail::height(0), 0);
    EXPECT_EQ(Rail::height(1), 36);
    EXPECT_EQ(Rail::height(3), 74);
    EXPECT_EQ(Rail::tools().size(), 32u);
    EXPECT_EQ(Rail::toolIndex(T::marquee), 1);
    // Tiles are numbered along the rows, so index 2 starts the second row, at y = 36 + 2 = 38.
    EXPECT_EQ(Rail::tileRect(2), QRectF(0, 38, 36, 36));
}

TEST(ToolRailGeometry, TheHitTestFindsTilesAndMissesGapsAndTheOutside)
{
    // The same size that width and height(32) give above, so the tiles are hit in their natural
    // places.
    const QSizeF bounds(74, 606);
    struct Case {
        QPointF point;
        std::optional<int> index;
    };
    // A tile takes in its left and top edges but not its right and bottom ones: x = 38 hits tile
    // 1, while x = 74 and y = 606 are outside. Points between 36 and 38 lie in a gap and hit
    // nothing.
    const std::vector<Case> cases{
        {{0, 0}, 0},
        {{35.9, 35.9}, 0},
        {{36.5, 10}, std::nullopt},
        {{38, 0}, 1},
        {{10, 37}, std::nullopt},
        {{10, 38}, 2},
        {{73.9, 605.9}, 31},
        {{-0.1, 10}, std::nullopt},
        {{74, 10}, std::nullopt},
        {{10, 606}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The hit is reduced to its index for the comparison, with an empty result kept apart from
        // a hit on tile 0.
        const auto hit = Rail::toolHit(c.point, bounds, 32);
        EXPECT_EQ(hit ? std::optional<int>(hit->index) : std::nullopt, c.index) << c.point.x() << "," << c.point.y();
    }
    // Past the last tool of an odd count the bottom right tile is empty.
    EXPECT_FALSE(Rail::toolHit({50, 80}, QSizeF(74, 112), 5).has_value());
}

TEST(ToolRailGeometry, OnlyTheMarqueeTilesLowerRightCornerTogglesTheShapeMenu)
{
    using Kind = Rail::ClickResult::Kind;
    const QSizeF bounds(74, 606);
    // The marquee is tile 1, so its left edge is at 38; the offsets added below are measured
    // inside the tile.
    const QPointF marqueeOrigin(38, 0);
    EXPECT_EQ(Rail::click(marqueeOrigin + QPointF(30, 30), bounds, 32, 1).kind, Kind::toggleMarqueeMenu);
    // The corner begins at 25 on both axes and includes that edge. At 24.9 on one axis the click
    // already picks the tool instead.
    EXPECT_EQ(Rail::click(marqueeOrigin + QPointF(25, 25), bounds, 32, 1).kind, Kind::toggleMarqueeMenu);
    EXPECT_EQ(Rail::click(marqueeOrigin + QPointF(24.9, 30), bounds, 32, 1), (Rail::ClickResult{Kind::activate, 1}));
    EXPECT_EQ(Rail::click(marqueeOrigin + QPointF(10, 10), bounds, 32, 1), (Rail::ClickResult{Kind::activate, 1}));
    // The same corner of another tile just picks that tool.
    EXPECT_EQ(Rail::click(QPointF(30, 30), bounds, 32, 1), (Rail::ClickResult{Kind::activate, 0}));
    // A click in the gap at x = 37 does nothing, and so must not fall back to the nearest tile.
    EXPECT_EQ(Rail::click(QPointF(37, 5), bounds, 32, 1).kind, Kind::none);
    // The last argument says which tile is the marquee. Without it no tile has a menu corner, and
    // the same click picks the tool.
    EXPECT_EQ(Rail::click(marqueeOrigin + QPointF(30, 30), bounds, 32, std::nullopt).kind, Kind::activate);
}

TEST(StylusReadoutModel, PressureAndTiltTextsFollowTheLatestSample)
{
    using P = ImageEditorStylusProximity;
    // With no stylus near and no sample, each text says that nothing was detected, and the short
    // form is a dash instead of a misleading 0%.
    const auto none = ImageEditorStylusReadoutModel::make(P::none, std::nullopt, std::nullopt);
    EXPECT_TRUE(none.isPressureMissing);
    EXPECT_EQ(none.shortPressureText, QStringLiteral("—"));
    EXPECT_EQ(none.longPressureText, L10n::string(QStringLiteral("imageEditor.option.pressureNotDetected")));
    EXPECT_EQ(none.tiltText, L10n::string(QStringLiteral("imageEditor.option.tiltNotDetected")));
    EXPECT_EQ(none.deviceText, L10n::string(QStringLiteral("imageEditor.option.stylusDeviceNotDetected")));

    const auto nan =
        ImageEditorStylusReadoutModel::make(P::pen, std::numeric_limits<double>::quiet_NaN(), std::nullopt);
    // A pressure of NaN counts as missing even with a pen near, so it never reaches the percent
    // text.
    EXPECT_TRUE(nan.isPressureMissing);

    // 1.7 is clamped to 1.0 and reads as 100. A tilt of zero on both axes has no direction, so it
    // gets the perpendicular text instead of an angle.
    const auto pen = ImageEditorStylusReadoutModel::make(P::pen, 1.7, ImageEditorStylusTilt{0, 0});
    EXPECT_FALSE(pen.isPressureMissing);
    EXPECT_EQ(pen.pressureFraction, 1.0);
    EXPECT_EQ(pen.shortPressureText, L10n::format(QStringLiteral("imageEditor.option.percentPreset"), 100));
    EXPECT_EQ(pen.tiltText, L10n::string(QStringLiteral("imageEditor.option.tiltPerpendicular")));

    // A tilt of 0 and 0.5 is 0.5 long, shown as 50, and points straight along the second axis,
    // which makes the azimuth 90 degrees. The device text follows the proximity, so the eraser end
    // is named although pressure and tilt are read in the same way.
    const auto tilted = ImageEditorStylusReadoutModel::make(P::eraser, 0.5, ImageEditorStylusTilt{0, 0.5});
    EXPECT_EQ(tilted.pressureFraction, 0.5);
    // Has to stop the test when empty, because the next line dereferences the azimuth.
    ASSERT_TRUE(tilted.tilt.azimuthDegrees.has_value());
    EXPECT_EQ(*tilted.tilt.azimuthDegrees, 90);
    EXPECT_EQ(tilted.tiltText, L10n::format(QStringLiteral("imageEditor.option.tiltValue"), 50, QStringLiteral("90°")));
    EXPECT_EQ(tilted.deviceText, L10n::string(QStringLiteral("imageEditor.option.stylusEraserDetected")));
}

} // namespace
} // namespace nilt
