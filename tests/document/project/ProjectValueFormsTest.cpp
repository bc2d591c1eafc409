/*
 * Pins the JSON forms in which single values are stored: enum names, colours, sampler points,
 * raster bytes and dates. The tests for structured values write a value, read it back and compare,
 * then feed malformed input that the reader must refuse. A refusal shows as a result without a
 * value, not as a substitute default. Expected names and texts are spelled out here, so a change
 * made to the writer and the reader together still shows. The tests share no state and can run in
 * any order.
 */
#include "document/ImageEditorAdjustment.h"
#include "document/ImageEditorChannelMixerOutput.h"
#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorGradientMapPreset.h"
#include "document/ImageEditorPhotoFilterPreset.h"
#include "document/ImageEditorShapeKind.h"
#include "document/ImageEditorTextAlignment.h"
#include "document/adjustments/ImageEditorGradientFillPreset.h"
#include "document/adjustments/ImageEditorGradientFillStyle.h"
#include "document/adjustments/ImageEditorPatternOverlayKind.h"
#include "document/adjustments/ImageEditorSelectiveColorMethod.h"
#include "document/adjustments/ImageEditorSelectiveColorRange.h"
#include "document/filters/ImageEditorFilter.h"
#include "document/project/ImageEditorProjectColor.h"
#include "document/project/ImageEditorProjectRasterData.h"
#include "document/styles/ImageEditorBevelDirection.h"
#include "document/styles/ImageEditorBlendMode.h"
#include "document/styles/ImageEditorGlowTechnique.h"
#include "document/styles/ImageEditorInnerGlowSource.h"
#include "document/styles/ImageEditorStrokeFillType.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "editor/adjustments/ImageEditorSelectiveColorComponent.h"
#include "formats/project/ImageEditorProjectColorSamplerPoint.h"
#include "pixels/ImageEditorLayerEffectContour.h"
#include "platform/JsonDate.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Wraps the top-level object or array of a literal in a QJsonValue, the type the readers take.
// Text that does not parse gives a null document, whose array() is empty, so a typo in a literal
// arrives as an empty array and not as a parse failure.
QJsonValue projectValueFormsParse(const char* json)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json));
    return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
}

// Joins the stored names in the order allCases gives them. One comparison of the result therefore
// pins spelling, order and number of cases together: a case that is added, dropped, moved or
// renamed changes the text.
template <NamedEnum E>
QString storedNames()
{
    QStringList names;
    for (const E value : allCases<E>())
        names << toString(value);
    return names.join(u',');
}

