/*
 * Checks the stored form of a layer's kind, a tagged JSON object whose "type" selects which
 * payload keys are read. Reading goes through fromJson and layerKind to the editor's kind, and
 * saving goes through make and toJson. An unknown type opens as pixels, whereas a known type with
 * a missing or malformed payload is an error. Colour, pattern and gradient fills are normalised on
 * conversion, while the other payloads must come through unchanged.
 */
#include "document/ImageEditorLayerKind.h"
#include "document/project/ImageEditorProjectLayerKind.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Kind = ImageEditorLayerKind;
using ProjectKind = ImageEditorProjectLayerKind;

// Text that is not a JSON object becomes an empty object here, and so fails like one without a
// type.
std::expected<ProjectKind, QString> read(const char* json)
{
    return fromJson<ProjectKind>(QJsonDocument::fromJson(QByteArray(json)).object());
}

TEST(ProjectLayerKind, DecodingByType)
{
    // An empty expected means that reading must fail, which is different from falling back to
    // pixel.
    struct Case {
        const char* json;
        std::optional<ProjectKind::Case> expected;
    };
    const Case cases[] = {
        {R"({"type": "group"})", ProjectKind::Case::group},
        {R"({"type": "pixel", "amount": 3})", ProjectKind::Case::pixel}, // stray key ignored
        {R"({"type": ""})", ProjectKind::Case::pixel},
        {R"({"type": "hologram", "hologram": {}})", ProjectKind::Case::pixel}, // unknown: pixels, no error
        {R"({"type": "adjustment", "adjustmentKind": "curves", "amount": 0.5})", ProjectKind::Case::adjustment},
        {R"({"type": "filter", "filterKind": "wave", "intensity": 0.25, "amount": "x"})", ProjectKind::Case::filter},
        {R"({"type": "solidColorFill", "solidColorFill": {"red": 1, "green": 0, "blue": 0}})",
         ProjectKind::Case::solidColorFill},
        {R"({"type": "smartObject", "smartObject": {"sourceName": "a.png", "originalSize": [4, 3]}})",
         ProjectKind::Case::smartObject},
        {R"({})", std::nullopt},
        {R"({"type": 3})", std::nullopt},
        {R"({"type": "adjustment", "adjustmentKind": "curves"})", std::nullopt}, // no amount
        {R"({"type": "adjustment", "adjustmentKind": "Curves", "amount": 1})", std::nullopt},
        {R"({"type": "filter", "filterKind": "wave", "amount": 0.25})", std::nullopt}, // amount under the wrong key
        {R"({"type": "text"})", std::nullopt},
        {R"({"type": "shape", "shape": []})", std::nullopt},
        {R"({"type": "smartObject", "smartObject": {"sourceName": "a.png"}})", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto kind = read(c.json);
        // Compares success first and stops on a mismatch, so that *c.expected is only reached when
        // it holds a value.
        ASSERT_EQ(kind.has_value(), c.expected.has_value()) << c.json;
        if (kind) {
            EXPECT_EQ(kind->kindCase(), *c.expected) << c.json;
        }
    }
    // A filter keeps its number under "intensity" and an adjustment under "amount". The table
    // checks only the case, so this reads the value itself.
    const auto filter = read(R"({"type": "filter", "filterKind": "wave", "intensity": 0.25})");
    ASSERT_TRUE(filter.has_value());
    EXPECT_EQ(*filter, ProjectKind(ProjectKind::Filter{ImageEditorFilter::wave, 0.25}));
}

TEST(ProjectLayerKind, PayloadKeysBelongToTheirCase)
{
    // Whole objects are compared, so a key belonging to another case would fail the test as surely
    // as a missing one.
    EXPECT_EQ(toJson(ProjectKind(ProjectKind::Adjustment{ImageEditorAdjustment::levels, 0.75})),
              (QJsonObject{{"type", "adjustment"}, {"adjustmentKind", "levels"}, {"amount", 0.75}}));
    EXPECT_EQ(toJson(ProjectKind(ProjectKind::Filter{ImageEditorFilter::median, 2})),
              (QJsonObject{{"type", "filter"}, {"filterKind", "median"}, {"intensity", 2}}));
    EXPECT_EQ(toJson(ProjectKind(ProjectKind::Group{})), (QJsonObject{{"type", "group"}}));
    EXPECT_EQ(toJson(ProjectKind(ProjectKind::Pixel{})), (QJsonObject{{"type", "pixel"}}));
}

TEST(ProjectLayerKind, FillsAreNormalisedBothWays)
{
    ImageEditorSolidColorFillContent outOfRange;
    outOfRange.red = 1.5;
    outOfRange.green = -0.2;
    outOfRange.blue = 0.5;
    // make brings each channel into 0 to 1: 1.5 becomes 1, -0.2 becomes 0, and 0.5 stays.
    const ProjectKind stored = ProjectKind::make(Kind::SolidColorFill{outOfRange});
    const auto* solid = stored.get<ProjectKind::SolidColorFill>();
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->content, ImageEditorSolidColorFillContent(1, 0, 0.5));

    // A record read as it is still writes clamped and opens clamped.
    const auto read = fromJson<ProjectKind>(QJsonObject{
        {"type", "solidColorFill"}, {"solidColorFill", QJsonObject{{"red", -0.2}, {"green", 2}, {"blue", 0.5}}}});
    ASSERT_TRUE(read.has_value());
    // The record came from JSON and not through make, so toJson has to clamp for itself: -0.2 is
    // written as 0 and 2 as 1.
    EXPECT_EQ(toJson(*read).value(u"solidColorFill").toObject(),
              (QJsonObject{{"red", 0}, {"green", 1}, {"blue", 0.5}}));
    // Opens the same record, not the JSON just written, so layerKind is shown to clamp
    // independently of toJson.
    const Kind opened = layerKind(*read);
    ASSERT_NE(opened.get<Kind::SolidColorFill>(), nullptr);
    EXPECT_EQ(opened.get<Kind::SolidColorFill>()->content, ImageEditorSolidColorFillContent(0, 1, 0.5));

    ImageEditorPatternFillContent pattern;
    pattern.scale = 500;
    ImageEditorGradientFillContent gradient;
    gradient.angle = 720;
    // The pattern is checked on the way into the record and the gradient on the way out. Both are
    // compared with normalized(), so the test does not fix the limits themselves.
    EXPECT_EQ(ProjectKind::make(Kind::PatternFill{pattern}).get<ProjectKind::PatternFill>()->content,
              normalized(pattern));
    EXPECT_EQ(layerKind(ProjectKind(ProjectKind::GradientFill{gradient})).get<Kind::GradientFill>()->content,
              normalized(gradient));
}

