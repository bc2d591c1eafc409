// The layer commands as the editor window reaches them: the Delete key, and
// the keyboard actions that Ctrl+J, Ctrl+G and the stacking keys resolve to.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "input/ImageEditorKeyboardShortcutAction.h"
#include "ui/workspace/ImageEditorKeyboardShortcutMonitor.h"
#include "ui/workspace/ImageEditorView.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

using test::settle;
using Case = ImageEditorKeyboardShortcutActionCase;

// Shows an editor view over a small document with layers A and B both selected, then checks layer
// commands by the layer names and undo depth they leave. Deletion goes in as a real key press,
// while duplicating and grouping are handed to the keyboard monitor as ready-made actions. Both
// routes settle the event loop before anything is read.
struct Window {
    std::shared_ptr<ImageEditorViewModel> viewModel = test::makeViewModel(QSizeF(40, 30));
    // Members initialise in declaration order, so viewModel must stay above this reference and the
    // view built from it.
    ImageEditorViewModel& vm = *viewModel;
    std::unique_ptr<ImageEditorView> view = std::make_unique<ImageEditorView>(viewModel, test::testDefaults());

    Window()
    {
        ImageEditorDocument document = vm.document.get();
        for (const char* name : {"A", "B"})
            document.layers.push_back(ImageEditorLayer::make(name, document.canvasSize));
        // The starting document already holds Background and Layer 1 at indices 0 and 1, so A is 2
        // and B is 3.
        document.selectedLayerIDs = {document.layers[2].id, document.layers[3].id};
        document.selectedLayerID = document.layers[3].id;
        vm.document = std::move(document);
        view->resize(1200, 800);
        view->show();
        settle();
    }
    QStringList names() const
    {
        QStringList result;
        for (const ImageEditorLayer& layer : vm.document.get().layers)
            result << layer.name;
        return result;
    }
    void perform(Case kind)
    {
        view->keyboardMonitor()->perform(ImageEditorKeyboardShortcutAction{kind, {}});
        settle();
    }
};

TEST(LayerKeys, DeleteRemovesTheSelectedLayersAsOneUndoStep)
{
    Window w;
    const ImageEditorDocumentLayers before = w.vm.document.get().layers;
    // Depth is compared relative to this baseline, so entries left by the setup don't matter.
    const size_t undoDepth = w.vm.undoStack.size();
    // Keys go to whichever widget has focus in the window, or to the view itself when none has.
    QWidget* target = w.view->window()->focusWidget() ? w.view->window()->focusWidget() : w.view.get();
    QTest::keyClick(target, Qt::Key_Delete);
    settle();
    EXPECT_EQ(w.names(), QStringList({"Background", "Layer 1"}));
    EXPECT_EQ(w.vm.undoStack.size(), undoDepth + 1);
    w.vm.undo();
    // Compares the whole layer list, not just the names.
    EXPECT_EQ(w.vm.document.get().layers, before);
}

TEST(LayerKeys, DuplicateAndGroupActionsEachMakeOneUndoStep)
{
    Window w;
    const size_t undoDepth = w.vm.undoStack.size();
    w.perform(Case::duplicateSelectionOrLayer);
    EXPECT_EQ(w.names(), QStringList({"Background", "Layer 1", "A", "B", "A copy", "B copy"}));
    EXPECT_EQ(w.vm.undoStack.size(), undoDepth + 1);
    w.perform(Case::groupSelectedLayer);
    EXPECT_EQ(w.names(), QStringList({"Background", "Layer 1", "A", "B", "A copy", "B copy", "Group 1"}));
    EXPECT_EQ(w.vm.undoStack.size(), undoDepth + 2);
    w.vm.undo();
    // A single undo takes away the group but keeps both copies, showing the two actions were
    // recorded separately.
    EXPECT_EQ(w.names(), QStringList({"Background", "Layer 1", "A", "B", "A copy", "B copy"}));
}

} // namespace
} // namespace nilt
