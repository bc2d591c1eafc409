/*
 * Pins the text names, order ends, case counts and title keys of the record enums, and the values
 * in two preset tables. A shared template walks the cases of one enum and turns each into text and
 * back, and a table of calls supplies the expected first name, last name and count per enum.
 * Separate tests then pin chosen spellings, title keys, colours and gradient stops as literals,
 * which a round trip alone would not fix.
 */
#include "document/ImageEditorAdjustment.h"
#include "document/ImageEditorChannelMixerOutput.h"
#include "document/ImageEditorColorLookupPreset.h"
#include "document/ImageEditorGradientMapPreset.h"
#include "document/ImageEditorPhotoFilterPreset.h"
#include "document/adjustments/ImageEditorGradientFillPreset.h"
#include "document/adjustments/ImageEditorGradientFillStyle.h"
#include "document/adjustments/ImageEditorPatternOverlayKind.h"
#include "document/adjustments/ImageEditorPatternRepeatMode.h"
#include "document/adjustments/ImageEditorSelectiveColorMethod.h"
#include "document/adjustments/ImageEditorSelectiveColorRange.h"
#include "document/filters/ImageEditorAddNoiseDistribution.h"
#include "document/filters/ImageEditorFilter.h"
#include "document/filters/ImageEditorOffsetUndefinedAreaMode.h"
#include "document/styles/ImageEditorBevelDirection.h"
#include "document/styles/ImageEditorGlowTechnique.h"
#include "document/styles/ImageEditorInnerGlowSource.h"
#include "document/styles/ImageEditorStrokeFillType.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "editor/adjustments/ImageEditorLevelsChannel.h"
#include "editor/adjustments/ImageEditorSelectiveColorComponent.h"
#include "pixels/ImageEditorLayerEffectContour.h"
#include "render/adjustments/ImageEditorCurvesAnchor.h"
#include "styles/ImageEditorLayerResizeHandle.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Every case survives toString/fromString, near misses name no case, and
// every title key has an English text.
template <typename E>
void checkNames(const char* first, const char* last, std::size_t count)
{
    // The first and last names are compared with literals, so the order of the list counts at both
    // ends.
    const auto cases = allCases<E>();
    // Stops before front() and back() could be called on an empty list. It leaves only this
    // function, so the calls for the other enums still run.
    ASSERT_EQ(cases.size(), count) << first;
    EXPECT_EQ(toString(cases.front()), QLatin1String(first));
    EXPECT_EQ(toString(cases.back()), QLatin1String(last));
    for (const E value : cases) {
        const QString name = toString(value);
        // An empty result is unequal to every value, so a name that isn't recognised fails here as
        // well as one that gives another case.
        EXPECT_EQ(fromString<E>(name), value) << qPrintable(name);
        // Matching is by exact case and without trimming: "warming85" is a name, while "WARMING85"
        // and " warming85" are not.
        EXPECT_FALSE(fromString<E>(name.toUpper())) << qPrintable(name);
        EXPECT_FALSE(fromString<E>(QLatin1Char(' ') + name)) << qPrintable(name);
        // Enums without titles skip this branch at compile time, so the template also accepts
        // types that offer no title functions.
        if constexpr (TitledEnum<E>) {
            // A title equal to its own key counts as a missing text, so no text may be spelled
            // like its key.
            EXPECT_NE(title(value), titleKey(value)) << "no English text for " << qPrintable(titleKey(value));
        }
    }
    EXPECT_FALSE(fromString<E>(u""));
}

