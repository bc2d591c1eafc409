/*
 * Drives the colour and colour sampler tools by name through the registry and compares their
 * answers, error texts and effects on the editor model with expected values. Tests build their own
 * fixture, and the tables build a new one for each row, so no row sees colours or samplers left by
 * another. Most sampler tests start from a canvas that is red on the left and blue on the right,
 * so the colour read tells which half a point lies in. Refused calls are checked twice: for the
 * exact text, and for a model that kept its earlier values.
 */
#include "automation/selection/AutomationSelectionSupport.h"

#include "automation/NiltAutomationSelectionAndPaintTools.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using test::AutomationFixture;

// Red on the left half, blue on the right.
AutomationFixture redAndBlue()
{
    // The first fill covers columns 0 to 49 and the second 50 to 99, so a sampler at x = 10 reads
    // red and one at x = 60 reads blue. The fixture is returned as a temporary and is therefore
    // built directly in the caller's variable, without a copy or move.
    return AutomationFixture(100, 100, [](QPainter& p) {
        p.fillRect(0, 0, 50, 100, Qt::red);
        p.fillRect(50, 0, 50, 100, Qt::blue);
    });
}

TEST(ColorTools, SetChoosesTheTargetAfterReadingTheComponents)
{
    // Both colours are given for refused calls as well, where they equal the starting black and
    // white. An empty error stands for a call that succeeds.
    struct Case {
        const char* name;
        NiltJSONObject arguments;
        QString error;
        RGBAColor foreground;
        RGBAColor background;
    };
    const NiltJSONObject rgb{{u"red"_s, 0.2}, {u"green"_s, 0.4}, {u"blue"_s, 0.6}};
    // Merges into a copy, so `rgb` stays the same for the rows that follow.
    const auto with = [&](NiltJSONObject extra) {
        NiltJSONObject arguments = rgb;
        arguments.merge(extra);
        return arguments;
    };
    const RGBAColor black = RGBAColor::black();
    const RGBAColor white = RGBAColor::white();
    const RGBAColor set{0.2, 0.4, 0.6, 1};
    // A value of the wrong type counts as absent here: target 1 still sets the foreground, and
    // alpha "0.5" as text leaves alpha at 1. A string target has to match exactly, so "Foreground"
    // is refused. The last row has two faults, a missing green and an unknown target; the message
    // about green shows that the components are read first.
    const std::vector<Case> cases{
        {"no target", rgb, {}, set, white},
        {"numeric target", with({{u"target"_s, 1}}), {}, set, white},
        {"background", with({{u"target"_s, u"background"_s}}), {}, black, set},
        {"alpha as text", with({{u"alpha"_s, u"0.5"_s}}), {}, set, white},
        {"alpha", with({{u"alpha"_s, 0.5}}), {}, RGBAColor{0.2, 0.4, 0.6, 0.5}, white},
        {"capitalised target", with({{u"target"_s, u"Foreground"_s}}),
         u"Invalid argument: Color target must be foreground or background"_s, black, white},
        {"missing green before a bad target",
         {{u"red"_s, 1}, {u"blue"_s, 1}, {u"target"_s, u"x"_s}},
         u"Invalid argument: Missing number argument: green"_s,
         black,
         white},
    };
    for (const Case& c : cases) {
        AutomationFixture f;
        // The two starting colours differ from each other and from the colour being set, so a
        // write to the wrong one shows up.
        f.model.colors.foregroundColor = black;
        f.model.colors.backgroundColor = white;
        EXPECT_EQ(f.error(u"nilt.color.set"_s, c.arguments), c.error) << c.name;
        EXPECT_EQ(f.model.colors.foregroundColor.get(), c.foreground) << c.name;
        EXPECT_EQ(f.model.colors.backgroundColor.get(), c.background) << c.name;
        // Setting a paint colour records no history entry, whether the call succeeds or is
        // refused.
        EXPECT_EQ(f.newHistory(), 0u) << c.name;
    }
}

