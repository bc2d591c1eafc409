#include "document/ImageEditorLentBitmaps.h"

#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace nilt {
namespace {

QImage largeLentBitmap()
{
    QImage bitmap(256, 256, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(Qt::red);
    return bitmap;
}

// A reader that gives its bitmap back when asked is waited for by the writer,
// which then holds the only share and writes without a copy; one that gives
// it back only when done keeps it, and the writer's write copies. A reader
// asked to stop learns at once that its copy of the state is stale.
TEST(LentBitmaps, AWriterWaitsOnlyForAReadingThatGivesTheBitmapBackWhenAsked)
{
    QImage bitmap = largeLentBitmap();
    {
        const std::shared_ptr<ImageEditorLentBitmaps> loans = ImageEditorLentBitmaps::make();
        const std::size_t number = loans->lend(bitmap);
        std::promise<void> reading;
        std::thread reader([&] {
            std::optional<ImageEditorLentBitmaps::Reading> lent =
                loans->read(number, ImageEditorLentBitmaps::Giving::whenAsked);
            EXPECT_TRUE(lent);
            reading.set_value();
            while (lent && !lent->isWanted())
                std::this_thread::yield();
            // Still reading: what it made of its copy is stale already.
            EXPECT_TRUE(loans->wasReclaimed());
        });
        reading.get_future().wait();
        ImageEditorLentBitmaps::reclaim(bitmap);
        EXPECT_TRUE(bitmap.isDetached()) << "the reader and the loan let go";
        EXPECT_TRUE(loans->wasReclaimed());
        EXPECT_FALSE(loans->read(number)) << "taken back";
        reader.join();
    }
    {
        const std::shared_ptr<ImageEditorLentBitmaps> loans = ImageEditorLentBitmaps::make();
        const std::size_t number = loans->lend(bitmap);
        std::optional<ImageEditorLentBitmaps::Reading> lent = loans->read(number);
        ASSERT_TRUE(lent);
        ImageEditorLentBitmaps::reclaim(bitmap);
        EXPECT_FALSE(bitmap.isDetached());
        EXPECT_FALSE(loans->wasReclaimed());
        lent.reset();
        EXPECT_TRUE(loans->read(number)) << "still lent once the reading ended";
    }
}

} // namespace
} // namespace nilt
