/*
 * Exercises the PSD byte cursor and the descriptor code on small byte arrays built in memory, with
 * no files and no state shared between tests. Most descriptor tests send a value through the
 * writer and back through the reader. Where a round trip could hide a mistake made on both sides,
 * the bytes are spelled out or assembled piece by piece. The cursor reports bad input by throwing,
 * while the descriptor readers tested here return an empty result, so the two are checked
 * differently.
 */
#include "formats/psd/PSDByteWriting.h"
#include "formats/psd/PSDDescriptor.h"
#include "formats/psd/PSDFillDescriptors.h"
#include "formats/psd/PSDReadCursor.h"

#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using namespace PSDByteWriting;

// True only when `read` throws a PSDCodecFailure carrying invalidFile. Another error code or no
// throw at all gives false, and an exception of another type passes through and fails the test by
// itself.
bool fails(const std::function<void()>& read)
{
    try {
        read();
    } catch (const PSDCodecFailure& failure) {
        return failure.error == ImageEditorPSDCodecError::invalidFile;
    }
    return false;
}

TEST(PSDReadCursor, RefusesReadsPastTheEndAndLeavesTheOffset)
{
    const QByteArray bytes("\x01\x02\x03", 3);
    PSDReadCursor cursor(bytes);
    EXPECT_TRUE(fails([&] { cursor.readUInt32(); }));
    // The failed four-byte read took none of the three bytes there, so a caller can still read
    // something shorter from the same place.
    EXPECT_EQ(cursor.offset(), 0);
    EXPECT_TRUE(fails([&] { cursor.skip(-1); }));
    EXPECT_TRUE(fails([&] { cursor.skip(4); }));
    EXPECT_TRUE(fails([&] { (void)cursor.checkedEnd(4); }));
    // An end exactly at the last byte is allowed, and asking for it does not move the cursor: the
    // read below still starts at offset 0, high byte first.
    EXPECT_EQ(cursor.checkedEnd(3), 3);
    EXPECT_EQ(cursor.readUInt16(), 0x0102);
}

TEST(PSDReadCursor, PascalStringsPadToTheirUnitAndFourCharacterCodesMustBeAscii)
{
    // A zero length byte is an empty string, yet the padding still counts that byte: 1 rounds up
    // to 4 for a layer's name and to 2 for a resource's.
    const QByteArray empty(8, '\0');
    PSDReadCursor layerName(empty);
    EXPECT_EQ(layerName.readPascalString(4), QString());
    EXPECT_EQ(layerName.offset(), 4);
    PSDReadCursor resourceName(empty);
    (void)resourceName.readPascalString(2);
    EXPECT_EQ(resourceName.offset(), 2);

    // 0x8A is ä in Mac Roman. The literal is split because "\x8Ab" would be taken as one longer
    // hex escape. Length byte and text make four bytes, so no padding follows.
    QByteArray roman("\x03"
                     "a\x8A"
                     "b",
                     4);
    EXPECT_EQ(PSDReadCursor(roman).readPascalString(4), QStringLiteral("aäb"));

    // The second code starts with two bytes outside ASCII. It reads as an empty string and does
    // not throw, so callers have to compare the code and not count on a failure.
    const QByteArray codes("8BIM\xC3\xA9xx", 8);
    PSDReadCursor cursor(codes);
    EXPECT_EQ(cursor.readFourCharacterCode(), QStringLiteral("8BIM"));
    EXPECT_EQ(cursor.readFourCharacterCode(), QString());
}

TEST(PSDDescriptors, KeysTakeTheShortFormOnlyForFourBytes)
{
    QByteArray four;
    PSDDescriptors::appendDescriptorKey(four, u"Clr ");
    // A length of zero announces a four-byte key. The array's size is given because the literal
    // starts with zero bytes, which would otherwise end it at once.
    EXPECT_EQ(four, QByteArray("\0\0\0\0Clr ", 8));
    QByteArray longer;
    PSDDescriptors::appendDescriptorKey(longer, u"strokeStyleVersion");
    // Any other length is written out: strokeStyleVersion has 18 characters, 0x12, and with the
    // four length bytes that makes 22.
    EXPECT_EQ(longer, QByteArray("\0\0\0\x12strokeStyleVersion", 22));
}

