#include "document/ImageEditorDocument.h"
#include "document/ImageEditorRetainedMemory.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/layers/ImageEditorLayerLookup.h"
#include "editor/ImageEditorArrivedDocumentRetaining.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "layers/ImageEditorLayerHierarchyCommands.h"
#include "layers/ImageEditorLayerLinks.h"
#include "layers/ImageEditorLayerLockCommands.h"
#include "layers/ImageEditorLayerMergeDown.h"
#include "layers/ImageEditorLayerNudge.h"
#include "layers/ImageEditorLayerRename.h"
#include "layers/ImageEditorLayerStackingOrder.h"
#include "layers/ImageEditorLayerVisibilityCommands.h"
#include "components/NiltComponentTheming.h"
#include "render/ImageEditorCompositeSource.h"
#include "document/components/NiltComponentKindTitle.h"
#include "document/ImageEditorShapeContent.h"
#include "editor/vector/ImageEditorShapeGradientEdit.h"
#include "import/ImageEditorSmartObjectPlacement.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "selection/channels/ImageEditorAlphaChannelOperations.h"
#include "support/DocumentWrites.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorPenPathContinuation.h"
#include "vector/ImageEditorShapeGradientEdits.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace nilt {
namespace {

constexpr int manyLayerCount = 1000;

// A view model of `count` one-pixel sibling layers above the starter's two.
std::shared_ptr<ImageEditorViewModel> manyLayersViewModel(int count = manyLayerCount)
{
    auto viewModel = test::makeViewModel(QSizeF(16, 16));
    ImageEditorDocument document = viewModel->document.get();
    for (int i = 0; i < count; ++i) {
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
        // Lists copied: the edit's own, and the document a merge makes its
        // composite from.
        std::int64_t listCopies = 1;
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
        {"duplicate", [&] { return duplicateSelectedLayers(model); }, {}, 1},
        {"merge down",
         [&] {
             mergeDown(model);
             return !findLayer(model.document.get().layers, middle);
         },
         {},
         2,
         2},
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
        const std::int64_t shared = ImageEditorDocumentLayers::recordsSharedByLists();
        bool applied = false;
        // One write of the document, with its history entry.
        EXPECT_EQ(test::documentWritesDuring(model, [&] { applied = c.apply(); }), 1) << c.edit;
        ASSERT_TRUE(applied) << c.edit;
        // Each copy of the list takes a count on every record: the edit makes
        // one to change, its history entry goes into that one, and retaining
        // the steps copies none.
        EXPECT_LE(ImageEditorDocumentLayers::layerListCopies() - listCopies, c.listCopies) << c.edit;
        // Nor does a planned list (a group made, layers deleted) replace a
        // copy of the live one: the edit's list takes a count on each layer
        // once, whichever way it was made.
        EXPECT_LE(ImageEditorDocumentLayers::recordsSharedByLists() - shared,
                  c.listCopies * std::int64_t(before.layers.size()))
            << c.edit;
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

// The history walks a document's layers only to retain one it has not
// retained unwritten, and then only those between the layers kept on either
// side of its writes: an edit walks the layers it touched (its history
// entry's document; its step is the document the entry before retained), an
// undo and a redo none (the document each replaces is the one the history
// retained last, and the next edit's step is the one given back), and each
// restore matches against the live layers only those the step touched. The
// composite's notes look at those layers alone too. Whatever the size of the
// stack, and every step undone and redone again gives each document back.
TEST(ManyLayersEditSharing, AnEditAndItsUndoAndRedoWalkOnlyTheLayersItTouched)
{
    for (const int count : {200, 2000}) {
        const auto viewModel = manyLayersViewModel(count);
        ImageEditorViewModel& model = *viewModel;
        const auto& layers = model.document.get().layers;
        const QUuid middle = layers[layers.size() / 2].id;
        const QUuid next = layers[layers.size() / 2 + 1].id;
        selectLayer(model, middle, false, false);
        model.resetHistorySnapshots();
        (void)model.currentImage();
        struct Case {
            const char* edit;
            std::function<bool()> apply;
            std::int64_t touched; // layers written, added, removed or moved
        };
        const Case cases[] = {
            {"rename", [&] { return renameLayer(model, middle, QStringLiteral("Renamed")); }, 1},
            {"nudge", [&] { return nudgeSelectedLayers(model, 1, 0); }, 1},
            {"reorder",
             [&] {
                 return reorderLayers(
                     model, {middle},
                     ImageEditorLayerDropTarget{.layerID = next, .placement = ImageEditorLayerDropPlacement::above});
             },
             2},
            {"group", [&] { return groupSelectedLayers(model); }, 2},
            {"delete", [&] { return deleteSelectedLayers(model); }, 1},
            {"duplicate", [&] { return duplicateSelectedLayers(model); }, 1},
            {"merge down",
             [&] {
                 mergeDown(model);
                 return !findLayer(model.document.get().layers, middle);
             },
             2},
        };
        std::vector<ImageEditorDocumentLayers> states{layers};
        for (const Case& c : cases) {
            selectLayer(model, middle, false, false);
            std::int64_t walked = retainedLayersWalked();
            std::int64_t looked = ImageEditorCompositeSource::layersLookedAtOnThisThread();
            ASSERT_TRUE(c.apply()) << c.edit;
            EXPECT_LE(retainedLayersWalked() - walked, c.touched) << c.edit << " of " << count;
            EXPECT_LE(ImageEditorCompositeSource::layersLookedAtOnThisThread() - looked, 4 * c.touched)
                << c.edit << " of " << count;
            states.push_back(layers);
            for (const bool undoing : {true, false, true, false}) {
                walked = retainedLayersWalked();
                const std::int64_t matched = retainedLayersMatched();
                looked = ImageEditorCompositeSource::layersLookedAtOnThisThread();
                undoing ? model.undo() : model.redo();
                const char* step = undoing ? " undone" : " redone";
                EXPECT_EQ(retainedLayersWalked() - walked, 0) << c.edit << step;
                EXPECT_LE(retainedLayersMatched() - matched, c.touched) << c.edit << step << " of " << count;
                EXPECT_LE(ImageEditorCompositeSource::layersLookedAtOnThisThread() - looked, 4 * c.touched)
                    << c.edit << step << " of " << count;
                EXPECT_EQ(layers, states[states.size() - (undoing ? 2 : 1)]) << c.edit << step;
            }
        }
        for (std::size_t back = states.size() - 1; back > 0; --back) {
            model.undo();
            EXPECT_EQ(layers, states[back - 1]) << back << " undone of " << count;
        }
        for (std::size_t ahead = 1; ahead < states.size(); ++ahead) {
            model.redo();
            EXPECT_EQ(layers, states[ahead]) << ahead << " redone of " << count;
        }
    }
}

// The serial of a record made now: each record takes the next, so the
// records made between two of these are their difference less one.
std::uint64_t recordSerialNow() { return ImageEditorDocumentLayers::Node(ImageEditorLayer{}).serial; }

// An edit of half a stack and its undo and redo, with the document held
// elsewhere as the window's views hold it: each makes a record of each layer
// it changes and no more (an undo's restore copied every live record it
// replaced before reading its bitmaps), and the history asks the registry
// about none of the bitmaps those layers kept as they were. Nor does an
// undo look up those layers by id: it meets each changed layer's live record
// where it walks.
TEST(ManyLayersEditSharing, AnEditOfHalfTheStackAndItsUndoMakeOnlyTheRecordsOfThoseLayers)
{
    const auto viewModel = manyLayersViewModel();
    ImageEditorViewModel& model = *viewModel;
    const auto& layers = model.document.get().layers;
    model.document.modify([&](ImageEditorDocument& document) {
        document.selectedLayerIDs.clear();
        for (std::size_t i = document.layers.size() / 2; i < document.layers.size(); ++i)
            document.selectedLayerIDs.insert(document.layers[i].id);
        document.selectedLayerID = document.layers.back().id;
    });
    const std::int64_t half = std::int64_t(model.document.get().selectedLayerIDs.size());
    // The first step retains every layer.
    ASSERT_TRUE(renameLayer(model, layers.front().id, QStringLiteral("First")));
    model.undo();
    struct Case {
        const char* edit;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"hide", [&] { hideSelectedLayers(model); }},
        {"lock", [&] { setLockOfSelectedLayers(model, ImageEditorLayerLockKind::position, true); }},
        {"nudge", [&] { ASSERT_TRUE(nudgeSelectedLayers(model, 1, 0)); }},
    };
    for (const Case& c : cases) {
        const ImageEditorDocument before = model.document.get();
        std::uint64_t made = recordSerialNow();
        const std::int64_t registered = retainedRegistrations();
        c.apply();
        // A record of each layer, and its skeleton in the history.
        EXPECT_LE(std::int64_t(recordSerialNow() - made - 1), 2 * half + 8) << c.edit;
        EXPECT_LE(retainedRegistrations() - registered, 4) << c.edit;
        const ImageEditorDocument after = model.document.get();
        ASSERT_NE(after.layers, before.layers) << c.edit;
        for (const bool undoing : {true, false, true}) {
            const ImageEditorDocument held = model.document.get();
            made = recordSerialNow();
            const std::int64_t lookups = retainedLayerLookups();
            undoing ? model.undo() : model.redo();
            const char* step = undoing ? " undone" : " redone";
            EXPECT_LE(std::int64_t(recordSerialNow() - made - 1), half + 8) << c.edit << step;
            // (A redo retains the records the undo made, found in the
            // history's table of records.)
            if (undoing) {
                EXPECT_LE(retainedLayerLookups() - lookups, 8) << c.edit << step;
            }
            EXPECT_EQ(layers, undoing ? before.layers : after.layers) << c.edit << step;
        }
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

// Edits of one layer or a few, wherever their operations live, among a few
// hundred layers: each copies only the records of the layers it changes,
// however many it looks at, the drag of a gradient handle on every tick too.
TEST(ManyLayersEditSharing, EditsOfAFewLayersAmongManyCopyOnlyThose)
{
    const auto viewModel = test::makeViewModel(QSizeF(400, 300));
    ImageEditorViewModel& model = *viewModel;
    const auto add = [&](ImageEditorLayer layer, std::optional<QUuid> parent = std::nullopt) {
        layer.groupID = parent;
        const QUuid id = layer.id;
        model.document.modify([&](ImageEditorDocument& document) { document.layers.push_back(std::move(layer)); });
        return id;
    };
    const auto select = [&](const QUuid& id) {
        model.document.modify([&](ImageEditorDocument& document) {
            document.selectedLayerID = id;
            document.selectedLayerIDs = {id};
        });
    };
    for (int i = 0; i < 300; ++i)
        add(ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(1, 1)));

    // An open path in canvas pixels, stored as the path tools store it.
    const auto addPath = [&](std::vector<ImageEditorPathAnchor> anchors) {
        ImageEditorShapeContent content;
        content.kind = ImageEditorShapeKind::path;
        content.strokeWidth = 2;
        content.pathAnchors = anchors;
        const QUuid id = add(ImageEditorLayer::shape(QStringLiteral("Path"), content, QRectF(0, 0, 400, 300)));
        model.document.modify([&](ImageEditorDocument& document) {
            storeCanvasPathSubpaths(document, qsizetype(document.layers.size()) - 1, content, {anchors});
        });
        return id;
    };
    const auto corner = [](double x, double y) { return ImageEditorPathAnchor{QPointF(x, y), {}, {}}; };
    const QUuid continued = addPath({corner(20, 20), corner(60, 20)});
    const QUuid joined = addPath({corner(200, 200), corner(240, 200)});

    ImageEditorShapeContent gradientShape;
    ImageEditorGradientFillContent gradient;
    gradient.colorStops = std::vector{ImageEditorGradientColorStop::fromColor(0, RGBAColor{1, 0, 0, 1}),
                                      ImageEditorGradientColorStop::fromColor(1, RGBAColor{0, 0, 1, 1})};
    gradientShape.fillGradient = gradient;
    const QUuid shaded =
        add(ImageEditorLayer::shape(QStringLiteral("Shape"), gradientShape, QRectF(100, 100, 200, 100)));

    ImageEditorLayer overlaid = ImageEditorLayer::make(QStringLiteral("Overlaid"), QSizeF(200, 100));
    overlaid.style.edit().effectsEnabled = true;
    overlaid.style.edit().gradientOverlayEnabled = true;
    const QUuid overlay = add(overlaid);

    ImageEditorLayer componentGroup =
        ImageEditorLayer::group(localizedTitle(NiltComponentKind::card), QSizeF(400, 300));
    componentGroup.niltComponentInstance =
        NiltComponentInstance{NiltComponentKind::card, NiltComponentTheme::native, {}, {}};
    const QUuid component = add(componentGroup);
    ImageEditorShapeContent red;
    red.fillColor = RGBAColor{1, 0, 0, 1};
    const QUuid themed = add(ImageEditorLayer::shape(QStringLiteral("Fill"), red, QRectF(0, 0, 40, 20)), component);

    QImage pixels(4, 4, workingFormat);
    pixels.fill(Qt::green);
    ASSERT_TRUE(
        insertEmbeddedSmartObjectLayer(model, PlatformImage(pixels), QStringLiteral("a.png"), QStringLiteral("Place")));
    const QUuid smartObject = model.document.get().layers.back().id;
    const QUuid source = model.document.get().layers.back().smartObjectContent()->sourceID;

    model.document.modify([](ImageEditorDocument& document) {
        document.selection = ImageEditorSelection::fromRect(QRectF(10, 10, 50, 40));
    });
    ImageEditorAlphaChannelOperations::saveSelectionAsAlphaChannel(model);
    ASSERT_EQ(model.document.get().alphaChannels.size(), 1u);
    const QUuid channel = model.document.get().alphaChannels.front().id;

    struct Case {
        const char* edit;
        std::function<bool()> apply;
        std::set<QUuid> copied;
    };
    const Case cases[] = {
        {"pen path join",
         [&] {
             select(continued);
             return beginPenPathContinuation(model, QPointF(60, 20))
                    && joinPenPathAtEndpoint(model, QPointF(200, 200), std::nullopt);
         },
         {continued}},
        {"gradient handle drag",
         [&] {
             select(shaded);
             if (!beginShapeGradientHandleDrag(model, ImageEditorShapeGradientHandle::end))
                 return false;
             for (int step = 1; step <= 3; ++step)
                 updateShapeGradientHandleDrag(model, ImageEditorShapeGradientHandle::end, false,
                                               QPointF(300, 150 + 10 * step));
             commitShapeGradientEdit(model);
             return true;
         },
         {shaded}},
        {"gradient overlay axis drag",
         [&] {
             select(overlay);
             if (!beginGradientOverlayAxisEdit(model))
                 return false;
             for (int step = 1; step <= 3; ++step)
                 updateGradientOverlayAxisEdit(model, false, QPointF(150, 40 + 10 * step));
             finishGradientOverlayAxisEdit(model);
             return true;
         },
         {overlay}},
        {"component theming",
         [&] {
             select(component);
             applyThemeToSelectedComponent(model);
             return true;
         },
         {component, themed}},
        {"smart object contents",
         [&] {
             QImage other(4, 4, workingFormat);
             other.fill(Qt::blue);
             return succeeded(
                 replaceSmartObjectContents(model, PlatformImage(other), QStringLiteral("b.png"), {source}));
         },
         {smartObject}},
        {"smart object placement",
         [&] {
             return insertEmbeddedSmartObjectLayer(model, PlatformImage(pixels), QStringLiteral("c.png"),
                                                   QStringLiteral("Place"))
                 .has_value();
         },
         {}},
        {"alpha channel invert",
         [&] {
             ImageEditorAlphaChannelOperations::invertAlphaChannel(model, channel);
             return true;
         },
         {}},
        {"alpha channel to layer mask",
         [&] {
             select(themed);
             ImageEditorAlphaChannelOperations::applyAlphaChannelToLayerMask(model, channel);
             return model.document.get().layers[*model.document.get().layers.indexOf(themed)].mask.has_value();
         },
         {themed}},
    };
    for (const Case& c : cases) {
        // Every record shared with the history, as after any edit.
        const ImageEditorDocument before = model.document.get();
        const std::size_t steps = model.undoStack.size();
        ASSERT_TRUE(c.apply()) << c.edit;
        ASSERT_GT(model.undoStack.size(), steps) << c.edit;
        std::set<QUuid> copied = copiedLayers(before, model.document.get());
        std::erase_if(copied, [&](const QUuid& id) { return !findLayer(before.layers, id); });
        EXPECT_EQ(copied, c.copied) << c.edit << ": " << copied.size() << " copied";
    }
    EXPECT_FALSE(findLayer(model.document.get().layers, joined)) << "the joined path became part of the other";
}

// Strokes on a layer above ten or ten thousand one-pixel layers: after the
// first, each keeps what it touched, whatever lies beneath. The stroke's edit
// names its working copy of the list before writing the painted layer, so
// the list its history entry's document comes from is one further back than
// the last one named: found there, the entry shares every other layer's
// place in the list the step before retained, where it walked all of them
// and kept a pointer to each. The document arrives whole, assigned at once:
// the history's first copy of it is made on a worker, so the first stroke
// walks and copies on the window's thread no more layers above ten
// thousand than above ten (it walked and copied all ten thousand).
TEST(ManyLayersEditSharing, EveryStrokeKeepsWhatItTouchedWhateverLiesBeneath)
{
    struct Kept {
        std::int64_t walked = 0;
        std::size_t entryBytes = 0;
        std::int64_t firstWalked = 0;
        std::int64_t firstSkeletons = 0;
    };
    const auto strokesAbove = [](int small) {
        const auto viewModel = test::makeViewModel(QSizeF(256, 256));
        ImageEditorViewModel& model = *viewModel;
        ImageEditorDocument document = model.document.get();
        document.layers.clear();
        for (int i = 0; i < small; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Dot %1").arg(i), QSizeF(1, 1));
            layer.image.bitmap.fill(QColor::fromHsv(i % 360, 200, 200));
            layer.frame = QRectF((i * 37) % 256, (i * 101) % 256, 1, 1);
            document.layers.push_back(std::move(layer));
        }
        ImageEditorLayer top = ImageEditorLayer::make(QStringLiteral("Paint"), QSizeF(256, 256));
        top.image.bitmap.fill(QColor(200, 210, 220));
        document.selectedLayerID = top.id;
        document.selectedLayerIDs = {top.id};
        document.layers.push_back(std::move(top));
        model.document = std::move(document);
        model.tool.selectedTool = ImageEditorTool::brush;
        Kept most;
        EXPECT_TRUE(test::waitUntil([&] { return !isArrivedDocumentBeingRetained(model); }));
        for (int i = 0; i < 4; ++i) {
            const QPointF at(30 + 50 * i, 60);
            const std::int64_t walked = retainedLayersWalked();
            const std::int64_t skeletons = retainedSkeletonsMade();
            commitPaintStroke(model,
                              {{at, std::nullopt, std::nullopt}, {at + QPointF(25, 0), std::nullopt, std::nullopt}},
                              ImageEditorPaintStrokeTool::brush);
            EXPECT_EQ(model.undoStack.size(), std::size_t(i + 1));
            if (i == 0) {
                most.firstWalked = retainedLayersWalked() - walked;
                most.firstSkeletons = retainedSkeletonsMade() - skeletons;
                continue;
            }
            const ImageEditorRetainedDocument& entry =
                model.historySnapshots.at(model.document.get().history.back().id);
            most.walked = std::max(most.walked, retainedLayersWalked() - walked);
            most.entryBytes = std::max(most.entryBytes, entry.layerBytesOfItsOwn());
            // The step is the entry before's document, shared whole.
            EXPECT_EQ(model.undoStack.back().layerBytesOfItsOwn(), 0U) << small << " layers, stroke " << i;
        }
        return most;
    };
    const Kept few = strokesAbove(10);
    const Kept many = strokesAbove(10000);
    // One layer walked, the painted one, in either.
    EXPECT_EQ(few.walked, 1);
    EXPECT_EQ(many.walked, few.walked);
    // Above ten, the first stroke copies every layer itself, as few as they
    // are; above ten thousand, the one it painted.
    EXPECT_LE(many.firstWalked, few.firstWalked);
    EXPECT_LE(many.firstSkeletons, few.firstSkeletons);
    EXPECT_LE(many.firstSkeletons, 1);
    // Beyond the painted layer's record, the entry's list holds of its own
    // no more than the pointers of the stretch of layers it cut (512 at
    // most): the rest it shares, where a list of its own was 160 KB.
    const std::size_t cutRun = 512 * 2 * sizeof(void*) + 64 * sizeof(void*);
    EXPECT_LE(many.entryBytes, few.entryBytes + cutRun);
}

} // namespace
} // namespace nilt
