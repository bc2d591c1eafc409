#include "editor/state/ImageEditorFilterControlsState.h"

#include "WriteLog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace nilt {
namespace {

using State = ImageEditorFilterControlsState;
using Override = State::Override;
using Effective = ComputedProperty<double> State::*;
using Filter = ImageEditorFilter;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

ImageEditorDocument canvas(double width, double height)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(width, height);
    return document;
}

struct Controls {
    ObservableObject owner;
    Published<ImageEditorDocument> document{&owner, groupIndex(ImageEditorStateGroup::document), canvas(1440, 900)};
    State state{&owner, document};
    WriteLog log{owner};
};

// The overrides in the order a change of filter writes them.
const std::vector<std::pair<Override State::*, std::string>>& overridesInClearingOrder()
{
    static const std::vector<std::pair<Override State::*, std::string>> list = {
        {&State::filterGaussianBlurRadius, "gaussianBlurRadius"},
        {&State::filterSharpenAmountPercent, "sharpenAmountPercent"},
        {&State::filterHighPassGainPercent, "highPassGainPercent"},
        {&State::filterAddNoiseAmountPercent, "addNoiseAmountPercent"},
        {&State::filterVignetteAmountPercent, "vignetteAmountPercent"},
        {&State::filterLensDistortionAmountPercent, "lensDistortionAmountPercent"},
        {&State::filterPinchAmountPercent, "pinchAmountPercent"},
        {&State::filterSpherizeAmountPercent, "spherizeAmountPercent"},
        {&State::filterLiquifyBulgeAmountPercent, "liquifyBulgeAmountPercent"},
        {&State::filterRippleAmountPercent, "rippleAmountPercent"},
        {&State::filterWaveAmplitudePercent, "waveAmplitudePercent"},
        {&State::filterLiquifyTwirlAngleDegrees, "liquifyTwirlAngleDegrees"},
        {&State::filterLiquifyPushXPixels, "liquifyPushXPixels"},
        {&State::filterLiquifyPushYPixels, "liquifyPushYPixels"},
        {&State::filterOffsetXPixels, "offsetXPixels"},
        {&State::filterOffsetYPixels, "offsetYPixels"},
        {&State::filterUnsharpAmountPercent, "unsharpAmountPercent"},
        {&State::filterUnsharpRadiusPixels, "unsharpRadiusPixels"},
        {&State::filterUnsharpThresholdLevels, "unsharpThresholdLevels"},
    };
    return list;
}

void setEveryOverride(State& s, double value)
{
    for (const auto& [override, name] : overridesInClearingOrder())
        s.*override = value;
}