TEST(PSDDescriptors, SolidColourIsClampedAndReadsBack)
{
    // Channels run from 0 to 1 here and from 0 to 255 in the file, as doubles. 1.2 is held to 1
    // and becomes 255, -0.1 becomes 0, and 0.5 becomes 127.5 without rounding, which is why it
    // reads back as exactly 0.5.
    const QByteArray block = PSDDescriptors::solidColorDescriptor(1.2, 0.5, -0.1);
    const auto descriptor = PSDDescriptors::readVersionedDescriptor(block);
    ASSERT_TRUE(descriptor);
    const auto& color = descriptor->at(QStringLiteral("Clr ")).object()->items;
    EXPECT_EQ(color.at(QStringLiteral("Rd  ")).number(), 255.0);
    EXPECT_EQ(color.at(QStringLiteral("Grn ")).number(), 127.5);
    EXPECT_EQ(color.at(QStringLiteral("Bl  ")).number(), 0.0);
    const auto fill = PSDFillDescriptors::readSolidColor(block);
    ASSERT_TRUE(fill);
    EXPECT_EQ(*fill, ImageEditorSolidColorFillContent(1, 0.5, 0));
}

TEST(PSDDescriptors, GradientFillRoundTripsStopsAlphaAndCentre)
{
    ImageEditorGradientFillContent content;
    content.preset = ImageEditorGradientFillPreset::custom;
    content.style = ImageEditorGradientFillStyle::reflected;
    content.angle = 30;
    content.scale = 1.5;
    content.reverse = true;
    // Each stop is position, red, green, blue, alpha, midpoint. The alphas and midpoints differ
    // between stops, so a value landing on the wrong stop is noticed.
    content.colorStops = std::vector<ImageEditorGradientColorStop>{
        {0, 1, 0, 0, 0.5, 0.5}, {0.5, 0, 1, 0, 1, 0.25}, {1, 0, 0, 1, 1, 0.5}};
    // The centre travels beside the content, not in it, both when written and when read.
    const QByteArray block = PSDDescriptors::gradientFillDescriptor(content, QPointF(0.75, 0));
    const auto read = PSDFillDescriptors::readGradientFill(block);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->content.style, ImageEditorGradientFillStyle::reflected);
    EXPECT_TRUE(read->content.reverse);
    EXPECT_DOUBLE_EQ(read->content.angle, 30);
    EXPECT_DOUBLE_EQ(read->content.scale, 1.5);
    ASSERT_TRUE(read->content.colorStops);
    ASSERT_EQ(read->content.colorStops->size(), 3u);
    EXPECT_DOUBLE_EQ((*read->content.colorStops)[0].alpha, 0.5);
    EXPECT_DOUBLE_EQ((*read->content.colorStops)[1].position, 0.5);
    EXPECT_DOUBLE_EQ((*read->content.colorStops)[1].midpoint, 0.25);
    EXPECT_DOUBLE_EQ((*read->content.colorStops)[1].green, 1);
    EXPECT_DOUBLE_EQ(read->center.x(), 0.75);
    EXPECT_DOUBLE_EQ(read->center.y(), 0);
}

TEST(PSDDescriptors, ItemAndNestingLimits)
{
    // A descriptor starts with its version, 16, before the object itself. All the items share one
    // key, so the limit must count items as they are read and not distinct keys.
    const auto descriptorWithItems = [](int count) {
        QByteArray out;
        appendUInt32(out, 16);
        std::vector<QByteArray> items;
        for (int i = 0; i < count; ++i)
            items.push_back(PSDDescriptors::item(u"flag", u"bool", PSDDescriptors::booleanValue(true)));
        out.append(PSDDescriptors::descriptorObject(u"", u"null", items));
        return out;
    };
    // The limit is inclusive: 10000 items are read and one more refuses the whole descriptor.
    EXPECT_TRUE(PSDDescriptors::readVersionedDescriptor(descriptorWithItems(10000)));
    EXPECT_FALSE(PSDDescriptors::readVersionedDescriptor(descriptorWithItems(10001)));

    // Objects nested one in the other, deeper than any real file.
    const auto nested = [](int depth) {
        // Built from the inside out: each turn wraps the body so far as the only item of a new
        // object, so nested(20) holds 21 objects.
        QByteArray body = PSDDescriptors::descriptorObject(u"", u"null", {});
        for (int i = 0; i < depth; ++i)
            body = PSDDescriptors::descriptorObject(u"", u"null", {PSDDescriptors::item(u"Objc", u"Objc", body)});
        QByteArray out;
        appendUInt32(out, 16);
        return out + body;
    };
    EXPECT_TRUE(PSDDescriptors::readVersionedDescriptor(nested(20)));
    // The refusal has to come back as an empty result, without the reader following all 5000
    // levels down. The exact limit is not fixed by this test, only that it lies between the two
    // depths.
    EXPECT_FALSE(PSDDescriptors::readVersionedDescriptor(nested(5000)));

    // A value carries no length of its own, so after an unknown type the reader cannot tell where
    // the next item starts, and the whole descriptor is refused.
    QByteArray unknownTag;
    appendUInt32(unknownTag, 16);
    unknownTag.append(PSDDescriptors::descriptorObject(u"", u"null", {PSDDescriptors::item(u"x", u"zzzz", {})}));
    EXPECT_FALSE(PSDDescriptors::readVersionedDescriptor(unknownTag));
}

