/*
 * Runs the document inspection tool through the registry's call route and checks the JSON it
 * answers with. Each tool test builds a view model, sets canvas colour, view state or selection on
 * it, calls the tool and reads the answer back through the helpers of the included header. The
 * histogram is nested inside the document answer, so most checks unwrap it first. One test skips
 * the registry and calls the level argument reader directly, to see its optional result as well as
 * its refusals.
 */
#include "DocumentToolCalls.h"

#include "automation/NiltAutomationDocumentInspection.h"
#include "document/ImageEditorSelection.h"
#include "editor/panels/ImageEditorHistogramSource.h"

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::callTool;
using test::errorText;

// The pointer from objectValue() is dereferenced unchecked, so the document must hold an object
// under this key; a failed call, which objectOf turns into an empty object, does not qualify. The
// result is a copy and outlives the document.
NiltJSONObject histogramOf(const NiltJSONObject& document) { return *document.at(u"histogram"_s).objectValue(); }

TEST(HistogramLevelArgument, AcceptsOnlyWholeNumbersFrom0Through255)
{
    const QString name = u"histogramRangeLowerLevel"_s;
    const QString refusal = u"Invalid argument: histogramRangeLowerLevel must be an integer from 0 through 255"_s;
    const auto level = [&](const NiltJSONObject& arguments) {
        const auto read = optionalHistogramLevelArgument(name, arguments);
        EXPECT_TRUE(read);
        // The fallback of -1 lies outside the accepted range, so a refused read cannot pass for an
        // absent argument, which reads as nullopt.
        return read.value_or(std::optional<int>(-1));
    };
    EXPECT_EQ(level({}), std::nullopt);
    EXPECT_EQ(level({{name, 12.0}}), 12);
    EXPECT_EQ(level({{name, 255}}), 255);
    // A null under the key counts as a wrong value, not as an absent argument, and the text "12"
    // is not converted to a number.
    for (const NiltJSONValue& value :
         {NiltJSONValue(12.5), NiltJSONValue(-1), NiltJSONValue(256), NiltJSONValue(u"12"_s), NiltJSONValue(nullptr)}) {
        const auto level = optionalHistogramLevelArgument(name, {{name, value}});
        ASSERT_FALSE(level);
        EXPECT_EQ(level.error().errorDescription(), refusal);
    }
}

