#include "document/ImageEditorLentDocument.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "platform/LettingGo.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

ImageEditorLayer lentDocumentLayer(const QString& name, QColor color)
{
    QImage bitmap(256, 256, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(color);
    ImageEditorLayer layer = ImageEditorLayer::make(name, QSizeF(256, 256));
    layer.image = PlatformImage(std::move(bitmap));
    return layer;
}

// A copy lent to work not begun goes at the first write in place of one of
// its bitmaps, and only then: the writer holds its bitmap alone, the rest of
// the copy is freed off its thread, and the work finds nothing to read. A
// copy the work took before stays the work's, and a write then copies.
TEST(ImageEditorLentDocument, AWriteInPlaceTakesBackACopyNotYetReadAndOnlyOneHoldingItsBitmap)
{
    ImageEditorDocument live;
    live.layers.push_back(lentDocumentLayer(QStringLiteral("Below"), Qt::red));
    live.layers.push_back(lentDocumentLayer(QStringLiteral("Above"), Qt::blue));
    QImage foreign(16, 16, QImage::Format_RGBA8888_Premultiplied);
    foreign.fill(Qt::green);

    const std::shared_ptr<ImageEditorLentDocument> lent = ImageEditorLentDocument::lend(live);
    ImageEditorLentDocument::reclaim(foreign);
    ASSERT_NE(lent->get(), nullptr) << "a bitmap it does not hold";
    EXPECT_FALSE(lent->wasReclaimed());

    std::optional<ImageEditorDocument> reading = lent->copy();
    ASSERT_TRUE(reading);
    QImage written = std::move(live.layers.edit(0).image.bitmap);
    ImageEditorLentDocument::reclaim(written);
    EXPECT_TRUE(lent->wasReclaimed());
    EXPECT_EQ(lent->get(), nullptr);
    EXPECT_FALSE(lent->copy());
    EXPECT_FALSE(written.isDetached()) << "the reading's copy still shares it";
    reading.reset();
    EXPECT_TRUE(written.isDetached());
    LettingGo::drain();
    EXPECT_TRUE(live.layers.edit(1).image.bitmap.isDetached()) << "the rest of the copy freed";
}

} // namespace
} // namespace nilt
