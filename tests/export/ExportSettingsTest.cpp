// Export settings: normalisation, conflict resolution and file naming.
#include "ExportTestSupport.h"

#include "document/export/ImageEditorExportRecords.h"
#include "export/ImageEditorExportNaming.h"
#include "export/ImageEditorExportOperations.h"
#include "platform/EnumNames.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Settings = ImageEditorExportSettings;
using Format = ImageEditorExportFormat;
using Scope = ImageEditorExportScope;

// Each call makes a new id, so two slices with the same name and frame are still different slices.
// A test that must know an id beforehand builds `ImageEditorSlice` directly. Leaving out `presets`
// passes nullopt, and the plan then takes format and scales from the export settings instead.
ImageEditorSlice slice(const QString& name, const QRectF& frame,
                       std::optional<std::vector<ImageEditorSliceExportPreset>> presets = std::nullopt)
{
    return ImageEditorSlice(QUuid::createUuid(), name, frame, std::move(presets));
}

TEST(ExportSettings, RawValuesAndTheSharedLists)
{
    // The raw value and the file extension of JPEG differ: "jpeg" is what parses, while "jpg" only
    // appears in file names. Swapping the two would break either reading or naming.
    EXPECT_FALSE(fromString<Format>(u"jpg"));
    EXPECT_EQ(fromString<Format>(u"jpeg"), Format::jpeg);
    EXPECT_EQ(fileExtension(Format::jpeg), QStringLiteral("jpg"));
    Settings a;
    a.batchScales = {3.0, 1.0};
    Settings b;
    b.batchScales = {1.0, 3.0};
    // Batch scales are held in a `std::set`, so the order they are given in plays no part in
    // equality: both sides hold {1, 3}.
    EXPECT_EQ(a, b);
    EXPECT_FALSE(isBatchScaleOption(1.5));
    EXPECT_TRUE(isBatchScaleOption(2.0));
    EXPECT_EQ(std::ranges::find(layerCompExportFormats, Format::svg), layerCompExportFormats.end());
    EXPECT_FALSE(isSupportedFormat(Format::svg));
}

// Runs a table of settings through `normalizedExportSettings` on one shared view model. Each case
// checks the returned copy, then that a second pass changes nothing, then that the settings stored
// in the model kept their raw values.
TEST(ExportSettings, NormalisationClampsTheExportingCopyOnly)
{
    test::ViewModelFixture f(QStringLiteral("Doc"), 10, 10);
    const QUuid first = QUuid::createUuid();
    struct Case {
        const char* name;
        Settings in;
        std::function<void(const Settings&)> check;
        bool withSlices;
    };
    Settings wild;
    // Every value here is out of range: scale 9 comes down to 4, quality 0 goes up to 0.1, and 0.5
    // drops out of the batch scales, leaving {2, 3}.
    wild.scale = 9;
    wild.batchScales = {0.5, 2, 3};
    wild.quality = 0;
    Settings pdf;
    pdf.format = Format::pdf;
    pdf.scale = 2;
    pdf.batchScales = {2, 3};
    Settings psd;
    psd.format = Format::psd;
    psd.scope = Scope::selection;
    psd.scale = 2;
    // Used by two cases, as the outcome depends on the document: with slices present the unknown
    // id is replaced by the first slice's, without any the scope falls back to composited and the
    // id is cleared.
    Settings deletedSlice;
    deletedSlice.scope = Scope::slice;
    deletedSlice.sliceID = QUuid::createUuid();
    // The case runs without slices, so this id matches nothing in the document, yet it must
    // survive: the id is only repaired or cleared when the scope is slice.
    Settings group;
    group.scope = Scope::selectedLayer;
    group.sliceID = first;
    Settings nan;
    // Comparisons with NaN are false, so an ordinary clamp would hand it back unchanged.
    // Normalisation has to turn it into the lower bounds, 0.25 for scale and 0.1 for quality.
    nan.scale = std::nan("");
    nan.quality = std::nan("");
    const std::vector<Case> cases{
        {"clamped", wild,
         [](const Settings& s) {
             EXPECT_EQ(s.scale, 4);
             EXPECT_EQ(s.batchScales, (std::set<double>{2, 3}));
             EXPECT_EQ(s.quality, 0.1);
         },
         false},
        {"pdf keeps batch scales", pdf,
         [](const Settings& s) {
             EXPECT_EQ(s.scale, 1);
             EXPECT_EQ(s.batchScales, (std::set<double>{2, 3}));
         },
         false},
        {"psd composite", psd,
         [](const Settings& s) {
             EXPECT_EQ(s.scope, Scope::composited);
             EXPECT_EQ(s.scale, 1);
         },
         false},
        {"deleted slice takes the first", deletedSlice,
         [first](const Settings& s) {
             EXPECT_EQ(s.scope, Scope::slice);
             EXPECT_EQ(s.sliceID, first);
         },
         true},
        {"no slices", deletedSlice,
         [](const Settings& s) {
             EXPECT_EQ(s.scope, Scope::composited);
             EXPECT_FALSE(s.sliceID);
         },
         false},
        {"group selected keeps sliceID", group,
         [first](const Settings& s) {
             EXPECT_EQ(s.scope, Scope::composited);
             EXPECT_EQ(s.sliceID, first);
         },
         false},
        {"NaN takes the low ends", nan,
         [](const Settings& s) {
             EXPECT_EQ(s.scale, 0.25);
             EXPECT_EQ(s.quality, 0.1);
         },
         false},
    };
    // The selected layer is a group for every case, which is what sends the selectedLayer scope
    // back to composited.
    const QUuid groupID = f.addSelectedLayer(ImageEditorLayer::group(QStringLiteral("G"), QSizeF(10, 10)));
    ASSERT_FALSE(groupID.isNull());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is shared, so slices are rebuilt for each case; otherwise those of "deleted
        // slice takes the first" would still be there for "no slices". The slice with the known id
        // must go in first, since the fallback picks by position.
        f.editDocument([&](ImageEditorDocument& d) {
            d.slices.clear();
            if (c.withSlices) {
                d.slices.push_back(ImageEditorSlice(first, QStringLiteral("A"), QRectF(0, 0, 5, 5), std::nullopt));
                d.slices.push_back(slice(QStringLiteral("B"), QRectF(5, 5, 5, 5)));
            }
        });
        f.model().documentLevel.exportSettings = c.in;
        const Settings once = normalizedExportSettings(f.model(), c.in);
        c.check(once);
        EXPECT_EQ(normalizedExportSettings(f.model(), once), once);
        // NaN is unequal to itself, so a member-by-member comparison would fail for that case even
        // with the stored settings untouched.
        if (!std::isnan(c.in.scale)) {
            EXPECT_EQ(f.model().documentLevel.exportSettings.get(), c.in);
        }
    }
}

