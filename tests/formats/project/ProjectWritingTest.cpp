/*
 * Checks how an editor document becomes a project record, and how that record survives being
 * written as JSON or read back. A test typically builds a small document from the shared helpers,
 * converts it with projectOf, makeProjectLayer or makeProjectDocument, then inspects the record's
 * fields, JSON keys or bytes, in some cases after reopening it. Where the encoding itself matters,
 * the test hands in its own encoder, which counts calls or refuses one chosen bitmap and otherwise
 * passes the image on to pngData. The last test does its work in a child process, because capping
 * the address space affects a whole process.
 */
#include "ProjectConversionSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/project/ImageEditorProjectDocumentFromEditor.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"
#include "platform/UserDefaults.h"
#include "support/AddressSpaceCap.h"
#include "support/RefusedBesideTheWindowsShare.h"

#include <QSettings>
#include <QTemporaryDir>

#include <QJsonArray>
#include <QJsonObject>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <new>

namespace nilt {
namespace {

using test::documentOf;
using test::filledImage;
using test::patternedImage;
using test::pixelLayer;
using test::projectOf;
using test::samePixels;
using test::smartObjectLayer;

// Both smart objects name the same sourceID but hold different pixels, red below and blue above,
// so the reopened document shows which of the two was stored.
TEST(ProjectWriting, SharedSmartObjectSourceIsStoredOnceWithTheLowestLayersImage)
{
    const QUuid sourceID = QUuid::createUuid();
    const PlatformImage lower = filledImage(4, 3, Qt::red);
    const PlatformImage upper = filledImage(4, 3, Qt::blue);
    const ImageEditorDocument document = documentOf({pixelLayer(QStringLiteral("Paper"), patternedImage(4, 3)),
                                                     smartObjectLayer(QStringLiteral("Lower"), lower, sourceID),
                                                     smartObjectLayer(QStringLiteral("Upper"), upper, sourceID)});

    // Atomic because the encoder may be called from several threads at once.
    std::atomic<int> encodings = 0;
    const auto counting = [&encodings](const PlatformImage& image) {
        ++encodings;
        return pngData(image);
    };
    const auto project = projectOf(document, counting);
    ASSERT_TRUE(project.has_value());
    EXPECT_EQ(encodings, 2) << "the paper and the one source; the smart objects carry no image";
    // The picture moves out of the smart object layers into one shared entry, found again by its
    // sourceID. Only layer 0, a plain pixel layer, keeps image data of its own.
    ASSERT_TRUE(project->smartObjectSources.has_value());
    ASSERT_EQ(project->smartObjectSources->size(), 1u);
    EXPECT_EQ(project->smartObjectSources->front().sourceID, sourceID);
    EXPECT_TRUE(project->layers[0].imageData.has_value());
    EXPECT_FALSE(project->layers[1].imageData.has_value());
    EXPECT_FALSE(project->layers[2].imageData.has_value());

    const auto opened = documentFromProject(*project);
    ASSERT_TRUE(opened.has_value());
    // Upper went in blue and comes back red: layers that share a sourceID cannot keep different
    // pixels through a save.
    EXPECT_TRUE(samePixels(opened->layers[1].image, lower));
    EXPECT_TRUE(samePixels(opened->layers[2].image, lower)) << "both layers show the stored source";
    EXPECT_TRUE(samePixels(opened->layers[0].image, document.layers[0].image));
}

// The keys fall into two kinds: those left out when there is nothing to store, and those written
// even when empty or at their default. A reader may rely on the second kind being there, so moving
// a key from one kind to the other changes the format.
TEST(ProjectWriting, OptionalKeysAndAlwaysWrittenLists)
{
    ImageEditorDocument document = documentOf({pixelLayer(QStringLiteral("Only"), filledImage(4, 3, Qt::green))});
    // The loop below wants historyTitles to be an empty list, so the document's history has to be
    // emptied first.
    document.history.clear();
    const auto project = projectOf(document);
    ASSERT_TRUE(project.has_value());
    const QJsonObject json = toJson(*project);

    EXPECT_FALSE(json.contains(QStringLiteral("smartObjectSources")));
    EXPECT_FALSE(json.contains(QStringLiteral("colorSamplerPoints")));
    EXPECT_FALSE(json.contains(QStringLiteral("selection")));
    for (const char* key : {"layerComps", "savedPaths", "guides", "slices", "hotspots", "historyTitles",
                            "alphaChannels", "selectedLayerIDs"}) {
        // A missing key yields an undefined value, for which isArray is false, so this one check
        // catches both a key left out and a value of the wrong type.
        ASSERT_TRUE(json.value(QLatin1String(key)).isArray()) << key;
        // selectedLayerIDs may hold entries; the other lists have nothing to store here and must
        // still be written as empty arrays.
        EXPECT_TRUE(json.value(QLatin1String(key)).toArray().isEmpty() || QLatin1String(key) == "selectedLayerIDs")
            << key;
    }
    for (const char* key : {"areExtrasVisible", "gridSpacing", "globalLightAngle", "niltComponentTheme",
                            "colorSamplerReadoutMode", "colorSamplerSampleSize", "colorSamplerSource",
                            "colorSamplerIgnoresAdjustmentLayers", "formatVersion", "appVersion"})
        EXPECT_TRUE(json.contains(QLatin1String(key))) << key;
    // toInteger gives 0 for a missing or non-numeric value, so those cases fail here too. A new
    // format version has to be entered here as well.
    EXPECT_EQ(json.value(QStringLiteral("formatVersion")).toInteger(), 11);

    // Optional-for-old-files layer fields are always written.
    const QJsonObject layer = json.value(QStringLiteral("layers")).toArray().at(0).toObject();
    for (const char* key : {"blendIfSourceBlack", "blendIfSourceWhite", "blendIfUnderlyingBlack",
                            "blendIfUnderlyingWhite", "isVectorMaskInverted", "isStackLayoutExcluded",
                            "isStackLayoutBackground", "isNiltThemeOverride", "niltFigmaImageFillFiltersEnabled"})
        EXPECT_TRUE(layer.contains(QLatin1String(key))) << key;
    // The plain layer has none of these, and the key itself must be absent: contains would also be
    // true for a key written as null.
    for (const char* key : {"maskData", "postFilterCutoutMaskData", "vectorMask", "niltFigmaVariableBindings",
                            "niltFigmaComponentProperties", "niltFigmaImageFillSourceImageData"})
        EXPECT_FALSE(layer.contains(QLatin1String(key))) << key;
}

// makeProjectLayer sees a single layer with no document around it, so there is no source list that
// could hold the picture. The record therefore carries the image itself, unlike the smart object
// layers in a record from projectOf, and layerFromProject can restore it without any other input.
TEST(ProjectWriting, SmartObjectOnItsOwnCarriesItsImage)
{
    const ImageEditorLayer layer =
        smartObjectLayer(QStringLiteral("Placed"), patternedImage(3, 2), QUuid::createUuid());
    const auto record = makeProjectLayer(layer);
    ASSERT_TRUE(record.has_value());
    ASSERT_TRUE(record->imageData.has_value());

    const auto reopened = layerFromProject(*record);
    ASSERT_TRUE(reopened.has_value());
    EXPECT_TRUE(samePixels(reopened->image, layer.image));
}

TEST(ProjectWriting, EncodingFailuresNameTheLayerInTheirOrder)
{
    const QUuid sourceID = QUuid::createUuid();
    const PlatformImage refused = filledImage(2, 2, Qt::magenta);
    // Copies of a QImage share their cacheKey until one is modified, so the refused bitmap is
    // recognised wherever a layer holds it. A separately made image with the same pixels would be
    // encoded normally.
    const auto refusing = [&refused](const PlatformImage& image) -> std::optional<QByteArray> {
        if (image.bitmap.cacheKey() == refused.bitmap.cacheKey())
            return std::nullopt;
        return pngData(image);
    };

    // The sources are collected before any layer, so a failing source is
    // reported even when a lower pixel layer also fails.
    ImageEditorDocument document = documentOf(
        {pixelLayer(QStringLiteral("Bottom"), refused), smartObjectLayer(QStringLiteral("Placed"), refused, sourceID)});
    // Makes sure the smart object holds the very bitmap that the encoder refuses, whatever the
    // helper did with the one passed in.
    document.layers.edit(1).image = refused;
    auto project = projectOf(document, refusing);
    ASSERT_FALSE(project.has_value());
    EXPECT_EQ(project.error(), ImageEditorProjectDocumentError::imageEncodingFailed(QStringLiteral("Placed")));

    // Within the layers, the lowest failing one; within a layer, a mask
    // fails like the image.
    ImageEditorLayer masked = pixelLayer(QStringLiteral("Masked"), filledImage(4, 3, Qt::white));
    // Masked's own image encodes without trouble; the mask alone is the refused bitmap.
    masked.setMask(refused);
    // Two layers fail: index 1 through its mask and index 2 through its image. Encoders may finish
    // in any order when several threads run, yet the error has to be that of the lower layer, so
    // that the same document gives the same message each time.
    document = documentOf({pixelLayer(QStringLiteral("Fine"), filledImage(4, 3, Qt::white)), masked,
                           pixelLayer(QStringLiteral("Later"), refused)});
    project = projectOf(document, refusing);
    ASSERT_FALSE(project.has_value());
    EXPECT_EQ(project.error(), ImageEditorProjectDocumentError::imageEncodingFailed(QStringLiteral("Masked")));

    // A Figma fill source that does not encode is only left out.
    ImageEditorLayer filled = pixelLayer(QStringLiteral("Filled"), filledImage(4, 3, Qt::white));
    filled.niltFigma.edit().niltFigmaImageFillSourceImage = refused;
    // A refused image or mask ends the conversion, but here the record is still made and just
    // lacks this one field. The layer's own image goes through the same encoder and succeeds.
    const auto record = makeProjectLayer(filled, {}, refusing);
    ASSERT_TRUE(record.has_value());
    EXPECT_FALSE(record->niltFigmaImageFillSourceImageData.has_value());

    // An image without a bitmap cannot be encoded.
    ImageEditorLayer empty = pixelLayer(QStringLiteral("Empty"), PlatformImage(QSizeF(4, 3), QImage()));
    // The stated size of 4 by 3 does not help, since the QImage inside is null. No encoder is
    // passed, so the failure comes from the default one.
    EXPECT_EQ(makeProjectLayer(empty).error(),
              ImageEditorProjectDocumentError::imageEncodingFailed(QStringLiteral("Empty")));
}

TEST(ProjectWriting, SourcesAreNothingWithoutSmartObjects)
{
    // The result has two levels: the outer one says that collecting succeeded, the inner optional
    // that there is nothing to store. An empty optional, not an empty list, matches the
    // smartObjectSources key being absent from the JSON of such a document.
    const auto none = collectSmartObjectSources({pixelLayer(QStringLiteral("A"), filledImage(1, 1, Qt::red))});
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());
}

TEST(ProjectWriting, EditorSettingsTravelButSampledColoursDoNot)
{
    ImageEditorColorSamplerPoint marker;
    marker.point = QPointF(1.5, 2);
    // The marker gets a colour of its own so that the checks below would show it if it reached the
    // record.
    marker.color = RGBAColor{0.1, 0.2, 0.3, 1};
    NiltComponentThemeTokenSnapshot snapshot;
    // This overload takes the editor settings one by one beside the document, while the overload
    // for a view model reads them from the model.
    const auto project = makeProjectDocument(
        documentOf({pixelLayer(QStringLiteral("A"), filledImage(4, 3, Qt::red))}), NiltComponentTheme::native, snapshot,
        {marker}, ImageEditorColorSamplerReadoutMode::rgb, ImageEditorColorSamplerSampleSize::fiveByFive,
        ImageEditorColorSamplerSource::composite, true);
    ASSERT_TRUE(project.has_value());
    ASSERT_TRUE(project->colorSamplerPoints.has_value());
    ASSERT_EQ(project->colorSamplerPoints->size(), 1u);
    EXPECT_EQ(project->colorSamplerPoints->front(), (ImageEditorProjectColorSamplerPoint{marker.id, marker.point}));
    EXPECT_EQ(project->colorSamplerSampleSize, ImageEditorColorSamplerSampleSize::fiveByFive);
    EXPECT_EQ(project->colorSamplerIgnoresAdjustmentLayers, true);
    EXPECT_EQ(project->niltLocalThemeTokenSnapshot, snapshot);
    // QJsonObject returns its keys sorted, so comparing the whole list proves that nothing beyond
    // id and point is written, the colour included.
    const QJsonObject point = toJson(*project).value(QStringLiteral("colorSamplerPoints")).toArray().at(0).toObject();
    EXPECT_EQ(point.keys(), (QStringList{QStringLiteral("id"), QStringLiteral("point")}));
}

TEST(ProjectWriting, EncoderMayRunOnSeveralThreadsButEachBitmapOnce)
{
    std::vector<ImageEditorLayer> layers;
    for (int index = 0; index < 12; ++index) {
        ImageEditorLayer layer = pixelLayer(QStringLiteral("Layer %1").arg(index), patternedImage(16, 16));
        layer.setMask(filledImage(16, 16, Qt::gray));
        layers.push_back(layer);
    }
    std::mutex mutex;
    std::map<qint64, int> counts;
    const auto counting = [&](const PlatformImage& image) {
        {
            // The lock covers only the map. Encoding happens after it is released, so that calls
            // on different threads can still overlap.
            const std::lock_guard lock(mutex);
            ++counts[image.bitmap.cacheKey()];
        }
        return pngData(image);
    };
    const auto project = projectOf(documentOf(layers), counting);
    ASSERT_TRUE(project.has_value());
    // 12 layers with an image and a mask each make 24 bitmaps. Images made separately have
    // separate cache keys even when their pixels are equal, so a bitmap encoded twice shows as a
    // count of 2. The map is read without the lock, which relies on projectOf returning only after
    // its last encoder call.
    EXPECT_EQ(counts.size(), 24u);
    for (const auto& [key, count] : counts)
        EXPECT_EQ(count, 1) << key;
    // The payloads land on their own layers in order.
    const auto opened = documentFromProject(*project);
    ASSERT_TRUE(opened.has_value());
    for (std::size_t index = 0; index < layers.size(); ++index) {
        EXPECT_EQ(opened->layers[index].name, layers[index].name);
        EXPECT_TRUE(samePixels(opened->layers[index].image, layers[index].image));
        ASSERT_TRUE(opened->layers[index].mask.has_value());
    }
}

// Sets of identifiers come out in one order however they were filled, so
// that an unchanged document never differs from its saved bytes.
TEST(ProjectWriting, UnchangedDocumentEncodesToTheSameBytes)
{
    std::vector<QUuid> ids;
    for (int index = 0; index < 16; ++index)
        ids.push_back(QUuid::createUuid());
    ImageEditorLayer layer = pixelLayer(QStringLiteral("Linked"), patternedImage(4, 3));
    ImageEditorDocument forward = documentOf({layer});
    // Copied rather than built anew, so that layer identifiers and everything else agree and the
    // order of insertion is the only difference.
    ImageEditorDocument backward = forward;
    // The second document gets the same 16 identifiers from the other end: at index 0 forward
    // takes ids[0] and backward ids[15]. Both a layer's links and the document's selection are
    // filled this way, as each is written as a list.
    for (std::size_t index = 0; index < ids.size(); ++index) {
        forward.layers.edit(0).linkedLayerIDs.insert(ids[index]);
        forward.selectedLayerIDs.insert(ids[index]);
        backward.layers.edit(0).linkedLayerIDs.insert(ids[ids.size() - 1 - index]);
        backward.selectedLayerIDs.insert(ids[ids.size() - 1 - index]);
    }
    const auto first = projectOf(forward)->encodedData();
    const auto second = projectOf(backward)->encodedData();
    ASSERT_TRUE(first.has_value() && second.has_value());
    EXPECT_EQ(*first, *second);
}

TEST(ProjectWriting, ViewModelSettingsTravelWithTheDocument)
{
    QTemporaryDir folder;
    // The settings live in a file of the temporary folder, so the user's own are neither read nor
    // changed. Folder, defaults and view model are declared in this order so that each outlives
    // the one that uses it.
    UserDefaults defaults(
        std::make_unique<QSettings>(folder.filePath(QStringLiteral("defaults.ini")), QSettings::IniFormat));
    ImageEditorViewModel viewModel(QStringLiteral("Sketch"), filledImage(5, 4, Qt::white), defaults);
    viewModel.workspace.niltComponentTheme = NiltComponentTheme::native;
    viewModel.readouts.selectedColorSamplerReadoutMode = ImageEditorColorSamplerReadoutMode::hsb;
    viewModel.readouts.selectedColorSamplerSource = ImageEditorColorSamplerSource::selectedLayer;
    viewModel.readouts.colorSamplerIgnoresAdjustmentLayers = true;

    const auto project = makeProjectDocument(viewModel);
    ASSERT_TRUE(project.has_value());
    EXPECT_EQ(project->sourceName, QStringLiteral("Sketch"));
    EXPECT_EQ(project->layers.size(), viewModel.document.get().layers.size());
    EXPECT_EQ(project->colorSamplerReadoutMode, ImageEditorColorSamplerReadoutMode::hsb);
    EXPECT_EQ(project->colorSamplerSource, ImageEditorColorSamplerSource::selectedLayer);
    // The sample size was not set above, so this is the view model's default coming through.
    EXPECT_EQ(project->colorSamplerSampleSize, ImageEditorColorSamplerSampleSize::threeByThree);
    EXPECT_EQ(project->colorSamplerIgnoresAdjustmentLayers, true);
    EXPECT_EQ(project->niltComponentTheme, NiltComponentTheme::native);
    // No sampler point was placed, and the list is then absent, not empty.
    EXPECT_FALSE(project->colorSamplerPoints.has_value());
    ASSERT_EQ(project->historyTitles.size(), viewModel.document.get().history.size());
}

// In the test's own process: each outcome its exit code.
[[noreturn]] void encodeManyLayersBesideTheWindowsShare()
{
    const ImageEditorDocument document = test::documentOfManySmallLayers(200);
    // Covers both halves of a save, building the record and encoding its bytes. The error is
    // reduced to an empty one because the caller only asks whether the save succeeded.
    const auto encoded = [&document] {
        const auto project = projectOf(document);
        return project ? project->encodedData() : std::unexpected(QString());
    };
    // Once with room, so that the helper threads and their heaps are made.
    if (!encoded())
        std::_Exit(3);
    // The lambda drops its result, since the helper decides the exit code. It must not return,
    // because this function is declared noreturn. Exit code 3 above keeps a save that fails even
    // with room apart from the outcome being tested.
    test::exitRefusedBesideTheWindowsShare([&] { (void)encoded(); });
}

// A save made on a worker leaves the window its share: the bitmaps, records
// and value trees of many small layers took the memory a little at a time,
// and the window's next paint, refused, ended the program.
TEST(ProjectWriting, ManyLayersAreRefusedBeforeTheyTakeTheWindowsShare)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    // In this style the child starts the test program afresh and runs only this test, instead of
    // continuing from a fork of a process that may already have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Code 0 is the one passing outcome; a crash, a signal or the early exit with 3 fails the
    // test.
    EXPECT_EXIT(encodeManyLayersBesideTheWindowsShare(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