TEST(RecordEnums, NamesRoundTripAndTitlesExist)
{
    // Each call gives the first name, the last name and the number of cases. A case added in the
    // middle changes only the number; one added at the end changes the last name too.
    checkNames<ImageEditorAdjustment>("brightness", "sharpen", 23);
    checkNames<ImageEditorChannelMixerOutput>("red", "monochrome", 4);
    checkNames<ImageEditorPhotoFilterPreset>("warming85", "custom", 6);
    checkNames<ImageEditorColorLookupPreset>("filmStock", "customCube", 6);
    checkNames<ImageEditorGradientMapPreset>("blackWhite", "custom", 5);
    checkNames<ImageEditorSelectiveColorRange>("reds", "blacks", 9);
    checkNames<ImageEditorSelectiveColorComponent>("cyan", "black", 4);
    checkNames<ImageEditorSelectiveColorMethod>("relative", "absolute", 2);
    checkNames<ImageEditorLevelsChannel>("rgb", "blue", 4);
    checkNames<ImageEditorCurvesAnchor>("shadows", "highlights", 3);
    checkNames<ImageEditorPatternRepeatMode>("tile", "quarterDrop", 5);
    checkNames<ImageEditorGradientFillPreset>("blackWhite", "custom", 6);
    checkNames<ImageEditorGradientFillStyle>("linear", "diamond", 5);
    checkNames<ImageEditorFilter>("gaussianBlur", "liquifyPuckerBloat", 23);
    checkNames<ImageEditorOffsetUndefinedAreaMode>("wrapAround", "transparent", 3);
    checkNames<ImageEditorAddNoiseDistribution>("uniform", "gaussian", 2);
    checkNames<ImageEditorPatternOverlayKind>("checkerboard", "dots", 3);
    checkNames<ImageEditorStrokePosition>("outside", "inside", 3);
    checkNames<ImageEditorStrokeFillType>("color", "pattern", 3);
    checkNames<ImageEditorInnerGlowSource>("edge", "center", 2);
    checkNames<ImageEditorBevelDirection>("up", "down", 2);
    checkNames<ImageEditorLayerEffectContour>("linear", "ring", 5);
    checkNames<ImageEditorGlowTechnique>("softer", "precise", 2);
    checkNames<ImageEditorLayerResizeHandle>("topLeft", "bottomRight", 8);
}

TEST(RecordEnums, SpecificNamesAndKeys)
{
    // Kept in a variable so that the iterators taken from it below stay valid.
    const auto adjustments = allCases<ImageEditorAdjustment>();
    const auto hue = std::ranges::find(adjustments, ImageEditorAdjustment::hue);
    // The list ends with sharpen, so hue has a successor to read. The plain hue case must come
    // directly before hueSaturation.
    EXPECT_EQ(*(hue + 1), ImageEditorAdjustment::hueSaturation);
    EXPECT_FALSE(fromString<ImageEditorAdjustment>(u"Brightness"));
    // Neither a capital first letter nor an underscore form is accepted; the camel case spelling
    // on the next line is the one that names the case.
    EXPECT_FALSE(fromString<ImageEditorAdjustment>(u"black_white"));
    EXPECT_EQ(fromString<ImageEditorAdjustment>(u"blackWhite"), ImageEditorAdjustment::blackWhite);
    // A key is a dotted prefix followed by the case's text name. The prefix can't be derived from
    // the type name: the offset modes sit under the filter keys, and ImageEditorPatternRepeatMode
    // uses "patternRepeat".
    EXPECT_EQ(titleKey(ImageEditorFilter::liquifyPuckerBloat), u"imageEditor.filter.liquifyPuckerBloat");
    EXPECT_EQ(titleKey(ImageEditorOffsetUndefinedAreaMode::repeatEdgePixels),
              u"imageEditor.filter.offsetUndefinedArea.repeatEdgePixels");
    EXPECT_EQ(titleKey(ImageEditorPatternRepeatMode::quarterDrop), u"imageEditor.patternRepeat.quarterDrop");
    EXPECT_EQ(titleKey(ImageEditorLevelsChannel::rgb), u"imageEditor.levels.channel.rgb");
}

TEST(RecordEnums, PresetTables)
{
    // These are exact comparisons, so even a small adjustment to a preset's colour must be
    // repeated here.
    EXPECT_EQ(color(ImageEditorPhotoFilterPreset::cooling80), (ImageEditorPhotoFilterColor{0.35, 0.58, 1.0}));
    EXPECT_EQ(color(ImageEditorPhotoFilterPreset::sepia), (ImageEditorPhotoFilterColor{0.78, 0.52, 0.28}));
    for (const auto preset : allCases<ImageEditorGradientMapPreset>()) {
        const auto stops = fixedStops(preset);
        // The custom preset has no fixed stops, black and white needs its two ends, and each of
        // the other three presets has one stop between them.
        const std::size_t expected = preset == ImageEditorGradientMapPreset::custom       ? 0
                                     : preset == ImageEditorGradientMapPreset::blackWhite ? 2
                                                                                          : 3;
        ASSERT_EQ(stops.size(), expected) << qPrintable(toString(preset));
        // front() and back() need at least one stop, which the custom preset lacks. The others
        // must span the full range, from position 0 to position 1.
        if (!stops.empty()) {
            EXPECT_EQ(stops.front().position, 0);
            EXPECT_EQ(stops.back().position, 1);
        }
    }
    // Index 1 is the middle of sepia's three stops. The size check in the loop ends the test on a
    // mismatch, so this index is in range when reached.
    EXPECT_EQ(fixedStops(ImageEditorGradientMapPreset::sepia)[1], (ImageEditorGradientMapStop{0.58, 0.62, 0.39, 0.18}));
}

} // namespace
} // namespace nilt