TEST(ProjectEnumerations, StoredStringsAreTheCaseNamesInCaseOrder)
{
    // The strings a project file holds; changing one breaks every saved file.
    const std::pair<QString, const char*> cases[] = {
        {storedNames<ImageEditorAdjustment>(),
         "brightness,contrast,brightnessContrast,saturation,vibrance,exposure,hue,hueSaturation,shadowsHighlights,"
         "invert,threshold,posterize,levels,curves,colorBalance,blackWhite,channelMixer,photoFilter,colorLookup,"
         "selectiveColor,gradientMap,blur,sharpen"},
        {storedNames<ImageEditorFilter>(),
         "gaussianBlur,sharpen,pixelate,motionBlur,addNoise,median,unsharpMask,highPass,emboss,findEdges,minimum,"
         "maximum,oilPaint,vignette,offset,wave,ripple,pinch,spherize,lensCorrection,liquifyPush,liquifyTwirl,"
         "liquifyPuckerBloat"},
        {storedNames<ImageEditorBlendMode>(),
         "passThrough,normal,dissolve,multiply,screen,overlay,darken,lighten,darkerColor,lighterColor,colorDodge,"
         "colorBurn,linearDodge,linearBurn,subtract,divide,softLight,hardLight,vividLight,linearLight,pinLight,"
         "hardMix,difference,exclusion,hue,saturation,color,luminosity"},
        {storedNames<ImageEditorPhotoFilterPreset>(), "warming85,warming81,cooling80,cooling82,sepia,custom"},
        {storedNames<ImageEditorGradientMapPreset>(), "blackWhite,sepia,blueOrange,purpleTeal,custom"},
        {storedNames<ImageEditorGradientFillPreset>(),
         "blackWhite,sunset,blueOrange,purpleTeal,foregroundBackground,custom"},
        {storedNames<ImageEditorGradientFillStyle>(), "linear,radial,angle,reflected,diamond"},
        {storedNames<ImageEditorSelectiveColorMethod>(), "relative,absolute"},
        {storedNames<ImageEditorSelectiveColorRange>(),
         "reds,yellows,greens,cyans,blues,magentas,whites,neutrals,blacks"},
        {storedNames<ImageEditorSelectiveColorComponent>(), "cyan,magenta,yellow,black"},
        {storedNames<ImageEditorChannelMixerOutput>(), "red,green,blue,monochrome"},
        {storedNames<ImageEditorPatternOverlayKind>(), "checkerboard,diagonalStripes,dots"},
        {storedNames<ImageEditorTextAlignment>(), "left,center,right,justified"},
        {storedNames<ImageEditorShapeKind>(), "rectangle,ellipse,path"},
        {storedNames<ImageEditorColorSamplerReadoutMode>(), "rgb,hsb,cmyk,hexadecimal"},
        {storedNames<ImageEditorColorSamplerSampleSize>(), "1x1,3x3,5x5"},
        {storedNames<ImageEditorColorSamplerSource>(), "composite,selectedLayer,currentAndBelow"},
        {storedNames<ImageEditorStrokePosition>(), "outside,center,inside"},
        {storedNames<ImageEditorStrokeFillType>(), "color,gradient,pattern"},
        {storedNames<ImageEditorLayerEffectContour>(), "linear,soft,steep,cone,ring"},
        {storedNames<ImageEditorGlowTechnique>(), "softer,precise"},
        {storedNames<ImageEditorInnerGlowSource>(), "edge,center"},
        {storedNames<ImageEditorBevelDirection>(), "up,down"},
    };
    // The expected lists are plain ASCII, so reading them as Latin-1 gives the same characters.
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, QLatin1String(expected));

    // Matching is exact: only the stored strings are cases.
    EXPECT_EQ(fromString<ImageEditorColorSamplerSampleSize>(u"3x3"), ImageEditorColorSamplerSampleSize::threeByThree);
    // The C++ identifier is not an accepted spelling where it differs from the stored name: this
    // case is stored as "3x3".
    EXPECT_FALSE(fromString<ImageEditorColorSamplerSampleSize>(u"threeByThree"));
    // A shortened form of "hexadecimal" is refused too, with no prefix matching.
    EXPECT_FALSE(fromString<ImageEditorColorSamplerReadoutMode>(u"hex"));
    // Letter case counts: the stored name is "normal".
    EXPECT_FALSE(fromString<ImageEditorBlendMode>(u"Normal"));
}

TEST(ProjectColor, ComponentsAreStoredAndReadUnclamped)
{
    // Red lies above 1 and green below 0, so a clamp on writing or on reading would change them
    // and fail the comparison.
    const ImageEditorProjectColor color = ImageEditorProjectColor::make({1.2, -0.1, 0.25, 0.5});
    const auto back = fromJson<ImageEditorProjectColor>(toJson(color));
    // The checks below dereference the result, so a failed read must end the test here, with the
    // reader's own message.
    ASSERT_TRUE(back.has_value()) << back.error().toStdString();
    EXPECT_EQ(*back, color);
    // Compares the converted colour as well, since a clamp could also sit in color() while the
    // stored components stay intact.
    EXPECT_EQ(back->color(), (RGBAColor{1.2, -0.1, 0.25, 0.5}));

    // Every key is required: no alpha does not mean opaque.
    for (const char* json :
         {R"({"red": 1, "green": 0, "blue": 0})", R"({"red": 1, "green": 0, "blue": 0, "alpha": null})",
          R"({"red": "1", "green": 0, "blue": 0, "alpha": 1})"})
        EXPECT_FALSE(fromJson<ImageEditorProjectColor>(projectValueFormsParse(json)).has_value()) << json;
}

