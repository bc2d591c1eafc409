/*
 * Checks how a window's document is judged against its recorded baseline, and how the image cache
 * spares repeated encoding. Recording a baseline fills the save state in the view model, the tests
 * then edit the document, and the check compares the two by content. Both steps accept an image
 * encoder, which lets a test refuse every bitmap or count the real encodes. The last tests drive
 * the cache directly with counting encoders of their own.
 */
#include "ProjectFilesTestSupport.h"

#include "import/ImagePNGData.h"
#include "project/ImageEditorProjectEncodedImageCache.h"
#include "project/ImageEditorProjectSaveBaseline.h"
#include "project/ImageEditorProjectUnsavedChanges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>

namespace nilt {
namespace {

// PNG through a cache of its own, counting the bitmaps actually encoded.
struct CountingEncoder {
    std::shared_ptr<std::atomic<int>> encodes = std::make_shared<std::atomic<int>>(0);
    // Must stay declared after the counter: members are initialised in the order of declaration,
    // and the lambda copies the counter's pointer while the cache is being built.
    std::shared_ptr<ImageEditorProjectEncodedImageCache> cache =
        std::make_shared<ImageEditorProjectEncodedImageCache>([counter = encodes](const QImage& bitmap) {
            ++*counter;
            return pngData(PlatformImage(bitmap));
        });

    ImageEditorProjectImageEncoder encoder() const
    {
        // Captures the shared pointer, so the encoders from separate calls use one cache and one
        // counter. A bitmap encoded for the baseline is therefore a hit in a later check.
        return [cache = cache](const PlatformImage& image) { return cache->encoded(image); };
    }
};

void paintPixel(ImageEditorViewModel& viewModel, QColor color)
{
    viewModel.document.modify([&](ImageEditorDocument& document) {
        // The copy shares its pixels with the layer until setPixelColor detaches it, so the layer
        // ends up with new storage even when the colour painted is the one already there.
        QImage bitmap = document.layers.front().image.bitmap;
        bitmap.setPixelColor(0, 0, color);
        document.layers.front().image.bitmap = bitmap;
    });
}

TEST(UnsavedChanges, ANewWindowIsUnchangedUntilItsDocumentChanges)
{
    test::ProjectFixture fixture;
    const ImageEditorProjectSaveState& state = fixture.viewModel.documentLevel.projectSaveState;
    // The test has recorded nothing itself, so the baseline must have been there since the window
    // was set up.
    ASSERT_TRUE(state.data.has_value());
    EXPECT_TRUE(state.metadata.has_value());
    EXPECT_TRUE(state.contentCheckpoint.has_value());
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));

    fixture.renameSelectedLayer(QStringLiteral("renamed"));
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
}

TEST(UnsavedChanges, AreJudgedByContentNotByACounter)
{
    test::ProjectFixture fixture;
    const std::optional<ImageEditorSelection> before = fixture.doc().selection;
    fixture.viewModel.document.modify([](ImageEditorDocument& document) {
        document.selection = ImageEditorSelection::fromRect(QRectF(1, 1, 2, 2));
    });
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel)) << "a selection alone is a change";
    // This is a second edit, so a count of edits would be further from the baseline, while the
    // content is equal to it again.
    fixture.viewModel.document.modify([&](ImageEditorDocument& document) { document.selection = before; });
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel)) << "back to the baseline";
}

TEST(UnsavedChanges, APaintedPixelIsFoundPastTheMetadataPass)
{
    test::ProjectFixture fixture;
    paintPixel(fixture.viewModel, Qt::red);
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
    paintPixel(fixture.viewModel, Qt::white);
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel)) << "the same pixels in a new bitmap";
}

TEST(UnsavedChanges, EveryFailureAnswersChanged)
{
    test::ProjectFixture fixture;
    // Returns an empty optional for every image, which is how an encoder reports failure. The
    // document is still unedited, so the answer of changed comes from the failure alone.
    const ImageEditorProjectImageEncoder refusing = [](const PlatformImage&) { return std::optional<QByteArray>(); };
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel, refusing));

    // A failed recording clears the baseline the window began with instead of leaving it in place.
    // The check that follows uses the default encoder and still answers changed, until a recording
    // succeeds.
    recordSavedBaseline(fixture.viewModel, refusing);
    const ImageEditorProjectSaveState& state = fixture.viewModel.documentLevel.projectSaveState;
    EXPECT_FALSE(state.data || state.metadata || state.contentCheckpoint) << "a failed baseline is the empty state";
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
    recordSavedBaseline(fixture.viewModel);
    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel));
}