TEST(ColorTools, GetSwapAndResetReachThePaintColours)
{
    AutomationFixture f;
    // The colours differ in alpha as well, so the swap has to carry all four components across.
    f.model.colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    f.model.colors.backgroundColor = RGBAColor{0, 0, 1, 0.5};
    ASSERT_TRUE(f.call(u"nilt.color.swap"_s));
    const auto colors = f.call(u"nilt.color.get"_s);
    ASSERT_TRUE(colors);
    EXPECT_EQ(*colors, NiltJSONValue(NiltJSONObject{{u"foreground"_s, automationColorObject({0, 0, 1, 0.5})},
                                                    {u"background"_s, automationColorObject({1, 0, 0, 1})}}));
    const auto reset = f.call(u"nilt.color.reset"_s);
    ASSERT_TRUE(reset);
    EXPECT_EQ(f.model.colors.foregroundColor.get(), RGBAColor::black());
    EXPECT_EQ(test::member(*reset, u"status"_s),
              NiltJSONValue(test::text("imageEditor.status.colorDefaultForegroundBackground")));
}

TEST(ColorSamplerTools, AddAnswersTheReadoutOfTheNewSampler)
{
    AutomationFixture f = redAndBlue();
    const auto added = f.call(u"nilt.color_sampler.add"_s, {{u"x"_s, 10}, {u"y"_s, 10}, {u"sampleSize"_s, u"1x1"_s}});
    ASSERT_TRUE(added);
    const auto& sampler = f.model.colors.colorSamplerPoints.get().back();
    // The id is created by the call, so the expected value takes it from the model; the index
    // counts from 1. Source and adjustment flag were not sent and show their defaults. The same
    // pure red appears in each scale: 1, 0, 0 as fractions, 255, 0, 0 in `rgb8`, and no cyan or
    // key but full magenta and yellow in `cmyk`.
    const NiltJSONObject expected{
        {u"id"_s, automationUUIDText(sampler.id)},
        {u"index"_s, 1},
        {u"sampleSize"_s, u"1x1"_s},
        {u"sampleSource"_s, u"composite"_s},
        {u"ignoresAdjustmentLayers"_s, false},
        {u"point"_s, NiltJSONObject{{u"x"_s, 10}, {u"y"_s, 10}}},
        {u"color"_s, automationColorObject({1, 0, 0, 1})},
        {u"rgb8"_s, NiltJSONObject{{u"red"_s, 255}, {u"green"_s, 0}, {u"blue"_s, 0}, {u"alpha"_s, 255}}},
        {u"hsb"_s, NiltJSONObject{{u"hueDegrees"_s, 0}, {u"saturation"_s, 1}, {u"brightness"_s, 1}, {u"alpha"_s, 1}}},
        {u"cmyk"_s, NiltJSONObject{{u"cyan"_s, 0},
                                   {u"magenta"_s, 1},
                                   {u"yellow"_s, 1},
                                   {u"key"_s, 0},
                                   {u"alpha"_s, 1},
                                   {u"conversion"_s, u"deviceRGB"_s}}},
        {u"hexRGBA"_s, u"#FF0000FF"_s}};
    EXPECT_EQ(*added, NiltJSONValue(expected));
    // The option sent became the editor's own.
    EXPECT_EQ(f.model.readouts.selectedColorSamplerSampleSize.get(), ImageEditorColorSamplerSampleSize::oneByOne);
}

