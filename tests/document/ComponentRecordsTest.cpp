/*
 * Checks three small records of the component system: a stack's layout, a child's place in a
 * stack, and a component instance. Each is built or read from JSON, compared with expected values
 * and, for the layout and the instance, written and read again. The layout is normalised on
 * reading, while the child record clamps in make but not in fromJson. A key that may be absent
 * must still hold a good value when it is present.
 */
#include "document/components/ImageEditorStackChildLayout.h"
#include "document/components/ImageEditorStackLayout.h"
#include "document/components/NiltComponentInstance.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

// Malformed text gives an empty object, not an error, so a typing mistake in a literal looks like
// missing keys. In a list of failing inputs such a mistake would pass unnoticed.
QJsonValue parse(const char* json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }

constexpr double componentRecordsInf = std::numeric_limits<double>::infinity();
constexpr double componentRecordsNan = std::numeric_limits<double>::quiet_NaN();

TEST(StackLayout, NormalisationClampsLengths)
{
    struct Case {
        double spacing, padding, counter;
        double wantSpacing, wantPadding, wantCounter;
    };
    // Spacing is held to -1024 through 4096, padding and counter spacing to 0 through 4096.
    // Numbers that aren't finite become 0 and not the nearest limit: an infinite counter spacing
    // gives 0, where 5000 gives 4096.
    const Case cases[] = {
        {-2000, -3, -10, -1024, 0, 0},
        {-1024, 0, 0, -1024, 0, 0},
        {5000, 10000, 5000, 4096, 4096, 4096},
        {componentRecordsNan, componentRecordsNan, componentRecordsInf, 0, 0, 0},
        {12.5, 7, 3, 12.5, 7, 3},
    };
    for (const Case& c : cases) {
        ImageEditorStackLayout layout;
        layout.spacing = c.spacing;
        layout.paddingTop = layout.paddingRight = layout.paddingBottom = layout.paddingLeft = c.padding;
        layout.counterSpacing = c.counter;
        const ImageEditorStackLayout n = layout.normalized();
        EXPECT_EQ(n.spacing, c.wantSpacing) << c.spacing;
        EXPECT_EQ(n.paddingTop, c.wantPadding) << c.padding;
        EXPECT_EQ(n.paddingLeft, c.wantPadding) << c.padding;
        EXPECT_EQ(n.counterSpacing, c.wantCounter) << c.counter;
        // Normalising twice must change nothing more, so code may normalise a layout without
        // knowing whether that was already done.
        EXPECT_EQ(n.normalized(), n);
    }
}

TEST(StackLayout, RowOnlyOptionsResetWhereTheyDoNotApply)
{
    using Axis = ImageEditorStackAxis;
    using Cross = ImageEditorStackCrossAlignment;
    using Wrap = ImageEditorStackWrapMode;
    using Track = ImageEditorStackCrossTrackAlignment;
    struct Case {
        Axis axis;
        Cross cross;
        Wrap wrap;
        Track track;
        Cross wantCross;
        Wrap wantWrap;
        Track wantTrack;
    };
    // A vertical stack loses all three options: baseline falls back to start, wrapping is switched
    // off and the track alignment becomes automatic. A horizontal stack keeps baseline, but
    // spaceBetween survives only together with wrapping, as the second and third rows show.
    const Case cases[] = {
        {Axis::vertical, Cross::baseline, Wrap::wrap, Track::spaceBetween, Cross::start, Wrap::noWrap,
         Track::automatic},
        {Axis::horizontal, Cross::baseline, Wrap::noWrap, Track::spaceBetween, Cross::baseline, Wrap::noWrap,
         Track::automatic},
        {Axis::horizontal, Cross::end, Wrap::wrap, Track::spaceBetween, Cross::end, Wrap::wrap, Track::spaceBetween},
    };
    for (const Case& c : cases) {
        // The first five zeros are the spacing and the four paddings, and the one after the wrap
        // mode is the counter spacing. The two sizing modes differ on purpose, so that the check
        // on crossSizingMode would notice if they were swapped.
        const auto n = ImageEditorStackLayout::make(c.axis, 0, 0, 0, 0, 0, ImageEditorStackPrimaryAlignment::start,
                                                    c.cross, ImageEditorStackSizingMode::fixed,
                                                    ImageEditorStackSizingMode::hug, c.wrap, 0, c.track);
        EXPECT_EQ(n.crossAlignment, c.wantCross);
        EXPECT_EQ(n.wrapMode, c.wantWrap);
        EXPECT_EQ(n.crossTrackAlignment, c.wantTrack);
        EXPECT_EQ(n.crossSizingMode, ImageEditorStackSizingMode::hug);
    }
    EXPECT_EQ(crossAlignmentOptions(Axis::vertical).size(), 3u);
    EXPECT_EQ(crossAlignmentOptions(Axis::horizontal).back(), Cross::baseline);
    // The choices offered follow the same rule as normalisation: with a vertical axis one track
    // alignment is left, even when wrapping is asked for.
    EXPECT_EQ(crossTrackAlignmentOptions(Axis::horizontal, Wrap::wrap).size(), 2u);
    EXPECT_EQ(crossTrackAlignmentOptions(Axis::vertical, Wrap::wrap).size(), 1u);
    EXPECT_EQ(titleKey(Axis::vertical), "imageEditor.stackLayout.axis.vertical");
}

