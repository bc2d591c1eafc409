// Saving the working path, updating a saved path from it, loading a saved
// path back as a path layer, and the rename and delete rules of the list.
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorShapeContent.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "vector/ImageEditorSavedPathClipboard.h"
#include "vector/ImageEditorSavedPathLoading.h"
#include "vector/ImageEditorSavedPathOperations.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Expected texts go through the same L10n lookup as the application's strings, so the tests
// compare localized wording instead of fixed English. Keys have to stay within Latin-1.
QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }

// A path layer whose frame (20, 10) is twice its 50 × 40 image, so its
// stored anchors land on the canvas at frame origin + 2 × local.
ImageEditorLayer savedPathOperationsPathLayer(std::vector<ImageEditorPathAnchor> anchors, bool closed = true)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.pathAnchors = std::move(anchors);
    content.isPathClosed = closed;
    ImageEditorLayer layer = ImageEditorLayer::shape(QStringLiteral("Pen Path"), content, QRectF(20, 10, 50, 40));
    // The frame is replaced only after shape() has built the layer for 50 × 40 pixels. That gap
    // between frame and image gives the factor 2, which tells a conversion that scales from one
    // that merely offsets.
    layer.frame = QRectF(20, 10, 100, 80);
    return layer;
}

// Appends the layer at the top of the stack and makes it the whole selection, so it becomes the
// working path for the next call. Layers from earlier calls stay in the document.
void addAndSelect(ImageEditorViewModel& viewModel, ImageEditorLayer layer)
{
    viewModel.document.modify([&](ImageEditorDocument& document) {
        // The id is read before push_back moves the layer away.
        document.selectedLayerID = layer.id;
        document.selectedLayerIDs = {layer.id};
        document.layers.push_back(std::move(layer));
    });
}

// Each call makes a fresh id, so a test that looks the path up later has to keep the returned
// value or read the id back from the document.
ImageEditorSavedPath savedPath(const QString& name, std::vector<std::vector<ImageEditorPathAnchor>> subpaths,
                               bool closed = true)
{
    return {QUuid::createUuid(), name, std::move(subpaths), closed, false};
}

// Writes into the document directly instead of through createSavedPath, so names are taken as
// given, the selected path stays as it was and the list can be filled up to the limit.
void addPaths(ImageEditorViewModel& viewModel, std::vector<ImageEditorSavedPath> paths)
{
    viewModel.document.modify([&](ImageEditorDocument& document) {
        for (auto& path : paths)
            document.savedPaths.push_back(std::move(path));
    });
}

// The first anchor carries a control point as well, so coordinate conversion is checked on
// controls and not only on the points themselves.
const std::vector<ImageEditorPathAnchor> triangle{
    {QPointF(0, 0), std::nullopt, QPointF(10, 0)}, {QPointF(40, 0)}, {QPointF(20, 30)}};