TEST(FilterControlsState, NewControlsHoldTheInitialValues)
{
    Controls c;
    const State& s = c.state;
    EXPECT_EQ(s.selectedFilter(), Filter::gaussianBlur);
    EXPECT_EQ(s.filterPanelPresentationRequest(), 0);
    EXPECT_FALSE(s.lastAppliedFilter().has_value());
    EXPECT_FALSE(s.loadedSmartFilterID().has_value());
    EXPECT_TRUE(s.filterAddNoiseMonochromatic());
    EXPECT_EQ(s.filterAddNoiseDistribution(), ImageEditorAddNoiseDistribution::uniform);
    EXPECT_TRUE(s.filterOilPaintLightingEnabled());
    EXPECT_EQ(s.filterOffsetUndefinedAreaMode(), ImageEditorOffsetUndefinedAreaMode::wrapAround);
    for (const auto& [override, name] : overridesInClearingOrder())
        EXPECT_FALSE((s.*override).get().has_value()) << name;

    const std::vector<std::pair<Published<double> State::*, double>> numbers = {
        {&State::filterIntensity, 0.5},
        {&State::filterHighPassRadius, 6}, {&State::filterMorphologyRadius, 3}, {&State::filterPixelateCellSize, 18},
        {&State::filterMotionBlurAngleDegrees, 0}, {&State::filterMotionBlurDistance, 14},
        {&State::filterEmbossAngleDegrees, 135}, {&State::filterEmbossHeight, 3}, {&State::filterVignetteMidpoint, 0.28},
        {&State::filterOilPaintRadius, 4}, {&State::filterOilPaintTonalLevels, 13}, {&State::filterOilPaintStylization, 10},
        {&State::filterOilPaintCleanliness, 0}, {&State::filterOilPaintBristleDetail, 0}, {&State::filterOilPaintShine, 0},
        {&State::filterOilPaintLightingAngleDegrees, 135},
        {&State::filterUnsharpRadius, 1}, {&State::filterUnsharpThreshold, 0},
        {&State::filterLiquifyPushX, 0.25}, {&State::filterLiquifyPushY, 0},
        {&State::filterLiquifyTwirlAngle, 0.5}, {&State::filterLiquifyBulgeAmount, 0.5},
        {&State::filterOffsetX, 0.25}, {&State::filterOffsetY, 0},
        {&State::filterWaveAmplitude, 0.5}, {&State::filterWaveFrequency, 0.25},
        {&State::filterRippleAmount, 0.5}, {&State::filterRippleFrequency, 0.25},
        {&State::filterPinchAmount, 0.5}, {&State::filterSpherizeAmount, 0.5}, {&State::filterLensDistortion, 0.35},
    };
    for (const auto& [control, expected] : numbers)
        EXPECT_EQ((s.*control).get(), expected);
    // 58 controls: 31 numbers, 19 overrides and 8 others.
    EXPECT_EQ(numbers.size() + overridesInClearingOrder().size() + 8, 58u);
}

TEST(FilterControlsState, ARealChangeOfFilterWritesTheStrengthForFindEdgesThenEveryOverrideInOrder)
{
    for (const Filter target : {Filter::findEdges, Filter::highPass, Filter::sharpen}) {
        SCOPED_TRACE(toString(target).toStdString());
        Controls c;
        State& s = c.state;
        setEveryOverride(s, 40);
        c.log.watch(s.selectedFilter, "selectedFilter");
        c.log.watch(s.filterIntensity, "filterIntensity");
        for (const auto& [override, name] : overridesInClearingOrder())
            c.log.watch(s.*override, name);
        c.log.clear();

        s.selectedFilter = target;

        std::vector<std::string> expected{"selectedFilter"};
        if (target == Filter::findEdges)
            expected.push_back("filterIntensity");
        for (const auto& [override, name] : overridesInClearingOrder())
            expected.push_back(name);
        EXPECT_EQ(c.log.writes, expected);
        EXPECT_EQ(c.log.announcements, int(expected.size()));

        EXPECT_EQ(s.filterIntensity(), target == Filter::findEdges ? 1.0 : 0.5);
        for (const auto& [override, name] : overridesInClearingOrder()) {
            const std::optional<double> value = (s.*override).get();
            if (override == &State::filterHighPassGainPercent && target == Filter::highPass)
                EXPECT_EQ(value, 100.0);
            else
                EXPECT_FALSE(value.has_value()) << name;
        }
    }
}

TEST(FilterControlsState, WritingTheSameFilterChangesNothingElse)
{
    Controls c;
    State& s = c.state;
    setEveryOverride(s, 40);
    s.filterIntensity = 0.7;
    c.log.clear();
    s.selectedFilter = Filter::gaussianBlur;
    EXPECT_EQ(c.log.announcements, 1);
    for (const auto& [override, name] : overridesInClearingOrder())
        EXPECT_EQ((s.*override).get(), 40.0) << name;
    EXPECT_EQ(s.filterIntensity(), 0.7);
}

