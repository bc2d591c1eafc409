// Installing, combining, clearing and inverting the document's selection,
// and quick mask mode, through the view-model operations.
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionCombining.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorQuickMaskPreferences.h"
#include "platform/L10n.h"
#include "canvas/ImageEditorCanvasDisplayImage.h"
#include "selection/ImageEditorQuickMask.h"
#include "selection/ImageEditorSelectionOperations.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Mode = ImageEditorSelectionMode;

// GoogleTest builds this class anew for each TEST_F, so each test starts on its own 100 by 50
// document. Steps and history entries are still counted against a number taken at the start of the
// test, which keeps the checks independent of what setting up the fixture records.
class SelectionState : public ::testing::Test {
protected:
    // Has to stay declared before viewModel: members are initialised in declaration order, and the
    // reference below is bound from fixture.model().
    test::ViewModelFixture fixture{QStringLiteral("selection.png"), 100, 50};
    ImageEditorViewModel& viewModel = fixture.model();

    const std::optional<ImageEditorSelection>& selection() const { return viewModel.document.get().selection; }
    // Also false when there is no selection at all, so a negated check proves a hole only beside a
    // positive one. The canvas size repeats the fixture's 100 by 50 and has to change with it.
    bool selected(QPointF p) const { return selection() && selection()->contains(p, QSizeF(100, 50)); }
    QString status() const { return viewModel.workspace.statusText.get(); }
    static QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }
    // The result tells whether the document changed, not whether a selection is left: subtracting
    // everything returns true and leaves none. The history key passed here is the plain one;
    // adding and subtracting end up under titles of their own.
    bool apply(const QRectF& rect, std::optional<Mode> mode)
    {
        return applySelection(viewModel, ImageEditorSelection::fromRect(rect),
                              QStringLiteral("imageEditor.history.selection"), mode);
    }
    QString lastHistoryTitle() const { return viewModel.document.get().history.back().title; }
};

TEST(SelectionCombining, EachModeCombinesByteByByte)
{
    // Read the two masks as columns: 255 meets 200, 255 meets 0, 100 meets 100 and 0 meets 90. The
    // equal pair of 100s tells similar formulas apart.
    const ImageEditorSelectionMask current{2, 2, std::vector<std::uint8_t>{255, 255, 100, 0}};
    const ImageEditorSelectionMask incoming{2, 2, std::vector<std::uint8_t>{200, 0, 100, 90}};
    struct Case {
        Mode mode;
        std::vector<std::uint8_t> expected;
    };
    // Add keeps the larger byte, so 100 and 100 stay 100 and are not summed. Intersect keeps the
    // smaller. Subtract limits the current byte to 255 minus the incoming one: 255 and 200 give
    // 55, while 100 and 100 give min(100, 155) = 100, where a plain difference would give 0.
    for (const Case& c : {Case{Mode::replace, {200, 0, 100, 90}}, Case{Mode::add, {255, 255, 100, 90}},
                          Case{Mode::subtract, {55, 255, 100, 0}}, Case{Mode::intersect, {200, 0, 100, 0}}}) {
        const std::optional<ImageEditorSelectionMask> result = combined(incoming, c.mode, current);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->alpha, c.expected) << toString(c.mode).toStdString();
    }
    // One by four has the same four bytes as two by two, so only comparing width and height can
    // refuse it. The next check is the reverse: the sizes agree, but three bytes can't fill four
    // pixels.
    EXPECT_FALSE(combined(ImageEditorSelectionMask{1, 4, incoming.alpha}, Mode::add, current)) << "sizes differ";
    EXPECT_FALSE(combined(ImageEditorSelectionMask{2, 2, std::vector<std::uint8_t>(3, 0)}, Mode::add, current));
}

