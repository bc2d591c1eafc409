/*
 * Checks the guide check boxes and the canvas resize button against a live view model. The fixture
 * builds a model and the guide widgets from it; tests click a box or write to the model, then read
 * the other side. Model changes reach the widgets through published changes, so a box is read
 * again after settlePublishedChanges has run.
 */
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"
#include "ui/inspector/sections/ImageEditorAdjustmentRows.h"
#include "ui/inspector/sections/ImageEditorDocumentBindings.h"

#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

class DocumentBindings : public ::testing::Test {
protected:
    ImageEditorViewModel& model() { return fixture.model(); }
    QCheckBox* box(const char* identifier)
    {
        auto* row = boxes->findChild<ImageEditorAdjustmentCheckBoxRow*>(QString::fromLatin1(identifier));
        EXPECT_NE(row, nullptr) << identifier;
        return row ? row->checkBox() : nullptr;
    }

    test::ViewModelFixture fixture{QStringLiteral("Guides"), 8, 8};
    // Declared after fixture because members are built in order: the boxes need the model to
    // exist, and they are destroyed before it.
    std::unique_ptr<QWidget> boxes{buildGuideCheckBoxes(model())};
};

TEST_F(DocumentBindings, GuideBoxesFlipTheirFlagAndOnlyTheLockIsUndoable)
{
    QCheckBox* rulers = box("image-editor-guides-rulers");
    const bool first = model().document.get().areRulersVisible;
    EXPECT_EQ(rulers->isChecked(), first);
    const size_t undo = model().undoStack.size();
    rulers->click();
    test::settlePublishedChanges();
    EXPECT_EQ(model().document.get().areRulersVisible, !first);
    EXPECT_EQ(rulers->isChecked(), !first);
    rulers->click();
    test::settlePublishedChanges();
    EXPECT_EQ(model().document.get().areRulersVisible, first);
    // Two clicks bring the flag back, yet the depth is the one read before the first, so neither
    // click recorded a step.
    EXPECT_EQ(model().undoStack.size(), undo);

    const size_t history = model().document.get().history.size();
    box("image-editor-guides-locked")->click();
    EXPECT_TRUE(model().document.get().areGuidesLocked);
    EXPECT_EQ(model().undoStack.size(), undo + 1);
    // Asserted rather than expected, since back() on an empty history would be undefined.
    ASSERT_EQ(model().document.get().history.size(), history + 1);
    EXPECT_EQ(model().document.get().history.back().title,
              L10n::string(QStringLiteral("imageEditor.history.guidesLocking")));

    // A flag changed elsewhere shows in its box.
    ImageEditorDocument document = model().document.get();
    document.isGuideSnappingEnabled = !document.isGuideSnappingEnabled;
    const bool snapping = document.isGuideSnappingEnabled;
    // Assigned straight to the model with no click, so the box can only match by following the
    // document.
    model().document = std::move(document);
    test::settlePublishedChanges();
    EXPECT_EQ(box("image-editor-guides-snap")->isChecked(), snapping);
}

TEST_F(DocumentBindings, TheCanvasButtonResizesToThePendingSizeAtTheClick)
{
    std::unique_ptr<QWidget> buttons(buildDocumentSizeButtons(model()));
    // Set after the buttons are built, so 20 by 10 must be read at the click and not captured at
    // construction.
    model().readouts.targetCanvasWidth = 20;
    model().readouts.targetCanvasHeight = 10;
    buttons->findChild<QPushButton*>(QStringLiteral("image-editor-canvas-resize"))->click();
    EXPECT_EQ(model().document.get().canvasSize, QSizeF(20, 10));
}

} // namespace
} // namespace nilt