TEST(ProjectLayerKind, ConversionsKeepTheCaseAndPayload)
{
    ImageEditorTextContent text;
    text.text = QStringLiteral("Title");
    ImageEditorShapeContent shape;
    shape.kind = ImageEditorShapeKind::ellipse;
    // The source ID is set here because it must survive the round trip. A read that made a new one
    // would break the equality below.
    const ImageEditorSmartObjectContent smart{QStringLiteral("photo.jpg"), QSizeF(640, 480), QUuid::createUuid()};
    // The solid fill lies within range, so normalising leaves it alone and exact equality can be
    // expected.
    const Kind kinds[] = {
        Kind::Adjustment{ImageEditorAdjustment::exposure, 0.123456789},
        Kind::Filter{ImageEditorFilter::gaussianBlur, 12.5},
        Kind::SolidColorFill{ImageEditorSolidColorFillContent(0.1, 0.2, 0.3)},
        Kind::Text{text},
        Kind::Shape{shape},
        Kind::SmartObject{smart},
        Kind::Pixel{},
        Kind::Group{},
    };
    for (const Kind& kind : kinds) {
        const ProjectKind stored = ProjectKind::make(kind);
        // The two case types are separate enums, compared here by number, so their cases have to
        // stay in the same order.
        EXPECT_EQ(int(stored.kindCase()), int(kind.kindCase()));
        EXPECT_EQ(layerKind(stored), kind) << int(kind.kindCase());
        // A second trip, through JSON, catches a payload member that the conversion keeps but the
        // stored form drops.
        const auto reread = fromJson<ProjectKind>(toJson(stored));
        ASSERT_TRUE(reread.has_value()) << reread.error().toStdString();
        EXPECT_EQ(*reread, stored) << int(kind.kindCase());
    }
}

TEST(ProjectLayerKind, SmartObjectWithoutSourceIDGetsAFreshOneEachRead)
{
    const char* json = R"({"type": "smartObject", "smartObject": {"sourceName": "a.png", "originalSize": [4, 3]}})";
    // The same text is read twice, so a difference between the two IDs can only come from the
    // reading itself.
    const auto first = read(json);
    const auto second = read(json);
    ASSERT_TRUE(first && second);
    const QUuid a = first->get<ProjectKind::SmartObject>()->content.sourceID;
    const QUuid b = second->get<ProjectKind::SmartObject>()->content.sourceID;
    // Checked separately because a null ID beside a fresh one would still count as different.
    EXPECT_FALSE(a.isNull());
    EXPECT_NE(a, b);
    EXPECT_EQ(first->get<ProjectKind::SmartObject>()->content.originalSize, QSizeF(4, 3));
}

} // namespace
} // namespace nilt
