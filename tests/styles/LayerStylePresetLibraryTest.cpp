/*
 * Follows layer style presets through an import: encoded to JSON, decoded with an error kind for
 * what is refused, planned against the presets already there, and committed to a model. The plan
 * gives an outcome per item, and the commit checks it against the model's list as it is by then,
 * so committing the same plan twice adds nothing the second time. The last test covers favourites
 * and reordering on the model, where the returned flag and the status text are checked together.
 */
#include "document/project/ImageEditorProjectLayerStyle.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/styles/ImageEditorLayerStylePresetLibraryFile.h"
#include "platform/L10n.h"
#include "styles/ImageEditorLayerStylePresetLibrary.h"
#include "support/FifoFile.h"
#include "support/ViewModelTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;
using Outcome = ImageEditorLayerStylePresetImportOutcome;
using Kind = ImageEditorLayerStylePresetLibraryError::Kind;

// The id follows from the name, so equal names give equal ids, and the shadow blur is what sets
// two styles apart. Going through sanitized() puts the preset in the form a decoded one is
// compared with.
ImageEditorLayerStylePreset preset(const QString& name, double shadowBlur)
{
    ImageEditorLayerStyle style;
    style.shadowEnabled = true;
    style.shadowBlur = shadowBlur;
    return ImageEditorLayerStylePreset{u"ID-"_s + name, name, ImageEditorProjectLayerStyle::make(style)}.sanitized();
}

std::vector<Outcome> outcomes(const ImageEditorLayerStylePresetImportPreview& preview)
{
    std::vector<Outcome> result;
    for (const auto& item : preview.items)
        result.push_back(item.outcome);
    return result;
}

TEST(LayerStylePresetLibraryFile, DecodingRefusesBadFilesByKind)
{
    const std::vector<ImageEditorLayerStylePreset> presets{preset(u"Soft"_s, 4), preset(u"Hard"_s, 0)};
    const QByteArray valid = encodeLayerStylePresetLibrary(presets);
    EXPECT_EQ(decodeLayerStylePresetLibrary(valid), presets);
    // The edited cases replace this exact text, spacing included. If the encoder wrote it
    // differently, replace would change nothing and those files would stay valid, so the test
    // stops here.
    ASSERT_TRUE(valid.contains(R"("formatVersion": 1,)"));

    const auto edited = [&](const QByteArray& version) {
        return QByteArray(valid).replace(R"("formatVersion": 1,)", version);
    };
    // Version 2 with an empty list reports the version, so that check comes before the one for
    // emptiness. 1.5 is no whole number and counts as a broken file, not as an unsupported
    // version.
    const std::pair<QByteArray, Kind> cases[] = {
        {edited(R"("formatVersion": 2,)"), Kind::unsupportedFormatVersion},
        {edited(R"("formatVersion": 1.5,)"), Kind::invalidFile},
        {edited(""), Kind::invalidFile},
        {R"({"formatVersion": 1, "presets": []})", Kind::emptyLibrary},
        {R"({"formatVersion": 2, "presets": []})", Kind::unsupportedFormatVersion},
        {R"({"formatVersion": 1, "presets": [{"id": "A", "name": "x", "style": {}}]})", Kind::invalidFile},
        {R"([1])", Kind::invalidFile},
    };
    for (const auto& [data, kind] : cases)
        EXPECT_EQ(decodeLayerStylePresetLibrary(data).error().kind, kind) << data.left(80).constData();
}

TEST(LayerStylePresetLibraryFile, PlanningSharesTheRoomLeftAndSpotsDuplicates)
{
    std::vector<ImageEditorLayerStylePreset> existing;
    for (int i = 0; i < 98; ++i)
        existing.push_back(preset(u"P%1"_s.arg(i), 1));
    const std::vector<ImageEditorLayerStylePreset> file{preset(u"A"_s, 2), preset(u"B"_s, 2), preset(u"C"_s, 2),
                                                        preset(u"D"_s, 2)};
    // 98 of 100 places are taken, so A and B fill the last two, and C and D are marked for
    // capacity, in file order.
    const auto full = planLayerStylePresetImport(existing, file, 100);
    EXPECT_EQ(outcomes(full),
              (std::vector{Outcome::importable, Outcome::importable, Outcome::capacity, Outcome::capacity}));
    EXPECT_EQ(full.capacityCount(), 2);
    EXPECT_NE(full.plannedPresets[0].id, file[0].id);

    // Same name and style is a duplicate whatever the id; a planned preset
    // counts for those after it.
    ImageEditorLayerStylePreset renamedID = existing[0];
    renamedID.id = u"OTHER"_s;
    const auto twice = planLayerStylePresetImport(existing, {renamedID, file[0], file[0]}, 100);
    EXPECT_EQ(outcomes(twice), (std::vector{Outcome::duplicate, Outcome::importable, Outcome::duplicate}));
    EXPECT_EQ(twice.skippedCount(), 2);
    EXPECT_EQ(twice.importableCount(), 1);
}