TEST(ExportSettings, ConflictResolutionByPolicy)
{
    const std::vector<ImageEditorSliceExportVariant> plan{
        {QUuid::createUuid(), QStringLiteral("a.png"), {}},
        {QUuid::createUuid(), QStringLiteral("b.png"), {}},
        {QUuid::createUuid(), QStringLiteral("c.png"), {}},
    };
    const auto exists = [](const QString& name) { return name == QStringLiteral("b.png"); };
    // Under abort a single clash empties the whole plan, so a.png and c.png are not delivered
    // either; the clashing name is still reported.
    const auto aborted = resolve(ImageEditorSliceExportConflictPolicy::abort, plan, exists);
    EXPECT_TRUE(aborted.deliverablePlan.empty());
    EXPECT_EQ(aborted.conflictingFilenames, QStringList{QStringLiteral("b.png")});
    const auto skipped = resolve(ImageEditorSliceExportConflictPolicy::skipExisting, plan, exists);
    ASSERT_EQ(skipped.deliverablePlan.size(), 2u);
    EXPECT_EQ(skipped.deliverablePlan[0].filename, QStringLiteral("a.png"));
    EXPECT_EQ(skipped.deliverablePlan[1].filename, QStringLiteral("c.png"));
    // With nothing in the way, the policy makes no difference: the plan comes back whole and in
    // order.
    for (const auto policy :
         {ImageEditorSliceExportConflictPolicy::abort, ImageEditorSliceExportConflictPolicy::skipExisting}) {
        const auto clear = resolve(policy, plan, [](const QString&) { return false; });
        EXPECT_EQ(clear.deliverablePlan, plan);
        EXPECT_TRUE(clear.conflictingFilenames.isEmpty());
    }
}