TEST(DocumentGetTool, DescribesTheDocumentViewAndHistogram)
{
    test::ViewModelFixture fixture(u"poster.png"_s, 20, 10, Qt::white);
    ImageEditorViewModel& viewModel = fixture.model();
    viewModel.tool.zoom = 2.0;
    viewModel.tool.canvasOffset = QSizeF(5, -3);
    const NiltJSONObject document = test::objectOf(callTool(viewModel, u"nilt.document.get"_s));
    EXPECT_EQ(test::stringAt(document, u"name"_s), u"poster.png"_s);
    EXPECT_EQ(test::numberAt(document, u"width"_s), 20);
    EXPECT_EQ(test::numberAt(document, u"height"_s), 10);
    EXPECT_EQ(test::numberAt(document, u"layerCount"_s), double(viewModel.document.get().layers.size()));
    EXPECT_EQ(test::numberAt(document, u"alphaChannelCount"_s), 0);
    EXPECT_EQ(test::stringAt(document, u"tool"_s), u"move"_s);
    EXPECT_EQ(test::numberAt(document, u"zoom"_s), 2);
    EXPECT_EQ(document.at(u"canvasOffset"_s), NiltJSONValue(NiltJSONObject{{u"x"_s, 5}, {u"y"_s, -3}}));
    // Pins the number of keys in the answer, so adding or dropping one means changing this count
    // too; the histogram has its own count below.
    EXPECT_EQ(document.size(), 11u);

    const NiltJSONObject histogram = histogramOf(document);
    EXPECT_EQ(histogram.size(), 27u);
    EXPECT_EQ(test::stringAt(histogram, u"source"_s), u"composite"_s);
    EXPECT_EQ(test::stringAt(histogram, u"channel"_s), u"rgb"_s);
    // The call named no range, and the key is then present with a null value instead of being left
    // out.
    EXPECT_TRUE(histogram.at(u"range"_s).isNull());
    const NiltJSONArray counts = *histogram.at(u"binCounts"_s).arrayValue();
    const NiltJSONArray percentiles = *histogram.at(u"binPercentiles"_s).arrayValue();
    const NiltJSONArray levels = *histogram.at(u"binLevelRanges"_s).arrayValue();
    ASSERT_EQ(counts.size(), 32u);
    ASSERT_EQ(percentiles.size(), 32u);
    // White: every counted pixel in the top bin, which covers 248 through 255.
    EXPECT_EQ(counts.back(), NiltJSONValue(test::numberAt(histogram, u"pixelCount"_s)));
    EXPECT_EQ(percentiles.back(), NiltJSONValue(1.0));
    // 256 levels in 32 bins make 8 levels a bin, so bin 1 starts at 1 * 8 = 8 and ends at 15.
    EXPECT_EQ(levels[1], NiltJSONValue(NiltJSONObject{{u"lowerLevel"_s, 8}, {u"upperLevel"_s, 15}}));
    EXPECT_EQ(levels.back(), NiltJSONValue(NiltJSONObject{{u"lowerLevel"_s, 248}, {u"upperLevel"_s, 255}}));
    EXPECT_EQ(test::numberAt(histogram, u"clippedHighlightRatio"_s), 1);
    EXPECT_EQ(test::numberAt(histogram, u"average"_s), test::numberAt(histogram, u"averageLuminance"_s));
}

TEST(DocumentGetTool, RangesWidenToWholeBinsOfTheChosenChannel)
{
    // The three channel values lie in different bins: red 255 in 248 through 255, green 12 in 8
    // through 15, blue 0 in 0 through 7.
    test::ViewModelFixture fixture(u"Sketch"_s, 16, 16, QColor(255, 12, 0));
    ImageEditorViewModel& viewModel = fixture.model();
    const auto ranged = [&](int lower, int upper, const QString& channel) {
        return callTool(viewModel, u"nilt.document.get"_s,
                        {{u"histogramChannel"_s, channel},
                         {u"histogramRangeLowerLevel"_s, lower},
                         {u"histogramRangeUpperLevel"_s, upper}});
    };
    // Level 10 lies in the bin 8 through 15 and level 20 in 16 through 23, so the range widens to
    // 8 through 23. Green is 12 in every pixel, so the whole canvas is inside and the percentage,
    // a fraction, is 1.
    const auto green = ranged(10, 20, u"green"_s);
    // The histogram is a temporary that ends with this statement, so the range is copied out; a
    // kept pointer would dangle.
    const NiltJSONObject range = *histogramOf(test::objectOf(green)).at(u"range"_s).objectValue();
    EXPECT_EQ(test::numberAt(range, u"lowerLevel"_s), 8);
    EXPECT_EQ(test::numberAt(range, u"upperLevel"_s), 23);
    EXPECT_EQ(test::numberAt(range, u"percentage"_s), 1);
    // Red is 255 everywhere, outside the widened 8 through 23, so the same range counts nothing.
    const auto red = ranged(10, 20, u"red"_s);
    EXPECT_EQ(test::numberAt(*histogramOf(test::objectOf(red)).at(u"range"_s).objectValue(), u"count"_s), 0);
    const auto whole = ranged(0, 255, u"luminance"_s);
    EXPECT_EQ(test::numberAt(*histogramOf(test::objectOf(whole)).at(u"range"_s).objectValue(), u"percentage"_s), 1);
    // Equal ends make a valid range. Levels 30 and 31 share the bin 24 through 31, yet 31 to 30 is
    // refused, so the order is judged on the levels as given, before widening.
    EXPECT_TRUE(ranged(30, 30, u"rgb"_s));
    EXPECT_EQ(errorText(ranged(31, 30, u"rgb"_s)),
              u"Invalid argument: histogramRangeLowerLevel must not exceed histogramRangeUpperLevel"_s);
}

