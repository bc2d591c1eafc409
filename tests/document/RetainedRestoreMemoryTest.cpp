// A retained version restored over the live document is all or nothing when
// memory runs short as it goes: the live layers keep their pixels, and every
// version keeps its bytes. The failure is made deterministic: the
// allocations of our own code can be made to fail at a chosen count.

#include "support/ReplacedAllocation.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/ImageEditorRetainedMemory.h"
#include "document/RetainedDocumentTestSupport.h"
#include "support/EventLoopSupport.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <new>
#include <span>
#include <vector>

namespace {

std::atomic<bool> restoreMemoryArmed{false};
std::atomic<long> restoreMemoryAllocations{0};
std::atomic<long> restoreMemoryFailingAllocation{0}; // 0: none fails
thread_local bool onTheTestThread = false;

} // namespace

void nilt::test::beforeAllocation(std::size_t, const void* caller)
{
    if (restoreMemoryArmed.load(std::memory_order_relaxed) && onTheTestThread && nilt::test::allocationIsOurs(caller)
        && restoreMemoryAllocations.fetch_add(1, std::memory_order_relaxed) + 1
               == restoreMemoryFailingAllocation.load(std::memory_order_relaxed))
        throw std::bad_alloc();
}

namespace nilt {
namespace {

using test::solid;

// An undo of a step that painted two layers, both written in place: memory
// refused once the first was written lost its pixels with the document it
// was written into, and left the version it was written from reading bytes
// its bitmap no longer held.
TEST(RetainedRestoreMemory, ARestoreOfTwoLayersRefusedMemoryLeavesBothAsTheyWere)
{
    onTheTestThread = true;
    const QRect strokes[] = {QRect(300, 70, 50, 25), QRect(20, 300, 60, 30)};
    // The live document, both layers painted in place after `before`.
    struct Painted {
        ImageEditorDocument document;
        std::vector<QImage> live;
    };
    const auto painted = [&](std::unique_ptr<const ImageEditorRetainedDocument>& before) {
        Painted made;
        made.document.canvasSize = QSizeF(512, 512);
        for (int k = 0; k < 2; ++k) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("paint %1").arg(k), QSizeF(512, 512));
            layer.image = PlatformImage(solid(Qt::white));
            made.document.layers.push_back(layer);
        }
        before = std::make_unique<const ImageEditorRetainedDocument>(made.document);
        for (std::size_t k = 0; k < 2; ++k) {
            QImage bitmap = std::move(made.document.layers.edit(k).image.bitmap);
            const qint64 basis = bitmap.cacheKey();
            test::writeInPlace(bitmap, strokes[k], k == 0 ? 0xff0000ffu : 0xff00ff00u);
            noteBitmapChangedOnlyIn(bitmap, basis, std::span<const QRect>(&strokes[k], 1));
            made.live.push_back(bitmap.copy());
            made.document.layers.edit(k).image.bitmap = std::move(bitmap);
        }
        return made;
    };
    const auto restore = [&](long failing) {
        std::unique_ptr<const ImageEditorRetainedDocument> before;
        Painted live = painted(before);
        const ImageEditorRetainedDocument replaced(live.document);
        restoreMemoryAllocations = 0;
        restoreMemoryFailingAllocation = failing;
        restoreMemoryArmed = true;
        bool refused = false;
        std::optional<ImageEditorDocument> restored;
        try {
            restored = before->documentWrittenOver(live.document);
        } catch (const std::bad_alloc&) {
            refused = true;
        }
        restoreMemoryArmed = false;
        const long made = restoreMemoryAllocations.load();
        for (std::size_t k = 0; k < 2; ++k) {
            SCOPED_TRACE(testing::Message() << "layer " << k);
            EXPECT_EQ(before->document().layers[k].image.bitmap, solid(Qt::white));
            EXPECT_EQ(replaced.document().layers[k].image.bitmap, live.live[k]);
            if (refused) {
                EXPECT_EQ(live.document.layers[k].image.bitmap, live.live[k]) << "the live layer as it was";
            } else {
                EXPECT_EQ(restored->layers[k].image.bitmap, solid(Qt::white));
                if (failing == 0) {
                    EXPECT_TRUE(live.document.layers[k].image.bitmap.isNull()) << "written in place";
                }
            }
        }
        return std::pair{refused, made};
    };

    const auto [refusedWhole, allocations] = restore(0);
    ASSERT_FALSE(refusedWhole);
    ASSERT_GT(allocations, 10) << "the sweep reaches into the restore";
    int refused = 0;
    for (long n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << allocations << " fails");
        refused += restore(n).first ? 1 : 0;
    }
    EXPECT_GT(refused, 0);
    onTheTestThread = false;
}

