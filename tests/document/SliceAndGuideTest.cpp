/*
 * Checks the rules that guides, slices, slice export presets and hotspots follow when they are
 * placed, cleaned up, compared and stored as JSON. The tests are table-driven where a rule has
 * many edge cases. Two stages are kept apart throughout: reading JSON rejects malformed values but
 * keeps odd ones as they are, while sanitized() fits a value to a canvas and returns nothing when
 * no usable value is left. The preset rules are tested first because sanitising a slice relies on
 * them for suffixes, formats and scales.
 */
#include "DocumentTestSupport.h"
#include "document/ImageEditorGuide.h"
#include "document/ImageEditorHotspot.h"
#include "document/ImageEditorSlice.h"
#include "document/ImageEditorSliceExportPreset.h"
#include "platform/JsonGeometry.h"
#include "platform/RectMath.h"
#include "platform/TextRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

using test::parseObject;
using Constraint = ImageEditorSliceExportConstraint;
using Format = ImageEditorExportFormat;
using Preset = ImageEditorSliceExportPreset;

// NaN compares unequal to everything, itself included, so it probes both range checks and
// equality.
constexpr double sliceAndGuideNan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// Placing a guide rounds and clamps it into the canvas, while the canvas test only accepts or
// refuses a position. The axis follows the orientation: a vertical guide is measured against the
// width, a horizontal one against the height.
TEST(ImageEditorGuide, PlacementAndTheReadersCanvasTest)
{
    using O = ImageEditorGuideOrientation;
    // The half rounds up, so 12.5 becomes 13.
    EXPECT_EQ(placedGuidePosition(O::vertical, 12.5, {100, 100}), 13);
    EXPECT_EQ(placedGuidePosition(O::vertical, -3, {100, 100}), 0);
    // The limit is whole even when the canvas is not: 500 on a width of 100.4 gives 100, not
    // 100.4.
    EXPECT_EQ(placedGuidePosition(O::vertical, 500, {100.4, 10}), 100);
    EXPECT_EQ(placedGuidePosition(O::horizontal, 500, {100.4, 10}), 10) << "a horizontal guide uses the height";

    struct Case {
        O orientation;
        double position;
        bool kept;
    };
    // The canvas is 200 by 100 and its far edge counts as inside, so 200 is kept and 200.5 is not.
    // Position 150 tells the axes apart: it fits the width but not the height.
    const Case cases[] = {
        {O::vertical, 200, true},    {O::vertical, -0.5, false}, {O::vertical, 200.5, false},
        {O::horizontal, 150, false}, {O::vertical, 150, true},   {O::vertical, sliceAndGuideNan, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isGuideOnCanvas({QUuid::createUuid(), c.orientation, c.position}, {200, 100}), c.kept)
            << toString(c.orientation).toStdString() << " " << c.position;
}

TEST(ImageEditorGuide, StoredFormAndEquality)
{
    // The quarter in 12.25 must survive the round trip, which shows that storing does not round as
    // placing does.
    const ImageEditorGuide guide{QUuid::createUuid(), ImageEditorGuideOrientation::vertical, 12.25};
    EXPECT_EQ(fromJson<ImageEditorGuide>(toJson(guide)), guide);
    ImageEditorGuide other = guide;
    other.id = QUuid::createUuid();
    EXPECT_NE(other, guide);
    // Equality compares the position as a plain double, so a guide at NaN differs even from
    // itself.
    const ImageEditorGuide notANumber{guide.id, guide.orientation, sliceAndGuideNan};
    EXPECT_NE(notANumber, notANumber);

    EXPECT_EQ(fromString<ImageEditorGuideOrientation>(u"horizontal"), ImageEditorGuideOrientation::horizontal);
    EXPECT_FALSE(fromString<ImageEditorGuideOrientation>(u"Horizontal"));
    EXPECT_FALSE(fromString<ImageEditorGuideOrientation>(u""));
    // In turn: an orientation in the wrong case, a missing position, a position stored as a
    // string, and an id in braces. QUuid's own parser accepts braces, so the reader has to be
    // stricter than that.
    const char* failing[] = {
        R"({"id": "00000000-0000-0000-0000-000000000001", "orientation": "Horizontal", "position": 1})",
        R"({"id": "00000000-0000-0000-0000-000000000001", "orientation": "vertical"})",
        R"({"id": "00000000-0000-0000-0000-000000000001", "orientation": "vertical", "position": "1"})",
        R"({"id": "{00000000-0000-0000-0000-000000000001}", "orientation": "vertical", "position": 1})",
    };
    for (const char* json : failing)
        EXPECT_FALSE(fromJson<ImageEditorGuide>(parseObject(json))) << json;
}

// Characters unfit for a file name become dashes one for one, outer whitespace is trimmed, and the
// fallback replaces a result that could not serve as a name.
TEST(SliceExportPreset, SanitizedFilenameComponent)
{
    struct Case {
        const char16_t* text;
        const char16_t* expected;
    };
    // Line breaks and tabs turn into dashes instead of being trimmed, so "\nname" gives "-name"
    // and the first case ends in two dashes, for ':' and '\n'. The no-break space and U+2029 are
    // trimmed at the ends, while an inner U+2028 stays. The joiner U+200D also becomes a dash,
    // which splits the emoji pair. Names of one or two dots are caught after trimming, but three
    // dots are an ordinary name.
    const Case cases[] = {
        {u"  @2x/retina:\n", u"@2x-retina--"},
        {u"\nname", u"-name"},
        {u"a\\b", u"a-b"},
        {u"\u00a0 inner\u2028space \u2029", u"inner\u2028space"},
        {u"tab\there", u"tab-here"},
        {u"\U0001F468\u200D\U0001F469", u"\U0001F468-\U0001F469"},
        {u"caf\u00e9", u"caf\u00e9"},
        // These would name nothing, the folder itself or its parent.
        {u"", u"fallback"},
        {u"   ", u"fallback"},
        {u".", u"fallback"},
        {u" .. ", u"fallback"},
        {u"...", u"..."},
        {u"/", u"-"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Preset::sanitizedFilenameComponent(QStringView(c.text), u"fallback"), QStringView(c.expected))
            << QString::fromUtf16(c.text).toStdString();
}

// The limit is 40 characters as a reader sees them, not 40 UTF-16 units. Cutting by units could
// leave half a surrogate pair or drop a skin tone from its emoji.
TEST(SliceExportPreset, SanitizedSuffixCutsUserPerceivedCharacters)
{
    EXPECT_EQ(Preset::sanitizedSuffix(QString(50, u'x')), QString(40, u'x'));
    QString emoji;
    // Each emoji is a thumb plus a skin tone, two code points of two UTF-16 units each. The 41
    // emoji take 164 units, and the cut leaves 40 of them in 160.
    for (int i = 0; i < 41; ++i)
        emoji += QStringLiteral("\U0001F44D\U0001F3FD");
    const QString cut = Preset::sanitizedSuffix(emoji);
    EXPECT_EQ(TextRules::characterCount(cut), 40);
    EXPECT_EQ(cut.size(), 40 * 4) << "no emoji is split";
    EXPECT_EQ(Preset::sanitizedSuffix(u""), QString()) << "a suffix may be empty";
    // The constructor sanitises its suffix: the leading space goes and the newline becomes a dash.
    EXPECT_EQ(Preset(u" -large\n", Format::png, Constraint::scale, 1).suffix, QStringLiteral("-large-"));
}

// The suffix is empty at scale 1 and for values that are not finite. Otherwise it shows at most
// two decimals without trailing zeros, and never an exponent, as 1e20 shows.
TEST(SliceExportPreset, ScaleSuffix)
{
    struct Case {
        double scale;
        const char* expected;
    };
    const Case cases[] = {
        {1, ""},
        {2, "@2x"},
        {3, "@3x"},
        {1.5, "@1.5x"},
        {0.5, "@0.5x"},
        {0.25, "@0.25x"},
        {0.75, "@0.75x"},
        {1.333, "@1.33x"},
        {sliceAndGuideNan, ""},
        {infinity, ""},
        {1e20, "@100000000000000000000x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Preset::scaleSuffix(c.scale), QString::fromLatin1(c.expected)) << c.scale;
}

// A width or height constraint is divided by the matching side of the frame, a scale constraint is
// taken as it is, and the result must lie within 0.25 to 4.
TEST(SliceExportPreset, ExportScale)
{
    const QRectF frame(0, 0, 50, 20);
    struct Case {
        Constraint constraint;
        double value;
        QRectF frame;
        std::optional<double> scale;
    };
    // With a frame 50 wide, 100 gives 2, 300 gives 6 and 10 gives 0.2, so the last two are
    // refused. Both limits are themselves allowed. A height of -20 counts as 20, so 80 still gives
    // 4, and a frame without width has no scale at all.
    const Case cases[] = {
        {Constraint::width, 100, frame, 2.0},
        {Constraint::width, 300, frame, std::nullopt},
        {Constraint::width, 10, frame, std::nullopt},
        {Constraint::height, 80, frame, 4.0},
        {Constraint::height, 80, QRectF(0, 20, 50, -20), 4.0},
        {Constraint::scale, 0.25, frame, 0.25},
        {Constraint::scale, 4, frame, 4.0},
        {Constraint::scale, 4.01, frame, std::nullopt},
        {Constraint::scale, 0, frame, std::nullopt},
        {Constraint::scale, -2, frame, std::nullopt},
        {Constraint::scale, infinity, frame, std::nullopt},
        {Constraint::width, sliceAndGuideNan, frame, std::nullopt},
        {Constraint::width, 100, QRectF(0, 0, 0, 20), std::nullopt},
    };
    // The format plays no part in the scale: svg is not a supported format, yet its presets still
    // yield one.
    for (const Case& c : cases)
        EXPECT_EQ(Preset(u"", Format::svg, c.constraint, c.value).exportScale(c.frame), c.scale)
            << toString(c.constraint).toStdString() << " " << c.value;
    EXPECT_TRUE(isSupportedFormat(Format::pdf));
    EXPECT_FALSE(isSupportedFormat(Format::webp));
    EXPECT_FALSE(isSupportedFormat(Format::svg));
}

TEST(ImageEditorSlice, SanitizedFrameAndName)
{
    const QSizeF canvas(100, 100);
    struct Case {
        const char* name;
        QRectF frame;
        QString sliceName;
        std::optional<QRectF> sanitized;
    };
    // In the first case x runs from -10.4 to 19.8 and widens to -11 to 20, y from 5.5 to 15.7 and
    // widens to 5 to 16. Clipping to the canvas then leaves (0, 5, 20, 11). A frame that only
    // touches the edge shares no area with the canvas and counts as outside.
    const Case cases[] = {
        {"integral then clipped", QRectF(-10.4, 5.5, 30.2, 10.2), QStringLiteral("a"), QRectF(0, 5, 20, 11)},
        {"standardised", QRectF(50, 50, -20, 10), QStringLiteral("a"), QRectF(30, 50, 20, 10)},
        {"outside", QRectF(120, 0, 10, 10), QStringLiteral("a"), std::nullopt},
        {"touching the edge", QRectF(100, 0, 10, 10), QStringLiteral("a"), std::nullopt},
        {"not a number", QRectF(sliceAndGuideNan, 0, 10, 10), QStringLiteral("a"), std::nullopt},
        {"empty name", QRectF(0, 0, 10, 10), QStringLiteral(""), std::nullopt},
        {"blank name", QRectF(0, 0, 10, 10), QStringLiteral(" \n "), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto sanitized =
            ImageEditorSlice(QUuid::createUuid(), c.sliceName, c.frame, std::nullopt).sanitized(canvas);
        // This must stop the test on a mismatch, because the expected frame is dereferenced below.
        ASSERT_EQ(sanitized.has_value(), c.sanitized.has_value()) << c.name;
        if (sanitized) {
            EXPECT_TRUE(RectMath::equal(sanitized->frame, *c.sanitized)) << c.name;
        }
    }

    // Trimming leaves 4 + 90 = 94 characters, which are cut to 80. Unlike a suffix, a name keeps
    // characters that file names cannot hold.
    const auto named = ImageEditorSlice(QUuid::createUuid(), QStringLiteral("  a/b:") + QString(90, u'n') + u' ',
                                        QRectF(0, 0, 10, 10), std::nullopt)
                           .sanitized(canvas);
    ASSERT_TRUE(named);
    EXPECT_TRUE(named->name.startsWith(QStringLiteral("a/b:"))) << "names keep '/' and ':'";
    EXPECT_EQ(named->name.size(), 80);
    EXPECT_FALSE(named->exportPresets) << "no list stays no list";
}

TEST(ImageEditorSlice, SanitizedPresetsLookAtTheFirstSixteenOnly)
{
    // Twenty presets go in and the last four are never looked at. Of the sixteen examined, index 2
    // fails by format and index 6 by scale, leaving 14.
    std::vector<Preset> presets(20, Preset(u"", Format::png, Constraint::scale, 1));
    presets[2].format = Format::webp;
    // Assigning the field bypasses the constructor, so the raw suffix reaches sanitized().
    presets[5].suffix = QStringLiteral("  @2x/retina:\n");
    // Scales are judged against the clipped frame. The slice's 100 points shrink to 50 on the
    // canvas, so 300 gives 6 and is dropped, though the unclipped width would have given 3.
    presets[6] = Preset(u"", Format::jpeg, Constraint::width, 300);
    presets[7] = Preset(u"", Format::pdf, Constraint::width, 100);
    const ImageEditorSlice slice(QUuid::createUuid(), QStringLiteral("Hero"), QRectF(-50, 0, 100, 10), presets);
    const auto sanitized = slice.sanitized({100, 100});
    ASSERT_TRUE(sanitized && sanitized->exportPresets);
    EXPECT_EQ(sanitized->exportPresets->size(), 14u) << "16 examined, webp and an out-of-range scale dropped";
    // Removing index 2 moves the preset from index 5 to 4. With index 6 gone as well, the pdf
    // preset moves from 7 to 5.
    EXPECT_EQ((*sanitized->exportPresets)[4].suffix, QStringLiteral("@2x-retina--"));
    EXPECT_EQ((*sanitized->exportPresets)[5].format, Format::pdf) << "order is kept";
    EXPECT_EQ(sanitized->id, slice.id);

    const ImageEditorSlice unusable(QUuid::createUuid(), QStringLiteral("a"), QRectF(0, 0, 10, 10),
                                    std::vector<Preset>{Preset(u"", Format::svg, Constraint::scale, 1)});
    EXPECT_FALSE(unusable.sanitized({100, 100})->exportPresets) << "an empty result is stored as absent";
}

TEST(ImageEditorSlice, PresetListPresenceAndEquality)
{
    const QUuid id = QUuid::createUuid();
    // The constructor turns an empty list into an absent one, whereas assigning the field keeps it
    // empty. The two states are not equal.
    EXPECT_FALSE(ImageEditorSlice(id, QStringLiteral("a"), QRectF(0, 0, 1, 1), std::vector<Preset>{}).exportPresets);
    ImageEditorSlice absent(id, QStringLiteral("a"), QRectF(0, 0, 1, 1), std::nullopt);
    ImageEditorSlice empty = absent;
    empty.exportPresets = std::vector<Preset>{};
    EXPECT_NE(absent, empty);
    ImageEditorSlice flipped = absent;
    flipped.frame = QRectF(1, 1, -1, -1);
    EXPECT_EQ(absent, flipped) << "frames compare as rectangles";
    // A difference of 1e-12 lies within the tolerance of QRectF's own ==, so the slice has to
    // compare the numbers itself.
    flipped.frame = QRectF(0, 0, 1, 1 + 1e-12);
    EXPECT_NE(absent, flipped) << "exactly";
    EXPECT_NE(Preset(u"", Format::png, Constraint::scale, sliceAndGuideNan),
              Preset(u"", Format::png, Constraint::scale, sliceAndGuideNan));
}

// Storing and reading keep a slice as it stands: fractional frames, raw suffixes and empty lists
// all pass through unchanged.
TEST(ImageEditorSlice, StoredForm)
{
    const ImageEditorSlice slice(QUuid::createUuid(), QStringLiteral("Hero"), QRectF(1.5, 2, 30, 40),
                                 std::vector<Preset>{Preset(u"@2x", Format::jpeg, Constraint::scale, 2)});
    const QJsonObject stored = toJson(slice);
    EXPECT_EQ(stored[QStringLiteral("frame")].toArray(), rectToJson(QRectF(1.5, 2, 30, 40)));
    EXPECT_EQ(stored[QStringLiteral("exportPresets")][0][QStringLiteral("format")].toString(), QStringLiteral("jpeg"));
    EXPECT_EQ(fromJson<ImageEditorSlice>(stored), slice);

    const auto withoutPresets = fromJson<ImageEditorSlice>(
        parseObject(R"({"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "name": "a", "frame": [[0, 0], [4, 4]]})"));
    ASSERT_TRUE(withoutPresets);
    EXPECT_FALSE(withoutPresets->exportPresets);
    // An absent list is written by leaving the key out, not as null or an empty array.
    EXPECT_FALSE(toJson(*withoutPresets).contains(QStringLiteral("exportPresets")));
    EXPECT_FALSE(withoutPresets->sanitized({10, 10})->exportPresets);

    const auto emptyList = fromJson<ImageEditorSlice>(parseObject(
        R"({"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "name": "a", "frame": [[0, 0], [4, 4]], "exportPresets": []})"));
    ASSERT_TRUE(emptyList && emptyList->exportPresets);
    EXPECT_TRUE(emptyList->exportPresets->empty()) << "a read list stays as read until sanitised";

    // webp is a known format and can be read, though sanitising drops it because it is not
    // supported. An unknown name such as gif fails the reading itself.
    const auto webp = fromJson<ImageEditorSlice>(parseObject(
        R"({"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "name": "a", "frame": [[0, 0], [4, 4]],
            "exportPresets": [{"suffix": " raw/suffix ", "format": "webp", "constraint": "scale", "value": 1}]})"));
    ASSERT_TRUE(webp);
    EXPECT_EQ((*webp->exportPresets)[0].suffix, QStringLiteral(" raw/suffix ")) << "reading does not sanitise";
    EXPECT_FALSE(webp->sanitized({10, 10})->exportPresets);

    // The frame must be two nested pairs, and one bad preset makes the whole slice unreadable
    // instead of being skipped.
    const char* failing[] = {
        R"({"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "name": "a"})",
        R"({"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "name": "a", "frame": [0, 0, 4, 4]})",
        R"({"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "name": "a", "frame": [[0, 0], [4, 4]],
            "exportPresets": [{"suffix": "", "format": "gif", "constraint": "scale", "value": 1}]})",
        R"({"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "name": "a", "frame": [[0, 0], [4, 4]],
            "exportPresets": [{"suffix": "", "format": "png", "constraint": "scale"}]})",
    };
    for (const char* json : failing)
        EXPECT_FALSE(fromJson<ImageEditorSlice>(parseObject(json))) << json;
}