TEST(SelectionCombining, ShapesStayShapesUntilCombinedWithASelection)
{
    const QSizeF canvas(100, 50);
    const std::optional<ImageEditorSelection> lasso = ImageEditorSelection::fromPolygon({{10, 10}, {40, 12}, {20, 40}});
    ASSERT_TRUE(lasso);
    EXPECT_EQ(combined(std::nullopt, *lasso, Mode::add, canvas), lasso) << "add onto nothing keeps the polygon";
    // Intersecting with nothing leaves nothing, whereas adding to nothing takes the incoming shape
    // over as it is.
    EXPECT_FALSE(combined(std::nullopt, *lasso, Mode::intersect, canvas));
    const ImageEditorSelection a = ImageEditorSelection::fromRect(QRectF(0, 0, 20, 20));
    const ImageEditorSelection b = ImageEditorSelection::fromRect(QRectF(60, 0, 20, 20));
    EXPECT_EQ(combined(a, b, Mode::replace, canvas), b);
    EXPECT_FALSE(combined(a, b, Mode::intersect, canvas)) << "disjoint rectangles leave nothing";
    // The rectangles cover x 0 to 20 and 60 to 80, so the points become the box from 0 to 80. The
    // gap between them is inside that box but not selected; only the raster mask knows that.
    const std::optional<ImageEditorSelection> both = combined(a, b, Mode::add, canvas);
    ASSERT_TRUE(both && both->rasterMask);
    EXPECT_EQ(both->points, ImageEditorSelection::fromRect(QRectF(0, 0, 80, 20)).points)
        << "a raster result's points are the corners of what it selects";
}

TEST_F(SelectionState, ApplyingRecordsOneStepPerChangeAndReportsWhatHappened)
{
    const std::size_t steps = viewModel.undoStack.size();
    // Both modes need a selection to work on. Without one the call is refused with its own status
    // and records no step.
    for (Mode mode : {Mode::subtract, Mode::intersect}) {
        EXPECT_FALSE(apply(QRectF(0, 0, 10, 10), mode));
        EXPECT_EQ(status(), text("imageEditor.status.noSelection"));
    }
    EXPECT_EQ(viewModel.undoStack.size(), steps);

    EXPECT_TRUE(apply(QRectF(10, 10, 30, 20), std::nullopt));
    EXPECT_EQ(status(), text("imageEditor.status.selectionCreated"));
    EXPECT_FALSE(selection()->rasterMask) << "replace keeps the rectangle a shape";

    // The same pixels as a raster selection are no change.
    const std::optional<ImageEditorSelectionMask> same = rasterizedMask(*selection(), QSizeF(100, 50));
    // An assertion and not an expectation, because the optional is dereferenced in the next
    // statement.
    ASSERT_TRUE(same);
    // The comparison is by coverage and not by representation: the stored selection is a rectangle
    // and the new one a raster mask, yet the call returns false and adds no step.
    EXPECT_FALSE(applySelection(viewModel, *rasterSelection(*same, QSizeF(100, 50)),
                                QStringLiteral("imageEditor.history.selection"), Mode::replace));
    EXPECT_EQ(status(), text("imageEditor.status.selectionUnchanged"));
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1);

    // The point (20, 20) lies in the first rectangle and (65, 15) in the added one, so the pair
    // shows that both parts are selected.
    EXPECT_TRUE(apply(QRectF(60, 10, 10, 10), Mode::add));
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.selectionAdd"));
    EXPECT_TRUE(selected({20, 20}) && selected({65, 15}));

    // Covers the whole canvas, so nothing survives. It still counts as a change and gets the third
    // step, after the creation and the addition.
    EXPECT_TRUE(apply(QRectF(0, 0, 100, 50), Mode::subtract));
    EXPECT_FALSE(selection()) << "an empty result is no selection";
    EXPECT_EQ(status(), text("imageEditor.status.selectionEmpty"));
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.selectionSubtract"));
    EXPECT_EQ(viewModel.undoStack.size(), steps + 3);
    viewModel.undo();
    // This point belongs to the added rectangle only, so undo must have gone back exactly one step
    // and not to the first selection.
    EXPECT_TRUE(selected({65, 15}));
}

