/*
 * Draws shapes and text layers repeatedly and compares the bitmaps to see when a drawing is
 * reused, redrawn or dropped. Equal QImage cache keys mean shared image data, while == compares
 * pixels, so the tests can tell a reused bitmap from an identical redrawing. The kept drawings and
 * their byte count are static state shared by the tests, which therefore begin from an empty store
 * and clear it when done. Order matters within a test too: drawnAfresh empties the store, so
 * bitmaps expected to be found later must be made after it.
 */
#include "document/ImageEditorDrawnImages.h"
#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorShapeContentDrawing.h"
#include "render/ImageEditorLayerContent.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <string>

namespace nilt {
namespace {

ImageEditorShapeContent ellipse()
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::ellipse;
    content.fillColor = {0.9, 0.3, 0.1, 1};
    content.strokeColor = {0.1, 0.2, 0.8, 1};
    content.strokeOpacity = 0.7;
    content.strokeWidth = 3;
    return content;
}

ImageEditorShapeContent path()
{
    ImageEditorShapeContent content = ellipse();
    content.kind = ImageEditorShapeKind::path;
    content.isPathClosed = true;
    // The second anchor alone has control points, so the outline mixes straight and curved
    // segments and gives the cases below a control to move.
    content.pathAnchors = {{QPointF(4, 4), {}, {}},
                           {QPointF(60, 10), QPointF(40, 0), QPointF(70, 30)},
                           {QPointF(50, 45), {}, {}},
                           {QPointF(8, 40), {}, {}}};
    return content;
}

// What a shape draws with nothing kept.
QImage drawnAfresh(const std::function<PlatformImage()>& draw)
{
    // Clearing first keeps an earlier bitmap from answering the draw. Clearing again afterwards
    // stops this draw from counting as the first of the two that keptOf needs.
    ImageEditorDrawnImages::forgetAll();
    const QImage image = draw().bitmap;
    ImageEditorDrawnImages::forgetAll();
    return image;
}

// A drawing is kept from the second time it is made.
QImage keptOf(const std::function<PlatformImage()>& draw)
{
    (void)draw();
    // The second call returns the bitmap that was kept, so its cache key can be compared with
    // later finds.
    return draw().bitmap;
}

// A kept bitmap is only ever the one its content and place would draw: each
// change below, made after the first drawing was kept, draws what it draws
// afresh, and the unchanged content finds the first bitmap again.
TEST(DrawnImages, AKeptBitmapIsFoundOnlyForTheSameContentAtTheSamePlace)
{
    using Draw = std::function<PlatformImage()>;
    const QSizeF size(72, 50);
    const auto whole = [size](const ImageEditorShapeContent& c) -> Draw {
        // Content is captured by value because the cases pass temporaries that are gone before the
        // draw runs.
        return [c, size] { return c.renderedImage(size); };
    };
    const auto between = [size](const ImageEditorShapeContent& c, QPointF fraction) -> Draw {
        return [c, size, fraction] { return *shapeImageBetweenPixels(c, size, fraction); };
    };
    const auto changed = [](ImageEditorShapeContent c, const std::function<void(ImageEditorShapeContent&)>& change) {
        change(c);
        return c;
    };
    const ImageEditorShapeContent base = path();
    // Each entry differs from the base in one respect, often slightly: green goes from 0.3 to
    // 0.31, a control moves from y 30 to 31, and the height from 50 to 50.5, which a key built on
    // truncated sizes would miss. The last entries change the drawing function or the shape kind
    // instead.
    const std::pair<std::string, Draw> cases[] = {
        {"fill colour", whole(changed(base, [](auto& c) { c.fillColor.green = 0.31; }))},
        {"stroke width", whole(changed(base, [](auto& c) { c.strokeWidth = 3.5; }))},
        {"stroke position",
         whole(changed(base, [](auto& c) { c.strokePosition = ImageEditorStrokePosition::center; }))},
        {"dashes", whole(changed(base,
                                 [](auto& c) {
                                     c.strokeDashPattern = {4, 2};
                                 }))},
        {"a middle anchor", whole(changed(base, [](auto& c) { c.pathAnchors[1].point.rx() += 0.25; }))},
        {"a control", whole(changed(base, [](auto& c) { c.pathAnchors[1].outControl = QPointF(70, 31); }))},
        {"open", whole(changed(base, [](auto& c) { c.isPathClosed = false; }))},
        {"size", [base] { return base.renderedImage(QSizeF(72, 50.5)); }},
        {"between pixels", between(base, QPointF(0.25, 0))},
        {"another fraction", between(base, QPointF(0.25, 0.5))},
        {"no fraction, whole pixels", between(base, QPointF(0, 0))},
        {"ellipse", whole(ellipse())},
    };
    const Draw drawBase = whole(base);
    // QImage shares its data by reference count, so this reference picture outlives the clearing
    // done in the loop.
    const QImage first = drawnAfresh(drawBase);
    for (const auto& [name, draw] : cases) {
        SCOPED_TRACE(name);
        // This must come before the two kept bitmaps are made, since it empties the store and the
        // base could not be found again at the end of the loop.
        const QImage afresh = drawnAfresh(draw);
        const QImage baseKept = keptOf(drawBase);
        const QImage kept = keptOf(draw);
        EXPECT_TRUE(kept == afresh);
        // Pixels alone cannot prove a separate entry: drawing at fraction (0, 0) may look just
        // like the base, yet it must not be answered with the base's bitmap.
        EXPECT_NE(kept.cacheKey(), baseKept.cacheKey());
        // Drawn once more, each is the one kept.
        EXPECT_EQ(draw().bitmap.cacheKey(), kept.cacheKey());
        EXPECT_EQ(drawBase().bitmap.cacheKey(), baseKept.cacheKey());
        // Keeping and finding the changed content must not have altered the base's pixels.
        EXPECT_TRUE(baseKept == first);
    }
    ImageEditorDrawnImages::forgetAll();
}

TEST(DrawnImages, WritingToAFoundBitmapLeavesTheKeptOne)
{
    ImageEditorDrawnImages::forgetAll();
    const ImageEditorShapeContent content = ellipse();
    const QSizeF size(40, 30);
    const QImage drawn = content.renderedImage(size).bitmap;
    QImage kept = content.renderedImage(size).bitmap;
    // Differing keys show that the second call drew again; the third call is the first that can
    // find a bitmap.
    EXPECT_NE(kept.cacheKey(), drawn.cacheKey()) << "a first drawing is not kept";
    QImage found = content.renderedImage(size).bitmap;
    EXPECT_EQ(found.cacheKey(), kept.cacheKey());
    // Filling detaches this copy from the data it shares with the store, so the white pixels stay
    // in found.
    found.fill(Qt::white);
    EXPECT_TRUE(content.renderedImage(size).bitmap == drawn);
    ImageEditorDrawnImages::forgetAll();
}

// Past the budget the shapes kept first stay to be found, where a composite
// that meets more shapes than the budget holds, in the same order each time,
// would otherwise let each go just before it is asked for again.
TEST(DrawnImages, MoreShapesThanTheBudgetHoldsKeepToItAndAreStillFound)
{
    ImageEditorDrawnImages::forgetAll();
    const QSizeF size(256, 256);
    // At four bytes a pixel one bitmap takes 262,144 bytes, and the loop asks for twice as many
    // shapes as fit.
    const qint64 each = 256 * 256 * 4;
    const int fit = int(ImageEditorDrawnImages::budgetBytes / each);
    const int count = 2 * fit;
    const auto shape = [](int i) {
        ImageEditorShapeContent c = ellipse();
        // Red carries the low eight bits of the index and green the rest, so shapes stay distinct:
        // index 300 gives red 44/255 and green 1/255.
        c.fillColor = {(i % 256) / 255.0, (i / 256) / 255.0, 0.5, 1};
        return c;
    };
    std::vector<qint64> firstKeys;
    for (int i = 0; i < count; ++i) {
        // These keys belong to first drawings, which are not kept, so round 0 below draws the
        // shapes anew.
        firstKeys.push_back(shape(i).renderedImage(size).bitmap.cacheKey());
        ASSERT_LE(ImageEditorDrawnImages::heldBytes(), ImageEditorDrawnImages::budgetBytes);
    }
    int found = 0;
    for (int round = 0; round < 3; ++round) {
        // Resetting here means the check after the loop counts finds from the last round alone,
        // when the store has settled.
        found = 0;
        for (int i = 0; i < count; ++i) {
            const qint64 key = shape(i).renderedImage(size).bitmap.cacheKey();
            found += key == firstKeys[std::size_t(i)];
            // Storing the latest key makes the next round compare with this one, so a match means
            // the same bitmap was found twice running.
            firstKeys[std::size_t(i)] = key;
        }
        EXPECT_LE(ImageEditorDrawnImages::heldBytes(), ImageEditorDrawnImages::budgetBytes);
    }
    EXPECT_GT(found, fit / 2);
    // A shape larger than a quarter of the budget is never kept.
    const qint64 before = ImageEditorDrawnImages::heldBytes();
    // At four bytes a pixel this is 27,040,000 bytes, so the case holds only while the budget is
    // under 108,160,000.
    const QImage large = ellipse().renderedImage(QSizeF(2600, 2600)).bitmap;
    EXPECT_NE(large.cacheKey(), ellipse().renderedImage(QSizeF(2600, 2600)).bitmap.cacheKey());
    // An unchanged total also shows that no smaller bitmap was pushed out to make room.
    EXPECT_EQ(ImageEditorDrawnImages::heldBytes(), before);
    ImageEditorDrawnImages::forgetAll();
    EXPECT_EQ(ImageEditorDrawnImages::heldBytes(), 0);
}

// Text is kept as shapes are: found again for the same content and size on
// the same kind of thread, drawn afresh for any other.
TEST(DrawnImages, KeptTextIsFoundOnlyForTheSameTextSizeAndKindOfThread)
{
    ImageEditorTextContent content;
    content.text = QStringLiteral("Label Wg");
    content.fontSize = 20;
    content.color = {0.2, 0.4, 0.9, 1};
    const ImageEditorLayer layer = ImageEditorLayer::text(QStringLiteral("text"), content, 3, 4);
    ImageEditorTextContent otherContent = content;
    otherContent.text = QStringLiteral("Label Wh");
    const ImageEditorLayer other = ImageEditorLayer::text(QStringLiteral("text"), otherContent, 3, 4);
    ImageEditorLayer wider = layer;
    // One unit of extra width leaves the text itself unchanged, so size alone has to separate the
    // two entries.
    wider.image.size.rwidth() += 1;
    const auto drawLayer = [&] { return contentImage(layer); };
    ImageEditorDrawnImages::forgetAll();
    const QImage first = keptOf(drawLayer);
    EXPECT_EQ(contentImage(layer).bitmap.cacheKey(), first.cacheKey());
    // The cast gives both list elements the type const ImageEditorLayer*; without it the braced
    // list has mixed types and the loop does not compile.
    for (const ImageEditorLayer* changed : {&other, static_cast<const ImageEditorLayer*>(&wider)}) {
        const QImage afresh = drawnAfresh([&] { return contentImage(*changed); });
        const QImage layerKept = keptOf(drawLayer);
        const QImage kept = keptOf([&] { return contentImage(*changed); });
        EXPECT_NE(kept.cacheKey(), layerKept.cacheKey());
        EXPECT_TRUE(kept == afresh);
    }
    const QImage keptHere = keptOf(drawLayer);
    QImage onAWorker;
    QImage afreshOnAWorker;
    // The worker draws the same layer while the main thread's bitmap is still kept, then clears
    // the store to draw it afresh. Joining at once lets the lambda capture locals by reference and
    // finishes both images before they are read.
    std::thread([&] {
        onAWorker = keptOf(drawLayer);
        ImageEditorDrawnImages::forgetAll();
        afreshOnAWorker = contentImage(layer).bitmap;
    }).join();
    EXPECT_NE(onAWorker.cacheKey(), keptHere.cacheKey());
    // The comparison stays within the worker, so it does not require text to have equal pixels on
    // both kinds of thread.
    EXPECT_TRUE(onAWorker == afreshOnAWorker);
    ImageEditorDrawnImages::forgetAll();
}

} // namespace
} // namespace nilt
