#include "document/ImageEditorDocument.h"
#include "document/ImageEditorRetainedMemory.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerLinks.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "layers/ImageEditorLayerNudge.h"
#include "layers/ImageEditorLayerRename.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace nilt {
namespace {

constexpr int manyLayerCount = 1000;

// A view model of 1,000 one-pixel sibling layers above the starter's two.
std::shared_ptr<ImageEditorViewModel> manyLayersViewModel()
{
    auto viewModel = test::makeViewModel(QSizeF(16, 16));
    ImageEditorDocument document = viewModel->document.get();
    for (int i = 0; i < manyLayerCount; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(1, 1));
        layer.image.bitmap.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
        document.layers.push_back(std::move(layer));
    }
    viewModel->document = std::move(document);
    return viewModel;
}

// The layers of `after` that are not the very records of `before` (by id):
// the ones an edit made or copied.
std::set<QUuid> copiedLayers(const ImageEditorDocument& before, const ImageEditorDocument& after)
{
    std::map<QUuid, const ImageEditorLayer*> was;
    for (const ImageEditorLayer& layer : before.layers)
        was.emplace(layer.id, &layer);
    std::set<QUuid> copied;
    for (const ImageEditorLayer& layer : after.layers) {
        if (const auto it = was.find(layer.id); it == was.end() || it->second != &layer)
            copied.insert(layer.id);
    }
    return copied;
}