TEST(FilterControlsState, OverridesDoNotComeBackAndPlainValuesAndStrengthStay)
{
    Controls c;
    State& s = c.state;
    s.filterGaussianBlurRadius = 40;
    s.filterOffsetX = 0.6;
    s.filterHighPassRadius = 12;
    s.lastAppliedFilter = ImageEditorFilterApplication{};
    const QUuid smartFilter = QUuid::createUuid();
    s.loadedSmartFilterID = smartFilter;
    s.filterPanelPresentationRequest = 3;

    s.selectedFilter = Filter::sharpen;
    s.selectedFilter = Filter::gaussianBlur;
    EXPECT_FALSE(s.filterGaussianBlurRadius().has_value());
    EXPECT_EQ(s.filterOffsetX(), 0.6);
    EXPECT_EQ(s.filterHighPassRadius(), 12);
    EXPECT_TRUE(s.lastAppliedFilter().has_value());
    EXPECT_EQ(s.loadedSmartFilterID(), smartFilter);
    EXPECT_EQ(s.filterPanelPresentationRequest(), 3);

    // Find Edges raises the strength; leaving it keeps 1, and the old
    // strength is not remembered.
    s.selectedFilter = Filter::findEdges;
    s.selectedFilter = Filter::pinch;
    EXPECT_EQ(s.filterIntensity(), 1.0);
}

TEST(FilterControlsState, InPlaceChangeOfTheFilterRunsTheObserverOnceWithThePreviousValue)
{
    Controls c;
    State& s = c.state;
    s.filterSharpenAmountPercent = 80;
    c.log.watch(s.filterSharpenAmountPercent, "sharpen");
    c.log.clear();
    s.selectedFilter.modify([](Filter& filter) {
        filter = Filter::highPass;
        filter = Filter::findEdges;
    });
    EXPECT_EQ(s.filterIntensity(), 1.0);
    EXPECT_FALSE(s.filterHighPassGainPercent().has_value());
    EXPECT_EQ(c.log.writes, std::vector<std::string>{"sharpen"});

    // A change that ends where it started is no real change.
    s.filterSharpenAmountPercent = 80;
    s.selectedFilter.modify([](Filter& filter) {
        filter = Filter::wave;
        filter = Filter::findEdges;
    });
    EXPECT_EQ(s.filterSharpenAmountPercent(), 80.0);
}

struct Derived {
    const char* name;
    Effective property;
    double expected;
};

