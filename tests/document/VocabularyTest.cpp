/*
 * Pins the raw names, texts, colours and number rules of the editor's enums and small value types.
 * Many enum checks run over allCases<E>(), so a new enumerator is covered without being listed,
 * while fixed counts and expected sets make such an addition visible. The later tests pass chosen
 * colours and JSON objects through the conversion functions and compare exact results. No test
 * leaves state for another, so their order does not matter.
 */
#include "DocumentTestSupport.h"
#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorColorSamplerReading.h"
#include "document/ImageEditorColorSwatch.h"
#include "document/ImageEditorHistoryEntry.h"
#include "document/ImageEditorLayerLabelColor.h"
#include "document/ImageEditorMarqueeShape.h"
#include "document/ImageEditorTool.h"
#include "document/ImageEditorToolShortcutGroup.h"
#include "document/NiltDesignCanvasMetadata.h"
#include "document/export/ImageEditorExportFormat.h"
#include "document/export/ImageEditorExportSettings.h"
#include "pixels/NiltCanvasBackground.h"

#include <gtest/gtest.h>

#include <set>

namespace nilt {
namespace {

using test::parseObject;

// Every title the vocabulary looks up has an English text.
template <TitledEnum E>
void expectEnglishTitles()
{
    // A title equal to its own key counts as a missing text, so the check compares the two instead
    // of listing any wording.
    for (const E value : allCases<E>())
        EXPECT_NE(title(value), titleKey(value)) << titleKey(value).toStdString();
}

TEST(DocumentVocabulary, EveryTitleHasAnEnglishText)
{
    expectEnglishTitles<ImageEditorTool>();
    expectEnglishTitles<ImageEditorMarqueeShape>();
    expectEnglishTitles<ImageEditorLayerLabelColor>();
    expectEnglishTitles<ImageEditorColorSamplerReadoutMode>();
    expectEnglishTitles<ImageEditorColorSamplerSampleSize>();
    expectEnglishTitles<ImageEditorColorSamplerSource>();
    expectEnglishTitles<ImageEditorExportFormat>();
    expectEnglishTitles<NiltCanvasBackground>();
    // Help and short texts have keys of their own, built from the title key plus a suffix, so a
    // present title does not prove that they exist.
    for (const ImageEditorTool tool : allCases<ImageEditorTool>())
        EXPECT_NE(helpText(tool), titleKey(tool) + QStringLiteral(".help"));
    for (const auto size : allCases<ImageEditorColorSamplerSampleSize>())
        EXPECT_NE(shortTitle(size), titleKey(size) + QStringLiteral(".short"));
    for (const ImageEditorColorSwatch& swatch : ImageEditorColorSwatch::defaults())
        EXPECT_NE(swatch.localizedName(), swatch.nameKey);
}

TEST(ImageEditorHistoryEntry, IdentityAndEquality)
{
    const ImageEditorHistoryEntry first(QStringLiteral("Brush"));
    const ImageEditorHistoryEntry second(QStringLiteral("Brush"));
    // The same title does not make two entries equal. Entries made back to back can share a
    // millisecond, so this relies on their ids being different.
    EXPECT_NE(first, second);
    const ImageEditorHistoryEntry copy = first;
    EXPECT_EQ(copy, first);
    // With id and title kept, one millisecond in createdAt is enough to break equality.
    EXPECT_NE(ImageEditorHistoryEntry(first.id, first.title, first.createdAt.addMSecs(1)), first);
    EXPECT_EQ(ImageEditorHistoryEntry(first.id, first.title, first.createdAt), first);
}

TEST(ImageEditorLayerLabelColor, NamesAndColours)
{
    EXPECT_EQ(fromString<ImageEditorLayerLabelColor>(u"purple"), ImageEditorLayerLabelColor::purple);
    // Raw names are matched with their case, so a capital letter gives no value instead of a near
    // match.
    EXPECT_FALSE(fromString<ImageEditorLayerLabelColor>(u"Purple"));
    EXPECT_EQ(allCases<ImageEditorLayerLabelColor>().size(), 7u);
    // The outer parentheses are needed because the preprocessor does not treat braces as grouping
    // and would split the macro arguments at the inner commas.
    EXPECT_EQ(color(ImageEditorLayerLabelColor::orange), (RGBAColor{0.95, 0.55, 0.18, 1}));
    EXPECT_EQ(color(ImageEditorLayerLabelColor::gray), (RGBAColor{0.58, 0.58, 0.58, 1}));
}

TEST(ImageEditorTool, NamesAndPredicates)
{
    EXPECT_EQ(allCases<ImageEditorTool>().size(), 32u);
    EXPECT_EQ(fromString<ImageEditorTool>(u"patchTool"), ImageEditorTool::patchTool);
    // The whole raw name is needed: a leading part of patchTool finds nothing.
    EXPECT_FALSE(fromString<ImageEditorTool>(u"patch"));
    EXPECT_FALSE(fromString<ImageEditorTool>(u"Move"));
    EXPECT_EQ(symbolName(ImageEditorTool::zoom), QStringLiteral("magnifyingglass"));
    EXPECT_EQ(symbolName(ImageEditorTool::pen), QStringLiteral("point.topleft.down.curvedto.point.bottomright.up"));
    // Collecting every tool that answers true catches a tool wrongly included as well as one
    // wrongly left out.
    std::set<ImageEditorTool> selectionTools;
    std::set<ImageEditorTool> toleranceTools;
    for (const ImageEditorTool tool : allCases<ImageEditorTool>()) {
        if (usesSelectionMode(tool))
            selectionTools.insert(tool);
        if (usesTolerance(tool))
            toleranceTools.insert(tool);
    }
    using T = ImageEditorTool;
    EXPECT_EQ(selectionTools, (std::set{T::marquee, T::lasso, T::magicWand, T::quickSelection, T::patchTool}));
    EXPECT_EQ(toleranceTools, (std::set{T::magicWand, T::paintBucket}));
}

TEST(ImageEditorToolShortcutGroup, KeysGroupsAndCycling)
{
    using T = ImageEditorTool;
    using G = ImageEditorToolShortcutGroup;
    EXPECT_EQ(G::all().size(), 20u);
    // A multiset keeps duplicates, so a tool listed twice, even within one group, counts 2 and a
    // forgotten one counts 0. A plain set would hide the first mistake.
    std::multiset<T> listed;
    for (const G& group : G::all())
        listed.insert(group.tools.begin(), group.tools.end());
    for (const T tool : allCases<T>())
        EXPECT_EQ(listed.count(tool), 1u) << "every tool in exactly one group: " << toString(tool).toStdString();

    EXPECT_EQ(G::group(u"V")->tools, std::vector{T::move});
    // Lookup by key ignores case, but the text must be exactly one known key: an unused letter, an
    // empty text and a doubled letter all give no group.
    EXPECT_EQ(G::group(u"v")->tools, std::vector{T::move});
    EXPECT_FALSE(G::group(u"x"));
    EXPECT_FALSE(G::group(u""));
    EXPECT_FALSE(G::group(u"vv"));
    EXPECT_EQ(G::group(T::redEye)->key, u'j');

    const G healing = *G::group(u"j");
    // Red eye is the last tool of its group, so the next one wraps round to the first.
    EXPECT_EQ(healing.toolAfter(T::redEye), T::healingBrush);
    // A tool from outside the group starts the cycle at its first tool, which is what pressing the
    // key from another tool needs.
    EXPECT_EQ(healing.toolAfter(T::move), T::healingBrush);
    EXPECT_EQ(healing.toolAfter(T::healingBrush), T::patchTool);

    for (const T tool : {T::magicWand, T::hand, T::zoom})
        EXPECT_TRUE(G::isFirstTool(tool)) << toString(tool).toStdString();
    // These two belong to a group but stand behind another tool in it.
    for (const T tool : {T::quickSelection, T::pencil})
        EXPECT_FALSE(G::isFirstTool(tool)) << toString(tool).toStdString();
}

TEST(ImageEditorMarqueeShape, Flags)
{
    using S = ImageEditorMarqueeShape;
    // The two flags are independent: square is constrained but not elliptical, ellipse is
    // elliptical, and circle is both.
    EXPECT_FALSE(isElliptical(S::square));
    EXPECT_TRUE(isConstrained(S::square));
    EXPECT_TRUE(isElliptical(S::circle));
    EXPECT_TRUE(isConstrained(S::circle));
    EXPECT_TRUE(isElliptical(S::ellipse));
    EXPECT_FALSE(isConstrained(S::rectangle));
    EXPECT_EQ(symbolName(S::ellipse), QStringLiteral("oval"));
}

TEST(ImageEditorColorSwatch, DefaultPalette)
{
    const auto& swatches = ImageEditorColorSwatch::defaults();
    // The size is asserted, not just expected, because the test must stop before indexing a
    // shorter list.
    ASSERT_EQ(swatches.size(), 10u);
    EXPECT_EQ(swatches[5].id, QStringLiteral("yellow"));
    EXPECT_EQ(swatches[5].nameKey, QStringLiteral("imageEditor.swatch.yellow"));
    // The divisor is written 255.0 because an integer division of 230 by 255 would give 0. The
    // order of the palette is pinned too, through index 5.
    EXPECT_EQ(swatches[5].color, (RGBAColor{1, 230 / 255.0, 0, 1}));
}

TEST(ImageEditorColorSampler, Readings)
{
    const auto red = ImageEditorColorSamplerReading::fromColor({1, 0, 0, 1});
    EXPECT_EQ(red.redByte(), 255);
    EXPECT_EQ(red.hueDegrees(), 0);
    EXPECT_EQ(red.saturationPercent(), 100);
    EXPECT_EQ(red.brightnessPercent(), 100);
    // Pure red has a largest channel of 1, so key is 0, cyan is 0, and the absent green and blue
    // become full magenta and yellow.
    EXPECT_EQ((std::array{red.cyanPercent(), red.magentaPercent(), red.yellowPercent(), red.keyPercent()}),
              (std::array{0, 100, 100, 0}));
    EXPECT_EQ(red.hexadecimal(), QStringLiteral("#FF0000FF"));

    // The usual CMYK formula divides by one minus key, which is 0 for black and 0.0000005 for the
    // second colour. Both must give exact zeros for the inks, with no NaN or rounding residue.
    for (const RGBAColor black : {RGBAColor{0, 0, 0, 1}, RGBAColor{0.0000005, 0.0000005, 0.0000005, 1}}) {
        const auto reading = ImageEditorColorSamplerReading::fromColor(black);
        EXPECT_EQ((std::array{reading.cyan, reading.magenta, reading.yellow}), (std::array{0.0, 0.0, 0.0}));
        EXPECT_EQ(reading.keyPercent(), 100);
    }
    // Bytes are rounded, not cut off: 0.5 times 255 is 127.5 and gives 128, while 0.498 times 255
    // is 126.99 and gives 127.
    EXPECT_EQ(ImageEditorColorSamplerReading::fromColor({0.5, 0, 0, 1}).redByte(), 128);
    EXPECT_EQ(ImageEditorColorSamplerReading::fromColor({0.498, 0, 0, 1}).redByte(), 127);
    EXPECT_EQ(ImageEditorColorSamplerReading::fromColor({128 / 255.0, 128 / 255.0, 128 / 255.0, 1}).hexadecimal(),
              QStringLiteral("#808080FF"));
    ImageEditorColorSamplerReading wrapped;
    // The hue is set directly to reach the edge: 0.9999 times 360 is 359.964, which rounds to 360
    // and must be shown as 0.
    wrapped.hue = 0.9999;
    EXPECT_EQ(wrapped.hueDegrees(), 0);
    const auto blue = ImageEditorColorSamplerReading::fromColor({0, 0, 1, 0.5});
    EXPECT_EQ(blue.hueDegrees(), 240);
    EXPECT_EQ(blue.alphaPercent(), 50);

    // Raw strings such as 3x3 cannot be C++ names, so the enumerators spell them out, and the
    // title key below is built with the raw string.
    EXPECT_EQ(toString(ImageEditorColorSamplerSampleSize::threeByThree), QStringLiteral("3x3"));
    EXPECT_EQ(fromString<ImageEditorColorSamplerSampleSize>(u"5x5"), ImageEditorColorSamplerSampleSize::fiveByFive);
    EXPECT_EQ(titleKey(ImageEditorColorSamplerSampleSize::oneByOne),
              QStringLiteral("imageEditor.info.colorSampler.sampleSize.1x1"));
    EXPECT_EQ(sideLength(ImageEditorColorSamplerSampleSize::fiveByFive), 5);
}

TEST(ImageEditorExportFormat, RawValuesExtensionsAndPresetFormats)
{
    // The raw value is jpeg while the file extension is jpg, so an extension must not be used to
    // look up a format.
    EXPECT_FALSE(fromString<ImageEditorExportFormat>(u"jpg"));
    EXPECT_EQ(fromString<ImageEditorExportFormat>(u"jpeg"), ImageEditorExportFormat::jpeg);
    EXPECT_EQ(fileExtension(ImageEditorExportFormat::jpeg), QStringLiteral("jpg"));
    EXPECT_EQ(fileExtension(ImageEditorExportFormat::webp), QStringLiteral("webp"));
    std::vector<ImageEditorExportFormat> supported;
    for (const auto format : allCases<ImageEditorExportFormat>()) {
        if (isSupportedFormat(format))
            supported.push_back(format);
    }
    // Comparing vectors also pins the order in which allCases lists the formats. Webp has an
    // extension but is not among the supported ones.
    EXPECT_EQ(supported,
              (std::vector{ImageEditorExportFormat::png, ImageEditorExportFormat::jpeg, ImageEditorExportFormat::pdf}));
    // The range includes its upper end: 4 passes and the slightly larger value fails, so no
    // tolerance is applied.
    constexpr auto range = ImageEditorExportSettings::scaleRange;
    EXPECT_TRUE(range.contains(0.25));
    EXPECT_TRUE(range.contains(4));
    EXPECT_FALSE(range.contains(4.0000001));
}

TEST(NiltDesignCanvasMetadata, StoredForm)
{
    const NiltDesignCanvasMetadata custom{std::nullopt, 2, 40, NiltCanvasBackground::transparent};
    // A canvas without a preset leaves the key out of the object, and reading takes the absent key
    // back as no preset, which keeps the round trip equal.
    EXPECT_FALSE(toJson(custom).contains(QStringLiteral("preset")));
    EXPECT_EQ(fromJson<NiltDesignCanvasMetadata>(toJson(custom)), custom);
    const NiltDesignCanvasMetadata phone{NiltCanvasPreset::phonePortrait, 3, 20, NiltCanvasBackground::white};
    EXPECT_EQ(toJson(phone)[QStringLiteral("preset")].toString(), QStringLiteral("phonePortrait"));
    EXPECT_EQ(fromJson<NiltDesignCanvasMetadata>(toJson(phone)), phone);

    const auto minimal = fromJson<NiltDesignCanvasMetadata>(
        parseObject(R"({"exportScale": 1, "suggestedMargin": 48, "background": "white"})"));
    ASSERT_TRUE(minimal);
    EXPECT_EQ(*minimal, (NiltDesignCanvasMetadata{std::nullopt, 1, 48, NiltCanvasBackground::white}));
    // Only the preset may be absent. A missing background, an unknown preset or background name,
    // or a fractional scale rejects the whole object instead of falling back to a default.
    const char* failing[] = {
        R"({"exportScale": 1, "suggestedMargin": 48})",
        R"({"preset": "watch", "exportScale": 1, "suggestedMargin": 48, "background": "white"})",
        R"({"exportScale": 1.5, "suggestedMargin": 48, "background": "white"})",
        R"({"exportScale": 1, "suggestedMargin": 48, "background": "black"})",
    };
    for (const char* json : failing)
        EXPECT_FALSE(fromJson<NiltDesignCanvasMetadata>(parseObject(json))) << json;
    EXPECT_EQ(color(NiltCanvasBackground::white), RGBAColor::white());
    EXPECT_EQ(color(NiltCanvasBackground::transparent).alpha, 0);
}

} // namespace
} // namespace nilt