TEST(SavedPathCapture, CreateSavesTheWorkingPathInCanvasCoordinatesWithDefaultNames)
{
    auto viewModel = test::makeViewModel(QSizeF(200, 150));
    ImageEditorViewModel& vm = *viewModel;
    addAndSelect(vm, savedPathOperationsPathLayer(triangle));
    ASSERT_TRUE(canCreateSavedPath(vm));

    const auto first = createSavedPath(vm);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name, L10n::format(QStringLiteral("imageEditor.savedPath.defaultName"), 1));
    EXPECT_FALSE(first->isVisible);
    EXPECT_TRUE(first->isClosed);
    ASSERT_EQ(first->subpaths.size(), 1u);
    // Each coordinate is 20 + 2x, 10 + 2y: the anchor (20, 30) becomes (60, 70) and the control
    // (10, 0) becomes (40, 10). A control that is absent stays absent.
    const std::vector<ImageEditorPathAnchor> expected{
        {QPointF(20, 10), std::nullopt, QPointF(40, 10)}, {QPointF(100, 10)}, {QPointF(60, 70)}};
    EXPECT_EQ(first->subpaths[0], expected) << "layer pixels scale by frame / image size";
    EXPECT_EQ(vm.document.get().selectedSavedPathID, first->id);
    EXPECT_EQ(vm.document.get().history.back().title, text("imageEditor.history.savedPathCreate"));
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.savedPathCreated"), first->name));

    // Three unnamed saves count up; a renamed second frees its number.
    const auto second = createSavedPath(vm);
    // A name of nothing but blanks counts as no name and gets a default one.
    const auto third = createSavedPath(vm, QStringLiteral("   "));
    ASSERT_TRUE(second && third);
    EXPECT_EQ(third->name, L10n::format(QStringLiteral("imageEditor.savedPath.defaultName"), 3));
    renameSavedPath(vm, second->id, QStringLiteral("Outline"));
    // With numbers 1 and 3 in use, the lowest free number is taken: 2, not 4.
    EXPECT_EQ(createSavedPath(vm)->name, L10n::format(QStringLiteral("imageEditor.savedPath.defaultName"), 2));
    const auto named = createSavedPath(vm, QStringLiteral("  Logo  "));
    EXPECT_EQ(named->name, QStringLiteral("Logo"));

    // Five paths have been saved by now, so one undo leaves four.
    vm.undo();
    EXPECT_EQ(vm.document.get().savedPaths.size(), 4u) << "each save is one undo step";
}

TEST(SavedPathCapture, CreateRefusesWithoutAUsableWorkingPathOrAtTheLimit)
{
    auto viewModel = test::makeViewModel(QSizeF(200, 150));
    ImageEditorViewModel& vm = *viewModel;
    // Counted once for all the refusals below. The helpers edit through modify(), which adds no
    // history entry, so the number has to hold to the end of the test.
    const std::size_t entries = vm.document.get().history.size();
    // A refusal returns nothing, explains itself in the status text and leaves the history alone.
    const auto refused = [&](const char* status) {
        EXPECT_FALSE(createSavedPath(vm));
        EXPECT_EQ(vm.workspace.statusText.get(), text(status));
        EXPECT_EQ(vm.document.get().history.size(), entries);
    };
    vm.document.modify([](ImageEditorDocument& document) {
        document.selectedLayerID.reset();
        document.selectedLayerIDs.clear();
    });
    refused("imageEditor.status.savedPathRequiresPath");

    ImageEditorShapeContent rectangle;
    addAndSelect(vm, ImageEditorLayer::shape(QStringLiteral("Box"), rectangle, QRectF(0, 0, 20, 20)));
    refused("imageEditor.status.savedPathRequiresPath");
    EXPECT_FALSE(canCaptureWorkingPath(vm));

    // A single anchor is no usable path; the update test below captures an open one with two.
    addAndSelect(vm, savedPathOperationsPathLayer({{QPointF(5, 5)}}, false));
    refused("imageEditor.status.savedPathRequiresPath");

    // The selected path is usable again, so only the full list can cause the last refusal.
    addAndSelect(vm, savedPathOperationsPathLayer(triangle));
    std::vector<ImageEditorSavedPath> full;
    for (int i = 0; i < ImageEditorSavedPath::maximumCount; ++i)
        full.push_back(savedPath(QStringLiteral("P%1").arg(i), {triangle}));
    addPaths(vm, std::move(full));
    // The two queries differ here: capturing asks only about the working path, while creating also
    // needs room in the list. That is why a full list can still be updated.
    EXPECT_TRUE(canCaptureWorkingPath(vm));
    EXPECT_FALSE(canCreateSavedPath(vm));
    refused("imageEditor.status.savedPathLimitReached");
}

