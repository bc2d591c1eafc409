/*
 * Checks the values that the adjustment controls start with and the rules applied when they are
 * written through routed properties. A routed property holds no channel of its own: it looks at
 * the selected levels or curves channel and reads or writes that channel's stored control,
 * clamping on the way in. The tests therefore select a channel, write through the route and read
 * the stored controls directly. A WriteLog on the owning object shows which watched controls were
 * written and how many announcements were made. Pointers to members let tables of cases name the
 * controls.
 */
#include "editor/state/ImageEditorAdjustmentControlsState.h"

#include "WriteLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>

namespace nilt {
namespace {

using State = ImageEditorAdjustmentControlsState;
using Channel = ImageEditorLevelsChannel;
using DoubleControl = Published<double> State::*;
using RoutedDouble = ComputedProperty<double> State::*;

// Found before the C library's function of the same name, because this one sits in the inner
// namespace.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Member order matters: state is given the owner's address and log is bound to the owner, so owner
// must be constructed first and, as members are destroyed in reverse, go last.
struct Controls {
    ObservableObject owner;
    State state{&owner};
    WriteLog log{owner};
};

// The initial values are written out again here as literals, so changing a default in the state
// also means changing it in this test.
TEST(AdjustmentControlsState, NewControlsHoldTheInitialValues)
{
    Controls c;
    const State& s = c.state;
    EXPECT_EQ(s.selectedAdjustment(), ImageEditorAdjustment::brightness);
    EXPECT_EQ(s.levelsChannel(), Channel::rgb);
    EXPECT_EQ(s.curvesChannel(), Channel::rgb);
    EXPECT_EQ(s.selectedChannelMixerOutput(), ImageEditorChannelMixerOutput::red);
    EXPECT_EQ(s.photoFilterPreset(), ImageEditorPhotoFilterPreset::warming85);
    EXPECT_EQ(s.colorLookupPreset(), ImageEditorColorLookupPreset::filmStock);
    // The starting lookup cube is the empty one, which does not count as valid, so a valid cube
    // exists only after one has been set.
    EXPECT_EQ(s.colorLookupCube(), ImageEditorColorLookupCube::empty());
    EXPECT_FALSE(s.colorLookupCube().isValid());
    EXPECT_EQ(s.selectedSelectiveColorRange(), ImageEditorSelectiveColorRange::reds);
    EXPECT_EQ(s.selectiveColorSettings(), ImageEditorSelectiveColorSettings{});
    EXPECT_EQ(s.selectiveColorMethod(), ImageEditorSelectiveColorMethod::relative);
    EXPECT_EQ(s.gradientMapPreset(), ImageEditorGradientMapPreset::blackWhite);
    // No control points are stored at first in any of the four channels; the shadows, midtones and
    // highlights of a curve are separate number controls, listed below.
    for (const Published<State::CurvePoints>* points : {&s.curvesRGBControlPoints, &s.curvesRedControlPoints,
                                                        &s.curvesGreenControlPoints, &s.curvesBlueControlPoints})
        EXPECT_TRUE(points->get().empty());
    EXPECT_FALSE(s.hueSaturationColorize());
    EXPECT_FALSE(s.channelMixerMonochrome());
    EXPECT_TRUE(s.photoFilterPreserveLuminosity());
    EXPECT_FALSE(s.gradientMapReverse());
    EXPECT_FALSE(s.gradientMapDither());

    // Every number control that does not start at 0.
    const std::vector<std::pair<DoubleControl, double>> nonZero = {
        {&State::levelsGamma, 1},
        {&State::levelsWhitePoint, 1},
        {&State::levelsOutputWhitePoint, 1},
        {&State::levelsRedGamma, 1},
        {&State::levelsRedWhitePoint, 1},
        {&State::levelsRedOutputWhitePoint, 1},
        {&State::levelsGreenGamma, 1},
        {&State::levelsGreenWhitePoint, 1},
        {&State::levelsGreenOutputWhitePoint, 1},
        {&State::levelsBlueGamma, 1},
        {&State::levelsBlueWhitePoint, 1},
        {&State::levelsBlueOutputWhitePoint, 1},
        {&State::exposureGamma, 1},
        {&State::blackWhiteReds, 0.4},
        {&State::blackWhiteYellows, 0.6},
        {&State::blackWhiteGreens, 0.4},
        {&State::blackWhiteCyans, 0.6},
        {&State::blackWhiteBlues, 0.2},
        {&State::blackWhiteMagentas, 0.8},
        {&State::channelMixerRedRed, 1},
        {&State::channelMixerGreenGreen, 1},
        {&State::channelMixerBlueBlue, 1},
        {&State::channelMixerMonoRed, 0.4},
        {&State::channelMixerMonoGreen, 0.4},
        {&State::channelMixerMonoBlue, 0.2},
        {&State::photoFilterDensity, 0.25},
        {&State::photoFilterCustomRed, 1},
        {&State::photoFilterCustomGreen, 0.65},
        {&State::photoFilterCustomBlue, 0.3},
        {&State::gradientMapHighlightRed, 1},
        {&State::gradientMapHighlightGreen, 1},
        {&State::gradientMapHighlightBlue, 1},
    };
    // These 54 controls and the 32 above make the 86 that the final count expects. A new number
    // control belongs in one of the two lists, and the count has to grow with it.
    const std::vector<DoubleControl> zero = {
        &State::adjustmentValue,
        &State::levelsBlackPoint,
        &State::levelsOutputBlackPoint,
        &State::levelsRedBlackPoint,
        &State::levelsRedOutputBlackPoint,
        &State::levelsGreenBlackPoint,
        &State::levelsGreenOutputBlackPoint,
        &State::levelsBlueBlackPoint,
        &State::levelsBlueOutputBlackPoint,
        &State::curvesShadows,
        &State::curvesMidtones,
        &State::curvesHighlights,
        &State::curvesRedShadows,
        &State::curvesRedMidtones,
        &State::curvesRedHighlights,
        &State::curvesGreenShadows,
        &State::curvesGreenMidtones,
        &State::curvesGreenHighlights,
        &State::curvesBlueShadows,
        &State::curvesBlueMidtones,
        &State::curvesBlueHighlights,
        &State::colorBalanceShadowsCyanRed,
        &State::colorBalanceShadowsMagentaGreen,
        &State::colorBalanceShadowsYellowBlue,
        &State::colorBalanceMidtonesCyanRed,
        &State::colorBalanceMidtonesMagentaGreen,
        &State::colorBalanceMidtonesYellowBlue,
        &State::colorBalanceHighlightsCyanRed,
        &State::colorBalanceHighlightsMagentaGreen,
        &State::colorBalanceHighlightsYellowBlue,
        &State::hueSaturationHue,
        &State::hueSaturationSaturation,
        &State::hueSaturationLightness,
        &State::brightnessContrastBrightness,
        &State::brightnessContrastContrast,
        &State::exposureEV,
        &State::exposureOffset,
        &State::shadowsHighlightsShadows,
        &State::shadowsHighlightsHighlights,
        &State::vibranceAmount,
        &State::vibranceSaturation,
        &State::channelMixerRedGreen,
        &State::channelMixerRedBlue,
        &State::channelMixerRedConstant,
        &State::channelMixerGreenRed,
        &State::channelMixerGreenBlue,
        &State::channelMixerGreenConstant,
        &State::channelMixerBlueRed,
        &State::channelMixerBlueGreen,
        &State::channelMixerBlueConstant,
        &State::channelMixerMonoConstant,
        &State::gradientMapShadowRed,
        &State::gradientMapShadowGreen,
        &State::gradientMapShadowBlue,
    };
    // Exact comparison is right for doubles here, since no arithmetic lies between the default and
    // the literal it is compared with.
    for (const auto& [control, expected] : nonZero)
        EXPECT_EQ((s.*control).get(), expected);
    for (const DoubleControl control : zero)
        EXPECT_EQ((s.*control).get(), 0.0);
    // 40 + 28 + 38 controls, less the 20 that are not numbers.
    EXPECT_EQ(nonZero.size() + zero.size(), 86u);
}

// The stored control each routed property addresses, per channel
// (rgb, red, green, blue).
struct Route {
    const char* name;
    RoutedDouble routed;
    // Indexed by the position of the channel in the test's channels array, so both must keep the
    // order rgb, red, green, blue.
    std::array<DoubleControl, 4> controls;
    // The selector that this route follows. Levels and curves each have their own, so selecting a
    // levels channel does not move the curves routes.
    Published<Channel> State::*channel;
};

// Eight routes, five for levels and three for curves. The table is built on the first call and
// shared afterwards; with four channels each it gives the test below 32 combinations.
const std::vector<Route>& routes()
{
    static const std::vector<Route> table = {
        {"levelsChannelBlackPoint",
         &State::levelsChannelBlackPoint,
         {&State::levelsBlackPoint, &State::levelsRedBlackPoint, &State::levelsGreenBlackPoint,
          &State::levelsBlueBlackPoint},
         &State::levelsChannel},
        {"levelsChannelGamma",
         &State::levelsChannelGamma,
         {&State::levelsGamma, &State::levelsRedGamma, &State::levelsGreenGamma, &State::levelsBlueGamma},
         &State::levelsChannel},
        {"levelsChannelWhitePoint",
         &State::levelsChannelWhitePoint,
         {&State::levelsWhitePoint, &State::levelsRedWhitePoint, &State::levelsGreenWhitePoint,
          &State::levelsBlueWhitePoint},
         &State::levelsChannel},
        {"levelsChannelOutputBlackPoint",
         &State::levelsChannelOutputBlackPoint,
         {&State::levelsOutputBlackPoint, &State::levelsRedOutputBlackPoint, &State::levelsGreenOutputBlackPoint,
          &State::levelsBlueOutputBlackPoint},
         &State::levelsChannel},
        {"levelsChannelOutputWhitePoint",
         &State::levelsChannelOutputWhitePoint,
         {&State::levelsOutputWhitePoint, &State::levelsRedOutputWhitePoint, &State::levelsGreenOutputWhitePoint,
          &State::levelsBlueOutputWhitePoint},
         &State::levelsChannel},
        {"curvesChannelShadows",
         &State::curvesChannelShadows,
         {&State::curvesShadows, &State::curvesRedShadows, &State::curvesGreenShadows, &State::curvesBlueShadows},
         &State::curvesChannel},
        {"curvesChannelMidtones",
         &State::curvesChannelMidtones,
         {&State::curvesMidtones, &State::curvesRedMidtones, &State::curvesGreenMidtones, &State::curvesBlueMidtones},
         &State::curvesChannel},
        {"curvesChannelHighlights",
         &State::curvesChannelHighlights,
         {&State::curvesHighlights, &State::curvesRedHighlights, &State::curvesGreenHighlights,
          &State::curvesBlueHighlights},
         &State::curvesChannel},
    };
    return table;
}

TEST(AdjustmentControlsState, RoutedPropertiesReadAndWriteOnlyTheSelectedChannelsControl)
{
    // The same order as Route::controls, since one index picks both the channel and the control
    // expected to answer for it.
    const std::array channels{Channel::rgb, Channel::red, Channel::green, Channel::blue};
    for (const Route& route : routes()) {
        for (std::size_t selected = 0; selected < channels.size(); ++selected) {
            SCOPED_TRACE(std::string(route.name) + " on " + toString(channels[selected]).toStdString());
            // New controls for each combination, so no value, selection or log entry carries over
            // from the one before.
            Controls c;
            State& s = c.state;
            s.*route.channel = channels[selected];
            // Distinct stored values, so a read from the wrong control shows.
            for (std::size_t i = 0; i < 4; ++i)
                s.*route.controls[i] = 0.3 + 0.1 * double(i);
            for (std::size_t i = 0; i < 4; ++i)
                c.log.watch(s.*route.controls[i], "control " + std::to_string(i));
            // Setting up may have been logged; clearing leaves the watches in place, as the write
            // below is still recorded.
            c.log.clear();

            // With blue selected, index 3, this reads 0.3 + 0.1 * 3. The same expression was
            // stored, so exact equality holds in spite of rounding. The 0.55 written next differs
            // from all four stored values and lies inside every route's range, so clamping cannot
            // alter it.
            EXPECT_EQ((s.*route.routed).get(), 0.3 + 0.1 * double(selected));
            (s.*route.routed) = 0.55;
            // The log holds one name, so the other three channels were not even rewritten with
            // their old values.
            EXPECT_EQ(c.log.writes, std::vector<std::string>{"control " + std::to_string(selected)});
            EXPECT_EQ(c.log.announcements, 1);
            // Reads the stored controls themselves, not the route, so a write that went to the
            // wrong channel cannot be hidden by a read with the same mistake.
            for (std::size_t i = 0; i < 4; ++i)
                EXPECT_EQ((s.*route.controls[i]).get(), i == selected ? 0.55 : 0.3 + 0.1 * double(i));
            EXPECT_EQ((s.*route.routed).get(), 0.55);
        }
    }
}

// One write through a route and the value it must leave in the stored control. The stored control
// is the rgb one in every case, because new controls start with rgb selected for both levels and
// curves.
struct ClampCase {
    const char* what;
    RoutedDouble routed;
    DoubleControl stored;
    double written;
    double expected;
};

TEST(AdjustmentControlsState, RoutedWritesClampIntoTheirRangesAndNaNTakesTheUpperEnd)
{
    // The ranges shown are 0 to 0.98 for the black point, 0.1 to 4 for gamma, 0.02 to 1 for the
    // white point and -1 to 1 for the curves. The output points stay within 0 to 1. NaN needs
    // care: std::clamp would hand it back unchanged, since its comparisons with NaN are false, and
    // it would then be stored.
    const std::vector<ClampCase> cases = {
        {"black 1", &State::levelsChannelBlackPoint, &State::levelsBlackPoint, 1, 0.98},
        {"black -3", &State::levelsChannelBlackPoint, &State::levelsBlackPoint, -3, 0},
        {"black NaN", &State::levelsChannelBlackPoint, &State::levelsBlackPoint, nan, 0.98},
        {"gamma 10", &State::levelsChannelGamma, &State::levelsGamma, 10, 4},
        {"gamma 0", &State::levelsChannelGamma, &State::levelsGamma, 0, 0.1},
        {"gamma NaN", &State::levelsChannelGamma, &State::levelsGamma, nan, 4},
        {"white 0", &State::levelsChannelWhitePoint, &State::levelsWhitePoint, 0, 0.02},
        {"white NaN", &State::levelsChannelWhitePoint, &State::levelsWhitePoint, nan, 1},
        {"output white 1.5", &State::levelsChannelOutputWhitePoint, &State::levelsOutputWhitePoint, 1.5, 1},
        {"output black -1", &State::levelsChannelOutputBlackPoint, &State::levelsOutputBlackPoint, -1, 0},
        {"output black NaN", &State::levelsChannelOutputBlackPoint, &State::levelsOutputBlackPoint, nan, 1},
        {"shadows 2", &State::curvesChannelShadows, &State::curvesShadows, 2, 1},
        {"midtones -2", &State::curvesChannelMidtones, &State::curvesMidtones, -2, -1},
        {"highlights -inf", &State::curvesChannelHighlights, &State::curvesHighlights, -infinity, -1},
        {"highlights NaN", &State::curvesChannelHighlights, &State::curvesHighlights, nan, 1},
    };
    for (const ClampCase& test : cases) {
        SCOPED_TRACE(test.what);
        // Fresh controls keep the other output point at its default, so "output black NaN" ends at
        // 1 and is not held lower by an earlier case.
        Controls c;
        (c.state.*test.routed) = test.written;
        EXPECT_EQ((c.state.*test.stored).get(), test.expected);
    }
}

TEST(AdjustmentControlsState, OutputPointsNeverCrossButInputPointsMay)
{
    Controls c;
    State& s = c.state;
    s.levelsChannel = Channel::blue;
    // Written straight to the stored control, which sets up the limit for the routed write that
    // follows.
    s.levelsBlueOutputWhitePoint = 0.6;
    // 0.8 is within 0 to 1 but above the white point of 0.6, so the write stops at 0.6 instead of
    // pushing the white point up.
    s.levelsChannelOutputBlackPoint = 0.8;
    EXPECT_EQ(s.levelsBlueOutputBlackPoint(), 0.6);
    EXPECT_EQ(s.levelsBlueOutputWhitePoint(), 0.6); // the other end stays

    s.levelsBlueOutputBlackPoint = 0.4;
    // The same rule from the other side: 0.1 is below the black point of 0.4, so the white point
    // stops at 0.4.
    s.levelsChannelOutputWhitePoint = 0.1;
    EXPECT_EQ(s.levelsBlueOutputWhitePoint(), 0.4);
    EXPECT_EQ(s.levelsBlueOutputBlackPoint(), 0.4);

    // Only the addressed channel's pair is compared.
    s.levelsOutputWhitePoint = 0.2;
    // Blue's white point is 0.4 by now and rgb's is 0.2. The 0.3 is kept whole; measured against
    // rgb's white point it would have come out as 0.2.
    s.levelsChannelOutputBlackPoint = 0.3;
    EXPECT_EQ(s.levelsBlueOutputBlackPoint(), 0.3);

    // Input points are limited by their own ranges alone, so black at 0.9 and white at 0.5 are
    // both stored as written, although they cross.
    s.levelsChannelBlackPoint = 0.9;
    s.levelsChannelWhitePoint = 0.5;
    EXPECT_EQ(s.levelsBlueBlackPoint(), 0.9);
    EXPECT_EQ(s.levelsBlueWhitePoint(), 0.5);
}

TEST(AdjustmentControlsState, InPlaceChangeOfARoutedPropertyIsOneClampedWrite)
{
    Controls c;
    State& s = c.state;
    s.levelsChannel = Channel::green;
    c.log.watch(s.levelsGreenGamma, "green gamma");
    c.log.clear();
    // Gamma starts at 1, the function makes it 11 and 4 is stored. The function works on a plain
    // double and the result goes through the same clamping as an assignment; the log must show a
    // single write, with no trace of an unclamped value in between.
    s.levelsChannelGamma.modify([](double& gamma) { gamma += 10; });
    EXPECT_EQ(s.levelsGreenGamma(), 4);
    EXPECT_EQ(s.levelsGamma(), 1);
    EXPECT_EQ(c.log.writes, std::vector<std::string>{"green gamma"});
    EXPECT_EQ(c.log.announcements, 1);
}

// Makes points from (input, output) pairs, in the given order and without any normalising, so a
// test can pass in unsorted or out-of-range points. The id is left to the point type's own
// default.
State::CurvePoints curvePoints(std::initializer_list<std::pair<double, double>> inputOutput)
{
    State::CurvePoints points;
    for (const auto& [input, output] : inputOutput)
        points.push_back({.input = input, .output = output});
    return points;
}

// Drops the ids so that points can be compared with plain number pairs; the test that uses it
// checks an id separately.
std::vector<std::pair<double, double>> inputsAndOutputs(const State::CurvePoints& points)
{
    std::vector<std::pair<double, double>> result;
    for (const ImageEditorCurveControlPoint& point : points)
        result.emplace_back(point.input, point.output);
    return result;
}

// Storing a list clamps the points, drops unusable ones, sorts the rest by input and keeps at most
// sixteen. All of this happens in the routed write, so the list read back can be shorter than the
// one assigned and in another order.
TEST(AdjustmentControlsState, ControlPointsAreStoredNormalisedInTheSelectedChannelOnly)
{
    Controls c;
    State& s = c.state;
    s.curvesChannel = Channel::blue;
    c.log.watch(s.curvesBlueControlPoints, "blue");
    c.log.watch(s.curvesRGBControlPoints, "rgb");
    c.log.clear();

    // Five points go in and three come out, ordered by input. The point at 0.41 is kept although
    // it is just 0.01 from the dropped one at 0.4, so a point that is not finite takes no room
    // from its neighbours.
    const State::CurvePoints written = curvePoints({
        {0.9, 1.7}, // output clamped to 1
        {0, 0.1}, // input clamped to 0.02
        {0.26, 0.5}, // within 0.02 of the shadows anchor
        {0.4, infinity}, // not finite
        {0.41, 0.3},
    });
    s.curvesChannelControlPoints = written;
    EXPECT_EQ(c.log.writes, std::vector<std::string>{"blue"});
    EXPECT_TRUE(s.curvesRGBControlPoints().empty());
    const std::vector<std::pair<double, double>> expected = {{0.02, 0.1}, {0.41, 0.3}, {0.9, 1}};
    EXPECT_EQ(inputsAndOutputs(s.curvesBlueControlPoints()), expected);
    // The point written second has the lowest input and now comes first; its id shows that it was
    // moved and clamped, not replaced by a new point.
    EXPECT_EQ(s.curvesBlueControlPoints().front().id, written[1].id); // points keep their ids
    EXPECT_EQ(inputsAndOutputs(s.curvesChannelControlPoints()), expected);

    // Twenty well-spaced points: the sixteen lowest are kept.
    const State::CurvePoints many = curvePoints({
        {0.79, 0}, {0.03, 0}, {0.06, 0}, {0.09, 0}, {0.12, 0}, {0.15, 0}, {0.18, 0}, {0.21, 0}, {0.29, 0}, {0.32, 0},
        {0.35, 0}, {0.38, 0}, {0.41, 0}, {0.44, 0}, {0.54, 0}, {0.57, 0}, {0.60, 0}, {0.63, 0}, {0.66, 0}, {0.69, 0},
    });
    // 0.79 is written first and still falls out with 0.63, 0.66 and 0.69, which shows that sorting
    // comes before the cut to sixteen. The inputs also leave a gap from 0.21 to 0.29, where 0.26
    // was dropped above.
    s.curvesChannelControlPoints = many;
    const State::CurvePoints stored = s.curvesBlueControlPoints();
    // Stops the test on a wrong count, as front and back need a list that is not empty.
    ASSERT_EQ(stored.size(), 16u);
    EXPECT_EQ(stored.front().input, 0.03);
    EXPECT_EQ(stored.back().input, 0.60);
}

// The settings for all colour ranges are one published value. Editing a component has to change
// that one number in the selected range and store the whole value once.
TEST(AdjustmentControlsState, SelectiveColorEditClampsOneComponentOfTheSelectedRange)
{
    Controls c;
    State& s = c.state;
    ImageEditorSelectiveColorSettings before;
    // Two ranges get values other than the defaults, so an edit that reset the rest of the
    // settings or reached the wrong range would show in the comparison.
    before.reds = {0.1, 0.2, 0.3, 0.4};
    before.blues = {-0.5, 0.5, -0.25, 0};
    s.selectiveColorSettings = before;
    s.selectedSelectiveColorRange = ImageEditorSelectiveColorRange::blues;
    c.log.watch(s.selectiveColorSettings, "settings");
    c.log.clear();

    s.setSelectiveColorComponent(ImageEditorSelectiveColorComponent::black, 1.5);

    // Starting from a copy of the old settings makes the comparison cover every range and
    // component, not just the edited one.
    ImageEditorSelectiveColorSettings expected = before;
    expected.blues.black = 1;
    EXPECT_EQ(s.selectiveColorSettings(), expected);
    EXPECT_EQ(c.log.writes, std::vector<std::string>{"settings"});
    EXPECT_EQ(c.log.announcements, 1);

    // The lower end is -1: -3 is raised to it, as 1.5 was brought down to 1. None of the blues
    // started at either limit, so both results come from the edits.
    s.setSelectiveColorComponent(ImageEditorSelectiveColorComponent::cyan, -3);
    EXPECT_EQ(s.selectiveColorSettings().blues.cyan, -1);
}

} // namespace
} // namespace nilt
