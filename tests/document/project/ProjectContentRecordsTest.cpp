/*
 * Checks the stored records for text and shape layers from both ends: JSON read by fromJson,
 * turned into editor content by textContent or shapeContent, and editor content turned back by
 * make and toJson. A minimal JSON literal per record holds just the required keys, and the tests
 * copy it and then remove, null or replace single keys to see what is refused. Out-of-range sizes
 * must survive storage unchanged, since fitting them is left to the drawing side, through font()
 * for text and sanitized() for shapes. A text's quarter turn is the exception, brought into range
 * on opening.
 */
#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorTextContent.h"
#include "document/project/ImageEditorProjectShapeContent.h"
#include "document/project/ImageEditorProjectTextContent.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Malformed text gives a null document and so an empty object, which means a typo in a literal
// shows up as a failed read of the record and not as a parse error.
QJsonObject parse(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

// Holds exactly the ten keys that the missing-key test below removes in turn. An optional key
// added here would no longer be tested for its default.
constexpr const char* minimalText = R"({
    "text": "Hello", "color": {"red": 1, "green": 0.5, "blue": 0, "alpha": 1}, "fontSize": 36,
    "point": [4, 6], "isBold": true, "isItalic": false, "characterSpacing": 1, "lineSpacing": 2,
    "boxWidth": 0, "alignment": "center"
})";

TEST(ProjectTextContent, RequiredKeysAloneOpenWithTheEditorDefaults)
{
    // The record is checked before it is dereferenced, and the failure message prints the reader's
    // own error, so a key that becomes required by accident is easy to spot.
    const auto record = fromJson<ImageEditorProjectTextContent>(parse(minimalText));
    ASSERT_TRUE(record.has_value()) << record.error().toStdString();
    const ImageEditorTextContent content = textContent(*record);
    EXPECT_EQ(content.text, u"Hello");
    EXPECT_EQ(content.color, (RGBAColor{1, 0.5, 0, 1}));
    EXPECT_EQ(content.fontSize, 36);
    EXPECT_EQ(content.point, QPointF(4, 6));
    EXPECT_TRUE(content.isBold);
    EXPECT_EQ(content.alignment, ImageEditorTextAlignment::center);
    // From here down nothing comes from the JSON: these eleven fields have no key in minimalText
    // and must take the editor's own defaults.
    EXPECT_EQ(content.fontFamilyName, ImageEditorTextContent::defaultFontFamilyName());
    EXPECT_FALSE(content.isUnderlined);
    EXPECT_FALSE(content.isStruckThrough);
    EXPECT_EQ(content.boxHeight, 0);
    EXPECT_EQ(content.leftIndent, 0);
    EXPECT_EQ(content.rightIndent, 0);
    EXPECT_EQ(content.firstLineIndent, 0);
    EXPECT_EQ(content.paragraphSpacing, 0);
    EXPECT_EQ(content.textCase, ImageEditorTextCase::original);
    EXPECT_FALSE(content.truncatesOverflow);
    EXPECT_EQ(content.verticalAlignment, ImageEditorTextVerticalAlignment::top);
}

TEST(ProjectTextContent, ReadingFailsOnMissingRequiredKeysAndUnknownCases)
{
    const QJsonObject base = parse(minimalText);
    // A required key must fail in both forms, absent and present with null. Each round starts from
    // a fresh copy of base, so only the named key can be the cause.
    for (const char* key : {"text", "color", "fontSize", "point", "isBold", "isItalic", "characterSpacing",
                            "lineSpacing", "boxWidth", "alignment"}) {
        QJsonObject broken = base;
        broken.remove(QLatin1String(key));
        EXPECT_FALSE(fromJson<ImageEditorProjectTextContent>(broken).has_value()) << key;
        broken.insert(QLatin1String(key), QJsonValue::Null);
        EXPECT_FALSE(fromJson<ImageEditorProjectTextContent>(broken).has_value()) << key << " null";
    }
    // A case name that is not one fails rather than falling back.
    for (const auto& [key, text] :
         {std::pair{"textCase", "upper"}, std::pair{"verticalAlignment", "middle"}, std::pair{"alignment", "Left"}}) {
        // The alignment entry "Left" shows that case names are matched with their letter case,
        // since "center" in lower case is accepted above.
        QJsonObject broken = base;
        broken.insert(QLatin1String(key), QLatin1String(text));
        EXPECT_FALSE(fromJson<ImageEditorProjectTextContent>(broken).has_value()) << key;
    }
    // An optional key holding null counts as absent, unlike a required one, and an unrecognised
    // key is passed over. Both are put in one object because neither may cause a failure.
    QJsonObject nulls = base;
    nulls.insert(u"textCase", QJsonValue::Null);
    nulls.insert(u"unknownKey", 5);
    EXPECT_TRUE(fromJson<ImageEditorProjectTextContent>(nulls).has_value());
}

