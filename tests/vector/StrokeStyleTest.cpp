/*
 * Checks the stroke and fill rules as plain functions, with no window or document. Dash patterns
 * are turned into text and read back, fill kinds are matched with gradient styles, alignment words
 * become stroke positions, and titles are looked up by key. Loops over allCases bring a newly
 * listed enum value under these checks without a change here.
 */
#include "vector/ImageEditorShapeFillKind.h"
#include "vector/ImageEditorStrokeDashPatternText.h"
#include "vector/ImageEditorStrokeDashPreset.h"
#include "vector/ImageEditorStrokeStyleTitles.h"

#include "platform/L10n.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

namespace DashText = ImageEditorStrokeDashPatternText;

TEST(StrokeStyles, DashPatternText)
{
    EXPECT_EQ(DashText::text(pattern(ImageEditorStrokeDashPreset::longDash)), u"12, 4");
    EXPECT_EQ(DashText::text(std::vector<double>{0.5, 1.25}), u"0.5, 1.25");
    EXPECT_EQ(DashText::text(std::vector<double>{2048, 0.1}), u"2048, 0.1");
    EXPECT_EQ(DashText::text(std::vector<double>{}), u"");

    // An empty list and no value are different results: blank text reads as an empty pattern,
    // while nullopt means the text was refused. So "   " is accepted but "4" is not, since a
    // pattern needs at least two lengths. The last two cases sit on either side of the limit of
    // sixteen.
    struct Case {
        QString text;
        std::optional<std::vector<double>> expected;
    };
    const Case cases[] = {
        {u" 4; 2 \n"_qs, std::vector<double>{4, 2}},
        {u"4,,2 ;3"_qs, std::vector<double>{4, 2, 3}},
        {u"2048, 0.5"_qs, std::vector<double>{2048, 0.5}},
        {u"   "_qs, std::vector<double>{}},
        {u"4"_qs, std::nullopt},
        {u"4, 0"_qs, std::nullopt},
        {u"4, -2"_qs, std::nullopt},
        {u"4, 2049"_qs, std::nullopt},
        {u"4, x"_qs, std::nullopt},
        {u"4, inf"_qs, std::nullopt},
        {u"4, nan"_qs, std::nullopt},
        {u"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17"_qs, std::nullopt},
        {u"1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16"_qs,
         std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DashText::pattern(c.text), c.expected) << c.text.toStdString();
    // Each preset has to survive the way to text and back. The custom preset has an empty pattern,
    // so its text is empty and must read as an empty list, not as a refusal.
    for (const auto preset : allCases<ImageEditorStrokeDashPreset>())
        EXPECT_EQ(DashText::pattern(DashText::text(pattern(preset))), pattern(preset));
}

TEST(StrokeStyles, FillKindsMatchGradientStyles)
{
    EXPECT_EQ(gradientStyle(ImageEditorShapeFillKind::solid), std::nullopt);
    for (const auto style : allCases<ImageEditorGradientFillStyle>()) {
        const auto kind = shapeFillKind(style);
        EXPECT_EQ(gradientStyle(kind), style);
        // Solid has no gradient style and comes first, which shifts the others by one: the style
        // with value 0 is the fill kind with value 1. Reordering one enum without the other breaks
        // this.
        EXPECT_EQ(int(kind), int(style) + 1); // same position in both lists
    }
    EXPECT_EQ(pattern(ImageEditorStrokeDashPreset::dash), (std::vector<double>{6, 3}));
    EXPECT_EQ(pattern(ImageEditorStrokeDashPreset::dot), (std::vector<double>{2, 2}));
    EXPECT_TRUE(pattern(ImageEditorStrokeDashPreset::custom).empty());
}

// Case does not matter, and an unknown word such as "middle" falls back to inside, just as an
// absent one does.
TEST(StrokeStyles, StrokePositionFromAlignmentWords)
{
    struct Case {
        std::optional<QString> word;
        ImageEditorStrokePosition expected;
    };
    const Case cases[] = {
        {u"inside"_qs, ImageEditorStrokePosition::inside},   {u"Inside"_qs, ImageEditorStrokePosition::inside},
        {u"CENTER"_qs, ImageEditorStrokePosition::center},   {u"center"_qs, ImageEditorStrokePosition::center},
        {u"outside"_qs, ImageEditorStrokePosition::outside}, {u"middle"_qs, ImageEditorStrokePosition::inside},
        {std::nullopt, ImageEditorStrokePosition::inside},
    };
    for (const auto& c : cases)
        EXPECT_EQ(strokePositionFromAlignmentName(c.word), c.expected) << c.word.value_or(u"(absent)"_qs).toStdString();
}

TEST(StrokeStyles, EveryTitleHasAnEnglishText)
{
    // A title equal to its own key counts as having no text. For caps, joins and decorations the
    // key is put together from a prefix and the value's name.
    const auto check = [](const QString& key, const QString& text) { EXPECT_NE(text, key) << key.toStdString(); };
    for (const auto kind : allCases<ImageEditorShapeFillKind>())
        check(titleKey(kind), title(kind));
    for (const auto preset : allCases<ImageEditorStrokeDashPreset>())
        check(titleKey(preset), title(preset));
    for (const auto cap : allCases<ImageEditorStrokeCap>())
        check(u"imageEditor.properties.shapeStrokeCap."_qs + toString(cap), title(cap));
    for (const auto join : allCases<ImageEditorStrokeJoin>())
        check(u"imageEditor.properties.shapeStrokeJoin."_qs + toString(join), title(join));
    for (const auto decoration : allCases<ImageEditorStrokeDecoration>())
        check(u"imageEditor.properties.shapeStrokeDecoration."_qs + toString(decoration), title(decoration));
}

} // namespace
} // namespace nilt