TEST(ProjectColorSamplerPoint, StoresIdentifierTextAndPointPair)
{
    // 12.5 and -3 are exact in binary, so the round trip can be compared without a tolerance. The
    // negative coordinate must survive as it is.
    const ImageEditorProjectColorSamplerPoint point{QUuid::createUuid(), {12.5, -3}};
    const QJsonObject json = toJson(point);
    // QUuid writes lower-case hex digits, so the upper-case form has to be asked for; the file
    // holds it without braces.
    EXPECT_EQ(json.value(u"id").toString(), point.id.toString(QUuid::WithoutBraces).toUpper());
    EXPECT_EQ(json.value(u"point").toArray(), (QJsonArray{12.5, -3}));
    EXPECT_EQ(fromJson<ImageEditorProjectColorSamplerPoint>(json), point);
    // A point without its id is refused and is not given a fresh one.
    EXPECT_FALSE(
        fromJson<ImageEditorProjectColorSamplerPoint>(projectValueFormsParse(R"({"point": [1, 2]})")).has_value());
}

TEST(ProjectRasterPayload, Base64IsStrict)
{
    struct Case {
        const char* text;
        // No value means the text must be refused. An empty array is a success: the empty string
        // decodes to a payload of no bytes.
        std::optional<QByteArray> expected;
    };
    // "YQ==" traced: the byte of "a" is 01100001, split into 011000 (24, "Y") and 01 padded with
    // zeros to 010000 (16, "Q"). Two signs of padding then fill the group of four.
    const Case cases[] = {
        {"", QByteArray()},          {"YQ==", QByteArray("a")}, {"YWI=", QByteArray("ab")},
        {"YWJj", QByteArray("abc")}, {"YQ", std::nullopt}, // padding is required
        {"Y Q==", std::nullopt}, // no white space
        {"YQ==\n", std::nullopt}, // no line breaks
        {"YQ=a", std::nullopt}, // padding only at the end
        {"Y===", std::nullopt},      {"=YQ=", std::nullopt},    {"YW-j", std::nullopt}, // not the URL alphabet
        {"YWJjé===", std::nullopt},
    };
    for (const Case& c : cases) {
        // One case holds a character outside ASCII, so the literals must be read as UTF-8 to reach
        // the decoder as that character.
        const auto decoded = ImageEditorProjectRasterData::payloadFromJson(QString::fromUtf8(c.text));
        EXPECT_EQ(decoded.has_value(), c.expected.has_value()) << c.text;
        // The contents are compared when both sides hold a value; a mismatch in presence has been
        // reported by the line above.
        if (decoded && c.expected) {
            EXPECT_EQ(*decoded, *c.expected) << c.text;
        }
    }
    EXPECT_FALSE(ImageEditorProjectRasterData::payloadFromJson(QJsonValue(3)).has_value());

    // The length is given because the first byte is zero, which would otherwise end the string at
    // once. The ten bytes are three escapes, a space and six letters.
    const QByteArray bytes("\x00\xff\x10 binary", 10);
    EXPECT_EQ(ImageEditorProjectRasterData::payloadToJson(bytes).toString(), QLatin1String(bytes.toBase64()));
    EXPECT_EQ(ImageEditorProjectRasterData::payloadFromJson(ImageEditorProjectRasterData::payloadToJson(bytes)), bytes);
}

TEST(JsonDate, SecondsSinceTheStartOf2001)
{
    // The reference is fixed in UTC, so the numbers do not shift with the time zone of the
    // machine.
    const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_EQ(dateToJson(reference).toDouble(), 0.0);
    EXPECT_EQ(dateToJson(reference.addMSecs(1500)).toDouble(), 1.5);
    // Dates before the reference are negative: one day earlier is -86400 seconds.
    EXPECT_EQ(dateToJson(reference.addSecs(-86400)).toDouble(), -86400.0);
    EXPECT_EQ(dateFromJson(QJsonValue(1.5)), reference.addMSecs(1500));
    // A quarter second is exact in binary even beside 787000000, so the milliseconds must come out
    // as 787000000250 with no rounding slip.
    EXPECT_EQ(dateFromJson(QJsonValue(787000000.25)), reference.addMSecs(787000000250));

    // -1e13 seconds is -1e16 milliseconds, which still fits in 64 bits, so the accepted range is
    // tighter than the integer type. Date text is refused, and true is not read as 1.
    for (const QJsonValue& bad :
         {QJsonValue(1e300), QJsonValue(-1e13), QJsonValue(QStringLiteral("2001-01-01")), QJsonValue(true)})
        EXPECT_FALSE(dateFromJson(bad).has_value());
}

} // namespace
} // namespace nilt