TEST(SavedPathCapture, UpdateTakesTheWorkingPathAndKeepsIdNameAndVisibility)
{
    auto viewModel = test::makeViewModel(QSizeF(200, 150));
    ImageEditorViewModel& vm = *viewModel;
    addAndSelect(vm, savedPathOperationsPathLayer(triangle));
    const auto created = createSavedPath(vm, QStringLiteral("Shape"));
    ASSERT_TRUE(created);
    // New paths start hidden. Showing this one lets the test tell a kept visibility from one reset
    // to its default.
    ASSERT_TRUE(setSavedPathVisibility(vm, created->id, true));

    // Taken after the visibility change, so that only the update could alter the count.
    const std::size_t entries = vm.document.get().history.size();
    // A marker text: if the update without changes wrote any status, it would be overwritten.
    vm.workspace.statusText = QStringLiteral("before");
    // True means that the saved path matches the working path, not that something was edited.
    EXPECT_TRUE(updateSavedPath(vm, created->id)) << "unchanged";
    EXPECT_EQ(vm.document.get().history.size(), entries);
    EXPECT_EQ(vm.workspace.statusText.get(), QStringLiteral("before"));

    // Differs from the saved triangle in both its anchors and its closed flag, so the update has
    // to carry over both.
    addAndSelect(vm, savedPathOperationsPathLayer({{QPointF(0, 0)}, {QPointF(30, 0)}}, false));
    EXPECT_TRUE(updateSavedPath(vm, created->id));
    const ImageEditorSavedPath& updated = vm.document.get().savedPaths.front();
    EXPECT_EQ(updated.id, created->id);
    EXPECT_EQ(updated.name, QStringLiteral("Shape"));
    EXPECT_TRUE(updated.isVisible);
    EXPECT_FALSE(updated.isClosed);
    EXPECT_EQ(updated.subpaths,
              (std::vector<std::vector<ImageEditorPathAnchor>>{{{QPointF(20, 10)}, {QPointF(80, 10)}}}));
    EXPECT_EQ(vm.document.get().history.back().title, text("imageEditor.history.savedPathUpdate"));

    EXPECT_FALSE(updateSavedPath(vm, QUuid::createUuid()));
    EXPECT_EQ(vm.workspace.statusText.get(), text("imageEditor.status.savedPathMissing"));
}

TEST(SavedPathLoading, TheLayerIsFramedAroundThePathWithRoomForTheStroke)
{
    struct Case {
        QSizeF canvas;
        QPointF from, to;
        QRectF frame;
    };
    // In the first case the frame runs from 10 − 5 = 5 to 110 + 5 = 115 across and to 60 + 5 = 65
    // down, giving 110 × 60. In the second, 98 + 5 = 103 is cut to 100, which leaves a width of
    // 95.
    const Case cases[] = {
        // Stroke 3.5 pads by ceil(4.75) = 5.
        {{200, 100}, {10, 10}, {110, 60}, {5, 5, 110, 60}},
        // The padded right and bottom edges stop at the canvas.
        {{100, 50}, {10, 10}, {98, 48}, {5, 5, 95, 45}},
        // A path touching the origin starts its frame there.
        {{200, 100}, {0, 0}, {50, 40}, {0, 0, 55, 45}},
    };
    for (const Case& c : cases) {
        auto viewModel = test::makeViewModel(c.canvas);
        // Set before the layer is made, because the stroke width is worked out from the brush at
        // that moment.
        viewModel->brush.brushSize = 10.0;
        // The middle anchor is the corner between the two ends, so the path's bounds are exactly
        // the box they span.
        const auto path = savedPath(QStringLiteral("P"), {{{c.from}, {QPointF(c.to.x(), c.from.y())}, {c.to}}});
        const auto layer = pathLayerFromSavedPath(*viewModel, path);
        ASSERT_TRUE(layer);
        EXPECT_EQ(layer->frame, c.frame) << c.canvas.width() << " x " << c.canvas.height();
        const auto content = layer->shapeContent();
        ASSERT_TRUE(content);
        // Anchors are stored relative to the frame's corner: (10, 10) in a frame at (5, 5) becomes
        // (5, 5).
        EXPECT_EQ(content->pathAnchors.front().point, c.from - c.frame.topLeft());
        EXPECT_DOUBLE_EQ(content->strokeWidth, 3.5);
        EXPECT_EQ(content->fillOpacity, 0);
    }
}