// Each edit as the layers panel makes it on the middle layer copies only the
// layers it writes; its undo and redo give every other layer back as the
// very record it was. Each step the history keeps holds a pointer a layer of
// its own, and a record only of the layers the edit touched.
TEST(ManyLayersEditSharing, AnEditCopiesOnlyTheLayersItChangesAndUndoCopiesNone)
{
    const auto viewModel = manyLayersViewModel();
    ImageEditorViewModel& model = *viewModel;
    const auto& layers = model.document.get().layers;
    const QUuid middle = layers[layers.size() / 2].id;
    const QUuid next = layers[layers.size() / 2 + 1].id;
    selectLayer(model, middle, false, false);

    struct Case {
        const char* edit;
        std::function<bool()> apply;
        std::set<QUuid> copied; // of the layers there before
        std::size_t touched; // layers changed, added or removed
    };
    const Case cases[] = {
        {"rename", [&] { return renameLayer(model, middle, QStringLiteral("Renamed")); }, {middle}, 1},
        {"visibility",
         [&] {
             toggleLayerVisibility(model, middle, false);
             return true;
         },
         {middle},
         1},
        {"reorder",
         [&] {
             return reorderLayers(
                 model, {middle},
                 ImageEditorLayerDropTarget{.layerID = next, .placement = ImageEditorLayerDropPlacement::above});
         },
         {},
         0},
        {"to the top",
         [&] {
             moveSelectedLayersToTop(model, layersPanelRowLayerIDs(model));
             return model.document.get().layers.back().id == middle;
         },
         {},
         1},
        {"nudge", [&] { return nudgeSelectedLayers(model, 1, 0); }, {middle}, 1},
        {"lock",
         [&] {
             setLockOfSelectedLayers(model, ImageEditorLayerLockKind::position, true);
             return true;
         },
         {middle},
         1},
        {"link",
         [&] {
             return linkLayers(model, {middle, next});
         },
         {middle, next},
         2},
        {"group", [&] { return groupSelectedLayers(model); }, {middle}, 2},
        {"delete", [&] { return deleteSelectedLayers(model); }, {}, 1},
    };
    // The first step retains every layer.
    ASSERT_TRUE(renameLayer(model, middle, QStringLiteral("First")));
    model.undo();
    // What a step may hold of its own: a pointer a layer, and a record of
    // each layer touched (its fields, a few pointers more).
    const auto stepBytes = [&](std::size_t touched) {
        return layers.size() * 2 * sizeof(void*) + touched * (sizeof(ImageEditorLayer) + 64 * sizeof(void*));
    };
    const auto lastSnapshot = [&]() -> const ImageEditorRetainedDocument& {
        return model.historySnapshots.at(model.document.get().history.back().id);
    };
    for (const Case& c : cases) {
        selectLayer(model, middle, false, false);
        const ImageEditorDocument before = model.document.get();
        const std::int64_t lookups = retainedLayerLookups();
        const std::int64_t liveLookups = retainedLiveLookups();
        const std::int64_t listCopies = ImageEditorDocumentLayers::layerListCopies();
        ASSERT_TRUE(c.apply()) << c.edit;
        // Each copy of the list takes a count on every record: the edit makes
        // one to change and one to add its history entry to, and retaining
        // the steps copies none.
        EXPECT_LE(ImageEditorDocumentLayers::layerListCopies() - listCopies, 2) << c.edit;
        const ImageEditorDocument after = model.document.get();
        EXPECT_LE(model.undoStack.back().layerBytesOfItsOwn(), stepBytes(c.touched)) << c.edit;
        EXPECT_LE(lastSnapshot().layerBytesOfItsOwn(), stepBytes(c.touched)) << c.edit;
        std::set<QUuid> copied = copiedLayers(before, after);
        std::erase_if(copied, [&](const QUuid& id) { return !findLayer(before.layers, id); });
        EXPECT_EQ(copied, c.copied) << c.edit << ": " << copied.size() << " copied";

        const std::int64_t undoListCopies = ImageEditorDocumentLayers::layerListCopies();
        model.undo();
        EXPECT_EQ(ImageEditorDocumentLayers::layerListCopies(), undoListCopies) << c.edit << " undone";
        EXPECT_EQ(model.document.get().layers, before.layers) << c.edit;
        // A layer the edit touched comes back as a record of its own.
        EXPECT_LE(copiedLayers(before, model.document.get()).size(), c.touched) << c.edit << " undone";
        EXPECT_LE(model.redoStack.back().layerBytesOfItsOwn(), stepBytes(c.touched)) << c.edit << " undone";
        model.redo();
        EXPECT_EQ(model.document.get().layers, after.layers) << c.edit << " redone";
        EXPECT_LE(copiedLayers(after, model.document.get()).size(), c.touched) << c.edit << " redone";
        EXPECT_LE(model.undoStack.back().layerBytesOfItsOwn(), stepBytes(c.touched)) << c.edit << " redone";
        model.undo();
        // The history met every other layer where it expected it, in the
        // step it retained last or in the live document.
        EXPECT_LE(retainedLayerLookups() - lookups, std::int64_t(8 * (c.touched + 1))) << c.edit;
        // Each of the three restores asked the registry only about the live
        // bitmaps of the layers it replaced.
        EXPECT_LE(retainedLiveLookups() - liveLookups, std::int64_t(3 * c.touched)) << c.edit;
    }
}

// After an undo step every record is shared with the history: an edit that
// reads every layer by index of the writable document copies only the layer
// it writes.
TEST(ManyLayersEditSharing, ReadingEveryLayerByIndexOfTheWritableDocumentCopiesNone)
{
    const auto viewModel = manyLayersViewModel();
    ImageEditorViewModel& model = *viewModel;
    const QUuid first = model.document.get().layers.front().id;
    ASSERT_TRUE(renameLayer(model, first, QStringLiteral("Renamed")));
    const ImageEditorDocument before = model.document.get();
    std::size_t visible = 0;
    model.document.modify([&](ImageEditorDocument& document) {
        for (std::size_t i = 0; i < document.layers.size(); ++i)
            visible += document.layers[i].isVisible ? 1 : 0;
        document.layers.edit(document.layers.size() / 2).name = QStringLiteral("Written");
    });
    EXPECT_EQ(visible, before.layers.size());
    const ImageEditorDocument& after = model.document.get();
    EXPECT_EQ(copiedLayers(before, after), std::set<QUuid>{after.layers[after.layers.size() / 2].id});
}

} // namespace
} // namespace nilt
