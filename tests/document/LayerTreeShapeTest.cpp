#include "document/ImageEditorLayerRecordShapes.h"
#include "document/layers/ImageEditorLayerTreeShape.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>

namespace nilt {
namespace {

ImageEditorDocumentLayers threeLayersInAGroup()
{
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(4, 4));
    ImageEditorLayer a = ImageEditorLayer::make(QStringLiteral("A"), QSizeF(4, 4));
    ImageEditorLayer b = ImageEditorLayer::make(QStringLiteral("B"), QSizeF(4, 4));
    a.groupID = group.id;
    return ImageEditorDocumentLayers({a, b, group});
}

// The shape holds over edits that leave the tree as it stands, and not over
// one that changes it, whether the record was written in place (never frozen,
// the same serial) or copied from a frozen one first.
TEST(LayerTreeShape, HoldsOverEditsThatKeepTheTreeWhetherTheRecordWasFrozenOrNot)
{
    struct Case {
        const char* edit;
        std::function<void(ImageEditorDocumentLayers&)> apply;
        bool holds;
    };
    const Case cases[] = {
        {"nothing", [](ImageEditorDocumentLayers&) {}, true},
        {"rename", [](ImageEditorDocumentLayers& layers) { layers.edit(1).name = QStringLiteral("Bee"); }, true},
        {"opacity", [](ImageEditorDocumentLayers& layers) { layers.edit(0).opacity = 0.5; }, true},
        {"into the group", [](ImageEditorDocumentLayers& layers) { layers.edit(1).groupID = layers[2].id; }, false},
        {"collapse", [](ImageEditorDocumentLayers& layers) { layers.edit(2).isGroupExpanded = false; }, false},
        {"lock", [](ImageEditorDocumentLayers& layers) { layers.edit(2).isLocked = true; }, false},
        {"link", [](ImageEditorDocumentLayers& layers) { layers.edit(0).linkedLayerIDs = {layers[1].id}; }, false},
        {"reorder",
         [](ImageEditorDocumentLayers& layers) {
             layers.reorder({1, 0, 2});
         },
         false},
        {"delete", [](ImageEditorDocumentLayers& layers) { layers.pop_back(); }, false},
    };
    for (const bool frozen : {false, true}) {
        for (const Case& c : cases) {
            ImageEditorDocumentLayers layers = threeLayersInAGroup();
            if (frozen) {
                for (std::size_t i = 0; i < layers.size(); ++i)
                    layers.record(i)->freeze();
            }
            ImageEditorLayerTreeShape shape(layers);
            c.apply(layers);
            EXPECT_EQ(shape.holdsFor(layers), c.holds) << c.edit << (frozen ? ", frozen" : ", written in place");
        }
    }
}

// A shape taken again after a structural edit is the one a new look at the
// whole list takes, and reads only the layers between the records the edit
// left at either end: a move, a group or a delete in the middle of a large
// stack costs the layers it touched.
TEST(LayerTreeShape, ARetakenShapeReadsOnlyTheLayersBetweenTheEndsTheEditKept)
{
    struct Case {
        const char* edit;
        std::function<void(ImageEditorDocumentLayers&)> apply;
        std::int64_t read;
    };
    const Case cases[] = {
        {"one step up",
         [](ImageEditorDocumentLayers& layers) {
             std::vector<std::size_t> order(layers.size());
             std::iota(order.begin(), order.end(), std::size_t(0));
             std::swap(order[4], order[5]);
             layers.reorder(order);
         },
         2},
        {"grouped",
         [](ImageEditorDocumentLayers& layers) {
             ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(4, 4));
             layers.edit(5).groupID = group.id;
             layers.insert(layers.begin() + 6, std::move(group));
         },
         2},
        {"deleted", [](ImageEditorDocumentLayers& layers) { layers.erase(layers.begin() + 4); }, 0},
        {"the bottom locked", [](ImageEditorDocumentLayers& layers) { layers.edit(0).isLocked = true; }, 1},
        {"one added on top",
         [](ImageEditorDocumentLayers& layers) {
             layers.push_back(ImageEditorLayer::make(QStringLiteral("Top"), QSizeF(4, 4)));
         },
         1},
        {"all reversed",
         [](ImageEditorDocumentLayers& layers) {
             std::vector<std::size_t> order(layers.size());
             std::iota(order.rbegin(), order.rend(), std::size_t(0));
             layers.reorder(order);
         },
         10},
    };
    for (const Case& c : cases) {
        ImageEditorDocumentLayers layers;
        for (int i = 0; i < 10; ++i)
            layers.push_back(ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(4, 4)));
        ImageEditorLayerTreeShape shape(layers);
        c.apply(layers);
        ASSERT_FALSE(shape.holdsFor(layers)) << c.edit;
        const std::int64_t read = layerRecordShapeLayersRead();
        const std::vector<ImageEditorLayerTreeShape::Entry> was = shape.entries();
        const ImageEditorLayerTreeShape::Retaken retaken = shape.retake(layers);
        EXPECT_EQ(layerRecordShapeLayersRead() - read, c.read) << c.edit;
        EXPECT_EQ(shape.entries(), ImageEditorLayerTreeShape(layers).entries()) << c.edit;
        // What it answers it rewrote puts the old entries back.
        EXPECT_EQ(retaken.inserted, std::size_t(c.read)) << c.edit;
        std::vector<ImageEditorLayerTreeShape::Entry> undone = shape.entries();
        const auto from = undone.begin() + std::ptrdiff_t(retaken.first);
        undone.erase(from, from + std::ptrdiff_t(retaken.inserted));
        undone.insert(undone.begin() + std::ptrdiff_t(retaken.first), retaken.removed.begin(), retaken.removed.end());
        EXPECT_EQ(undone, was) << c.edit;
        EXPECT_TRUE(shape.holdsFor(layers)) << c.edit;
    }
}

