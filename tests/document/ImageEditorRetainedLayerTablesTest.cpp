// What the history remembers of each live layer record: it costs a step
// the records that step retains or restores anew, however long the history,
// and it goes with the record.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorRetainedDocument.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace nilt {
namespace {

ImageEditorDocument onePixelLayers(int count)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(64, 64);
    QImage pixel(1, 1, workingFormat);
    pixel.fill(Qt::blue);
    for (int i = 0; i < count; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer %1").arg(i), QSizeF(1, 1));
        layer.image = PlatformImage(pixel);
        document.layers.push_back(std::move(layer));
    }
    return document;
}

// Steps of a long history, each renaming the same hundred layers in the
// middle of the stack, then undone one by one: each reads and writes the
// links of those records alone, however many records the steps before it
// left behind.
TEST(ImageEditorRetainedLayerTables, AStepVisitsTheLinksOfItsOwnRecordsAloneHoweverLongTheHistory)
{
    constexpr int layers = 3000;
    constexpr std::size_t touched = 100;
    ImageEditorDocument document = onePixelLayers(layers);
    std::vector<std::unique_ptr<ImageEditorRetainedDocument>> steps;
    std::vector<ImageEditorDocumentLayers> lists;
    steps.push_back(std::make_unique<ImageEditorRetainedDocument>(document));
    lists.push_back(document.layers);
    for (int step = 1; step <= 80; ++step) {
        for (std::size_t k = 0; k < touched; ++k)
            document.layers.edit(1000 + k).name = QStringLiteral("step %1").arg(step);
        const std::int64_t before = retainedRecordLinksVisited();
        steps.push_back(std::make_unique<ImageEditorRetainedDocument>(document));
        ASSERT_LE(retainedRecordLinksVisited() - before, 2 * std::int64_t(touched)) << "step " << step;
        lists.push_back(document.layers);
    }
    for (std::size_t k = steps.size() - 1; k-- > 0;) {
        const std::int64_t before = retainedRecordLinksVisited();
        document = steps[k]->document(document);
        ASSERT_LE(retainedRecordLinksVisited() - before, 2 * std::int64_t(touched)) << "undo to " << k;
        ASSERT_TRUE(document.layers == lists[k]) << k;
    }
}

// A layer's skeleton (its fields but the pixels) is shared by every
// document retained from its record while that record lives, and is let go
// of with the record and the history, not held for the records gone.
TEST(ImageEditorRetainedLayerTables, ASkeletonGoesWithTheRecordAndTheHistoryThatHoldIt)
{
    std::weak_ptr<const ImageEditorDocumentLayers::Node> skeleton;
    {
        const ImageEditorDocument document = onePixelLayers(3);
        {
            const ImageEditorRetainedDocument retained(document);
            skeleton = retained.withoutPixels().layers.record(1);
            ASSERT_FALSE(skeleton.expired());
        }
        ASSERT_FALSE(skeleton.expired()) << "the live record holds its skeleton";
        const ImageEditorRetainedDocument again(document);
        EXPECT_EQ(again.withoutPixels().layers.record(1), skeleton.lock());
        EXPECT_EQ(again.document().layers[1].name, document.layers[1].name);
    }
    EXPECT_TRUE(skeleton.expired());
}

} // namespace
} // namespace nilt