TEST(ExportNaming, ScaleTextsAndUniqueNames)
{
    // Whole scales get no decimals, others exactly two. Wholeness is judged before rounding, which
    // is why 2.999 becomes "3.00x" and not "3x".
    const std::vector<std::pair<double, const char*>> labels{
        {1, "1x"}, {3, "3x"}, {1.5, "1.50x"}, {0.25, "0.25x"}, {1.333, "1.33x"}, {0.5, "0.50x"}, {2.999, "3.00x"}};
    for (const auto& [scale, label] : labels)
        EXPECT_EQ(exportScaleFilenameLabel(scale), QString::fromLatin1(label)) << scale;
    // Display text rounds to two decimals and then drops trailing zeros, so 2.996 becomes 3.00 and
    // shows as "3".
    const std::vector<std::pair<double, const char*>> shown{{1.0, "1"},     {1.5, "1.5"},    {0.25, "0.25"},
                                                            {1.25, "1.25"}, {0.333, "0.33"}, {2.996, "3"}};
    for (const auto& [scale, text] : shown)
        EXPECT_EQ(exportScaleDisplayText(scale), QString::fromLatin1(text)) << scale;

    // The calls share `used`, which records every name handed out, so their order matters. Names
    // clash regardless of case: "A.png" meets "a.png" and becomes "A-2.png", and the next "a.png"
    // finds "a-2.png" taken too and moves on to "a-3.png".
    std::set<QString> used;
    EXPECT_EQ(uniqueExportFilename(QStringLiteral("a.png"), used), QStringLiteral("a.png"));
    EXPECT_EQ(uniqueExportFilename(QStringLiteral("A.png"), used), QStringLiteral("A-2.png"));
    EXPECT_EQ(uniqueExportFilename(QStringLiteral("a.png"), used), QStringLiteral("a-3.png"));
    EXPECT_EQ(uniqueExportFilename(QStringLiteral("README"), used), QStringLiteral("README"));
    EXPECT_EQ(uniqueExportFilename(QStringLiteral("README"), used), QStringLiteral("README-2"));

    Settings pdf;
    pdf.format = Format::pdf;
    pdf.batchScales = {2, 3};
    // PDF yields the single scale 1 even though the batch scales are still set.
    EXPECT_EQ(exportScales(pdf), std::vector<double>{1});
    Settings png;
    png.scale = 2;
    png.batchScales = {1, 2, 3};
    // The main scale is merged with the batch scales, so 2 appears once although it is in both.
    EXPECT_EQ(exportScales(png), (std::vector<double>{1, 2, 3}));
}

TEST(ExportNaming, FileNamesOfTheDocumentSlicesAndComps)
{
    test::ViewModelFixture f(QStringLiteral("Poster Final.psd"), 100, 40);
    Settings s;
    EXPECT_EQ(exportFilenames(f.model(), s), std::vector<QString>{QStringLiteral("Poster Final-edited.png")});
    s.scale = 1;
    s.batchScales = {1.5, 2};
    // 1.5 is not a batch option and is dropped by normalisation.
    EXPECT_EQ(exportFilenames(f.model(), s), (std::vector<QString>{QStringLiteral("Poster Final-edited@1x.png"),
                                                                   QStringLiteral("Poster Final-edited@2x.png")}));
    // The reset also drops the batch scales set above. With the sourceName rule the "-edited"
    // suffix goes away.
    s = {};
    s.namingRule = ImageEditorExportNamingRule::sourceName;
    s.format = Format::jpeg;
    EXPECT_EQ(exportFilename(f.model(), s, false, 1), QStringLiteral("Poster Final.jpg"));
    s.format = Format::psd;
    s.batchScales = {2, 3};
    EXPECT_EQ(exportFilenames(f.model(), s), std::vector<QString>{QStringLiteral("Poster Final.psd")});

    // Blank names fall back to "image", and only the last extension is cut. The loop leaves
    // "Photo.final.png" as the source name, which the missing-slice check below relies on.
    for (const auto& [source, base] : std::vector<std::pair<const char*, const char*>>{
             {"", "image"}, {"   ", "image"}, {"Photo.final.png", "Photo.final"}}) {
        f.editDocument([&](ImageEditorDocument& d) { d.sourceName = QString::fromLatin1(source); });
        EXPECT_EQ(exportSourceBaseName(f.model()), QString::fromLatin1(base)) << source;
    }

    const ImageEditorSlice hero = slice(QStringLiteral("Hero"), QRectF(0, 0, 100, 40));
    const ImageEditorSlice odd = slice(QStringLiteral(" a/b:c "), QRectF(0, 0, 10, 10));
    f.editDocument([&](ImageEditorDocument& d) { d.slices = {hero, odd}; });
    Settings sliceSettings;
    sliceSettings.scope = Scope::slice;
    sliceSettings.sliceID = hero.id;
    sliceSettings.format = Format::jpeg;
    sliceSettings.filenameSuffix = QStringLiteral("-large");
    EXPECT_EQ(exportFilename(f.model(), sliceSettings, false, 1), QStringLiteral("Hero-large.jpg"));
    // The slash, the colon and the outer spaces are removed, so " a/b:c " becomes "abc".
    sliceSettings.sliceID = odd.id;
    EXPECT_EQ(exportFilename(f.model(), sliceSettings, false, 1), QStringLiteral("abc-large.jpg"));
    // An id that matches no slice gives the source base name plus "-slice", and the custom
    // "-large" suffix is not applied.
    sliceSettings.sliceID = QUuid::createUuid();
    EXPECT_EQ(exportFilename(f.model(), sliceSettings, false, 1), QStringLiteral("Photo.final-slice.jpg"));

    f.editDocument([](ImageEditorDocument& d) {
        d.sourceName = QStringLiteral("Board.psd");
        for (const char* name : {"Draft", "", "Draft"}) {
            ImageEditorLayerComp comp = ImageEditorLayerComp::make(QString::fromLatin1(name), d);
            comp.isFavorite = true;
            d.layerComps.push_back(comp);
        }
    });
    // The unnamed comp is numbered by its position, 2, while the second "Draft" gets its "-2" from
    // the clash with the first.
    const auto variants = layerCompExportVariants(f.model(), Format::webp, ImageEditorLayerCompExportScope::all);
    ASSERT_EQ(variants.size(), 3u);
    EXPECT_EQ(variants[0].filename, QStringLiteral("Board-Draft.webp"));
    EXPECT_EQ(variants[1].filename, QStringLiteral("Board-layer-comp-2.webp"));
    EXPECT_EQ(variants[2].filename, QStringLiteral("Board-Draft-2.webp"));
    EXPECT_TRUE(layerCompExportVariants(f.model(), Format::svg, ImageEditorLayerCompExportScope::all).empty());
    EXPECT_EQ(layerCompPDFFilename(f.model(), ImageEditorLayerCompExportScope::favorites),
              QStringLiteral("Board-favorite-layer-comps.pdf"));
}