// Values beyond either end are clamped: brush size 1 still gives width 1, size 1000 stops at 96,
// and opacity 0.1 is raised to 0.35.
TEST(SavedPathLoading, StrokeFollowsTheBrushAndOpacityWithinItsLimits)
{
    auto viewModel = test::makeViewModel(QSizeF(1000, 1000));
    ImageEditorViewModel& vm = *viewModel;
    const auto path = savedPath(QStringLiteral("P"), {{{QPointF(300, 300)}, {QPointF(700, 300)}, {QPointF(500, 700)}}});
    vm.brush.brushSize = 1.0;
    vm.brush.opacity = 0.1;
    auto layer = pathLayerFromSavedPath(vm, path);
    EXPECT_DOUBLE_EQ(layer->shapeContent()->strokeWidth, 1);
    EXPECT_DOUBLE_EQ(layer->shapeContent()->strokeOpacity, 0.35);
    vm.brush.brushSize = 1000.0;
    layer = pathLayerFromSavedPath(vm, path);
    EXPECT_DOUBLE_EQ(layer->shapeContent()->strokeWidth, 96);

    // A path of one anchor yields no layer, so callers have to check the result.
    EXPECT_FALSE(pathLayerFromSavedPath(vm, savedPath(QStringLiteral("Dot"), {{{QPointF(5, 5)}}}, false)));
}

TEST(SavedPathLoading, LoadPutsTheLayerAboveTheSelectedOneInItsGroupAsOneStep)
{
    auto viewModel = test::makeViewModel(QSizeF(200, 150));
    ImageEditorViewModel& vm = *viewModel;
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(200, 150));
    ImageEditorLayer inside = ImageEditorLayer::make(QStringLiteral("Inside"), QSizeF(200, 150));
    inside.groupID = group.id;
    // Both ids are copied before the layers are moved into the document.
    const QUuid insideID = inside.id;
    const QUuid groupID = group.id;
    vm.document.modify([&](ImageEditorDocument& document) {
        document.layers.push_back(std::move(inside));
        document.layers.push_back(std::move(group));
    });
    addAndSelect(vm, ImageEditorLayer::make(QStringLiteral("Top"), QSizeF(200, 150)));
    // The selection goes back to the layer inside the group while "Top" stays above it. Otherwise
    // "above the selected layer" and "on top of everything" would be the same place.
    vm.document.modify([&](ImageEditorDocument& document) {
        document.selectedLayerID = insideID;
        document.selectedLayerIDs = {insideID};
    });
    const auto path = savedPath(QStringLiteral("Outline"), {triangle});
    addPaths(vm, {path});
    // A copy, not a reference, so it still holds the old layers after the load.
    const ImageEditorDocument before = vm.document.get();

    const auto loaded = loadSavedPath(vm, path.id);
    ASSERT_TRUE(loaded);
    const ImageEditorDocument& document = vm.document.get();
    const qsizetype at = *document.selectedLayerIndex();
    EXPECT_EQ(document.layers[std::size_t(at)].id, loaded->id);
    EXPECT_EQ(document.layers[std::size_t(at - 1)].id, insideID) << "directly above the selected layer";
    EXPECT_EQ(loaded->groupID, groupID);
    EXPECT_EQ(loaded->name, QStringLiteral("Outline"));
    EXPECT_EQ(document.selectedLayerIDs, std::set<QUuid>{loaded->id});
    EXPECT_EQ(document.selectedSavedPathID, path.id);
    EXPECT_EQ(document.savedPaths.size(), 1u) << "the saved path stays";
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.savedPathLoaded"), path.name));
    vm.undo();
    EXPECT_EQ(vm.document.get().layers, before.layers);

    // With nothing selected it goes on top, outside any group.
    vm.document.modify([](ImageEditorDocument& d) {
        d.selectedLayerID.reset();
        d.selectedLayerIDs.clear();
    });
    const auto top = loadSavedPath(vm, path.id);
    ASSERT_TRUE(top);
    EXPECT_EQ(vm.document.get().layers.back().id, top->id);
    EXPECT_FALSE(top->groupID);

    const std::size_t entries = vm.document.get().history.size();
    EXPECT_FALSE(loadSavedPath(vm, QUuid::createUuid()));
    EXPECT_EQ(vm.workspace.statusText.get(), text("imageEditor.status.savedPathMissing"));
    EXPECT_EQ(vm.document.get().history.size(), entries);
}

