#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayerNesting.h"
#include "document/layers/LayerTreeIndex.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

ImageEditorLayer member(const char* name, std::optional<QUuid> groupID)
{
    ImageEditorLayer layer = ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(1, 1));
    layer.groupID = groupID;
    return layer;
}

ImageEditorLayer group(const char* name, std::optional<QUuid> groupID, bool visible = true)
{
    ImageEditorLayer layer = ImageEditorLayer::group(QString::fromLatin1(name), QSizeF(1, 1));
    layer.groupID = groupID;
    layer.isVisible = visible;
    return layer;
}

// Every shape a stored tree can take: plain nesting, a hidden group, a
// broken link, a pixel layer named as a parent, a repeated group id (the
// first one counts) and a loop of group ids.
ImageEditorDocument awkwardTree()
{
    ImageEditorDocument document;
    ImageEditorDocumentLayers& layers = document.layers;
    layers.push_back(group("outer", std::nullopt));
    layers.push_back(group("hidden", layers[0].id, false));
    layers.push_back(group("inner", layers[1].id));
    layers.push_back(member("deep", layers[2].id));
    layers.push_back(member("broken", QUuid::createUuid()));
    layers.push_back(member("under pixels", layers[3].id));
    ImageEditorLayer twin = group("twin", std::nullopt);
    twin.id = layers[2].id;
    layers.push_back(twin);
    ImageEditorLayer loopA = group("loop a", std::nullopt);
    ImageEditorLayer loopB = group("loop b", loopA.id);
    ImageEditorLayer loopC = group("loop c", loopB.id);
    loopA.groupID = loopC.id;
    layers.push_back(member("in loop", loopC.id));
    layers.push_back(loopA);
    layers.push_back(loopB);
    layers.push_back(loopC);
    return document;
}

TEST(LayerNesting, TheIndexAnswersAsTheDocumentsOwnWalks)
{
    const ImageEditorDocument document = awkwardTree();
    const LayerTreeIndex index(document);
    std::vector<std::optional<QUuid>> stops{std::nullopt};
    for (const ImageEditorLayer& layer : document.layers)
        stops.push_back(layer.id);
    for (const ImageEditorLayer& layer : document.layers) {
        // A copy of a layer is asked the same questions from outside.
        const ImageEditorLayer copy = layer;
        for (const ImageEditorLayer* asked : {&layer, &copy}) {
            for (const auto& stop : stops)
                EXPECT_EQ(index.enclosingGroupIndices(*asked, stop), document.enclosingGroupIndices(*asked, stop))
                    << layer.name.toStdString();
            EXPECT_EQ(index.isVisibleInHierarchy(*asked), document.isLayerVisibleInHierarchy(*asked))
                << layer.name.toStdString();
        }
    }
}

// An edit's few questions of a long stack (the layers a group made or
// undone moved) go up through the list's id table: no table of every layer
// is made until many are asked, and then once.
TEST(LayerNesting, TheIndexTablesTheStackOnlyForManyQuestions)
{
    ImageEditorDocument document;
    for (int i = 0; i < 1000; ++i)
        document.layers.push_back(member("sibling", std::nullopt));
    document.layers.push_back(group("group", std::nullopt));
    const QUuid groupID = document.layers.back().id;
    for (int i = 0; i < 40; ++i)
        document.layers.push_back(member("in group", groupID));
    const LayerTreeIndex index(document);
    const std::int64_t tabled = LayerTreeIndex::layersTabled();
    for (std::size_t i = 1001; i < 1005; ++i) {
        EXPECT_EQ(index.enclosingGroupIndices(document.layers[i]), std::vector<qsizetype>{1000});
        EXPECT_EQ(index.nestingDepth(document.layers[i]), 1);
    }
    EXPECT_EQ(LayerTreeIndex::layersTabled() - tabled, 0);
    for (std::size_t i = 1001; i < document.layers.size(); ++i)
        EXPECT_EQ(index.enclosingGroupIndices(document.layers[i]), std::vector<qsizetype>{1000});
    EXPECT_EQ(LayerTreeIndex::layersTabled() - tabled, std::int64_t(document.layers.size()));
}

TEST(LayerNesting, TheDeepestLayerIsFoundInOnePassWhateverTheShape)
{
    const ImageEditorDocument awkward = awkwardTree();
    qsizetype walked = 0;
    for (const ImageEditorLayer& layer : awkward.layers)
        walked = std::max(walked, awkward.nestingDepth(layer));
    EXPECT_EQ(ImageEditorLayerNesting::deepest(awkward.layers), walked);
    EXPECT_EQ(walked, 3);

    // A chain as deep as the limit passes; one group more does not.
    for (const qsizetype depth : {ImageEditorLayerNesting::maximumDepth, ImageEditorLayerNesting::maximumDepth + 1}) {
        std::vector<ImageEditorLayer> chain{group("root", std::nullopt)};
        for (qsizetype i = 1; i < depth; ++i)
            chain.push_back(group("g", chain.back().id));
        chain.push_back(member("leaf", chain.back().id));
        EXPECT_EQ(ImageEditorLayerNesting::deepest(chain), depth);
        EXPECT_EQ(ImageEditorLayerNesting::isWithinLimit(chain), depth <= ImageEditorLayerNesting::maximumDepth);
    }
    EXPECT_EQ(ImageEditorLayerNesting::deepest(std::vector<ImageEditorLayer>{}), 0);
}

} // namespace
} // namespace nilt