TEST_F(SelectionState, DeselectRemembersForReselectAndInvertTogglesOnly)
{
    const std::size_t steps = viewModel.undoStack.size();
    clearSelection(viewModel);
    EXPECT_EQ(viewModel.undoStack.size(), steps) << "nothing to clear, nothing happens";

    ASSERT_TRUE(apply(QRectF(10, 10, 30, 20), std::nullopt));
    // Taken as a copy, since selection() refers to the live document and its content changes with
    // the calls below.
    const ImageEditorSelection made = *selection();
    invertSelection(viewModel);
    // Inverting flips a flag and leaves the shape alone, which is why a second inversion gives
    // back a selection equal to the first, with no rounding through a mask.
    EXPECT_TRUE(selection()->isInverted);
    // The rectangle spans x 10 to 40 and y 10 to 30, so (5, 5) is outside it and (20, 20) inside.
    // Inverted, they swap.
    EXPECT_TRUE(selected({5, 5}) && !selected({20, 20}));
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.selectionInverted"));
    invertSelection(viewModel);
    EXPECT_EQ(selection(), made);

    clearSelection(viewModel);
    EXPECT_FALSE(selection());
    EXPECT_EQ(viewModel.colors.reselectableSelection.get(), made);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.selectionCleared"));

    // An empty raster selection is cleared but not remembered.
    fixture.editDocument([](ImageEditorDocument& d) {
        d.selection = ImageEditorSelection::fromRasterMask(
            ImageEditorSelectionMask{100, 50, std::vector<std::uint8_t>(5000, 0)}, QRectF(0, 0, 100, 50));
    });
    clearSelection(viewModel);
    // The selection remembered by the earlier clear is dropped as well, so reselecting can't bring
    // back something older than the last clear.
    EXPECT_FALSE(viewModel.colors.reselectableSelection.get());
}

TEST_F(SelectionState, MarqueeAndPolygonEntriesIgnoreWhatMakesNoArea)
{
    const std::size_t steps = viewModel.undoStack.size();
    // The drag is 20 pixels high but only half a pixel wide. That is refused even though its area
    // is not zero.
    EXPECT_FALSE(commitMarqueeSelection(viewModel, false, false, std::nullopt, {10, 10}, {10.5, 30}));
    EXPECT_FALSE(selectPolygon(viewModel, {{0, 0}, {10, 10}, {20, 20}})) << "collinear";
    EXPECT_EQ(viewModel.undoStack.size(), steps);

    // A square from the centre near the left edge keeps to the room there.
    EXPECT_TRUE(commitMarqueeSelection(viewModel, true, true, std::nullopt, {10, 25}, {40, 25}));
    // From the centre (10, 25) the drag reaches 30 to the right, which would start the square at x
    // = -20. There are only 10 pixels to the left, so the half side becomes 10 in both directions:
    // x 0 to 20, y 15 to 35.
    EXPECT_EQ(boundsInCanvas(*selection(), QSizeF(100, 50)), QRectF(0, 15, 20, 20));

    // Set to something other than a rectangle, so the call below shows both that it ignores the
    // setting and that it leaves it as it was.
    viewModel.tool.marqueeShape = ImageEditorMarqueeShape::circle;
    EXPECT_TRUE(selectRectangle(viewModel, {60, 5}, {90, 15}));
    EXPECT_FALSE(selection()->isPolygon) << "a rectangle whatever the marquee shape";
    EXPECT_EQ(viewModel.tool.marqueeShape.get(), ImageEditorMarqueeShape::circle);
}