// A write in place refused memory as it tells the history which pixels it
// replaced kept what it had written: the writer gave the layer its bitmap
// back as unwritten and took its step back ("Nothing was changed"), and
// the layer and the version the history held of it showed the write.
TEST(RetainedRestoreMemory, AWriteInPlaceRefusedMemoryAsItFinishesLeavesItsPixelsAsTheyWere)
{
    onTheTestThread = true;
    const QRect stroke(300, 70, 50, 25);
    const auto write = [&](long failing) {
        ImageEditorDocument document;
        document.canvasSize = QSizeF(512, 512);
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("paint"), QSizeF(512, 512));
        layer.image = PlatformImage(solid(Qt::white));
        document.layers.push_back(std::move(layer));
        const ImageEditorRetainedDocument before(document);
        QImage bitmap = std::move(document.layers.edit(0).image.bitmap);
        bool refused = false;
        long made = 0;
        {
            InPlaceBitmapWrite writing(bitmap);
            const WrittenBlock block{stroke, bitmap.copy(stroke)};
            for (int y = stroke.top(); y <= stroke.bottom(); ++y)
                std::fill_n(reinterpret_cast<quint32*>(bitmap.scanLine(y)) + stroke.left(), stroke.width(),
                            0xff0000ffu);
            restoreMemoryAllocations = 0;
            restoreMemoryFailingAllocation = failing;
            restoreMemoryArmed = true;
            try {
                writing.finish({&block, 1});
            } catch (const std::bad_alloc&) {
                refused = true;
            }
            restoreMemoryArmed = false;
            made = restoreMemoryAllocations.load();
        }
        EXPECT_EQ(before.document().layers[0].image.bitmap, solid(Qt::white)) << "the version as it was";
        if (refused)
            EXPECT_EQ(bitmap, solid(Qt::white)) << "the write taken back";
        else
            EXPECT_EQ(bitmap, test::filled(solid(Qt::white), stroke, 0xff0000ffu));
        return std::pair{refused, made};
    };

    const auto [refusedWhole, allocations] = write(0);
    ASSERT_FALSE(refusedWhole);
    ASSERT_GT(allocations, 2) << "the sweep reaches into the finish";
    int refused = 0;
    for (long n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << allocations << " fails");
        refused += write(n).first ? 1 : 0;
    }
    EXPECT_GT(refused, 0);
    onTheTestThread = false;
}

// A large version tiled off the window's thread, with memory refused at
// each allocation of the step whose retaining starts the tiling and of the
// turns after: a tiling whose task could not be queued stayed listed, never
// done, and its reading held every write in place of the history's bitmaps,
// and the wait for every tiling, for good. Every version keeps its bytes.
TEST(RetainedRestoreMemory, ATilingRefusedMemoryAsItStartsHoldsNothingUp)
{
    onTheTestThread = true;
    const QRect quarter(512, 512, 1024, 1024);
    const auto tileTheFill = [&](long failing) {
        QCoreApplication::sendPostedEvents();
        QImage white(2048, 2048, workingFormat);
        white.fill(Qt::white);
        const ImageEditorRetainedDocument first(test::documentOfOneLayer(white));
        QImage expected;
        std::optional<ImageEditorRetainedDocument> fill;
        {
            // Held by the history alone once retained, and so tiled.
            QImage made = test::filled(white.copy(), quarter, 0xff0000ffu);
            noteBitmapChangedOnlyIn(made, white, quarter);
            expected = made.copy();
            fill.emplace(test::documentOfOneLayer(made));
        }
        restoreMemoryAllocations = 0;
        restoreMemoryFailingAllocation = failing;
        restoreMemoryArmed = true;
        std::optional<ImageEditorRetainedDocument> next;
        try {
            next.emplace(test::documentOfOneLayer(QImage(8, 8, workingFormat)));
            test::settle();
        } catch (const std::bad_alloc&) {}
        restoreMemoryArmed = false;
        const long made = restoreMemoryAllocations.load();
        // Both wait for the tilings started: neither returned before.
        (void)retainedTileBytes();
        QImage redone = fill->document().layers[0].image.bitmap;
        const QRect stroke(0, 0, 1024, 100);
        {
            InPlaceBitmapWrite write(redone);
            const WrittenBlock block{stroke, redone.copy(stroke)};
            redone = test::filled(std::move(redone), stroke, 0xff00ff00u);
            write.finish({&block, 1});
        }
        test::settle();
        EXPECT_EQ(redone, test::filled(expected.copy(), stroke, 0xff00ff00u));
        EXPECT_EQ(fill->document().layers[0].image.bitmap, expected);
        EXPECT_EQ(first.document().layers[0].image.bitmap, white);
        return made;
    };

    const long allocations = tileTheFill(0);
    ASSERT_GT(allocations, 10) << "the sweep reaches into the tiling";
    for (long n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << allocations << " fails");
        (void)tileTheFill(n);
    }
    onTheTestThread = false;
}

} // namespace
} // namespace nilt