TEST(ColorSamplerTools, AddRefusesBadOptionsAndPointsWithoutChangingTheSettings)
{
    struct Case {
        const char* name;
        NiltJSONObject arguments;
        QString error;
    };
    // In the last row x = 100 is the first position outside a canvas 100 wide. That row also sends
    // a valid 5x5, which must not be stored, because the point is refused.
    const std::vector<Case> cases{
        {"unknown size",
         {{u"x"_s, 1}, {u"y"_s, 1}, {u"sampleSize"_s, u"2x2"_s}},
         u"Invalid argument: Unsupported color sampler sample size: 2x2"_s},
        {"unknown source",
         {{u"x"_s, 1}, {u"y"_s, 1}, {u"sampleSource"_s, u"layer"_s}},
         u"Invalid argument: Unsupported color sampler source: layer"_s},
        {"unavailable source",
         {{u"x"_s, 1}, {u"y"_s, 1}, {u"sampleSource"_s, u"selectedLayer"_s}},
         u"Invalid argument: The selected layer cannot be sampled"_s},
        {"flag as text",
         {{u"x"_s, 1}, {u"y"_s, 1}, {u"ignoresAdjustmentLayers"_s, u"yes"_s}},
         u"Invalid argument: ignoresAdjustmentLayers must be a boolean"_s},
        {"right edge",
         {{u"x"_s, 100}, {u"y"_s, 1}, {u"sampleSize"_s, u"5x5"_s}},
         u"Invalid argument: Color sampler point must be inside the canvas"_s},
    };
    for (const Case& c : cases) {
        AutomationFixture f = redAndBlue();
        // With no layer selected the "selectedLayer" source has nothing to sample, which the
        // unavailable source row depends on.
        f.edit([](ImageEditorDocument& d) {
            d.selectedLayerID.reset();
            d.selectedLayerIDs.clear();
        });
        EXPECT_EQ(f.error(u"nilt.color_sampler.add"_s, c.arguments), c.error) << c.name;
        EXPECT_TRUE(f.model.colors.colorSamplerPoints.get().empty()) << c.name;
        EXPECT_EQ(f.model.readouts.selectedColorSamplerSampleSize.get(),
                  ImageEditorColorSamplerSampleSize::threeByThree)
            << c.name;
    }
}