TEST(LayerStylePresetLibraryFile, CommitRechecksTheListAndFilesAreCappedInSize)
{
    test::ViewModelFixture fixture(u"Card.png"_s, 10, 10);
    ImageEditorViewModel& model = fixture.model();
    std::vector<ImageEditorLayerStylePreset> existing;
    for (int i = 0; i < 98; ++i)
        existing.push_back(preset(u"P%1"_s.arg(i), 1));
    model.brush.customLayerStylePresets = existing;
    const auto preview = layerStylePresetImportPreview(
        model,
        encodeLayerStylePresetLibrary({preset(u"A"_s, 2), preset(u"B"_s, 2), preset(u"C"_s, 2), preset(u"D"_s, 2)}));
    ASSERT_TRUE(preview);
    // With 98 presets in the model two places are left; the two presets refused for capacity count
    // as skipped.
    const ImageEditorLayerStylePresetImportResult result = commitLayerStylePresetImport(model, *preview);
    EXPECT_EQ(result.importedCount, 2);
    EXPECT_EQ(result.skippedCount, 2);
    EXPECT_EQ(model.brush.customLayerStylePresets.get().size(), 100u);
    // The same plan again adds nothing: both are there now.
    EXPECT_EQ(commitLayerStylePresetImport(model, *preview).importedCount, 0);

    QTemporaryDir folder;
    const auto write = [&](const QString& name, qsizetype size) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, ' '));
        // The name is copied out before the QFile is destroyed, which flushes and closes it, so
        // the full size is on disk by the time the path is used.
        return file.fileName();
    };
    const qsizetype limit = ImageEditorLayerStylePresetLibrary::maximumFileSize;
    // A file of exactly the limit passes the size check and fails on its content, as blanks are no
    // JSON; one more byte is refused for its size.
    EXPECT_EQ(layerStylePresetImportPreview(model, write(u"limit"_s, limit)).error().kind, Kind::invalidFile);
    EXPECT_EQ(layerStylePresetImportPreview(model, write(u"over"_s, limit + 1)).error().kind, Kind::fileTooLarge);
    // A device or a FIFO is refused without being read: /dev/zero never
    // ends, and a FIFO blocks until something writes to it.
    const test::FifoFile fifo(folder.filePath(u"pipe"_s));
    ASSERT_TRUE(fifo.isValid());
    for (const QString& path : {u"/dev/zero"_s, fifo.path()})
        EXPECT_EQ(layerStylePresetImportPreview(model, path).error().kind, Kind::fileSystem) << qPrintable(path);
    EXPECT_EQ(ImageEditorLayerStylePresetLibraryError{Kind::fileTooLarge}.statusText(),
              L10n::string(u"imageEditor.status.layerStylePresetFileTooLarge"_s));
}

TEST(LayerStylePresetUsage, FavouritesFollowTheListOrderAndMissingPresetsAreRefused)
{
    test::ViewModelFixture fixture(u"Card.png"_s, 10, 10);
    ImageEditorViewModel& model = fixture.model();
    model.brush.customLayerStylePresets = std::vector{preset(u"Mine"_s, 3)};
    const QString custom = model.brush.customLayerStylePresets.get()[0].id;
    const QString builtIn = allLayerStylePresets(model).front().id;

    // The custom preset is marked first, yet the built-in one comes out first below, so the order
    // is that of the whole list and not that of marking.
    EXPECT_TRUE(setLayerStylePresetFavorite(model, custom, true));
    EXPECT_TRUE(setLayerStylePresetFavorite(model, builtIn, true));
    const auto favorites = favoriteLayerStylePresets(model);
    ASSERT_EQ(favorites.size(), 2u);
    EXPECT_EQ(favorites[0].id, builtIn);
    EXPECT_EQ(favorites[1].id, custom);

    // A known text is planted so that a call which writes no status can be told from one that
    // does. Marking a favourite again succeeds silently.
    model.workspace.statusText = u"unchanged"_s;
    EXPECT_TRUE(setLayerStylePresetFavorite(model, custom, true));
    EXPECT_EQ(model.workspace.statusText.get(), u"unchanged"_s);
    EXPECT_FALSE(setLayerStylePresetFavorite(model, u"gone"_s, true));
    EXPECT_EQ(model.workspace.statusText.get(), L10n::string(u"imageEditor.status.layerStylePresetMissing"_s));

    // Moving the only preset anywhere changes nothing and says nothing.
    model.workspace.statusText = u"unchanged"_s;
    EXPECT_TRUE(moveLayerStylePreset(model, custom, ImageEditorLayerStylePresetMoveDirection::down));
    EXPECT_EQ(model.workspace.statusText.get(), u"unchanged"_s);
}

} // namespace
} // namespace nilt