TEST(StackLayout, StoredFormDefaultsOptionalKeysAndNormalises)
{
    // Nine known keys are given, some out of range or unsuited to a vertical axis, and they come
    // back already normalised: spacing -5000 reads as -1024 and baseline as start. The unknown key
    // is ignored, and the four absent ones take defaults.
    const auto read = fromJson<ImageEditorStackLayout>(parse(R"({"axis":"vertical","spacing":-5000,
        "paddingTop":10000,"paddingRight":1,"paddingBottom":2,"paddingLeft":-3,
        "primaryAlignment":"spaceBetween","crossAlignment":"baseline","wrapMode":"wrap","extra":true})"));
    ASSERT_TRUE(read) << read.error().toStdString();
    EXPECT_EQ(read->axis, ImageEditorStackAxis::vertical);
    EXPECT_EQ(read->spacing, -1024);
    EXPECT_EQ(read->paddingTop, 4096);
    EXPECT_EQ(read->paddingLeft, 0);
    EXPECT_EQ(read->primaryAlignment, ImageEditorStackPrimaryAlignment::spaceBetween);
    EXPECT_EQ(read->crossAlignment, ImageEditorStackCrossAlignment::start);
    EXPECT_EQ(read->wrapMode, ImageEditorStackWrapMode::noWrap);
    EXPECT_EQ(read->primarySizingMode, ImageEditorStackSizingMode::fixed);
    EXPECT_EQ(read->counterSpacing, 0);
    EXPECT_EQ(read->crossTrackAlignment, ImageEditorStackCrossTrackAlignment::automatic);

    const auto back = fromJson<ImageEditorStackLayout>(toJson(*read));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, *read);
    // Writing puts out the defaulted keys as well: the nine read above and the four that were
    // absent make 13.
    EXPECT_EQ(toJson(*read).size(), 13);

    // In order: crossAlignment is missing, wrapMode has the wrong letter case, spacing is a
    // string, and spacing is null. The second shows that a bad value under an optional key fails
    // the read and doesn't fall back to the default.
    const char* failing[] = {
        R"({"axis":"vertical","spacing":0,"paddingTop":0,"paddingRight":0,"paddingBottom":0,"paddingLeft":0,
            "primaryAlignment":"start"})",
        R"({"axis":"horizontal","spacing":0,"paddingTop":0,"paddingRight":0,"paddingBottom":0,"paddingLeft":0,
            "primaryAlignment":"start","crossAlignment":"start","wrapMode":"NoWrap"})",
        R"({"axis":"horizontal","spacing":"8","paddingTop":0,"paddingRight":0,"paddingBottom":0,"paddingLeft":0,
            "primaryAlignment":"start","crossAlignment":"start"})",
        R"({"axis":"horizontal","spacing":null,"paddingTop":0,"paddingRight":0,"paddingBottom":0,"paddingLeft":0,
            "primaryAlignment":"start","crossAlignment":"start"})",
    };
    for (const char* json : failing)
        EXPECT_FALSE(fromJson<ImageEditorStackLayout>(parse(json))) << json;
}