TEST(PSDDescriptors, VectorStrokeRoundTripsAndReadsTheSecondLayout)
{
    PSDExportVectorStroke stroke;
    stroke.width = 4;
    stroke.opacity = 0.5;
    stroke.fillEnabled = false;
    stroke.position = ImageEditorStrokePosition::center;
    stroke.cap = ImageEditorStrokeCap::round;
    stroke.join = ImageEditorStrokeJoin::bevel;
    stroke.color = {1, 0, 0, 1};
    stroke.dashPattern = {4, 0, 2};
    const QByteArray payload = PSDDescriptors::vectorStrokeDescriptor(stroke);
    const auto read = PSDDescriptors::readVectorStroke(payload);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->width, 4);
    EXPECT_EQ(read->opacity, 0.5);
    EXPECT_FALSE(read->fillEnabled);
    EXPECT_EQ(read->position, ImageEditorStrokePosition::center);
    EXPECT_EQ(read->cap, ImageEditorStrokeCap::round);
    EXPECT_EQ(read->join, ImageEditorStrokeJoin::bevel);
    // The zero entry does not survive the round trip: {4, 0, 2} comes back as {4, 2}.
    EXPECT_EQ(read->dashPattern, (std::vector<double>{4, 2}));
    EXPECT_EQ(read->color, (RGBAColor{1, 0, 0, 1}));

    // The second layout has four more bytes ahead of the version. `read` is known to hold a value
    // by now, so the comparison cannot pass on two empty results.
    QByteArray shifted;
    appendUInt32(shifted, 0);
    shifted.append(payload);
    EXPECT_EQ(PSDDescriptors::readVectorStroke(shifted), read);

    // The colour bare in the content, as older files of ours hold it.
    QByteArray bareColor;
    appendUInt32(bareColor, 16);
    QByteArray rgb;
    PSDDescriptors::appendRGBColorObject(rgb, {PSDDescriptors::item(u"Rd  ", u"doub", PSDDescriptors::doubleValue(0)),
                                               PSDDescriptors::item(u"Grn ", u"doub", PSDDescriptors::doubleValue(255)),
                                               PSDDescriptors::item(u"Bl  ", u"doub", PSDDescriptors::doubleValue(0))});
    bareColor.append(
        PSDDescriptors::descriptorObject(u"", u"vstk", {PSDDescriptors::item(u"strokeStyleContent", u"Objc", rgb)}));
    const auto older = PSDDescriptors::readVectorStroke(bareColor);
    ASSERT_TRUE(older);
    // 255 scales back to 1, and the alpha is 1 though the colour object holds none.
    EXPECT_EQ(older->color, (RGBAColor{0, 1, 0, 1}));

    // A stroke descriptor with no items is still valid, and what it leaves out takes defaults.
    // These differ from the bevel and centre used above.
    QByteArray bare;
    appendUInt32(bare, 16);
    bare.append(PSDDescriptors::descriptorObject(u"", u"vstk", {}));
    const auto defaults = PSDDescriptors::readVectorStroke(bare);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->join, ImageEditorStrokeJoin::round);
    EXPECT_EQ(defaults->position, ImageEditorStrokePosition::inside);
}

