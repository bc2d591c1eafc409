#include "document/layers/ImageEditorLayerTreeShape.h"

#include <gtest/gtest.h>

#include <functional>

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

} // namespace
} // namespace nilt