TEST(ProjectTextContent, SavedContentCarriesAllKeysAndRoundTripsUnclamped)
{
    ImageEditorTextContent content;
    content.text = QStringLiteral("A\nB");
    content.fontSize = 100000; // beyond what editing allows: kept as stored
    content.characterSpacing = -500;
    content.boxWidth = 120;
    content.boxHeight = 40;
    content.textCase = ImageEditorTextCase::smallCaps;
    content.verticalAlignment = ImageEditorTextVerticalAlignment::bottom;
    content.isUnderlined = true;
    const QJsonObject json = toJson(ImageEditorProjectTextContent::make(content));
    // The total matches the ten required keys plus the eleven fields whose defaults are checked in
    // the first test, so optional values are written even where they equal their default. Storing
    // a further key for every text changes this number.
    EXPECT_EQ(json.size(), 21);

    const auto back = fromJson<ImageEditorProjectTextContent>(json);
    ASSERT_TRUE(back.has_value());
    // Comparing records shows that the JSON loses nothing, and the comparison of contents after it
    // shows the same for the step between record and editor content.
    EXPECT_EQ(*back, ImageEditorProjectTextContent::make(content));
    EXPECT_EQ(textContent(*back), content);
    // Drawing fits the stored size into what text layout supports.
    EXPECT_LE(textContent(*back).font().pointSizeF(), ImageEditorTextContent::maximumFontSize);
}

TEST(ProjectTextContent, ATurnIsStoredAndReadBackAndOlderFilesStayUpright)
{
    ImageEditorTextContent content;
    content.text = QStringLiteral("Hello wide text");
    content.quarterTurns = 3;
    content.isMirrored = true;
    const QJsonObject json = toJson(ImageEditorProjectTextContent::make(content));
    // The turn is kept as a plain number of quarter turns and the mirroring as a separate flag, so
    // each has to survive by itself.
    EXPECT_EQ(json.value(u"quarterTurns").toDouble(), 3);
    EXPECT_TRUE(json.value(u"isMirrored").toBool());
    const auto back = fromJson<ImageEditorProjectTextContent>(json);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(textContent(*back), content);

    // A file from before text could turn, and a turn out of range, read as
    // a turn the text can show; a fractional turn is refused.
    const auto older = fromJson<ImageEditorProjectTextContent>(parse(minimalText));
    ASSERT_TRUE(older.has_value());
    EXPECT_FALSE(textContent(*older).isTurned());
    QJsonObject wide = parse(minimalText);
    wide.insert(u"quarterTurns", -3);
    // Turns wrap around in fours with a result that is not negative: -3 + 4 = 1. A bare % in C++
    // would leave -3.
    EXPECT_EQ(textContent(*fromJson<ImageEditorProjectTextContent>(wide)).quarterTurns, 1);
    // insert overwrites the -3 set above, so the fraction is the one thing left to refuse.
    // Rounding it would silently change how the text stands.
    wide.insert(u"quarterTurns", 1.5);
    EXPECT_FALSE(fromJson<ImageEditorProjectTextContent>(wide).has_value());
}

// Carries the nine required shape keys. The second anchor has an inControl and no outControl, so
// that reading can be checked to keep a missing control point missing.
constexpr const char* minimalShape = R"({
    "kind": "path", "fillColor": {"red": 0, "green": 0, "blue": 1, "alpha": 1}, "fillOpacity": 0.5,
    "strokeColor": {"red": 1, "green": 1, "blue": 1, "alpha": 1}, "strokeWidth": 2, "strokeOpacity": 1,
    "pathPoints": [[0, 0], [10, 0]],
    "pathAnchors": [{"point": [0, 0]}, {"point": [10, 10], "inControl": [5, 0]}], "isPathClosed": false
})";