TEST(PSDFillDescriptors, TransparencyStopsMergeWithTheColourStops)
{
    using Value = PSDDescriptorValue;
    // Builds the transparency list as the file holds it: locations run from 0 to 4096 and opacity
    // is a percentage, so {1024, 20} means alpha 0.2 at position 0.25.
    const auto trns = [](std::vector<std::pair<double, double>> entries) {
        Value::List list;
        for (const auto& [location, opacity] : entries) {
            Value::Object object;
            object.items[QStringLiteral("Lctn")] = Value{Value::Integer{std::int32_t(location)}};
            object.items[QStringLiteral("Opct")] = Value{Value::Unit{opacity, QStringLiteral("#Prc")}};
            list.items.push_back(Value{object});
        }
        return list;
    };
    const std::vector<ImageEditorGradientColorStop> two{{0, 0, 0, 0, 1, 0.5}, {1, 1, 1, 1, 1, 0.5}};
    const std::vector<ImageEditorGradientColorStop> three{
        {0, 0, 0, 0, 1, 0.5}, {0.5, 0, 0, 0, 1, 0.5}, {1, 1, 1, 1, 1, 0.5}};

    // Opacity is the same at both ends, so the colour stops keep their places and all get alpha 1,
    // the middle one included.
    const auto same = trns({{0, 100}, {4096, 100}});
    const auto merged = PSDFillDescriptors::applyTransparencyStops(&same, three);
    ASSERT_TRUE(merged);
    EXPECT_EQ((*merged)[2].alpha, 1);

    const auto ramp = trns({{0, 50}, {4096, 100}});
    const auto rampTwo = PSDFillDescriptors::applyTransparencyStops(&ramp, two);
    ASSERT_TRUE(rampTwo);
    EXPECT_EQ((*rampTwo)[0].alpha, 0.5);
    EXPECT_EQ((*rampTwo)[1].alpha, 1);
    // A fade between stops the colours do not share gives stops of its own.
    const auto rampThree = PSDFillDescriptors::applyTransparencyStops(&ramp, three);
    ASSERT_TRUE(rampThree);
    ASSERT_EQ(rampThree->size(), 3u);
    // The colour stop at 0.5 lies halfway along the fade from 0.5 to 1, so its alpha is 0.75.
    EXPECT_EQ((*rampThree)[1].alpha, 0.75);
    const auto offPlace = trns({{0, 100}, {1024, 20}, {4096, 100}});
    const auto offPlaceStops = PSDFillDescriptors::applyTransparencyStops(&offPlace, three);
    ASSERT_TRUE(offPlaceStops);
    // The stop at 0.25 joins those at 0, 0.5 and 1, making four.
    ASSERT_EQ(offPlaceStops->size(), 4u);
    EXPECT_EQ((*offPlaceStops)[1].position, 0.25);
    EXPECT_NEAR((*offPlaceStops)[1].alpha, 0.2, 1e-12);
    // Position 0.5 is 0.25 into the 0.75 stretch from 0.25 to 1, a third of the way from 0.2 to 1,
    // so about 0.467.
    EXPECT_NEAR((*offPlaceStops)[2].alpha, 0.2 + 0.8 * (0.25 / 0.75), 1e-9);

    // One transparency stop spans no range to blend over, and the result is empty.
    const auto single = trns({{0, 100}});
    EXPECT_FALSE(PSDFillDescriptors::applyTransparencyStops(&single, two));

    // After the four-byte tag only three bytes remain, one short of a version number.
    EXPECT_FALSE(PSDFillDescriptors::readVectorStrokeContent(QByteArray("SoCo\0\0\0", 7)).solid);
    // mid(4) drops the version the writer put in, so 15 stands in its place and the rest of the
    // payload is unchanged.
    QByteArray version15("SoCo");
    appendUInt32(version15, 15);
    EXPECT_FALSE(
        PSDFillDescriptors::readVectorStrokeContent(version15 + PSDDescriptors::solidColorDescriptor(1, 0, 0).mid(4))
            .solid);
    // The accepted form: the tag, then straight away a descriptor with its own version. It shows
    // that the refusals above come from the short data and the version, not from the tag.
    QByteArray vscg("SoCo");
    vscg.append(PSDDescriptors::solidColorDescriptor(1, 0, 0));
    EXPECT_TRUE(PSDFillDescriptors::readVectorStrokeContent(vscg).solid);
}

} // namespace
} // namespace nilt
