// A large edit's version tiled by the history off the window's thread: the
// thread that retains the next step compares none of it, and every version
// keeps its bytes however the tiling and the history's other work meet.

#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedMemory.h"
#include "document/RetainedDocumentTestSupport.h"
#include "support/EventLoopSupport.h"
#include "platform/PixelTiles.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace nilt {
namespace {

using test::documentOfOneLayer;
using test::filled;

constexpr int tiledSide = 2048;
constexpr std::int64_t tiledTileBytes = 256 * 64;
// A quarter of the layer: 16 × 16 tiles, 4 MiB to compare and keep.
const QRect tiledQuarter(512, 512, 1024, 1024);
constexpr std::int64_t quarterTiles = 16 * 16;

// The first version of a large layer, whose bitmap `kept` holds besides
// the history (so that it stays whole and nothing moves onto the fill made
// from it), and the fill of a quarter made from it, which only the history
// holds once the next step is retained.
struct QuarterFill {
    QImage kept;
    std::optional<ImageEditorRetainedDocument> first;
    std::optional<ImageEditorRetainedDocument> fill;
    QImage expected;
    qint64 fillKey = 0; // the fill's bitmap, while the history keeps it whole

    QuarterFill()
    {
        QImage white(tiledSide, tiledSide, workingFormat);
        white.fill(Qt::white);
        ImageEditorDocument document = documentOfOneLayer(white);
        kept = white;
        first.emplace(document);
        QImage made = filled(white.copy(), tiledQuarter, 0xff0000ffu);
        noteBitmapChangedOnlyIn(made, white, tiledQuarter);
        expected = made.copy();
        fillKey = made.cacheKey();
        document.layers.edit(0).image.bitmap = std::move(made);
        fill.emplace(document);
    }
};

// The step after the fill: a document of its own, whose retaining settles
// what the history alone holds.
ImageEditorRetainedDocument stepAfterTheFill()
{
    return ImageEditorRetainedDocument(documentOfOneLayer(QImage(8, 8, workingFormat)));
}

TEST(RetainedTilings, ALargeFillsVersionIsComparedAndCopiedOffTheThreadThatRetainsTheNextStep)
{
    QCoreApplication::sendPostedEvents();
    QuarterFill fill;
    const std::int64_t tilesBefore = retainedTileBytes();
    const std::int64_t comparedHere = PixelTiles::comparedBytesOnThisThread();
    const std::int64_t comparedTiles = retainedComparedTiles();
    const ImageEditorRetainedDocument next = stepAfterTheFill();
    EXPECT_EQ(PixelTiles::comparedBytesOnThisThread(), comparedHere);
    // Read while its tiles are being made, the fill is its bitmap still.
    EXPECT_EQ(fill.fill->document().layers[0].image.bitmap, fill.expected);

    // Once landed, as a settle here would have left it: the quarter's tiles
    // compared and copied, one block for them, the rest shared.
    EXPECT_EQ(retainedComparedTiles() - comparedTiles, quarterTiles);
    EXPECT_EQ(retainedTileBytes() - tilesBefore, quarterTiles * tiledTileBytes);
    EXPECT_EQ(PixelTiles::comparedBytesOnThisThread(), comparedHere);
    EXPECT_EQ(fill.fill->document().layers[0].image.bitmap, fill.expected);
    EXPECT_NE(fill.fill->document().layers[0].image.bitmap.cacheKey(), fill.fillKey);
    EXPECT_EQ(fill.first->document().layers[0].image.bitmap, fill.kept);
}

// The tiles land in a turn of their own, without anyone asking: from then
// on the fill's version is made again from them, no longer handed back as
// its whole bitmap.
TEST(RetainedTilings, TheTilesMadeLandOnALaterTurn)
{
    QCoreApplication::sendPostedEvents();
    QuarterFill fill;
    const ImageEditorRetainedDocument next = stepAfterTheFill();
    const auto handedBackWhole = [&] {
        return fill.fill->document().layers[0].image.bitmap.cacheKey() == fill.fillKey;
    };
    EXPECT_TRUE(handedBackWhole());
    EXPECT_TRUE(test::waitUntil([&] { return !handedBackWhole(); }));
    EXPECT_EQ(fill.fill->document().layers[0].image.bitmap, fill.expected);
}

// A redo hands the fill's bitmap back whole while its tiles are being made,
// and a stroke writes it in place: the write waits for the making, the
// tiles made from the bitmap as it was are never landed over the write,
// and the fill's version keeps its bytes.
TEST(RetainedTilings, AWriteInPlaceOfTheBitmapBeingTiledLeavesEveryVersionItsBytes)
{
    QCoreApplication::sendPostedEvents();
    QuarterFill fill;
    const ImageEditorRetainedDocument next = stepAfterTheFill();
    ImageEditorDocument redone = fill.fill->document();
    QImage bitmap = std::move(redone.layers.edit(0).image.bitmap);
    const QRect stroke(0, 0, 1024, 100);
    {
        InPlaceBitmapWrite write(bitmap);
        const WrittenBlock block{stroke, bitmap.copy(stroke)};
        bitmap = filled(std::move(bitmap), stroke, 0xff00ff00u);
        write.finish({&block, 1});
    }
    (void)retainedTileBytes();
    test::settle();
    EXPECT_EQ(bitmap, filled(fill.expected.copy(), stroke, 0xff00ff00u));
    EXPECT_EQ(fill.fill->document().layers[0].image.bitmap, fill.expected);
    EXPECT_EQ(fill.first->document().layers[0].image.bitmap, fill.kept);
}

} // namespace
} // namespace nilt
