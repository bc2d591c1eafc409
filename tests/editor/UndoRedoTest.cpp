// Undo and redo of whole documents, theme states beside them, and the live
// edits that undo cancels and whose redo history is parked.

#include "EditorTestSupport.h"

#include "adjustments/ImageEditorAdjustmentSelection.h"
#include "adjustments/ImageEditorDestructiveAdjustments.h"
#include "document/ImageEditorRetainedMemory.h"
#include "document/NiltCanvasDraft.h"
#include "document/filters/ImageEditorSmartFilter.h"
#include "editor/layers/ImageEditorLayerPropertyTransactions.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "editor/paint/ImageEditorGradientOverlayEdits.h"
#include "filters/ImageEditorDestructiveFilters.h"
#include "filters/ImageEditorFilterSelection.h"
#include "paint/ImageEditorPaintBucket.h"
#include "paint/ImageEditorGradientDrag.h"
#include "paint/ImageEditorPaintStrokeCommit.h"
#include "selection/ImageEditorSelectionFill.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "platform/L10n.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

namespace nilt {
namespace {

using test::EditorFixture;
using test::selectedName;
using Gesture = ImageEditorLiveEditState::Gesture;

TEST(UndoRedo, RecordingAfterAnUndoEmptiesBothRedoStacks)
{
    EditorFixture f;
    f.rename(QStringLiteral("a"));
    f.rename(QStringLiteral("b"));
    f.viewModel.undo();
    ASSERT_EQ(f.viewModel.redoStack.size(), 1u);
    ASSERT_EQ(f.viewModel.undoTransactionState.redoThemes.size(), 1u);
    f.rename(QStringLiteral("c"));
    EXPECT_TRUE(f.viewModel.redoStack.empty());
    EXPECT_TRUE(f.viewModel.undoTransactionState.redoThemes.empty());
    EXPECT_FALSE(f.viewModel.canRedo());
}

TEST(UndoRedo, UndoWithNothingToUndoChangesNothing)
{
    EditorFixture f;
    f.viewModel.workspace.statusText = QStringLiteral("unchanged");
    const ImageEditorDocument before = f.doc();
    const auto selectedEntry = f.viewModel.documentLevel.selectedHistoryEntryID.get();
    EXPECT_FALSE(f.viewModel.canUndo());
    f.viewModel.undo();
    f.viewModel.redo();
    EXPECT_EQ(f.doc(), before);
    EXPECT_EQ(f.viewModel.workspace.statusText.get(), QStringLiteral("unchanged"));
    EXPECT_EQ(f.viewModel.documentLevel.selectedHistoryEntryID.get(), selectedEntry);
}

TEST(UndoRedo, UndoThenRedoRestoresTheDocumentAndTheHistoryItCarries)
{
    EditorFixture f;
    const QString originalName = selectedName(f.doc());
    f.rename(QStringLiteral("painted"));
    const ImageEditorDocument edited = f.doc();
    f.viewModel.undo();
    EXPECT_EQ(selectedName(f.doc()), originalName);
    EXPECT_EQ(f.doc().history.size(), 1u);
    EXPECT_EQ(f.viewModel.documentLevel.selectedHistoryEntryID.get(), f.doc().history.back().id);
    f.viewModel.redo();
    EXPECT_EQ(f.doc(), edited);
    EXPECT_EQ(f.viewModel.documentLevel.selectedHistoryEntryID.get(), edited.history.back().id);
    EXPECT_EQ(f.viewModel.workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.ready"), f.viewModel.canvasSizeText(),
                           f.viewModel.zoomPercentText()));
}

TEST(UndoRedo, ViewFlagsStayWithTheWindowButGuideLockAndGridSpacingComeFromTheStep)
{
    EditorFixture f;
    f.edit(QStringLiteral("guides"), [](ImageEditorDocument& d) {
        d.areGuidesLocked = true;
        d.gridSpacing = 50;
    });
    // The window's view flags change without an undo step.
    f.viewModel.document.modify([](ImageEditorDocument& d) {
        d.isGridVisible = true;
        d.areRulersVisible = false;
        d.areSelectionEdgesVisible = false;
    });
    f.viewModel.undo();
    EXPECT_TRUE(f.doc().isGridVisible);
    EXPECT_FALSE(f.doc().areRulersVisible);
    EXPECT_FALSE(f.doc().areSelectionEdgesVisible);
    EXPECT_FALSE(f.doc().areGuidesLocked);
    EXPECT_EQ(f.doc().gridSpacing, 32);
}

TEST(UndoRedo, AStepComesBackInOneWriteOfTheDocument)
{
    // Every write copies the document whole, which a long stack pays for:
    // the window's view flags and the reconciled selection go in with it.
    EditorFixture f;
    f.rename(QStringLiteral("renamed"));
    int writes = 0;
    const PublishedSubscription subscription =
        f.viewModel.document.subscribe([&](const ImageEditorDocument&) { ++writes; });
    for (const bool undoing : {true, false}) {
        writes = 0;
        undoing ? f.viewModel.undo() : f.viewModel.redo();
        EXPECT_EQ(writes, 1) << (undoing ? "undo" : "redo");
    }
}

TEST(UndoRedo, ThemeStateTravelsWithTheStepAndAMissingOneKeepsTheCurrentTheme)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    vm.workspace.niltComponentTheme = NiltComponentTheme::glassmorphism;
    f.rename(QStringLiteral("a"));
    vm.workspace.niltComponentTheme = NiltComponentTheme::denseAdmin;
    vm.undo();
    EXPECT_EQ(vm.workspace.niltComponentTheme.get(), NiltComponentTheme::glassmorphism);
    vm.redo();
    EXPECT_EQ(vm.workspace.niltComponentTheme.get(), NiltComponentTheme::denseAdmin);