TEST(ProjectShapeContent, RequiredKeysAloneOpenWithStrokeAndPathDefaults)
{
    const auto record = fromJson<ImageEditorProjectShapeContent>(parse(minimalShape));
    ASSERT_TRUE(record.has_value()) << record.error().toStdString();
    const ImageEditorShapeContent shape = shapeContent(*record);
    EXPECT_EQ(shape.kind, ImageEditorShapeKind::path);
    EXPECT_EQ(shape.fillColor, (RGBAColor{0, 0, 1, 1}));
    EXPECT_EQ(shape.fillOpacity, 0.5);
    // Not the first cases: the defaults the stored form names.
    EXPECT_EQ(shape.strokePosition, ImageEditorStrokePosition::inside);
    EXPECT_EQ(shape.strokeCap, ImageEditorStrokeCap::round);
    EXPECT_EQ(shape.strokeJoin, ImageEditorStrokeJoin::round);
    EXPECT_EQ(shape.strokeStartDecoration, ImageEditorStrokeDecoration::none);
    EXPECT_EQ(shape.strokeEndDecoration, ImageEditorStrokeDecoration::none);
    EXPECT_EQ(shape.strokeMiterLimit, 10);
    EXPECT_TRUE(shape.strokeDashPattern.empty());
    EXPECT_EQ(shape.strokeDashOffset, 0);
    EXPECT_FALSE(shape.fillGradient.has_value());
    EXPECT_EQ(shape.fillGradientCenter, QPointF(0.5, 0.5));
    EXPECT_EQ(shape.cornerRadius, 0);
    EXPECT_FALSE(shape.cornerRadii.has_value());
    EXPECT_EQ(shape.cornerSmoothing, 0);
    EXPECT_TRUE(shape.pathSubpaths.empty());
    EXPECT_TRUE(shape.pathComponentOperations.empty());
    EXPECT_FALSE(shape.pathStartsWithAllPixels);
    ASSERT_EQ(shape.pathAnchors.size(), 2u);
    // The control points are optional, and comparing one with a QPointF also fails when it is
    // empty, so this covers both its presence and its value.
    EXPECT_EQ(shape.pathAnchors[1].inControl, QPointF(5, 0));
    EXPECT_FALSE(shape.pathAnchors[1].outControl.has_value());

    const QJsonObject base = parse(minimalShape);
    for (const char* key : {"kind", "fillColor", "fillOpacity", "strokeColor", "strokeWidth", "strokeOpacity",
                            "pathPoints", "pathAnchors", "isPathClosed"}) {
        QJsonObject broken = base;
        broken.remove(QLatin1String(key));
        EXPECT_FALSE(fromJson<ImageEditorProjectShapeContent>(broken).has_value()) << key;
    }
    // Each value has the right outer JSON type or nearly so, and fails on a detail: letter case,
    // one string among the numbers, a name that is no operation, or radii with a single corner
    // given. One bad element refuses the whole record.
    for (const auto& [key, bad] :
         {std::pair{"strokeJoin", QJsonValue(QStringLiteral("Round"))},
          std::pair{"strokeDashPattern", QJsonValue(QJsonArray{1, QStringLiteral("2")})},
          std::pair{"pathComponentOperations", QJsonValue(QJsonArray{QStringLiteral("union")})},
          std::pair{"cornerRadii", QJsonValue(QJsonObject{{QStringLiteral("topLeft"), 1}})}}) {
        QJsonObject broken = base;
        broken.insert(QLatin1String(key), bad);
        EXPECT_FALSE(fromJson<ImageEditorProjectShapeContent>(broken).has_value()) << key;
    }
}

TEST(ProjectShapeContent, SavedShapeCarriesItsKeysAndOpensUnclamped)
{
    ImageEditorShapeContent shape;
    shape.strokeWidth = 5000; // beyond editing's range
    shape.strokeMiterLimit = -3;
    // A zero and a nearly zero length are stored as they are. They matter again at the end, where
    // drawing may not receive a length of zero.
    shape.strokeDashPattern = {4, 0, 1e-9};
    shape.cornerRadius = -7;
    // One subpath with one anchor, whose empty member must come back empty and not as a point at
    // the origin.
    shape.pathSubpaths = {{{QPointF(1, 1), std::nullopt, QPointF(2, 2)}}};
    const ImageEditorProjectShapeContent record = ImageEditorProjectShapeContent::make(shape);
    const QJsonObject json = toJson(record);
    // Keys 1, 2, 4 to 17 and 19 to 25: no gradient, no separate radii.
    EXPECT_EQ(json.size(), 23);
    EXPECT_FALSE(json.contains(u"fillGradient"));
    EXPECT_FALSE(json.contains(u"cornerRadii"));

    shape.fillGradient = ImageEditorGradientFillContent{};
    shape.cornerRadii = ImageEditorRectangleCornerRadii::uniform(3);
    // The two optional members add one key each, 23 + 2 = 25. While unset they are left out
    // altogether and not written as null.
    EXPECT_EQ(toJson(ImageEditorProjectShapeContent::make(shape)).size(), 25);

    const auto back = fromJson<ImageEditorProjectShapeContent>(toJson(ImageEditorProjectShapeContent::make(shape)));
    ASSERT_TRUE(back.has_value()) << back.error().toStdString();
    const ImageEditorShapeContent opened = shapeContent(*back);
    EXPECT_EQ(opened, shape);

    // What drawing uses is fitted to the layer: finite, in range, no
    // degenerate dash lengths.
    const ImageEditorShapeContent drawn = opened.sanitized(QSizeF(100, 50));
    EXPECT_LE(drawn.strokeWidth, ImageEditorShapeContent::maximumStrokeWidth);
    EXPECT_GE(drawn.strokeMiterLimit, ImageEditorShapeContent::minimumStrokeMiterLimit);
    EXPECT_GE(drawn.cornerRadius, 0);
    for (const double length : drawn.strokeDashPattern)
        EXPECT_GT(length, 0);
}

} // namespace
} // namespace nilt
