// The layer properties rows inside a whole editor window's inspector.
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "support/EditorViewFixture.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"
#include "ui/inspector/sections/ImageEditorInspectorSectionContent.h"
#include "ui/inspector/sections/ImageEditorStyleRowWidgets.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

// Uses the inspector's own rows, bindings and buttons in a whole editor window and checks the
// result in the view model's document, history and undo stack. The constructor stores two selected
// layers, with stroke widths 3 and 5, before open(). Where a test reads a widget or document after
// a click, it first settles the published changes. Sizes are compared with a count taken
// beforehand, so the tests don't depend on how many layers or steps exist at the start.
class SectionsWindow : public ::testing::Test, public test::EditorViewFixture {
protected:
    SectionsWindow()
    {
        ImageEditorDocument document = viewModel->document.get();
        for (const char* name : {"A", "B"}) {
            ImageEditorLayer layer = ImageEditorLayer::make(QString::fromLatin1(name), QSizeF(40, 40));
            layer.image = test::ViewModelFixture::image(40, 40, Qt::red);
            layer.style.edit().strokeWidth = name[0] == 'A' ? 3 : 5;
            // Every pass adds to the set but overwrites the active id, so both layers end up
            // selected and the last one, B, is active.
            document.selectedLayerIDs.insert(layer.id);
            document.selectedLayerID = layer.id;
            document.layers.push_back(layer);
        }
        viewModel->document = std::move(document);
        open();
    }
};

TEST_F(SectionsWindow, TheStyleRowsSitInTheInspectorAndStepBothLayers)
{
    auto* width = view->findChild<ImageEditorStyleStepperRow*>(QStringLiteral("image-editor-layer-style-stroke-width"));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->valueText(), L10n::string(QStringLiteral("imageEditor.properties.multipleValues")));
    const size_t before = viewModel->document.get().history.size();
    QTest::mouseClick(width->upButton(), Qt::LeftButton);
    test::settlePublishedChanges();
    // One click adds one history entry, though it changes two layers.
    EXPECT_EQ(viewModel->document.get().history.size(), before + 1);
    for (const ImageEditorLayer& layer : viewModel->document.get().layers) {
        if (viewModel->document.get().selectedLayerIDs.contains(layer.id)) {
            EXPECT_EQ(layer.style->strokeWidth, 6); // the active layer B's 5, plus one
        }
    }
    // Only the presence of these groups is checked, not whether they are visible.
    for (const char* group : {"image-editor-layer-style-shadow-rows", "image-editor-layer-style-glow-rows",
                              "image-editor-layer-style-overlay-rows", "image-editor-layer-style-bevel-rows"})
        EXPECT_NE(view->findChild<QWidget*>(QLatin1String(group)), nullptr) << group;
}

TEST_F(SectionsWindow, GuideBindingsFlipTheirFlagAndOnlyTheLockIsUndoable)
{
    const std::vector<ImageEditorInspectorToggleBinding> bindings = inspectorGuideToggleBindings(*view);
    // The bindings are picked by position below, so a wrong count stops the test before an index
    // can run past the end. Inserting or reordering bindings means updating the indexes 1 and 4.
    ASSERT_EQ(bindings.size(), 7u);
    const ImageEditorInspectorToggleBinding& rulers = bindings[1];
    const bool first = rulers.isOn();
    const size_t undo = viewModel->undoStack.size();
    // Toggling twice tests both directions whatever the flag was at first, and leaves it as it was
    // found.
    rulers.toggle();
    EXPECT_EQ(rulers.isOn(), !first);
    rulers.toggle();
    EXPECT_EQ(rulers.isOn(), first);
    EXPECT_EQ(viewModel->undoStack.size(), undo);

    bindings[4].toggle(); // lock
    EXPECT_TRUE(viewModel->document.get().areGuidesLocked);
    EXPECT_EQ(viewModel->undoStack.size(), undo + 1);
    EXPECT_EQ(viewModel->document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.guidesLocking")));
}

TEST_F(SectionsWindow, TheFillEditorsButtonsMakeAFillLayerAndThenOfferTheUpdate)
{
    auto* create = view->findChild<QPushButton*>(QStringLiteral("imageEditor.action.layerSolidColorFillNew"));
    auto* update = view->findChild<QPushButton*>(QStringLiteral("imageEditor.action.layerSolidColorFillUpdate"));
    ASSERT_NE(create, nullptr);
    ASSERT_NE(update, nullptr);
    // isHidden() reports the widget's own state, so the check holds even if a parent is not on
    // screen.
    EXPECT_TRUE(update->isHidden()); // the active layer is a pixel layer
    const size_t undo = viewModel->undoStack.size();
    const size_t layers = viewModel->document.get().layers.size();
    create->click();
    test::settlePublishedChanges();
    ASSERT_EQ(viewModel->document.get().layers.size(), layers + 1);
    // The new layer also becomes the selected one, which is what brings the update button out.
    EXPECT_TRUE(viewModel->document.get().selectedLayer()->isSolidColorFillLayer());
    EXPECT_EQ(viewModel->undoStack.size(), undo + 1);
    EXPECT_FALSE(update->isHidden());

    // Gives the update a changed colour to write; it then counts as a second undo step, after the
    // creation.
    viewModel->fillControls.solidColorFillRed = 0.25;
    update->click();
    test::settlePublishedChanges();
    EXPECT_EQ(viewModel->undoStack.size(), undo + 2);
}

} // namespace
} // namespace nilt