    vm.undoTransactionState.undoThemes.clear();
    vm.undo();
    EXPECT_EQ(vm.workspace.niltComponentTheme.get(), NiltComponentTheme::denseAdmin);
}

TEST(UndoRedo, PopUndoStateDropsTheStepButNotTheRedoHistory)
{
    EditorFixture f;
    f.rename(QStringLiteral("a"));
    f.viewModel.undo();
    f.viewModel.recordUndoStep();
    EXPECT_TRUE(f.viewModel.popUndoState());
    EXPECT_TRUE(f.viewModel.redoStack.empty());
    f.viewModel.undoStack.clear();
    f.viewModel.undoTransactionState.undoThemes = {ImageEditorNiltThemeUndoState{}};
    EXPECT_FALSE(f.viewModel.popUndoState());
    EXPECT_TRUE(f.viewModel.undoTransactionState.undoThemes.empty());
}

TEST(UndoRedo, UndoDuringAGradientOverlayStopDragRollsItBackAndReturnsTheRedoHistory)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    f.rename(QStringLiteral("a"));
    f.rename(QStringLiteral("b"));
    vm.undo();
    const ImageEditorDocument beforeDrag = f.doc();
    const std::vector<ImageEditorRetainedDocument> redoBefore = vm.redoStack;
    const std::size_t undoDepth = vm.undoStack.size();

    // As the drag's start does: open the transaction, then mark the drag.
    vm.gradientOverlayStopStep.open(vm, gradientOverlayStopGesture);
    vm.liveEdit.editingGradientOverlayStopLayerID = f.doc().layers.back().id;
    vm.document.modify([](ImageEditorDocument& d) { d.layers.editBack().opacity = 0.25; });
    EXPECT_TRUE(vm.redoStack.empty());
    EXPECT_TRUE(vm.canRedo());

    vm.undo();
    EXPECT_EQ(f.doc(), beforeDrag);
    EXPECT_EQ(vm.redoStack, redoBefore);
    EXPECT_EQ(vm.undoStack.size(), undoDepth);
    EXPECT_FALSE(vm.gradientOverlayStopStep.isOpen());
    EXPECT_TRUE(vm.liveEdit.isAtRest());
}

TEST(UndoRedo, RedoDuringAnOpacitySliderGestureOnlyCancelsIt)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    f.rename(QStringLiteral("a"));
    const ImageEditorDocument beforeGesture = f.doc();
    // What opening an opacity transaction does: open its step, mark it open.
    ImageEditorLayerPropertyTransactionState& state = *vm.layerPropertyTransactionState;
    state.activeLayerOpacityStep.open(vm, layerPropertyGesture);
    state.activeLayerOpacityEdit = ImageEditorLayerOpacityEditKind::opacity;
    state.activeLayerOpacityTargetIDs = {f.doc().layers.back().id};
    vm.document.modify([](ImageEditorDocument& d) { d.layers.editBack().opacity = 0.5; });
    ASSERT_TRUE(vm.canRedo());

    vm.redo();
    EXPECT_EQ(f.doc(), beforeGesture);
    EXPECT_FALSE(isLayerPropertyTransactionActive(vm));
    EXPECT_EQ(vm.undoStack.size(), 1u);
    EXPECT_FALSE(vm.canRedo());
}