TEST(ColorSamplerTools, ListMoveRemoveAndClear)
{
    AutomationFixture f = redAndBlue();
    // A marker text: a refused clear must answer with its error and leave the status line as it
    // was.
    f.model.workspace.statusText = u"before"_s;
    EXPECT_EQ(f.error(u"nilt.color_sampler.clear"_s), u"No color samplers to clear"_s);
    EXPECT_EQ(f.status(), u"before"_s);
    EXPECT_EQ(*f.call(u"nilt.color_sampler.list"_s), NiltJSONValue(NiltJSONArray{}));
    // The second of the three points is in the blue half, so the later move to (5, 5) has to
    // change its colour to red.
    for (double x : {10.0, 60.0, 20.0})
        ASSERT_TRUE(f.call(u"nilt.color_sampler.add"_s, {{u"x"_s, x}, {u"y"_s, 10}}));

    const auto list = f.call(u"nilt.color_sampler.list"_s);
    ASSERT_TRUE(list && list->arrayValue());
    ASSERT_EQ(list->arrayValue()->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(test::member(list->arrayValue()->at(i), u"index"_s), NiltJSONValue(double(i + 1)));

    const QString second = automationUUIDText(f.model.colors.colorSamplerPoints.get()[1].id);
    // The id is sent in lower case, and the lookup must accept it in that form. The sampler keeps
    // its place in the list, so its index is still 2.
    const auto moved = f.call(u"nilt.color_sampler.move"_s, {{u"id"_s, second.toLower()}, {u"x"_s, 5}, {u"y"_s, 5}});
    ASSERT_TRUE(moved);
    EXPECT_EQ(test::member(*moved, u"index"_s), NiltJSONValue(2));
    EXPECT_EQ(test::member(*moved, u"hexRGBA"_s), NiltJSONValue(u"#FF0000FF"_s));
    EXPECT_EQ(f.error(u"nilt.color_sampler.move"_s, {{u"id"_s, second}, {u"x"_s, 100}, {u"y"_s, 5}}),
              u"Invalid argument: Color sampler point must be inside the canvas"_s);
    // The refused move to x = 100 leaves the point where the successful move put it.
    EXPECT_EQ(f.model.colors.colorSamplerPoints.get()[1].point, QPointF(5, 5));

    // A well-formed id that no sampler has and a text that is no UUID at all get the same error,
    // which repeats the text as it was sent.
    const QString stranger = QUuid::createUuid().toString(QUuid::WithoutBraces);
    EXPECT_EQ(f.error(u"nilt.color_sampler.remove"_s, {{u"id"_s, stranger}}),
              u"Invalid argument: Unknown color sampler id: "_s + stranger);
    EXPECT_EQ(f.error(u"nilt.color_sampler.move"_s, {{u"id"_s, u"abc"_s}, {u"x"_s, 1}, {u"y"_s, 1}}),
              u"Invalid argument: Unknown color sampler id: abc"_s);

    const auto removed = f.call(u"nilt.color_sampler.remove"_s, {{u"id"_s, second}});
    ASSERT_TRUE(removed);
    EXPECT_EQ(test::member(test::member(*removed, u"removed"_s), u"id"_s), NiltJSONValue(second));
    // The index is the place the sampler held before its removal; of the three, two remain.
    EXPECT_EQ(test::member(test::member(*removed, u"removed"_s), u"index"_s), NiltJSONValue(2));
    EXPECT_EQ(test::member(*removed, u"remainingCount"_s), NiltJSONValue(2));

    EXPECT_EQ(*f.call(u"nilt.color_sampler.clear"_s), NiltJSONValue(NiltJSONObject{{u"clearedCount"_s, 2}}));
    EXPECT_TRUE(f.model.colors.colorSamplerPoints.get().empty());
}

TEST(ColorSamplerTools, ListReadsTheColoursOfTheDocumentAsItIsNow)
{
    AutomationFixture f = redAndBlue();
    ASSERT_TRUE(f.call(u"nilt.color_sampler.add"_s, {{u"x"_s, 10}, {u"y"_s, 10}}));
    // The sampler was added over red. Replacing the bitmap afterwards shows that the list samples
    // again, since a colour stored at the time of adding would still read #FF0000FF.
    f.edit([](ImageEditorDocument& d) {
        QImage bitmap(100, 100, workingFormat);
        bitmap.fill(Qt::green);
        d.layers.editBack().image = PlatformImage(QSizeF(100, 100), bitmap);
    });
    const auto list = f.call(u"nilt.color_sampler.list"_s);
    ASSERT_TRUE(list && list->arrayValue() && list->arrayValue()->size() == 1);
    EXPECT_EQ(test::member(list->arrayValue()->front(), u"hexRGBA"_s), NiltJSONValue(u"#00FF00FF"_s));
}

TEST(ColorSamplerTools, HueJustBelowAFullTurnReadsZeroDegrees)
{
    ImageEditorColorSamplerPoint sampler;
    // Blue at 0.0006 puts the hue at 360 - 60 × 0.0006 = 359.964 degrees. Rounded to a whole
    // degree that is 360, a full turn, which has to be given as 0.
    sampler.color = RGBAColor{1, 0, 0.0006, 1};
    const NiltJSONObject value = colorSamplerValue(sampler, 0, ImageEditorColorSamplerSampleSize::fiveByFive,
                                                   ImageEditorColorSamplerSource::currentAndBelow, true);
    EXPECT_EQ(test::member(value.at(u"hsb"_s), u"hueDegrees"_s), NiltJSONValue(0));
    EXPECT_EQ(value.at(u"sampleSize"_s), NiltJSONValue(u"5x5"_s));
    EXPECT_EQ(value.at(u"sampleSource"_s), NiltJSONValue(u"currentAndBelow"_s));
    EXPECT_EQ(value.at(u"ignoresAdjustmentLayers"_s), NiltJSONValue(true));
}

} // namespace
} // namespace nilt