TEST(FilterControlsState, DerivedValuesFollowTheStrengthControlsAndCanvas)
{
    // The initial controls at strength 0.5 on a 1440 × 900 canvas.
    const std::vector<Derived> initial = {
        {"gaussian blur radius", &State::effectiveFilterGaussianBlurRadius, 9},
        {"sharpen", &State::effectiveFilterSharpenAmountPercent, 75},
        {"add noise", &State::effectiveFilterAddNoiseAmountPercent, 50},
        {"vignette", &State::effectiveFilterVignetteAmountPercent, -42.5},
        {"lens distortion", &State::effectiveFilterLensDistortionAmountPercent, 17.5},
        {"pinch", &State::effectiveFilterPinchAmountPercent, 25},
        {"spherize", &State::effectiveFilterSpherizeAmountPercent, 25},
        {"liquify bulge", &State::effectiveFilterLiquifyBulgeAmountPercent, 25},
        {"ripple", &State::effectiveFilterRippleAmountPercent, 25},
        {"wave", &State::effectiveFilterWaveAmplitudePercent, 25},
        {"twirl", &State::effectiveFilterLiquifyTwirlAngleDegrees, 67.5},
        {"offset x", &State::effectiveFilterOffsetXPixels, 90},
        {"offset y", &State::effectiveFilterOffsetYPixels, 0},
        {"liquify push x", &State::effectiveFilterLiquifyPushXPixels, 21.2625},
        {"liquify push y", &State::effectiveFilterLiquifyPushYPixels, 0},
        {"unsharp amount", &State::effectiveFilterUnsharpAmountPercent, 150},
        {"unsharp radius", &State::effectiveFilterUnsharpRadiusPixels, 1},
        {"unsharp threshold", &State::effectiveFilterUnsharpThresholdLevels, 0},
    };
    ASSERT_EQ(initial.size(), State::parameterConversions().size());
    Controls c;
    State& s = c.state;
    EXPECT_DOUBLE_EQ(s.filterLiquifyPushPixelScale(), 85.05);
    for (const Derived& row : initial)
        EXPECT_DOUBLE_EQ((s.*row.property).get(), row.expected) << row.name;

    // Other strengths, controls and canvases, and the clamps of the derived values.
    struct Case {
        const char* what;
        double strength;
        QSizeF canvas;
        std::function<void(State&)> setUp;
        Effective property;
        double expected;
    };
    const auto none = [](State&) {};
    const std::vector<Case> cases = {
        {"blur at 0", 0, {1440, 900}, none, &State::effectiveFilterGaussianBlurRadius, 0},
        {"noise at 0", 0, {1440, 900}, none, &State::effectiveFilterAddNoiseAmountPercent, 0.1},
        {"unsharp amount at 0", 0, {1440, 900}, none, &State::effectiveFilterUnsharpAmountPercent, 60},
        {"blur at 100", 100, {1440, 900}, none, &State::effectiveFilterGaussianBlurRadius, 1000},
        {"sharpen at 100", 100, {1440, 900}, none, &State::effectiveFilterSharpenAmountPercent, 200},
        {"noise at 100", 100, {1440, 900}, none, &State::effectiveFilterAddNoiseAmountPercent, 400},
        {"vignette at 100", 100, {1440, 900}, none, &State::effectiveFilterVignetteAmountPercent, -100},
        {"unsharp amount at 100", 100, {1440, 900}, none, &State::effectiveFilterUnsharpAmountPercent, 500},
        {"unsharp amount at -1", -1, {1440, 900}, none, &State::effectiveFilterUnsharpAmountPercent, 1},
        {"blur at NaN", nan, {1440, 900}, none, &State::effectiveFilterGaussianBlurRadius, 1000},
        {"pinch at -3", -3, {1440, 900}, none, &State::effectiveFilterPinchAmountPercent, -100},
        {"twirl at 10", 10, {1440, 900}, none, &State::effectiveFilterLiquifyTwirlAngleDegrees, 999},
        {"offset y of 0.5", 1, {1440, 900}, [](State& s) { s.filterOffsetY = 0.5; },
         &State::effectiveFilterOffsetYPixels, 225},
        {"offset x on a huge canvas", 1, {100000, 10}, none, &State::effectiveFilterOffsetXPixels, 9999},
        {"push on a small canvas", 1, {4, 3}, [](State& s) { s.filterLiquifyPushX = 1; },
         &State::effectiveFilterLiquifyPushXPixels, 0.84},
        {"push on a canvas without size", 1, {0, 0}, [](State& s) { s.filterLiquifyPushY = -1; },
         &State::effectiveFilterLiquifyPushYPixels, -0.84},
        {"push on a NaN canvas", 1, {nan, nan}, [](State& s) { s.filterLiquifyPushX = 1; },
         &State::effectiveFilterLiquifyPushXPixels, 0.84},
        {"unsharp radius unclamped", 0.5, {1440, 900}, [](State& s) { s.filterUnsharpRadius = 900; },
         &State::effectiveFilterUnsharpRadiusPixels, 900},
        {"unsharp threshold unclamped", 0.5, {1440, 900}, [](State& s) { s.filterUnsharpThreshold = 2; },
         &State::effectiveFilterUnsharpThresholdLevels, 510},
        {"lens follows its control", 0.5, {1440, 900}, [](State& s) { s.filterLensDistortion = -1; },
         &State::effectiveFilterLensDistortionAmountPercent, -50},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        Controls k;
        k.document = canvas(test.canvas.width(), test.canvas.height());
        k.state.filterIntensity = test.strength;
        test.setUp(k.state);
        EXPECT_DOUBLE_EQ((k.state.*test.property).get(), test.expected);
    }
}

// Every parameter with its override and the range a write is clamped to.
struct WriteRange {
    Effective property;
    Override State::*override;
    double minimum;
    double maximum;
};