TEST_F(SelectionState, QuickMaskEditsTheWholeCanvasUntilPaintedAndRestoresTheColours)
{
    // A colour other than the mode's black, so that its return on leaving can be seen.
    viewModel.colors.foregroundColor = RGBAColor{0.2, 0.4, 0.6, 1};
    const std::size_t entries = viewModel.document.get().history.size();
    toggleQuickMask(viewModel);
    ASSERT_TRUE(viewModel.selectionSettings.isQuickMaskMode.get());
    EXPECT_TRUE(selected({1, 1}) && selected({99, 49})) << "no selection: the whole canvas";
    EXPECT_EQ(viewModel.colors.foregroundColor.get(), RGBAColor::black());
    ASSERT_TRUE(viewModel.selectionSettings.quickMaskOverlayImage.get());
    EXPECT_EQ(viewModel.selectionSettings.quickMaskOverlayImage.get()->bitmap.pixelColor(5, 5).alpha(), 0)
        << "masked areas tinted, and nothing is masked";

    EXPECT_TRUE(toggleQuickMaskGrayscalePreview(viewModel));
    EXPECT_EQ(viewModel.selectionSettings.quickMaskPreviewMode.get(), ImageEditorQuickMaskPreviewMode::grayscale);
    // The canvas shows the selection in grey instead of the document: white
    // where selected, black where not when the selected areas are tinted.
    EXPECT_EQ(canvasDisplayImage(viewModel).bitmap.pixelColor(5, 5), QColor(Qt::white));
    // The target decides which side is dark in the preview: the same selected pixel is white while
    // masked areas are tinted and black now.
    viewModel.selectionSettings.quickMaskOverlayTarget = ImageEditorQuickMaskOverlayTarget::selectedAreas;
    EXPECT_EQ(canvasDisplayImage(viewModel).bitmap.pixelColor(5, 5), QColor(Qt::black));
    viewModel.selectionSettings.quickMaskOverlayTarget = ImageEditorQuickMaskOverlayTarget::maskedAreas;

    toggleQuickMask(viewModel);
    EXPECT_FALSE(viewModel.selectionSettings.isQuickMaskMode.get());
    EXPECT_FALSE(selection()) << "the untouched whole-canvas selection goes again";
    EXPECT_EQ(viewModel.colors.foregroundColor.get(), (RGBAColor{0.2, 0.4, 0.6, 1}));
    // Entering and leaving without painting adds no history entry, although the selection and the
    // foreground colour changed in between.
    EXPECT_EQ(viewModel.document.get().history.size(), entries);
    EXPECT_FALSE(toggleQuickMaskGrayscalePreview(viewModel)) << "only in quick mask mode";

    // Deselect right after entering only leaves the mode.
    toggleQuickMask(viewModel);
    // Here the selection is the whole canvas that the mode put in itself, so clearing removes it
    // together with the mode and records no entry.
    clearSelection(viewModel);
    EXPECT_FALSE(viewModel.selectionSettings.isQuickMaskMode.get());
    EXPECT_FALSE(selection());
    EXPECT_EQ(viewModel.document.get().history.size(), entries);
}

TEST_F(SelectionState, QuickMaskOptionsAreClampedStoredAndOptionClickSwitchesTheTarget)
{
    setQuickMaskOverlayOpacity(viewModel, 0);
    EXPECT_EQ(viewModel.selectionSettings.quickMaskOverlayOpacity.get(), 0.05);
    setQuickMaskOverlayOpacity(viewModel, 3);
    // Read back from the stored preferences and not from the view model: what is saved is the
    // clamped 1.0, not the 3 that was asked for.
    EXPECT_EQ(ImageEditorQuickMaskPreferences::load(fixture.defaults()).opacity, 1.0);

    // With Option alone the control changes which areas are tinted and stores that choice, without
    // entering the mode.
    performQuickMaskControl(viewModel, Qt::AltModifier);
    EXPECT_FALSE(viewModel.selectionSettings.isQuickMaskMode.get());
    EXPECT_EQ(ImageEditorQuickMaskPreferences::load(fixture.defaults()).target,
              ImageEditorQuickMaskOverlayTarget::selectedAreas);
    performQuickMaskControl(viewModel, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_TRUE(viewModel.selectionSettings.isQuickMaskMode.get()) << "Shift-Option toggles the mode";
    EXPECT_EQ(status(), text("imageEditor.status.quickMaskEnabled"));
}

} // namespace
} // namespace nilt