TEST(ImageEditorHotspot, SanitizedAndStored)
{
    const QSizeF canvas(100, 100);
    // The frame's y runs from -5.5 to 4.5, widens to -6 to 5 and is clipped to 0 to 5. Its right
    // side, at 110, is cut at 100.
    const ImageEditorHotspot hotspot{QUuid::createUuid(), QStringLiteral(" Link "), QRectF(90, -5.5, 20, 10),
                                     QStringLiteral("  https://example.com/\n")};
    const auto sanitized = hotspot.sanitized(canvas);
    ASSERT_TRUE(sanitized);
    EXPECT_EQ(sanitized->name, QStringLiteral("Link"));
    EXPECT_EQ(sanitized->url, QStringLiteral("https://example.com/"));
    EXPECT_TRUE(RectMath::equal(sanitized->frame, QRectF(90, 0, 10, 5)));
    EXPECT_EQ(sanitized->id, hotspot.id);

    ImageEditorHotspot variant = hotspot;
    // An empty URL is allowed, unlike a blank name, and a long one is cut to 2048 characters
    // instead of being refused.
    variant.url.clear();
    EXPECT_EQ(variant.sanitized(canvas)->url, QString());
    variant.url = QString(3000, u'u');
    EXPECT_EQ(variant.sanitized(canvas)->url.size(), 2048);
    variant.name = QStringLiteral("\n");
    EXPECT_FALSE(variant.sanitized(canvas));
    // The name is still blank from the step before, so without this reset the next check would
    // pass whatever the frame was.
    variant = hotspot;
    variant.frame = QRectF(200, 0, 5, 5);
    EXPECT_FALSE(variant.sanitized(canvas));

    EXPECT_EQ(fromJson<ImageEditorHotspot>(toJson(hotspot)), hotspot);
    // A stored hotspot needs its url key, even though the value may be empty.
    EXPECT_FALSE(fromJson<ImageEditorHotspot>(
        parseObject(R"({"id": "6F9619FF-8B86-D011-B42D-00C04FC964FF", "name": "a", "frame": [[0, 0], [4, 4]]})")));
}

} // namespace
} // namespace nilt