TEST(UndoRedo, SliderGestureThatChangedItsLayerKeepsOneStepAndOneEntry)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    ImageEditorLayerPropertyTransactionState& state = *vm.layerPropertyTransactionState;
    vm.recordUndoStep();
    state.activeLayerOpacityEdit = ImageEditorLayerOpacityEditKind::fillOpacity;
    state.activeLayerOpacityTargetIDs = {f.doc().layers.back().id};
    vm.document.modify([](ImageEditorDocument& d) { d.layers.editBack().fillOpacity = 0.5; });
    finishLayerPropertyTransactions(vm);
    EXPECT_EQ(vm.undoStack.size(), 1u);
    EXPECT_EQ(f.doc().history.back().title, L10n::string(QStringLiteral("imageEditor.history.layerFillOpacity")));
    EXPECT_FALSE(isLayerPropertyTransactionActive(vm));
}

// A transform gesture that ends without a real change leaves the undo stack
// as it was and gives back the redo history parked at its start.
TEST(UndoRedo, TransformGesturesBelowTheirToleranceAreCancelled)
{
    struct Case {
        const char* name;
        std::optional<double> degrees; // rotation; nothing for a resize
        double frameShift;
        bool commits;
    };
    const Case cases[] = {
        {"rotation of 0.01 degrees", 0.01, 0, false}, {"rotation without a preview angle", std::nullopt, -1, false},
        {"rotation of 0.02 degrees", 0.02, 0, true},  {"resize by 1e-9", std::nullopt, 1e-9, false},
        {"resize by 1e-6", std::nullopt, 1e-6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        ImageEditorViewModel& vm = f.viewModel;
        f.rename(QStringLiteral("a"));
        vm.undo();
        const std::vector<ImageEditorRetainedDocument> parked = vm.redoStack;
        const QUuid id = f.doc().layers.back().id;
        const bool rotating = c.degrees.has_value() || c.frameShift < 0;
        const ImageEditorLiveGesture& gesture = rotating ? layerRotationGesture : layerResizeGesture;
        ASSERT_TRUE(vm.beginTransformUndoTransaction(gesture));
        EXPECT_FALSE(vm.beginTransformUndoTransaction(gesture));
        if (rotating) {
            vm.liveEdit.rotatingLayerIDs = {id};
            vm.liveEdit.rotatingPreviewDegrees = c.degrees;
        } else {
            vm.liveEdit.resizingLayerIDs = {id};
            vm.liveEdit.resizingOriginalFrames[id] = f.doc().layers.back().frame;
            vm.document.modify([&](ImageEditorDocument& d) { d.layers.editBack().frame.translate(c.frameShift, 0); });
        }
        if (rotating)
            finishLayerRotate(vm);
        else
            finishLayerResize(vm);
        EXPECT_FALSE(vm.isTransformUndoTransactionOpen());
        EXPECT_TRUE(vm.liveEdit.isAtRest());
        EXPECT_EQ(vm.undoStack.size(), c.commits ? 1u : 0u);
        EXPECT_EQ(vm.redoStack, c.commits ? std::vector<ImageEditorRetainedDocument>{} : parked);
    }
}

TEST(UndoRedo, PendingPenPathTakesUndoAndRedoAwayFromTheDocuments)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    f.rename(QStringLiteral("a"));
    vm.readouts.pendingPenPathAnchors = {ImageEditorPathAnchor{QPointF(1, 1), {}, {}},
                                         ImageEditorPathAnchor{QPointF(2, 2), {}, {}}};
    vm.readouts.pendingPenContinuationInitialAnchorCount = 2;
    EXPECT_FALSE(vm.canUndo());
    vm.undo();
    EXPECT_EQ(vm.readouts.pendingPenPathAnchors.get().size(), 2u);
    EXPECT_EQ(selectedName(f.doc()), QStringLiteral("a"));

    vm.readouts.pendingPenContinuationInitialAnchorCount = 0;
    ASSERT_TRUE(vm.canUndo());
    vm.undo();
    EXPECT_EQ(vm.readouts.pendingPenPathAnchors.get().size(), 1u);
    EXPECT_TRUE(vm.canRedo());
    vm.redo();
    EXPECT_EQ(vm.readouts.pendingPenPathAnchors.get().size(), 2u);
    EXPECT_EQ(selectedName(f.doc()), QStringLiteral("a"));
}

TEST(UndoRedo, RedoIsOfferedWhileAPathAnchorDragIsOpen)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    vm.beginPathAnchorMoveUndoTransaction();
    vm.liveEdit.movingPathAnchorOriginalLayerID = f.doc().layers.back().id;
    EXPECT_TRUE(vm.redoStack.empty());
    EXPECT_TRUE(vm.canRedo());
    vm.redo(); // cancels the drag, and nothing more
    EXPECT_FALSE(vm.isPathAnchorMoveUndoTransactionActive);
    EXPECT_TRUE(vm.undoStack.empty());
    EXPECT_TRUE(vm.liveEdit.isAtRest());
}