TEST(StackChildLayout, GrowIsClampedWhenMadeButKeptAsStored)
{
    struct Case {
        double grow;
        double want;
    };
    // Infinity becomes 0 like NaN, although a large finite number such as 2048 stops at the upper
    // limit of 1024.
    for (const Case c :
         {Case{-2, 0}, Case{2048, 1024}, Case{componentRecordsInf, 0}, Case{componentRecordsNan, 0}, Case{0.5, 0.5}})
        EXPECT_EQ(ImageEditorStackChildLayout::make(c.grow, true).grow, c.want) << c.grow;

    // The sizing mode isn't stored but derived from grow: 0.5 means fill, while the default and
    // NaN mean fixed.
    EXPECT_EQ((ImageEditorStackChildLayout{0.5, false}.sizingMode()), ImageEditorStackChildSizingMode::fill);
    EXPECT_EQ(ImageEditorStackChildLayout{}.sizingMode(), ImageEditorStackChildSizingMode::fixed);
    EXPECT_EQ((ImageEditorStackChildLayout{componentRecordsNan, false}.sizingMode()),
              ImageEditorStackChildSizingMode::fixed);

    // 2048 is above the limit that make applies, yet reading keeps it, so code that takes a stored
    // record can't assume a clamped grow.
    const auto stored = fromJson<ImageEditorStackChildLayout>(parse(R"({"grow":2048,"stretchesCrossAxis":true})"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->grow, 2048);
    EXPECT_TRUE(stored->stretchesCrossAxis);
    EXPECT_FALSE(fromJson<ImageEditorStackChildLayout>(parse(R"({"grow":1})")));
}

TEST(ComponentInstance, StoredFormWritesOptionalKeysOnlyWhenPresent)
{
    const auto plain = fromJson<NiltComponentInstance>(parse(R"({"kind":"secondaryButton","theme":"chakraUI"})"));
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->kind, NiltComponentKind::secondaryButton);
    EXPECT_EQ(plain->theme, NiltComponentTheme::chakraUI);
    EXPECT_FALSE(plain->masterID);
    EXPECT_FALSE(plain->tokenSnapshot);
    // QJsonObject keeps its keys sorted, so this list has to be in alphabetical order. An absent
    // optional value leaves no key behind, not even a null.
    EXPECT_EQ(toJson(*plain).keys(), (QStringList{"kind", "theme"}));

    NiltComponentInstance full = *plain;
    full.masterID = QUuid::createUuid();
    full.tokenSnapshot = NiltComponentThemeTokenSnapshot{1,
                                                         "native",
                                                         "niltOriginal",
                                                         {{"accent", "#337AF2FF"}, {"custom", "#00000000"}},
                                                         {{"cornerRadius", 8}, {"spacing", 8}}};
    const QJsonObject written = toJson(full);
    // The ID is stored in upper case without braces. QUuid prints lower case with braces by
    // default, so both have to be changed before comparing.
    EXPECT_EQ(written.value("masterID").toString(), full.masterID->toString(QUuid::WithoutBraces).toUpper());
    const auto back = fromJson<NiltComponentInstance>(written);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, full);

    // After a missing theme and a kind in the wrong letter case, the failures sit inside optional
    // values: a malformed ID, a colour given as a number, a snapshot without metrics, and a
    // fractional schema version. Each fails the whole instance; the bad part isn't dropped.
    const char* failing[] = {
        R"({"kind":"card"})",
        R"({"kind":"SecondaryButton","theme":"native"})",
        R"({"kind":"card","theme":"native","masterID":"not-a-uuid"})",
        R"({"kind":"card","theme":"native","tokenSnapshot":{"schemaVersion":1,"theme":"x","librarySource":"y",
            "colors":{"accent":7},"metrics":{}}})",
        R"({"kind":"card","theme":"native","tokenSnapshot":{"schemaVersion":1,"theme":"x","librarySource":"y",
            "colors":{}}})",
        R"({"kind":"card","theme":"native","tokenSnapshot":{"schemaVersion":1.5,"theme":"x","librarySource":"y",
            "colors":{},"metrics":{}}})",
    };
    for (const char* json : failing)
        EXPECT_FALSE(fromJson<NiltComponentInstance>(parse(json))) << json;
}

} // namespace
} // namespace nilt