TEST(SliceExport, PresetsPlanFilesAndScalesLabelOnlyWithoutPresets)
{
    test::ViewModelFixture f(QStringLiteral("Doc"), 200, 100);
    using Preset = ImageEditorSliceExportPreset;
    using Constraint = ImageEditorSliceExportConstraint;
    // The width preset asks for 200 on a slice 100 wide, giving scale 2. The preset with scale
    // 1000 is left out of the plan.
    const ImageEditorSlice withPresets =
        slice(QStringLiteral("Hero"), QRectF(0, 0, 100, 50),
              std::vector<Preset>{Preset(u"-small", Format::png, Constraint::scale, 1),
                                  Preset(u"-wide", Format::jpeg, Constraint::width, 200),
                                  Preset(u"-huge", Format::png, Constraint::scale, 1000)});
    const ImageEditorSlice plain = slice(QStringLiteral("Hero"), QRectF(100, 50, 50, 50));
    f.editDocument([&](ImageEditorDocument& d) { d.slices = {withPresets, plain}; });
    Settings base;
    base.batchScales = {2};
    const auto variants = allSliceExportVariants(f.model(), normalizedExportSettings(f.model(), base));
    std::vector<QString> names;
    for (const auto& variant : variants)
        names.push_back(variant.filename);
    // Files from presets carry no scale label and ignore the batch scale 2. The slice without
    // presets exports at both 1 and 2, so its names need the labels.
    EXPECT_EQ(names, (std::vector<QString>{QStringLiteral("Hero-small.png"), QStringLiteral("Hero-wide.jpg"),
                                           QStringLiteral("Hero@1x.png"), QStringLiteral("Hero@2x.png")}));
    EXPECT_EQ(variants[1].settings.scale, 2);

    Settings psd;
    psd.format = Format::psd;
    // PSD is not kept for a slice: the result is a single PNG setting.
    const auto list = sliceExportSettings(f.model(), plain, psd);
    ASSERT_EQ(list.settings.size(), 1u);
    EXPECT_EQ(list.settings[0].format, Format::png);
    EXPECT_FALSE(list.isFromPresets);

    // Only the slice id changes between the two checks, so the answer follows whether that slice
    // has presets.
    f.model().documentLevel.exportSettings.modify([&](Settings& s) { s.sliceID = withPresets.id; });
    EXPECT_TRUE(canSaveSelectedSlicePresets(f.model()));
    f.model().documentLevel.exportSettings.modify([&](Settings& s) { s.sliceID = plain.id; });
    EXPECT_FALSE(canSaveSelectedSlicePresets(f.model()));
}

} // namespace
} // namespace nilt