// After a restore the selection names only layers that exist.
TEST(UndoRedo, SelectionIsReconciledWithTheRestoredLayers)
{
    struct Case {
        const char* name;
        int primary; // index into the added layers, -1 for none
        std::set<int> selected; // indices into the added layers
        bool primaryHasMask;
        int expectedPrimary; // -1: the top layer of the document
        std::set<int> expectedSelected;
        bool expectedMaskEditing;
    };
    // Layers 0..2 are added above the starter layers; the step restored has
    // layer 1 removed.
    const Case cases[] = {
        {"kept primary with a mask", 2, {0, 1, 2}, true, 2, {0, 2}, true},
        {"kept primary without a mask", 2, {2}, false, 2, {2}, false},
        {"removed primary, others selected", 1, {0, 1}, false, 0, {0}, false},
        {"removed primary, none left", 1, {1}, false, -1, {-1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f;
        ImageEditorViewModel& vm = f.viewModel;
        std::vector<QUuid> ids;
        vm.document.modify([&](ImageEditorDocument& d) {
            for (int i = 0; i < 3; ++i) {
                ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer"), QSizeF(8, 6));
                if (i == c.primary && c.primaryHasMask)
                    layer.setMask(test::solidImage(8, 6));
                ids.push_back(layer.id);
                d.layers.push_back(layer);
            }
        });
        ImageEditorDocument restored = f.doc();
        restored.layers.eraseIf([&](const ImageEditorLayer& l) { return l.id == ids[1]; });
        restored.selectedLayerID = c.primary < 0 ? std::nullopt : std::optional<QUuid>(ids[std::size_t(c.primary)]);
        restored.selectedLayerIDs.clear();
        for (int i : c.selected)
            restored.selectedLayerIDs.insert(ids[std::size_t(i)]);
        vm.readouts.isEditingLayerMask = true;
        vm.applyHistoryDocumentKeepingViewOptions(restored);
        vm.reconcileSelectionAfterHistoryRestore();

        const QUuid top = f.doc().layers.back().id;
        const QUuid expectedPrimary = c.expectedPrimary < 0 ? top : ids[std::size_t(c.expectedPrimary)];
        EXPECT_EQ(f.doc().selectedLayerID, expectedPrimary);
        std::set<QUuid> expected;
        for (int i : c.expectedSelected)
            expected.insert(i < 0 ? top : ids[std::size_t(i)]);
        EXPECT_EQ(f.doc().selectedLayerIDs, expected);
        EXPECT_EQ(vm.readouts.isEditingLayerMask.get(), c.expectedMaskEditing);
    }
}

// A restored selection whose layers are all there stays as it is, found so
// in a few searches of the stack rather than one for each selected layer.
TEST(UndoRedo, AWholeRestoredSelectionIsFoundInAFewSearches)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    std::set<QUuid> ids;
    vm.document.modify([&](ImageEditorDocument& d) {
        for (int i = 0; i < 300; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer %1").arg(i), QSizeF(8, 6));
            ids.insert(layer.id);
            d.layers.push_back(layer);
        }
    });
    ImageEditorDocument restored = f.doc();
    restored.selectedLayerIDs = ids;
    restored.selectedLayerID = restored.layers[restored.layers.size() / 2].id;
    vm.applyHistoryDocumentKeepingViewOptions(restored);
    const std::int64_t searches = ImageEditorDocumentLayers::searchesMade();
    vm.reconcileSelectionAfterHistoryRestore();
    EXPECT_LE(ImageEditorDocumentLayers::searchesMade() - searches, 4);
    EXPECT_EQ(f.doc().selectedLayerIDs, ids);
    EXPECT_EQ(f.doc().selectedLayerID, restored.selectedLayerID);
}

TEST(UndoRedo, ACanvasSizeChangeMovesTheResizeTargets)
{
    EditorFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    f.edit(QStringLiteral("grow"), [](ImageEditorDocument& d) { d.canvasSize = QSizeF(12.5, 7.4); });
    vm.readouts.targetImageWidth = 99;
    vm.undo();
    EXPECT_EQ(vm.readouts.targetImageWidth.get(), 8);
    vm.redo();
    EXPECT_EQ(vm.readouts.targetImageWidth.get(), 13);
    EXPECT_EQ(vm.readouts.targetCanvasHeight.get(), 7);
}

TEST(UndoRedo, ResettingTheHistoryKeepsTheQuickMaskOriginOnlyForAWholeCanvasSelection)
{
    for (const bool wholeCanvas : {true, false}) {
        SCOPED_TRACE(wholeCanvas ? "whole canvas" : "part of the canvas");
        EditorFixture f;
        ImageEditorViewModel& vm = f.viewModel;
        vm.document.modify([&](ImageEditorDocument& d) {
            d.selection = ImageEditorSelection::fromRect(wholeCanvas ? QRectF(0, 0, 8, 6) : QRectF(0, 0, 4, 6));
        });
        vm.selectionSettings.quickMaskSelectionOriginUndoIndex = 3;
        vm.resetUndoHistory();
        EXPECT_EQ(vm.selectionSettings.quickMaskSelectionOriginUndoIndex,
                  wholeCanvas ? std::optional<qint64>(0) : std::nullopt);
    }
}

// Replacing the document while a live edit is open must not leave that edit
// (or its parked redo history) around to restore the old document later.
TEST(UndoRedo, ReplacingTheDocumentDropsOpenLiveEditsWithoutRestoringThem)
{
    struct Case {
        const char* name;
        void (*open)(ImageEditorViewModel&);
    };
    const Case cases[] = {
        {"gradient overlay centre drag",
         [](ImageEditorViewModel& vm) {
             vm.gradientOverlayCenterStep.open(vm, {.finish = commitGradientOverlayCenterEdit});
             vm.liveEdit.editingGradientOverlayCenterLayerID = vm.document.get().layers.back().id;
         }},
        {"path anchor drag",
         [](ImageEditorViewModel& vm) {
             vm.beginPathAnchorMoveUndoTransaction();
             vm.liveEdit.movingPathAnchorOriginalLayerID = vm.document.get().layers.back().id;
         }},
        {"layer rotation",
         [](ImageEditorViewModel& vm) {
             vm.beginTransformUndoTransaction(layerRotationGesture);
             vm.liveEdit.rotatingLayerIDs = {vm.document.get().layers.back().id};
             vm.liveEdit.rotatingPreviewDegrees = 30.0;
         }},
    };
    const std::vector<std::pair<const char*, void (*)(ImageEditorViewModel&)>> replacements = {
        {"new canvas",
         [](ImageEditorViewModel& vm) {
             vm.createCanvas(NiltCanvasDraft::make(NiltCanvasPreset::socialSquare, NiltCanvasBackground::white));
         }},
        {"clear history", [](ImageEditorViewModel& vm) { vm.clearHistory(); }},
    };
    for (const Case& c : cases) {
        for (const auto& [replacementName, replace] : replacements) {
            SCOPED_TRACE(std::string(c.name) + " then " + replacementName);
            EditorFixture f;
            ImageEditorViewModel& vm = f.viewModel;
            f.rename(QStringLiteral("old"));
            vm.undo(); // something on the redo side to park
            c.open(vm);
            vm.document.modify([](ImageEditorDocument& d) { d.layers.editBack().name = QStringLiteral("dragged"); });
            replace(vm);
            const ImageEditorDocument replaced = f.doc();

            EXPECT_TRUE(vm.liveEdit.isAtRest());
            EXPECT_FALSE(vm.isPathAnchorMoveUndoTransactionActive);
            EXPECT_FALSE(vm.isTransformUndoTransactionOpen());
            EXPECT_FALSE(vm.gradientOverlayCenterStep.isOpen());
            EXPECT_FALSE(vm.pathAnchorMoveStep.isOpen());
            EXPECT_FALSE(vm.canUndo());
            EXPECT_FALSE(vm.canRedo());
            vm.undo();
            vm.redo();
            EXPECT_EQ(f.doc(), replaced);
        }
    }
}

// Undo keeps whole documents, but every copy shares the bitmaps it did not
// change: a step after painting one layer costs that layer's pixels only.
TEST(UndoRedo, AStepAfterChangingOneLayerAddsOnlyThatLayersBitmap)
{
    EditorFixture f(64, 64);
    ImageEditorViewModel& vm = f.viewModel;
    vm.document.modify([](ImageEditorDocument& d) {
        for (int i = 0; i < 6; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer"), QSizeF(64, 64));
            layer.image = test::solidImage(64, 64, QColor::fromHsv(i * 40, 200, 200));
            layer.setMask(test::solidImage(64, 64, Qt::white));
            d.layers.push_back(layer);
        }
    });
    const auto distinctBitmaps = [&] {
        std::set<const uchar*> bitmaps;
        const auto collect = [&](const ImageEditorDocument& d) {
            for (const ImageEditorLayer& layer : d.layers) {
                bitmaps.insert(std::as_const(layer.image.bitmap).constBits());
                if (layer.mask)
                    bitmaps.insert(std::as_const(layer.mask->bitmap).constBits());
            }
        };
        collect(vm.document.get());
        for (const ImageEditorRetainedDocument& d : vm.undoStack)
            collect(d.document());
        for (const auto& [id, d] : vm.historySnapshots)
            collect(d.document());
        return bitmaps.size();
    };
    const std::size_t before = distinctBitmaps();
    for (int stroke = 1; stroke <= 3; ++stroke) {
        f.edit(QStringLiteral("brush"), [&](ImageEditorDocument& d) {
            d.layers.edit(3).image = test::solidImage(64, 64, QColor(stroke * 60, 0, 0));
        });
        EXPECT_EQ(distinctBitmaps(), before + std::size_t(stroke));
    }
    vm.undo();
    vm.redo();
    EXPECT_EQ(distinctBitmaps(), before + 3);
}

// Each step keeps the tiles its edit changed, whatever the edit: twenty
// small strokes, fills, bucket fills, gradients, filters, adjustments,
// deletions and mask strokes on a large document add well under a
// megabyte, where a copy of the layer would be 16 MiB a step (nor does the
// first edit of a layer nothing else holds keep a copy of it). Undoing
// them all gives back every pixel.
TEST(UndoRedo, SmallEditsOnALargeDocumentRetainOnlyTheTilesTheyTouch)
{
    constexpr int side = 2048;
    struct Case {
        const char* name;
        bool editsMask;
        // A stroke writes a grey mask back in the working format: its first
        // version starts a line of versions of its own, kept whole.
        bool changesFormat;
        void (*edit)(ImageEditorViewModel&, QPointF);
        // What the layers should hold is kept as copies, so that the layers'
        // bitmaps are the document's alone, as those of layers made in the
        // window are: the first stroke then writes in place too, and the
        // bitmap the first fill was made from is the history's alone.
        bool documentAlone = false;
    };
    static constexpr auto stroke = [](ImageEditorViewModel& vm, QPointF at) {
        commitPaintStroke(vm, {{at, std::nullopt, std::nullopt}, {at + QPointF(25, 0), std::nullopt, std::nullopt}},
                          ImageEditorPaintStrokeTool::brush);
    };
    // A small selection about `at`, which the fills below stay inside.
    static constexpr auto selectAround = [](ImageEditorViewModel& vm, QPointF at) {
        vm.document.modify([&](ImageEditorDocument& d) {
            d.selection = ImageEditorSelection::fromRect(QRectF(at - QPointF(12, 12), QSizeF(50, 25)));
        });
    };
    const Case cases[] = {
        {"brush strokes", false, false, stroke},
        {"brush strokes on layers nothing else holds", false, false, stroke, true},
        {"fills of a selection", false, false,
         [](ImageEditorViewModel& vm, QPointF at) {
             selectAround(vm, at);
             fillSelectionWithForegroundColor(vm);
         }},
        {"fills of a selection on layers nothing else holds", false, false,
         [](ImageEditorViewModel& vm, QPointF at) {
             selectAround(vm, at);
             fillSelectionWithForegroundColor(vm);
         },
         true},
        {"paint bucket fills in a selection", false, false,
         [](ImageEditorViewModel& vm, QPointF at) {
             selectAround(vm, at);
             applyPaintBucket(vm, at);
         }},
        {"gradients in a selection", false, false,
         [](ImageEditorViewModel& vm, QPointF at) {
             selectAround(vm, at);
             applyGradientDrag(vm, at - QPointF(12, 0), at + QPointF(38, 0));
         }},
        {"noise added in a selection on layers nothing else holds", false, false,
         [](ImageEditorViewModel& vm, QPointF at) {
             selectAround(vm, at);
             selectFilter(vm, ImageEditorFilter::addNoise);
             applySelectedFilter(vm);
         },
         true},
        {"a selection inverted by the adjustment on layers nothing else holds", false, false,
         [](ImageEditorViewModel& vm, QPointF at) {
             selectAround(vm, at);
             selectAdjustment(vm, ImageEditorAdjustment::invert);
             applySelectedAdjustment(vm);
         },
         true},
        // Deleting tells the history nothing of where it wrote.
        {"selected pixels deleted on layers nothing else holds", false, false,
         [](ImageEditorViewModel& vm, QPointF at) {
             selectAround(vm, at);
             clearSelectionPixels(vm);
         },
         true},
        {"mask strokes", true, true, stroke},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f(side, side);
        ImageEditorViewModel& vm = f.viewModel;
        vm.document.modify([&](ImageEditorDocument& d) {
            for (int i = 0; i < 3; ++i) {
                ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer"), QSizeF(side, side));
                layer.image = test::solidImage(side, side, QColor::fromHsv(i * 90, 200, 200));
                if (c.editsMask)
                    layer.setMask(PlatformImage(
                        test::solidImage(side, side, Qt::white).bitmap.convertToFormat(QImage::Format_Grayscale8)));
                d.layers.push_back(layer);
            }
            d.selectedLayerID = d.layers.back().id;
            d.selectedLayerIDs = {d.layers.back().id};
        });
        vm.readouts.isEditingLayerMask = c.editsMask;
        vm.brush.brushSize = 25;
        vm.colors.foregroundColor = RGBAColor{0.1, 0.7, 0.3, 1};
        ImageEditorDocument original = f.doc();
        if (c.documentAlone) {
            for (ImageEditorLayer& layer : original.layers.editAll())
                layer.image.bitmap = layer.image.bitmap.copy();
        }
        const std::int64_t before = retainedTileBytes();
        const std::int64_t heldBefore = retainedBytes();

        for (int i = 0; i < 20; ++i)
            c.edit(vm, QPointF(100 + 97 * (i % 5), 100 + 131 * (i / 5)));

        ASSERT_EQ(vm.undoStack.size(), 20u);
        const std::int64_t grown = retainedTileBytes() - before;
        EXPECT_GT(grown, 0);
        EXPECT_LT(grown, 1 << 20);
        // Nor does the history keep a whole layer between edits: the one
        // the last edit replaced is tiled once the edit has let go of it.
        QCoreApplication::processEvents();
        EXPECT_LT(retainedBytes() - heldBefore, (c.changesFormat ? std::int64_t(side) * side * 4 : 0) + (1 << 20));
        // A copy: the layer's own bitmap is the document's alone.
        const QImage edited =
            (c.editsMask ? f.doc().layers.back().mask->bitmap : f.doc().layers.back().image.bitmap).copy();
        EXPECT_NE(edited, c.editsMask ? original.layers.back().mask->bitmap : original.layers.back().image.bitmap);
        // Nor after undoing half of them, each in a turn of its own: the
        // layer as it was is written over the live one, not made again
        // with the one it replaces left to the history whole.
        for (int i = 0; i < 10; ++i) {
            vm.undo();
            QCoreApplication::processEvents();
        }
        EXPECT_LT(retainedBytes() - heldBefore, (c.changesFormat ? std::int64_t(side) * side * 4 : 0) + (2 << 20));
        while (vm.canUndo())
            vm.undo();
        ASSERT_EQ(f.doc().layers.size(), original.layers.size());
        for (std::size_t i = 0; i < original.layers.size(); ++i) {
            EXPECT_EQ(f.doc().layers[i].image.bitmap, original.layers[i].image.bitmap) << "layer " << i;
            if (original.layers[i].mask) {
                EXPECT_EQ(f.doc().layers[i].mask->bitmap, original.layers[i].mask->bitmap) << "mask " << i;
            }
        }
        while (vm.canRedo())
            vm.redo();
        EXPECT_EQ(c.editsMask ? f.doc().layers.back().mask->bitmap : f.doc().layers.back().image.bitmap, edited);
        // No turn runs between cases: the tiles the last redo left to the
        // turns after it are made while its history lives, not counted in
        // the next case's.
        (void)retainedTileBytes();
    }
}

// A small stroke's step is compared with the version before it only about
// the stroke, wherever that version came from: a layer made again by undo
// or redo (from tiles, or handed back whole within the same turn), the
// quick mask (also after an undo), a smart filter's mask. Undo and redo give
// back every byte.
TEST(UndoRedo, SmallStrokesCompareOnlyTheTilesAboutThem)
{
    constexpr int side = 2048;
    enum class Target { layer, quickMask, smartFilterMask };
    struct Case {
        const char* name;
        Target target;
        // What comes between the first stroke and the measured one.
        void (*between)(ImageEditorViewModel&);
    };
    static constexpr auto stroke = [](ImageEditorViewModel& vm, QPointF at) {
        commitPaintStroke(vm, {{at, std::nullopt, std::nullopt}, {at + QPointF(25, 0), std::nullopt, std::nullopt}},
                          ImageEditorPaintStrokeTool::brush);
    };
    static constexpr auto nextTurn = [] { QCoreApplication::processEvents(); };
    const Case cases[] = {
        {"a layer after an undo", Target::layer, [](ImageEditorViewModel& vm) { vm.undo(); }},
        {"a layer after an undo a turn later", Target::layer,
         [](ImageEditorViewModel& vm) {
             nextTurn();
             vm.undo();
             nextTurn();
         }},
        {"a layer after a redo", Target::layer,
         [](ImageEditorViewModel& vm) {
             vm.undo();
             vm.redo();
         }},
        {"a layer after a redo a turn later", Target::layer,
         [](ImageEditorViewModel& vm) {
             vm.undo();
             nextTurn();
             vm.redo();
             nextTurn();
         }},
        // Filled whole and undone, the layer is made again from tiles none
        // of which points into it.
        {"a layer made again by the undo of a fill", Target::layer,
         [](ImageEditorViewModel& vm) {
             vm.colors.foregroundColor = RGBAColor{1, 0, 0, 1};
             applyPaintBucket(vm, QPointF(5, 5));
             nextTurn();
             vm.undo();
             nextTurn();
             vm.colors.foregroundColor = RGBAColor{0, 0, 0, 1};
         }},
        {"the quick mask", Target::quickMask, [](ImageEditorViewModel&) { nextTurn(); }},
        {"the quick mask after an undo", Target::quickMask, [](ImageEditorViewModel& vm) { vm.undo(); }},
        {"the quick mask after an undo a turn later", Target::quickMask,
         [](ImageEditorViewModel& vm) {
             stroke(vm, QPointF(600, 600));
             nextTurn();
             vm.undo();
             nextTurn();
         }},
        {"a smart filter's mask", Target::smartFilterMask, [](ImageEditorViewModel&) { nextTurn(); }},
    };
    const QUuid filterID = QUuid::createUuid();
    // Deep copies of what the strokes write, so that holding them shares
    // nothing with the document.
    struct Written {
        QImage layer;
        std::vector<std::uint8_t> quickMask;
        std::vector<std::uint8_t> filterMask;
        bool operator==(const Written&) const = default;
    };
    const auto written = [](const ImageEditorDocument& d) {
        const ImageEditorLayer& layer = d.layers.back();
        return Written{layer.image.bitmap.copy(),
                       d.selection && d.selection->rasterMask ? d.selection->rasterMask->alpha.toVector()
                                                              : std::vector<std::uint8_t>{},
                       layer.smartFilters.empty() ? std::vector<std::uint8_t>{}
                                                  : layer.smartFilters.front().mask->alpha.toVector()};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditorFixture f(side, side);
        ImageEditorViewModel& vm = f.viewModel;
        vm.document.modify([&](ImageEditorDocument& d) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer"), QSizeF(side, side));
            layer.image = test::solidImage(side, side, QColor(40, 120, 200));
            if (c.target == Target::smartFilterMask) {
                ImageEditorSmartFilter filter;
                filter.id = filterID;
                filter.mask = ImageEditorSelectionMask{side, side, SharedBytes(std::size_t(side) * side, 255)};
                layer.smartFilters = {filter};
            }
            d.layers.push_back(layer);
            d.selectedLayerID = layer.id;
            d.selectedLayerIDs = {layer.id};
            if (c.target == Target::quickMask)
                d.selection = ImageEditorSelection::fromRasterMask(
                    ImageEditorSelectionMask{side, side, SharedBytes(std::size_t(side) * side, 255)},
                    QRectF(0, 0, side, side));
        });
        vm.selectionSettings.isQuickMaskMode = c.target == Target::quickMask;
        if (c.target == Target::smartFilterMask)
            vm.readouts.editingSmartFilterMaskID = filterID;
        vm.brush.brushSize = 25;
        vm.colors.foregroundColor = RGBAColor{0, 0, 0, 1};

        stroke(vm, QPointF(300, 300));
        c.between(vm);
        const Written before = written(f.doc());
        const std::int64_t comparedBefore = retainedComparedTiles();
        const std::int64_t tilesBefore = retainedTileBytes();
        stroke(vm, QPointF(1000, 1000));
        const Written after = written(f.doc());
        ASSERT_FALSE(after == before);
        nextTurn();
        // Undo retains the stroke's document; the next turn tiles it.
        vm.undo();
        nextTurn();
        // A 2048² layer has 1024 tiles (a mask 256): a stroke reaches a few.
        EXPECT_LT(retainedComparedTiles() - comparedBefore, 24);
        EXPECT_LT(retainedTileBytes() - tilesBefore, 1 << 20);
        EXPECT_TRUE(written(f.doc()) == before);
        vm.redo();
        EXPECT_TRUE(written(f.doc()) == after);
    }
}

} // namespace
} // namespace nilt