// Asked of a list written from the one it was last asked of, the shape
// reads the serials between the ends the writes kept, not every record's;
// of a list of other records it reads them all, and answers the same.
TEST(LayerTreeShape, ReadsOnlyTheSerialsBetweenTheEndsAWriteKept)
{
    ImageEditorDocumentLayers layers;
    for (int i = 0; i < 1000; ++i)
        layers.push_back(ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(4, 4)));
    ImageEditorLayerTreeShape shape(layers);
    const auto serialsRead = [&](const auto& ask) {
        const std::int64_t before = layerRecordShapeSerialsRead();
        ask();
        return layerRecordShapeSerialsRead() - before;
    };
    EXPECT_EQ(serialsRead([&] { EXPECT_TRUE(shape.holdsFor(layers)); }), 0) << "the same list";

    // As an edit does: a copy written in the middle.
    ImageEditorDocumentLayers renamed = layers;
    renamed.edit(500).name = QStringLiteral("Renamed");
    EXPECT_EQ(serialsRead([&] { EXPECT_TRUE(shape.holdsFor(renamed)); }), 1) << "a rename";

    ImageEditorDocumentLayers deleted = renamed;
    deleted.erase(deleted.begin() + 400);
    EXPECT_EQ(serialsRead([&] {
                  EXPECT_FALSE(shape.holdsFor(deleted));
                  (void)shape.retake(deleted);
              }),
              1)
        << "a delete: the record now in its place";
    EXPECT_EQ(shape.entries(), ImageEditorLayerTreeShape(deleted).entries());

    // Back to the list before the delete, as an undo gives it: no lineage
    // leads to it, so every serial is read.
    EXPECT_GE(serialsRead([&] {
                  EXPECT_FALSE(shape.holdsFor(renamed));
                  (void)shape.retake(renamed);
              }),
              999);
    EXPECT_EQ(shape.entries(), ImageEditorLayerTreeShape(renamed).entries());
}

} // namespace
} // namespace nilt
