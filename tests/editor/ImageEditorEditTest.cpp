// One edit as a whole: an undo step, the document change, a history entry
// and the status land together, or none of them does.

#include "support/DocumentWrites.h"
#include "EditorTestSupport.h"

#include "editor/ImageEditorEdit.h"
#include "adjustments/ImageEditorFillLayerOperations.h"
#include "editor/ImageEditorStatus.h"
#include "layers/ImageEditorLayerAlignment.h"
#include "layers/ImageEditorLayerStackCommands.h"
#include "layers/ImageEditorTransformInspector.h"
#include "layers/masks/ImageEditorLayerMaskOperations.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorRulerGuides.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>

namespace nilt {
namespace {

using test::EditorFixture;
using test::selectedName;

// A fixture whose selected layer is a plain, unlocked pixel layer, with one
// undone edit, so that a redo history is there to be kept.
struct UndoneEditFixture : EditorFixture {
    UndoneEditFixture()
    {
        newLayer(viewModel);
        test::fillSelectedLayers(viewModel, Qt::red);
        rename(QStringLiteral("undone"));
        viewModel.undo();
    }
};

struct Stacks {
    std::size_t undo = 0;
    std::size_t redo = 0;
    std::size_t undoThemes = 0;
    std::size_t redoThemes = 0;
    friend bool operator==(const Stacks&, const Stacks&) = default;
    friend void PrintTo(const Stacks& s, std::ostream* out)
    {
        *out << "undo " << s.undo << " (themes " << s.undoThemes << "), redo " << s.redo << " (themes " << s.redoThemes
             << ")";
    }
};

Stacks stacksOf(const ImageEditorViewModel& viewModel)
{
    return {viewModel.undoStack.size(), viewModel.redoStack.size(), viewModel.undoTransactionState.undoThemes.size(),
            viewModel.undoTransactionState.redoThemes.size()};
}

TEST(ImageEditorEdit, ACommitLandsOneStepOneEntryAndTheStatus)
{
    UndoneEditFixture f;
    const ImageEditorDocument before = f.doc();
    const Stacks stacks = stacksOf(f.viewModel);
    {
        ImageEditorEdit edit(f.viewModel);
        for (ImageEditorLayer& layer : edit.document().layers.editAll())
            layer.name = QStringLiteral("renamed");
        // The edited copy is not the live document until the commit.
        EXPECT_EQ(selectedName(f.doc()), selectedName(before));
        edit.commit(QStringLiteral("Rename"), QStringLiteral("Renamed"));
    }
    EXPECT_EQ(f.viewModel.undoStack.size(), stacks.undo + 1);
    EXPECT_EQ(f.viewModel.undoTransactionState.undoThemes.size(), stacks.undoThemes + 1);
    EXPECT_TRUE(f.viewModel.redoStack.empty());
    ASSERT_EQ(f.doc().history.size(), before.history.size() + 1);
    EXPECT_EQ(f.doc().history.back().title, QStringLiteral("Rename"));
    EXPECT_EQ(f.viewModel.documentLevel.selectedHistoryEntryID.get(), f.doc().history.back().id);
    EXPECT_EQ(selectedName(f.doc()), QStringLiteral("renamed"));
    EXPECT_EQ(f.viewModel.workspace.statusText.get(), QStringLiteral("Renamed"));

    f.viewModel.undo();
    EXPECT_EQ(f.doc(), before);
}

TEST(ImageEditorEdit, ACommitWithoutAStatusLeavesTheReadyText)
{
    EditorFixture f;
    f.viewModel.workspace.statusText = QStringLiteral("before");
    ImageEditorEdit edit(f.viewModel);
    edit.commit(QStringLiteral("Nothing"));
    const QString after = f.viewModel.workspace.statusText.get();
    f.viewModel.resetStatusToReady();
    EXPECT_NE(after, QStringLiteral("before"));
    EXPECT_EQ(after, f.viewModel.workspace.statusText.get());
}

// However an edit is left without its commit, it leaves the undo and redo
// histories, the history list and the document as they were, including the
// live writes made on the way and a whole edit run inside it.
TEST(ImageEditorEdit, AnEditLeftUncommittedLeavesNothingBehind)
{
    struct Case {
        const char* name;
        std::function<void(EditorFixture&, ImageEditorEdit&)> leave;
    };
    const Case cases[] = {
        {"returns before any change", [](EditorFixture&, ImageEditorEdit&) {}},
        {"changes only its copy",
         [](EditorFixture&, ImageEditorEdit& edit) { edit.document().layers.editBack().name = QStringLiteral("x"); }},
        {"writes the live document",
         [](EditorFixture& f, ImageEditorEdit&) {
             f.viewModel.document.modify(
                 [](ImageEditorDocument& d) { d.layers.editBack().name = QStringLiteral("x"); });
         }},
        {"runs a whole edit first",
         [](EditorFixture& f, ImageEditorEdit&) {
             ImageEditorEdit inner(f.viewModel);
             inner.document().layers.editBack().opacity = 0.25;
             inner.commit(QStringLiteral("Inner"));
         }},
        {"throws",
         [](EditorFixture& f, ImageEditorEdit&) {
             f.viewModel.document.modify([](ImageEditorDocument& d) { d.layers.editBack().opacity = 0.5; });
             throw std::runtime_error("failed");
         }},
        {"fails in its commit, appending the history entry",
         [](EditorFixture& f, ImageEditorEdit& edit) {
             edit.document().layers.editBack().name = QStringLiteral("x");
             const std::size_t entries = f.doc().history.size();
             const PublishedSubscription failing = f.viewModel.document.subscribe([entries](const auto& d) {
                 if (d.history.size() > entries)
                     throw std::runtime_error("no room for the entry");
             });
             edit.commit(QStringLiteral("Failing"));
         }},
    };
    for (const Case& c : cases) {
        UndoneEditFixture f;
        const ImageEditorDocument before = f.doc();
        const Stacks stacks = stacksOf(f.viewModel);
        try {
            ImageEditorEdit edit(f.viewModel);
            c.leave(f, edit);
        } catch (const std::runtime_error&) {}
        EXPECT_EQ(stacksOf(f.viewModel), stacks) << c.name;
        EXPECT_EQ(f.doc(), before) << c.name;
        EXPECT_TRUE(f.viewModel.canRedo()) << c.name;
        f.viewModel.redo();
        EXPECT_EQ(selectedName(f.doc()), QStringLiteral("undone")) << c.name;
    }
}

// Every write of the document copies it and makes the composite again
// where it changed, so an edit of several parts writes them all at once,
// its history entry with them.
TEST(ImageEditorEdit, AnEditOfSeveralPartsWritesTheDocumentOnceWithItsHistoryEntry)
{
    const struct {
        const char* name;
        std::function<void(ImageEditorViewModel&)> edit;
    } cases[] = {
        {"a guide, shown with the rulers",
         [](ImageEditorViewModel& vm) { addGuide(vm, ImageEditorGuideOrientation::vertical, 3); }},
        {"a fill layer, selected", [](ImageEditorViewModel& vm) { newSolidColorFillLayer(vm, 1, 0, 0); }},
    };
    for (const auto& c : cases) {
        EditorFixture f;
        const std::size_t entries = f.doc().history.size();
        const int writes = test::documentWritesDuring(f.viewModel, [&] { c.edit(f.viewModel); });
        ASSERT_EQ(f.doc().history.size(), entries + 1) << c.name;
        EXPECT_EQ(writes, 1) << c.name;
    }
}

// A selected layer with an unlinked mask that cannot be drawn again at a
// new place (its point size is past the image limits), so a move fails once
// the edit has begun.
void makeSelectedLayerUnmovable(ImageEditorViewModel& viewModel)
{
    ImageEditorDocument document = viewModel.document.get();
    for (ImageEditorLayer& layer : document.layers.editAll()) {
        if (layer.id != document.selectedLayerID)
            continue;
        QImage mask(1, 1, QImage::Format_Grayscale8);
        mask.fill(Qt::white);
        layer.mask = PlatformImage(QSizeF(40000, 1), mask);
        layer.isMaskLinked = false;
    }
    viewModel.document = std::move(document);
}

// Operations of several families that can fail: each leaves the undo and
// redo histories, the history list and the document as they were.
TEST(ImageEditorEdit, FailingOperationsLeaveHistoryAndDocumentAsTheyWere)
{
    struct Case {
        const char* name;
        std::function<void(ImageEditorViewModel&)> fail;
        std::function<void(ImageEditorViewModel&)> prepare = [](ImageEditorViewModel&) {};
    };
    const Case cases[] = {
        {"transform inspector position",
         [](ImageEditorViewModel& vm) { applyTransformInspectorPosition(vm, 0.5, 0.5, QRectF(0, 0, 10, 10)); },
         makeSelectedLayerUnmovable},
        {"alignment of one layer",
         [](ImageEditorViewModel& vm) { alignSelectedLayers(vm, ImageEditorLayerAlignment::left); }},
        {"layer from background off a plain layer", [](ImageEditorViewModel& vm) { layerFromBackground(vm); }},
        {"layer masks without a selection",
         [](ImageEditorViewModel& vm) { ImageEditorLayerMaskOperations::addLayerMasksFromSelection(vm); }},
    };
    for (const Case& c : cases) {
        UndoneEditFixture f;
        c.prepare(f.viewModel);
        const ImageEditorDocument before = f.doc();
        const Stacks stacks = stacksOf(f.viewModel);
        c.fail(f.viewModel);
        EXPECT_EQ(stacksOf(f.viewModel), stacks) << c.name;
        EXPECT_EQ(f.doc(), before) << c.name;
    }
}

// A gesture's step across its calls: kept, or taken back with the redo
// history, whatever was recorded on top of it and, when asked, the document.
TEST(ImageEditorGestureStep, EachEndLeavesTheStacksAndTheDocumentAsItShould)
{
    enum class End { close, takeBack, takeBackRestoring };
    struct Case {
        const char* name;
        bool writes;
        bool nestedStep;
        End end;
        bool keepsStep;
        bool keepsWrite;
    };
    const Case cases[] = {
        {"kept", true, false, End::close, true, true},
        {"unchanged, taken back", false, false, End::takeBack, false, false},
        {"written, taken back restoring", true, false, End::takeBackRestoring, false, false},
        {"a step on top, taken back restoring", true, true, End::takeBackRestoring, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UndoneEditFixture f;
        ImageEditorViewModel& vm = f.viewModel;
        const ImageEditorDocument before = f.doc();
        const Stacks stacks = stacksOf(vm);
        ImageEditorGestureStep step;
        step.open(vm);
        EXPECT_TRUE(step.isOpen());
        EXPECT_TRUE(vm.redoStack.empty());
        if (c.nestedStep)
            vm.recordUndoStep();
        if (c.writes)
            vm.document.modify([](ImageEditorDocument& d) { d.layers.editBack().name = QStringLiteral("dragged"); });
        if (c.end == End::close)
            step.close(vm);
        else
            EXPECT_TRUE(step.takeBack(vm, c.end == End::takeBackRestoring));
        EXPECT_FALSE(step.isOpen());
        const Stacks kept{stacks.undo + 1, 0, stacks.undoThemes + 1, 0};
        EXPECT_EQ(stacksOf(vm), c.keepsStep ? kept : stacks);
        EXPECT_EQ(f.doc().layers.back().name, c.keepsWrite ? QStringLiteral("dragged") : before.layers.back().name);
        if (!c.keepsStep) {
            EXPECT_EQ(f.doc(), before);
        }
    }
}

TEST(ImageEditorGestureStep, AStepTheUndoHistoryNoLongerHoldsStaysOpen)
{
    UndoneEditFixture f;
    ImageEditorViewModel& vm = f.viewModel;
    ImageEditorGestureStep step;
    step.open(vm);
    vm.undoStack.clear();
    vm.undoTransactionState.undoThemes.clear();
    EXPECT_FALSE(step.takeBack(vm, true));
    EXPECT_TRUE(step.isOpen());
    EXPECT_TRUE(vm.redoStack.empty());
}

TEST(ImageEditorStatus, AKeyIsLookedUpAndATextShownAsItIs)
{
    EditorFixture f;
    setStatus(f.viewModel, "imageEditor.status.operationFailed");
    EXPECT_EQ(f.viewModel.workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.operationFailed")));
    setStatusText(f.viewModel, QStringLiteral("imageEditor.status.operationFailed"));
    EXPECT_EQ(f.viewModel.workspace.statusText.get(), QStringLiteral("imageEditor.status.operationFailed"));
}

} // namespace
} // namespace nilt
