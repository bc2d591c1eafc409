// Text box operations over the selection, headless: targets, refusals and
// the fitted height's bounds.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "vector/ImageEditorTextBoxOperations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

// Gives the tests the same text and inset, so that width and height are the only things that
// differ between boxes.
ImageEditorTextContent box(double width, double height)
{
    ImageEditorTextContent content;
    content.text = QStringLiteral("Some words to lay out");
    content.point = QPointF(4, 4);
    content.boxWidth = width;
    content.boxHeight = height;
    return content;
}

TEST(TextBoxOperations, FittedHeightIsAlwaysAFiniteHeightWithinTheBoxLimits)
{
    // The widths run from almost nothing to infinity, since a layout at such extremes could give a
    // height that is zero, huge or not finite. The fitted height has to stay between 1 and the
    // maximum box dimension for all of them.
    for (double width : {1e-9, 1.0, 200.0, 1e300, std::numeric_limits<double>::infinity()}) {
        const double fitted = fittedTextBoxHeight(box(width, 10));
        EXPECT_TRUE(std::isfinite(fitted)) << width;
        EXPECT_GE(fitted, 1) << width;
        EXPECT_LE(fitted, ImageEditorTextContent::maximumBoxDimension) << width;
    }
}

TEST(TextBoxOperations, LockedLayersAreNoTargetsAndEmptyCommandsReportOrStaySilent)
{
    auto viewModel = test::makeViewModel(QSizeF(400, 300));
    ImageEditorLayer locked = ImageEditorLayer::text(QStringLiteral("Locked"), box(200, 300), 0, 0);
    locked.locksPixels = true;
    ImageEditorDocument document = viewModel->document.get();
    document.layers.push_back(locked);
    document.selectedLayerIDs = {locked.id};
    document.selectedLayerID = locked.id;
    // Set directly as the starting state; the undo depth is read after it, so any step counted
    // later would come from the operations under test.
    viewModel->document = document;
    const std::size_t undoDepth = viewModel->undoStack.size();

    EXPECT_TRUE(textBoxFitTargetIndices(*viewModel, ImageEditorTextBoxFitMode::fitContent).empty());
    EXPECT_TRUE(selectedParagraphTextLayerIndices(*viewModel).empty());
    // With the one selected layer locked there is no target, and this command gives the reason in
    // the status text.
    fitTextBoxes(*viewModel, ImageEditorTextBoxFitMode::fitContent);
    EXPECT_EQ(viewModel->workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.textLayerLocked")));

    // The switches say nothing, but the settings for new text still follow.
    viewModel->workspace.statusText = QString();
    setTextBoxTruncation(*viewModel, true);
    setTextBoxVerticalAlignment(*viewModel, ImageEditorTextVerticalAlignment::center);
    EXPECT_TRUE(viewModel->workspace.statusText.get().isEmpty());
    EXPECT_TRUE(viewModel->textTool.textTruncatesOverflow.get());
    EXPECT_EQ(viewModel->textTool.selectedTextVerticalAlignment.get(), ImageEditorTextVerticalAlignment::center);
    // Compares whole documents, so a change to the locked layer or to the selection would show up
    // here too.
    EXPECT_EQ(viewModel->document.get(), document);
    EXPECT_EQ(viewModel->undoStack.size(), undoDepth);
}

TEST(TextBoxOperations, FittingATallBoxShrinksItToItsTextAndExpandFindsNothing)
{
    auto viewModel = test::makeViewModel(QSizeF(400, 300));
    const ImageEditorLayer tall = ImageEditorLayer::text(QStringLiteral("Tall"), box(200, 300), 10, 20);
    ImageEditorDocument document = viewModel->document.get();
    document.layers.push_back(tall);
    document.selectedLayerIDs = {tall.id};
    document.selectedLayerID = tall.id;
    viewModel->document = document;

    // The text already fits in a height of 300, so there is nothing to expand, whereas fitting to
    // the content may also shrink the box.
    EXPECT_TRUE(textBoxFitTargetIndices(*viewModel, ImageEditorTextBoxFitMode::expandHeight).empty());
    fitTextBoxes(*viewModel, ImageEditorTextBoxFitMode::fitContent);
    const ImageEditorLayer& fitted = viewModel->document.get().layers.back();
    // The expected height is worked out from an equal box, as it depends on the fonts at hand. The
    // frame keeps its top left corner at (10, 20), so the box shrinks from the bottom.
    EXPECT_EQ(fitted.textContent()->boxHeight, fittedTextBoxHeight(box(200, 300)));
    EXPECT_LT(fitted.textContent()->boxHeight, 300);
    EXPECT_EQ(fitted.frame.topLeft(), QPointF(10, 20));
    EXPECT_EQ(viewModel->textTool.textBoxHeight.get(), fitted.textContent()->boxHeight) << "the box controls follow";
    EXPECT_EQ(viewModel->workspace.statusText.get(),
              L10n::format(QStringLiteral("imageEditor.status.textBoxFitContent"), std::int64_t(1)));
}

} // namespace
} // namespace nilt