TEST(UnsavedChanges, ANonFiniteNumberLeavesTheEmptyBaseline)
{
    test::ProjectFixture fixture;
    // Here the images are not refused; the opacity alone makes the recording fail, and the outcome
    // is the same empty state.
    fixture.viewModel.document.modify(
        [](ImageEditorDocument& document) { document.layers.front().opacity = std::numeric_limits<double>::quiet_NaN(); });
    recordSavedBaseline(fixture.viewModel);
    EXPECT_FALSE(fixture.viewModel.documentLevel.projectSaveState.data.has_value());
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel));
}

TEST(UnsavedChanges, EncodeOnlyTheBitmapsThatChanged)
{
    test::ProjectFixture fixture;
    const CountingEncoder counting;
    recordSavedBaseline(fixture.viewModel, counting.encoder());
    // Taken as a reference point, since the number of encodes depends on how many bitmaps the
    // fixture holds.
    const int afterBaseline = *counting.encodes;
    EXPECT_GT(afterBaseline, 0);

    EXPECT_FALSE(hasUnsavedChanges(fixture.viewModel, counting.encoder()));
    EXPECT_EQ(*counting.encodes, afterBaseline) << "no bitmap changed, none is encoded again";

    paintPixel(fixture.viewModel, Qt::blue);
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel, counting.encoder()));
    EXPECT_EQ(*counting.encodes, afterBaseline + 1) << "only the painted layer";
    // The painted bitmap is now in the cache, so the answer is repeated without an encode. It is
    // still changed, because a check does not move the baseline.
    EXPECT_TRUE(hasUnsavedChanges(fixture.viewModel, counting.encoder()));
    EXPECT_EQ(*counting.encodes, afterBaseline + 1) << "and only once";
}

TEST(EncodedImageCache, KeysByPixelsNotByObject)
{
    int encodes = 0;
    ImageEditorProjectEncodedImageCache cache([&](const QImage& bitmap) {
        ++encodes;
        return pngData(PlatformImage(bitmap));
    });
    const PlatformImage image = test::solidImage(3, 3, Qt::green);
    const PlatformImage copy = image; // shares the pixels
    const std::optional<QByteArray> first = cache.encoded(image);
    ASSERT_TRUE(first);
    EXPECT_EQ(cache.encoded(copy), first);
    EXPECT_EQ(encodes, 1);

    PlatformImage edited = image;
    edited.bitmap.setPixelColor(1, 1, Qt::black); // detaches: new pixels, new key
    const std::optional<QByteArray> changed = cache.encoded(edited);
    EXPECT_EQ(encodes, 2);
    EXPECT_NE(changed, first);
    EXPECT_EQ(cache.encoded(image), first) << "the original is untouched by the edit of its copy";
    EXPECT_EQ(encodes, 2);
    EXPECT_EQ(changed, pngData(edited)) << "cached bytes are the encoder's bytes";

    // An image with a size but a null bitmap has nothing to encode, so the result is empty.
    EXPECT_FALSE(cache.encoded(PlatformImage(QSizeF(2, 2), QImage())));
}

TEST(EncodedImageCache, KeepsWithinItsBudgetAndNeverKeepsFailures)
{
    int encodes = 0;
    ImageEditorProjectEncodedImageCache cache(
        [&](const QImage& bitmap) -> std::optional<QByteArray> {
            ++encodes;
            if (bitmap.width() == 1)
                return std::nullopt;
            return QByteArray(100, char(bitmap.width()));
        },
        250);
    // Widths 2 to 5 give four results of 100 bytes each. Two make 200 and fit the budget of 250, a
    // third would make 300, so two of the four have to go.
    std::vector<PlatformImage> images;
    for (int width = 2; width <= 5; ++width)
        images.push_back(test::solidImage(width, 1));
    for (const PlatformImage& image : images)
        ASSERT_TRUE(cache.encoded(image));
    EXPECT_EQ(cache.entryCount(), 2u);
    EXPECT_LE(cache.heldBytes(), 250);
    // Reset so that the next two counts stand alone: a hit leaves 0, then a miss makes 1. The
    // newest image is asked for first because the miss stores an entry again and may push another
    // out.
    encodes = 0;
    (void)cache.encoded(images.back());
    EXPECT_EQ(encodes, 0) << "the most recent entry stays";
    (void)cache.encoded(images.front());
    EXPECT_EQ(encodes, 1) << "the oldest went";

    const PlatformImage refused = test::solidImage(1, 1);
    // The encoder refuses width 1. Two requests must reach it twice, as a remembered failure would
    // keep a later attempt from succeeding.
    encodes = 0;
    EXPECT_FALSE(cache.encoded(refused));
    EXPECT_FALSE(cache.encoded(refused));
    EXPECT_EQ(encodes, 2);
}

} // namespace
} // namespace nilt