TEST(SavedPathList, RenameTrimsAndCutsAndDeleteHandsTheSelectionOn)
{
    auto viewModel = test::makeViewModel(QSizeF(200, 150));
    ImageEditorViewModel& vm = *viewModel;
    addPaths(vm, {savedPath(QStringLiteral("A"), {triangle}), savedPath(QStringLiteral("B"), {triangle}),
                  savedPath(QStringLiteral("C"), {triangle})});
    // Reads the document at each call, so an index means whatever path is there at that time:
    // id(1) is B at first and D near the end.
    const auto id = [&](std::size_t i) { return vm.document.get().savedPaths[i].id; };
    const QUuid a = id(0), b = id(1), c = id(2);

    renameSavedPath(vm, a, QString(100, u'x'));
    EXPECT_EQ(vm.document.get().savedPaths[0].name, QString(80, u'x'));
    const std::size_t entries = vm.document.get().history.size();
    // Trimming has to come before the cut to 80. Cutting these 83 characters first would keep two
    // blanks and 78 letters, which trim to a different name and add a history entry.
    renameSavedPath(vm, a, QStringLiteral("  ") + QString(80, u'x') + QStringLiteral("\n"));
    EXPECT_EQ(vm.document.get().history.size(), entries) << "the same name after trimming is no change";

    // Deleting the selected middle path selects its follower; the selected
    // last path hands over to the new last; an unselected one leaves it.
    selectSavedPath(vm, b);
    // From A, B, C this leaves C in B's old place, and C takes the selection.
    deleteSavedPath(vm, b);
    EXPECT_EQ(vm.document.get().selectedSavedPathID, c);
    EXPECT_EQ(vm.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.savedPathDeleted"), QStringLiteral("B")));
    deleteSavedPath(vm, c);
    EXPECT_EQ(vm.document.get().selectedSavedPathID, a);
    addPaths(vm, {savedPath(QStringLiteral("D"), {triangle})});
    // D is the path deleted here, while A stays selected.
    deleteSavedPath(vm, id(1));
    EXPECT_EQ(vm.document.get().selectedSavedPathID, a);
    // With the list empty there is no path to hand over to, so the selection is cleared.
    deleteSavedPath(vm, a);
    EXPECT_FALSE(vm.document.get().selectedSavedPathID);
}

// The list is full and the id is unknown, so both refusals would apply; the status text shows
// which check comes first.
TEST(SavedPathList, DuplicateReportsTheLimitBeforeLookingTheIdUp)
{
    auto viewModel = test::makeViewModel(QSizeF(200, 150));
    std::vector<ImageEditorSavedPath> full;
    for (int i = 0; i < ImageEditorSavedPath::maximumCount; ++i)
        full.push_back(savedPath(QStringLiteral("P%1").arg(i), {triangle}));
    addPaths(*viewModel, std::move(full));
    EXPECT_FALSE(duplicateSavedPath(*viewModel, QUuid::createUuid()));
    EXPECT_EQ(viewModel->workspace.statusText.get(), text("imageEditor.status.savedPathLimitReached"));
}

} // namespace
} // namespace nilt
