// The new-canvas vocabulary: presets, drafts and their clamping, the design
// canvas metadata a draft leaves, and the application's version text.
#include "document/NiltCanvasDraft.h"
#include "document/NiltCanvasPreset.h"
#include "document/NiltCanvasPresetCategory.h"
#include "document/NiltDesignCanvasMetadata.h"
#include "platform/AppVersion.h"
#include "platform/L10n.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace nilt {
namespace {

using P = NiltCanvasPreset;
using C = NiltCanvasPresetCategory;

// The rows follow the declaration order of the presets, because the loop pairs them with the list
// of cases by index. A new preset needs its row at the same position.
TEST(NiltCanvasPreset, TableOfSizesMarginsScalesAndCategories)
{
    struct Row {
        P preset;
        C category;
        double width, height, margin;
        qint64 exportScale;
    };
    const Row rows[] = {
        {P::phonePortrait, C::phone, 390, 844, 20, 3},     {P::phoneLandscape, C::phone, 844, 390, 20, 3},
        {P::tabletPortrait, C::tablet, 834, 1194, 32, 3},  {P::tabletLandscape, C::tablet, 1194, 834, 32, 3},
        {P::webDesktop, C::web, 1440, 1024, 48, 1},        {P::webLaptop, C::web, 1280, 800, 48, 1},
        {P::webWide, C::web, 1920, 1080, 48, 1},           {P::desktopStandard, C::desktop, 1280, 800, 48, 1},
        {P::desktopWide, C::desktop, 1440, 900, 48, 1},    {P::socialSquare, C::social, 1080, 1080, 40, 1},
        {P::socialPortrait, C::social, 1080, 1350, 40, 1}, {P::socialBanner, C::social, 1500, 500, 40, 1},
    };
    const auto all = allCases<P>();
    // Stops the test on a length mismatch, as the loop would otherwise read past the shorter
    // table.
    ASSERT_EQ(std::size(rows), all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Row& row = rows[i];
        const QString name = toString(row.preset);
        EXPECT_EQ(all[i], row.preset) << "declaration order at " << i;
        EXPECT_EQ(fromString<P>(name), row.preset) << name.toStdString();
        EXPECT_EQ(category(row.preset), row.category) << name.toStdString();
        EXPECT_EQ(size(row.preset), QSizeF(row.width, row.height)) << name.toStdString();
        EXPECT_EQ(suggestedMargin(row.preset), row.margin) << name.toStdString();
        EXPECT_EQ(defaultExportScale(row.preset), row.exportScale) << name.toStdString();
    }
    // Reading is case sensitive: a capital first letter is no match.
    EXPECT_FALSE(fromString<P>(u"PhonePortrait"));
    EXPECT_FALSE(fromString<C>(u"Phone"));
    EXPECT_EQ(allCases<C>(), (std::array{C::phone, C::tablet, C::web, C::desktop, C::social}));
}

TEST(NiltCanvasPreset, TitlesComeFromTheEnglishTable)
{
    // Preset keys end in ".title", while category and background keys end in the value's name.
    EXPECT_EQ(titleKey(P::socialBanner), u"nilt.canvasPreset.socialBanner.title");
    EXPECT_EQ(titleKey(C::tablet), u"nilt.canvasPresetCategory.tablet");
    EXPECT_EQ(titleKey(NiltCanvasBackground::transparent), u"nilt.canvasBackground.transparent");
    // A missing key shows as itself, so a title equal to its key is missing.
    for (const P preset : allCases<P>())
        EXPECT_NE(title(preset), titleKey(preset)) << toString(preset).toStdString();
    for (const C category : allCases<C>())
        EXPECT_NE(title(category), titleKey(category)) << toString(category).toStdString();
    // Both are 1280 × 800, so a list showing sizes alone would offer the same entry twice.
    EXPECT_NE(title(P::webLaptop), title(P::desktopStandard)) << "same size, told apart by their titles";
}

// Sizes are rounded to whole numbers and held between 16 and 8192, export scales between 1 and 3.
// The preset comparison uses the rounded size: 390.4 × 843.6 becomes 390 × 844 and is still the
// phone preset.
TEST(NiltCanvasDraft, ClampsSizeAndScaleAndKeepsThePresetOnlyForItsExactSize)
{
    struct Case {
        const char* name;
        P preset;
        double width, height;
        qint64 scale;
        QSizeF clampedSize;
        qint64 clampedScale;
        // Unset when the clamped size is not the preset's own, which marks a custom canvas.
        std::optional<P> metadataPreset;
    };
    // Neither value survives a plain conversion to a whole number. Not-a-number has to end at the
    // lower bound of 16 and infinity at the upper bound of 8192.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {"rounds back to the preset", P::phonePortrait, 390.4, 843.6, 3, {390, 844}, 3, P::phonePortrait},
        {"changed size is custom", P::socialBanner, 1600, 500, 1, {1600, 500}, 1, std::nullopt},
        {"half away from zero", P::webWide, 100.5, 200.49, 1, {101, 200}, 1, std::nullopt},
        {"lower bounds", P::webWide, 10, -3, 0, {16, 16}, 1, std::nullopt},
        {"upper bounds", P::webWide, 10000, 8192.4, 5, {8192, 8192}, 3, std::nullopt},
        {"not numbers", P::webWide, nan, inf, -7, {16, 8192}, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        // Starts from the preset's own values and then overwrites size and scale as edited fields
        // would. The draft still remembers its preset, which is what the margin is taken from.
        NiltCanvasDraft draft = NiltCanvasDraft::make(c.preset, NiltCanvasBackground::transparent);
        draft.width = c.width;
        draft.height = c.height;
        draft.exportScale = c.scale;
        EXPECT_EQ(draft.clampedSize(), c.clampedSize) << c.name;
        EXPECT_EQ(draft.clampedExportScale(), c.clampedScale) << c.name;
        const NiltDesignCanvasMetadata metadata = draft.makeDesignCanvasMetadata();
        EXPECT_EQ(metadata.preset, c.metadataPreset) << c.name;
        // The metadata receives the clamped scale, not the raw one: 5 is stored as 3, and -7 as 1.
        EXPECT_EQ(metadata.exportScale, c.clampedScale) << c.name;
        EXPECT_EQ(metadata.suggestedMargin, suggestedMargin(c.preset)) << c.name << ": the preset's margin either way";
        EXPECT_EQ(metadata.background, NiltCanvasBackground::transparent) << c.name;
    }
}

// Width and scale are first moved away from any preset value, so leftovers would show. Selecting a
// preset replaces size and scale but not the background, which gives the same draft as making it
// afresh.
TEST(NiltCanvasDraft, SelectingAPresetKeepsTheBackground)
{
    NiltCanvasDraft draft = NiltCanvasDraft::make(P::webWide, NiltCanvasBackground::transparent);
    draft.width = 77;
    draft.exportScale = 2;
    draft.select(P::tabletLandscape);
    EXPECT_EQ(draft, (NiltCanvasDraft{P::tabletLandscape, 1194, 834, 3, NiltCanvasBackground::transparent}));
    EXPECT_EQ(NiltCanvasDraft::make(P::tabletLandscape, NiltCanvasBackground::transparent), draft);
    EXPECT_EQ(NiltCanvasDraft::gridSpacing, 8);
}

TEST(NiltDesignCanvasMetadata, DraftMetadataRoundTripsThroughItsStoredForm)
{
    for (const P preset : allCases<P>()) {
        NiltCanvasDraft draft = NiltCanvasDraft::make(preset, NiltCanvasBackground::white);
        // The order matters because the same draft is used twice: the preset's size comes first,
        // then one unit is added to its width. That stays within the bounds, the widest preset
        // going from 1920 to 1921, so clamping cannot bring the preset back.
        for (const bool custom : {false, true}) {
            if (custom)
                draft.width += 1;
            const NiltDesignCanvasMetadata metadata = draft.makeDesignCanvasMetadata();
            const QJsonObject json = toJson(metadata);
            // For a custom size the key is left out altogether, not written as null.
            EXPECT_EQ(json.contains(QStringLiteral("preset")), !custom) << toString(preset).toStdString();
            // Through the text form too, as a project file carries it.
            const QJsonValue reread = QJsonDocument::fromJson(QJsonDocument(json).toJson()).object();
            EXPECT_EQ(fromJson<NiltDesignCanvasMetadata>(reread), metadata) << toString(preset).toStdString();
        }
    }
}

TEST(AppVersion, IsTheFixedVersionText)
{
    // The text is spelled out here on purpose of comparison, so a change of version has to change
    // this line too.
    EXPECT_EQ(AppVersion::current(), u"2.12.0-rc1801");
    // A second call must give the same text as the first.
    EXPECT_EQ(AppVersion::current(), AppVersion::current());
}

} // namespace
} // namespace nilt