TEST(FilterControlsState, WritesClampIntoTheOverrideAndReadsReturnItAsStored)
{
    const std::vector<WriteRange> ranges = {
        {&State::effectiveFilterGaussianBlurRadius, &State::filterGaussianBlurRadius, 0.1, 1000},
        {&State::effectiveFilterSharpenAmountPercent, &State::filterSharpenAmountPercent, 0, 200},
        {&State::effectiveFilterAddNoiseAmountPercent, &State::filterAddNoiseAmountPercent, 0.1, 400},
        {&State::effectiveFilterVignetteAmountPercent, &State::filterVignetteAmountPercent, -100, 100},
        {&State::effectiveFilterLensDistortionAmountPercent, &State::filterLensDistortionAmountPercent, -100, 100},
        {&State::effectiveFilterPinchAmountPercent, &State::filterPinchAmountPercent, -100, 100},
        {&State::effectiveFilterSpherizeAmountPercent, &State::filterSpherizeAmountPercent, -100, 100},
        {&State::effectiveFilterLiquifyBulgeAmountPercent, &State::filterLiquifyBulgeAmountPercent, -100, 100},
        {&State::effectiveFilterRippleAmountPercent, &State::filterRippleAmountPercent, -100, 100},
        {&State::effectiveFilterWaveAmplitudePercent, &State::filterWaveAmplitudePercent, -100, 100},
        {&State::effectiveFilterLiquifyTwirlAngleDegrees, &State::filterLiquifyTwirlAngleDegrees, -999, 999},
        {&State::effectiveFilterOffsetXPixels, &State::filterOffsetXPixels, -9999, 9999},
        {&State::effectiveFilterOffsetYPixels, &State::filterOffsetYPixels, -9999, 9999},
        {&State::effectiveFilterLiquifyPushXPixels, &State::filterLiquifyPushXPixels, -9999, 9999},
        {&State::effectiveFilterLiquifyPushYPixels, &State::filterLiquifyPushYPixels, -9999, 9999},
        {&State::effectiveFilterUnsharpAmountPercent, &State::filterUnsharpAmountPercent, 1, 500},
        {&State::effectiveFilterUnsharpRadiusPixels, &State::filterUnsharpRadiusPixels, 0.1, 250},
        {&State::effectiveFilterUnsharpThresholdLevels, &State::filterUnsharpThresholdLevels, 0, 255},
    };
    ASSERT_EQ(ranges.size(), State::parameterConversions().size());
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        const WriteRange& range = ranges[i];
        const std::string name(State::parameterConversions()[i].property);
        SCOPED_TRACE(name);
        Controls c;
        State& s = c.state;
        ComputedProperty<double>& property = s.*range.property;
        Override& override = s.*range.override;
        s.filterIntensity = 0.9;
        c.document = canvas(10, 10);
        const double derived = property();
        c.log.watch(override, "override");
        c.log.clear();

        // A write of the value just read still stores it, as present.
        property = property.get();
        EXPECT_TRUE(override().has_value());
        EXPECT_EQ(c.log.writes, std::vector<std::string>{"override"});
        EXPECT_EQ(c.log.announcements, 1);

        const std::vector<std::pair<double, double>> writes = {
            {range.maximum + 1 + std::abs(range.maximum), range.maximum},
            {range.minimum - 1 - std::abs(range.minimum), range.minimum},
            {nan, range.maximum}, {(range.minimum + range.maximum) / 2, (range.minimum + range.maximum) / 2},
        };
        for (const auto& [written, stored] : writes) {
            property = written;
            EXPECT_EQ(override(), stored) << "wrote " << written;
            EXPECT_EQ(property(), stored);
        }
        property.modify([&](double& value) { value += 2 * (range.maximum - range.minimum); });
        EXPECT_EQ(override(), range.maximum);

        // Stored by other means (a loaded smart filter, automation): read as
        // stored, even outside the range, and no longer following anything.
        override = range.maximum * 3;
        s.filterIntensity = 0.2;
        c.document = canvas(3000, 2000);
        EXPECT_EQ(property(), range.maximum * 3);

        // A change of filter hands the parameter back to the derived value.
        s.filterIntensity = 0.9;
        c.document = canvas(10, 10);
        s.selectedFilter = Filter::median;
        EXPECT_FALSE(override().has_value());
        EXPECT_EQ(property(), derived);
    }
}

} // namespace
} // namespace nilt