TEST(DocumentGetTool, RefusesBadHistogramArgumentsInReadingOrder)
{
    auto viewModel = test::makeViewModel();
    struct Case {
        NiltJSONObject arguments;
        QString error;
    };
    // Channel and source names are matched with their case. Where two arguments are bad, as in the
    // second case, the channel is reported before the source. A source that is known but cannot be
    // used gets a message of its own, without the invalid argument prefix.
    const Case cases[] = {
        {{{u"histogramChannel"_s, u"RGB"_s}}, u"Invalid argument: Unknown histogram channel: RGB"_s},
        {{{u"histogramChannel"_s, 1}, {u"histogramSource"_s, u"nowhere"_s}},
         u"Invalid argument: histogramChannel must be a string"_s},
        {{{u"histogramSource"_s, true}}, u"Invalid argument: histogramSource must be a string"_s},
        {{{u"histogramSource"_s, u"Composite"_s}}, u"Invalid argument: Unknown histogram source: Composite"_s},
        {{{u"histogramSource"_s, u"selection"_s}}, u"Histogram source is unavailable: selection"_s},
        {{{u"histogramRangeUpperLevel"_s, 20}},
         u"Invalid argument: histogramRangeLowerLevel and histogramRangeUpperLevel must be provided together"_s},
        {{{u"histogramRangeLowerLevel"_s, 20}, {u"histogramRangeUpperLevel"_s, 20.5}},
         u"Invalid argument: histogramRangeUpperLevel must be an integer from 0 through 255"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(errorText(callTool(*viewModel, u"nilt.document.get"_s, c.arguments)), c.error);
}

TEST(DocumentGetTool, FollowsThePanelsSourceWhileItCanBeUsed)
{
    test::ViewModelFixture fixture(u"Sketch"_s, 16, 16);
    ImageEditorViewModel& viewModel = fixture.model();
    // The panel's choice is a preference: without a selection the answer falls back to the
    // composite, where the same source named as an argument is refused. The channel still follows
    // the panel.
    viewModel.readouts.selectedHistogramSource = ImageEditorHistogramSource::selection;
    viewModel.readouts.selectedHistogramChannel = ImageEditorHistogramChannel::blue;
    const NiltJSONObject cleared = histogramOf(test::objectOf(callTool(viewModel, u"nilt.document.get"_s)));
    EXPECT_EQ(test::stringAt(cleared, u"source"_s), u"composite"_s);
    EXPECT_EQ(test::stringAt(cleared, u"channel"_s), u"blue"_s);

    // The panel's setting is not touched again; having a selection is enough to make the next call
    // use it.
    fixture.editDocument([](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect({0, 0, 4, 4}); });
    const NiltJSONObject selected = histogramOf(test::objectOf(callTool(viewModel, u"nilt.document.get"_s)));
    EXPECT_EQ(test::stringAt(selected, u"source"_s), u"selection"_s);
}

TEST(DocumentGetTool, ATransparentCanvasCountsNoPixels)
{
    test::ViewModelFixture fixture(u"Sketch"_s, 8, 8, Qt::transparent);
    const NiltJSONObject histogram = histogramOf(test::objectOf(callTool(fixture.model(), u"nilt.document.get"_s)));
    EXPECT_EQ(test::numberAt(histogram, u"pixelCount"_s), 0);
    EXPECT_GT(test::numberAt(histogram, u"transparentPixelCount"_s), 0);
    // With no counted pixels a ratio has nothing to divide by; the answer must then be a plain 0.
    EXPECT_EQ(test::numberAt(histogram, u"clippedShadowRatio"_s), 0);
    for (const NiltJSONValue& percentile : *histogram.at(u"binPercentiles"_s).arrayValue())
        EXPECT_EQ(percentile, NiltJSONValue(0));
}

} // namespace
} // namespace nilt
