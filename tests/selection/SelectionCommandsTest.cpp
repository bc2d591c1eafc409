// The selection commands through their view-model operations: the whole
// selection commands, clearing selected pixels, and modifying and
// transforming the outline.
#include "support/DocumentWrites.h"
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorSelection.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "selection/ImageEditorCopyAvailability.h"
#include "selection/ImageEditorSelectionModifyCommands.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/ImageEditorWholeSelectionCommands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

// Both values reach the commands as stored settings and as offsets. A NaN setting resolves to the
// lower limit and positive infinity to the upper one, while an offset with either of them in it
// moves nothing.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// gtest builds a new fixture object per test, so each one starts from its own 100 by 80 document.
// Tests set up layers and outlines by editing the document directly, call a command as a free
// function on the view model, then read the outcome from four places: the selection, the status
// text, the history titles and the undo stack. Step counts are compared with a size taken after
// the setup, so steps made by the setup cannot shift them.
class SelectionCommands : public ::testing::Test {
protected:
    test::ViewModelFixture fixture{QStringLiteral("commands.png"), 100, 80};
    // Has to stay below `fixture`, because members are initialised in the order they are declared
    // and this reference binds to the fixture's model.
    ImageEditorViewModel& viewModel = fixture.model();
    // Must equal the size given to the fixture above. Bounds and masks are worked out against it,
    // and mask indices in the tests use its width of 100 as the row length.
    const QSizeF canvas{100, 80};

    // The reference points into the document the model holds at this moment. A selection that must
    // survive a later command has to be copied, as the rotation test does with `before`.
    const std::optional<ImageEditorSelection>& selection() const { return viewModel.document.get().selection; }
    // With no selection this is nullopt, which compares unequal to any rectangle, so a missing
    // outline fails the expectation instead of being dereferenced.
    std::optional<QRectF> bounds() const { return selection() ? boundsInCanvas(*selection(), canvas) : std::nullopt; }
    // There is one status text, and it stays until something overwrites it. A test that expects
    // silence therefore has to blank it first.
    QString status() const { return viewModel.workspace.statusText.get(); }
    // Expected texts are looked up by key, so the assertions don't depend on the wording of the
    // loaded translation.
    static QString text(const char* key) { return L10n::string(QString::fromLatin1(key)); }
    // Needs a history with at least one entry, since back() on an empty container is undefined.
    QString lastHistoryTitle() const { return viewModel.document.get().history.back().title; }
    // Writes a plain rectangle into the document without going through a selection command, so the
    // messages checked later come from the command under test.
    void select(const QRectF& rect)
    {
        fixture.editDocument([&](ImageEditorDocument& d) { d.selection = ImageEditorSelection::fromRect(rect); });
    }
    // An opaque pixel layer of `color` over `frame`, selected alone.
    QUuid addLayer(const QRectF& frame, QColor color = Qt::red)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Paint"), frame.size());
        layer.frame = frame;
        // One bitmap pixel per canvas unit: pixel (x, y) of the layer lies at the frame's top-left
        // corner plus (x, y).
        QImage bitmap(frame.size().toSize(), workingFormat);
        bitmap.fill(color);
        layer.image = PlatformImage(bitmap);
        return fixture.addSelectedLayer(std::move(layer));
    }
    // Throws for an unknown id because a reference has no empty value to return; the test then
    // fails at the lookup instead of reading some default layer.
    const ImageEditorLayer& layer(const QUuid& id) const
    {
        for (const ImageEditorLayer& l : viewModel.document.get().layers)
            if (l.id == id)
                return l;
        throw std::logic_error("no such layer");
    }
    // The coordinates are the layer's own pixels. They match canvas coordinates in the callers
    // because the layers they read have frames starting at (0, 0).
    int alphaAt(const QUuid& id, int x, int y) const { return layer(id).image.bitmap.pixelColor(x, y).alpha(); }
};

TEST_F(SelectionCommands, SelectAllSaveRestoreAndReselect)
{
    selectAll(viewModel);
    EXPECT_EQ(bounds(), QRectF(0, 0, 100, 80));
    EXPECT_EQ(status(), text("imageEditor.status.selectionAll"));
    // Taken after the first Select All, so the repeat below has to leave the count exactly here.
    const std::size_t steps = viewModel.undoStack.size();
    selectAll(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.selectionUnchanged"));
    EXPECT_EQ(viewModel.undoStack.size(), steps);

    // Nothing has been saved yet, so Restore has only a message to give.
    restoreSavedSelection(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.noSavedSelection"));
    select(QRectF(10, 10, 20, 20));
    saveSelection(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.selectionSaved"));
    EXPECT_TRUE(hasSavedSelection(viewModel));
    saveSelection(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.selectionUnchanged")) << "saving the same selection twice";

    // No selection has been cleared up to this point and Reselect is off; the clear on the next
    // line is what turns it on.
    EXPECT_FALSE(canReselect(viewModel));
    // Counts how often the document is written during the call. A single write means observers
    // never see a state halfway through the command.
    EXPECT_EQ(test::documentWritesDuring(viewModel, [&] { clearSelection(viewModel); }), 1);
    EXPECT_TRUE(canReselect(viewModel));
    reselect(viewModel);
    EXPECT_EQ(bounds(), QRectF(10, 10, 20, 20));
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.selectionReselected"));
    EXPECT_TRUE(viewModel.colors.reselectableSelection.get()) << "Reselect keeps its memory";

    // Makes the current outline differ from the saved one, so that Restore has something to
    // change. The undo afterwards must land on this full-canvas selection, which shows that
    // Restore is a step of its own.
    selectAll(viewModel);
    restoreSavedSelection(viewModel);
    EXPECT_EQ(bounds(), QRectF(10, 10, 20, 20));
    EXPECT_EQ(status(), text("imageEditor.status.selectionRestored"));
    viewModel.undo();
    EXPECT_EQ(bounds(), QRectF(0, 0, 100, 80));
}

TEST_F(SelectionCommands, TransparencyThresholdsAndSelectionsFromLayers)
{
    struct Case {
        std::optional<int> given;
        int threshold;
    };
    // No value gives the default of 8, and given values are clamped to 0..255: -5 becomes 0 and
    // 300 becomes 255. The -1 in the failure message marks the case without a value, as no case
    // passes -1.
    for (const Case& c : {Case{std::nullopt, 8}, Case{0, 0}, Case{-5, 0}, Case{300, 255}, Case{100, 100}})
        EXPECT_EQ(transparencySelectionThreshold(c.given), c.threshold) << c.given.value_or(-1);

    // Alpha 8 only: nothing at the default threshold, everything above 0.
    QImage faint(4, 4, workingFormat);
    // The comparison with the threshold is strict. Alpha 8 is not above 8, so the default finds
    // nothing, but it is above 0, so a threshold of 0 takes all 16 pixels.
    faint.fill(QColor(0, 0, 0, 8));
    EXPECT_FALSE(fromImageTransparency(8, PlatformImage(faint)));
    EXPECT_FALSE(fromImageTransparency(255, PlatformImage(faint)));
    const std::optional<ImageEditorSelection> all = fromImageTransparency(0, PlatformImage(faint));
    ASSERT_TRUE(all);
    EXPECT_EQ(all->polygonBounds(), QRectF(0, 0, 4, 4));

    const QUuid lower = addLayer(QRectF(10, 10, 20, 20));
    const QUuid upper = addLayer(QRectF(50, 30, 10, 10));
    ASSERT_TRUE(isLayerTransparencySelectionAvailable(viewModel));
    // Each call of addLayer leaves its own layer selected alone, so both ids have to be put in by
    // hand.
    fixture.editDocument([&](ImageEditorDocument& d) { d.selectedLayerIDs = {lower, upper}; });
    selectionFromSelectedLayers(viewModel);
    // The union of both frames: x runs from 10 to 60 and y from 10 to 40, which gives a size of 50
    // by 30.
    EXPECT_EQ(bounds(), QRectF(10, 10, 50, 30));
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.selectionFromSelectedLayers"), qint64(2)));
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.selectionFromSelectedLayers"));

    // Replace mode drops the two-layer outline, leaving just the upper layer's frame.
    EXPECT_TRUE(selectionFromLayer(viewModel, upper, ImageEditorSelectionMode::replace));
    EXPECT_EQ(bounds(), QRectF(50, 30, 10, 10));
    // A fresh UUID belongs to no layer, so the call returns false and reports the failure.
    EXPECT_FALSE(selectionFromLayer(viewModel, QUuid::createUuid()));
    EXPECT_EQ(status(), text("imageEditor.status.selectionFromLayerFailed"));
}

TEST_F(SelectionCommands, LayerTransparencyIsAvailableExactlyWhenASelectedLayerHasAPixelPastTheThreshold)
{
    // The threshold here is the default 8, so alpha 8 fails and 9 passes. A layer counts through
    // its part on the canvas: a frame at (99, 79) leaves the single pixel in the bottom right
    // corner, and one at (-15, -15) of size 20 leaves a 5 by 5 corner.
    const struct {
        const char* name;
        QRectF frame;
        QColor color;
        bool available;
    } cases[] = {
        {"faint", QRectF(10, 10, 20, 20), QColor(0, 0, 0, 8), false},
        {"just past", QRectF(10, 10, 20, 20), QColor(0, 0, 0, 9), true},
        {"off the canvas", QRectF(200, 10, 20, 20), Qt::red, false},
        {"one pixel on the canvas edge", QRectF(99, 79, 20, 20), Qt::red, true},
        {"hanging off the top left", QRectF(-15, -15, 20, 20), Qt::red, true},
    };
    for (const auto& c : cases) {
        // Removes the layers of the previous case as well as the fixture's own, so the answer
        // depends on one layer.
        fixture.editDocument([](ImageEditorDocument& d) { d.layers.clear(); });
        addLayer(c.frame, c.color);
        EXPECT_EQ(isLayerTransparencySelectionAvailable(viewModel), c.available) << c.name;
        // The availability check and the list of selections must agree. If they drifted apart, a
        // command could be offered that then finds nothing to select.
        EXPECT_EQ(layerTransparencySelections(viewModel).empty(), !c.available) << c.name;
    }
    // Opaque only where it lies off the canvas, read where it lies or drawn
    // (through a mask that hides nothing) alike.
    for (const bool masked : {false, true}) {
        fixture.editDocument([](ImageEditorDocument& d) { d.layers.clear(); });
        // With this frame, layer columns 10 to 19 and rows 0 to 9 fall on the canvas at x 0..9 and
        // y 70..79. The loop below paints red exactly where x < 10 or y >= 10, so the part on the
        // canvas keeps alpha 8 and is not past the threshold.
        const QUuid id = addLayer(QRectF(-10, 70, 20, 20), QColor(0, 0, 0, 8));
        fixture.editDocument([&](ImageEditorDocument& d) {
            ImageEditorLayer& edge = d.layers.editBack();
            ASSERT_EQ(edge.id, id);
            for (int y = 0; y < 20; ++y)
                for (int x = 0; x < 20; ++x)
                    if (x < 10 || y >= 10)
                        edge.image.bitmap.setPixelColor(x, y, Qt::red);
            if (masked) {
                QImage mask(20, 20, workingFormat);
                mask.fill(Qt::white);
                edge.setMask(PlatformImage(mask));
            }
        });
        EXPECT_FALSE(isLayerTransparencySelectionAvailable(viewModel)) << (masked ? "masked" : "plain");
        EXPECT_TRUE(layerTransparencySelections(viewModel).empty());
    }
}

TEST_F(SelectionCommands, ClearingMakesOnlyTheSelectedPixelsOfTheTargetsTransparent)
{
    clearSelectionPixels(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.noSelection"));
    const QUuid a = addLayer(QRectF(0, 0, 100, 80));
    const QUuid b = addLayer(QRectF(0, 0, 50, 80), Qt::blue);
    fixture.editDocument([&](ImageEditorDocument& d) { d.selectedLayerIDs = {a, b}; });
    // Covers x 20..60 and y 20..40. Layer b ends at x 50, so only 20..50 of it is affected, while
    // layer a is cleared over the full width.
    select(QRectF(20, 20, 40, 20));
    const std::size_t steps = viewModel.undoStack.size();
    clearSelectionPixels(viewModel);
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.selectionPixelsClearedSelected"), qint64(2)));
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1) << "one step for both layers";
    EXPECT_EQ(alphaAt(a, 30, 30), 0);
    EXPECT_EQ(alphaAt(a, 10, 10), 255);
    // Same row as the cleared pixel but right of the selection's edge at x 60; the check at x 19
    // on layer b does the same one pixel left of its start.
    EXPECT_EQ(alphaAt(a, 65, 30), 255);
    EXPECT_EQ(alphaAt(b, 45, 30), 0);
    EXPECT_EQ(alphaAt(b, 19, 30), 255);

    // Again: nothing left to clear, nothing recorded.
    clearSelectionPixels(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.selectionEmpty"));
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1);
    // The selection is still in place, but the pixels under it were already transparent, so the
    // second clear left no step. This undo therefore takes back the first one.
    viewModel.undo();
    EXPECT_EQ(alphaAt(a, 30, 30), 255);

    // A layer whose transparency is locked is no clear target.
    fixture.editDocument([&](ImageEditorDocument& d) {
        // Both the set of selected layers and the single selected id are moved to `a`, so no
        // unlocked layer remains as a target.
        d.selectedLayerIDs = {a};
        d.selectedLayerID = a;
        for (ImageEditorLayer& l : d.layers.editAll())
            if (l.id == a)
                l.locksTransparentPixels = true;
    });
    clearSelectionPixels(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.selectedPixelsTransparencyLocked"));
}

TEST_F(SelectionCommands, InvertedSelectionClearsOutsideAndFeatherLeavesSoftEdges)
{
    const QUuid id = addLayer(QRectF(0, 0, 100, 80));
    select(QRectF(20, 20, 40, 20));
    // Inverting and clearing are two steps, which is why two undos follow: the first gives the
    // pixels back, the second the outline that is not inverted.
    invertSelection(viewModel);
    clearSelectionPixels(viewModel);
    EXPECT_EQ(alphaAt(id, 5, 5), 0);
    EXPECT_EQ(alphaAt(id, 30, 30), 255);
    viewModel.undo();
    viewModel.undo();

    // The feather is set after the outline was made and still softens the clear, so it is read
    // when the pixels are cleared.
    viewModel.selectionSettings.feather = 4;
    clearSelectionPixels(viewModel);
    // Column 20 is the first one inside the left edge, and row 30 is halfway between top and
    // bottom, 10 pixels from either, so the softness seen here comes from the left edge.
    const int edge = alphaAt(id, 20, 30);
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255) << "a feathered edge is partly cleared";
}

// An explicit amount wins over the stored one, and the result is an integer from 1 to the
// command's maximum. Stored 2.5 rounds to 3, and 0.4 rounds to 0 and is raised to 1. A stored
// 1e300 has to be limited before it becomes an integer, since converting a double outside int's
// range is undefined in C++.
TEST_F(SelectionCommands, ModifyAmountsResolveIntoTheirRange)
{
    struct Case {
        std::optional<qint64> given;
        double stored;
        int maximum;
        int expected;
    };
    for (const Case& c :
         {Case{std::nullopt, 4, 64, 4}, Case{std::nullopt, 2.5, 64, 3}, Case{std::nullopt, 0.4, 64, 1},
          Case{std::nullopt, -3, 64, 1}, Case{std::nullopt, nan, 64, 1}, Case{std::nullopt, infinity, 64, 64},
          Case{std::nullopt, -infinity, 64, 1}, Case{std::nullopt, 1e300, 16, 16}, Case{0, 4, 64, 1},
          Case{-3, 4, 64, 1}, Case{100, 4, 64, 64}, Case{100, 4, 16, 16}}) {
        // The stored amount is set even when an explicit one is given. With 0 given and 4 stored
        // the result is 1, so a given 0 is clamped and not treated as absent.
        viewModel.selectionSettings.selectionModifyAmount = c.stored;
        EXPECT_EQ(resolvedModifyAmount(viewModel, c.given, c.maximum), c.expected)
            << c.given.value_or(-99) << " stored " << c.stored;
    }
}

TEST_F(SelectionCommands, ModifyCommandsCommitOrReportWhyNot)
{
    expandSelection(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.noSelection"));

    select(QRectF(40, 30, 10, 10));
    // No amount is passed or set, so the settings' initial 4 applies: the left edge goes from 40
    // to 36 and the width from 10 to 10 + 2 * 4 = 18.
    expandSelection(viewModel);
    EXPECT_EQ(bounds(), QRectF(36, 26, 18, 18));
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.selectionExpanded"), qint64(4)));
    EXPECT_TRUE(selection()->rasterMask) << "modified selections are masks";

    select(QRectF(10, 10, 60, 60));
    // The status names the amount applied after clamping, 16, and not the 20 asked for.
    smoothSelection(viewModel, 20);
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.selectionSmoothed"), qint64(16)))
        << "Smooth goes to 16 at most";

    // Taking 3 from both sides of a width of 5 leaves nothing. The outline is removed as one
    // undoable step under Contract's title, although the status says the selection is empty.
    select(QRectF(40, 30, 5, 5));
    const std::size_t steps = viewModel.undoStack.size();
    contractSelection(viewModel, 3);
    EXPECT_FALSE(selection()) << "contracting it all away removes the selection";
    EXPECT_EQ(status(), text("imageEditor.status.selectionEmpty"));
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.selectionContract"));
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1);

    select(QRectF(10, 10, 30, 30));
    // A plain rectangle has no holes, so the result equals the input and is reported as unchanged.
    fillSelectionHoles(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.selectionUnchanged"));
    featherSelection(viewModel, 3);
    const std::optional<ImageEditorSelectionMask> mask = rasterizedMask(*selection(), canvas);
    ASSERT_TRUE(mask);
    // The mask is stored row by row, so row 25 and column 10 give 25 * 100 + 10 = 2510, a pixel
    // just inside the left edge. No feather is passed to the rasterization: the softness is part
    // of the selection itself.
    const std::uint8_t edge = mask->alpha[std::size_t(25 * 100 + 10)];
    EXPECT_GT(edge, 0);
    EXPECT_LT(edge, 255);
}

TEST_F(SelectionCommands, MovesFollowTheScreenAndNudgesStayInTheirRange)
{
    select(QRectF(40, 30, 10, 10));
    moveSelectionLeft(viewModel);
    // The default amount of 4 is the nudge distance: 40 - 4 = 36. The status carries signed
    // offsets, so left is -4.
    EXPECT_EQ(bounds(), QRectF(36, 30, 10, 10));
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.selectionMoved"), qint64(-4), qint64(0)));
    moveSelectionUp(viewModel);
    EXPECT_EQ(bounds(), QRectF(36, 26, 10, 10)) << "up the screen is y decreasing";
    moveSelectionDown(viewModel);
    moveSelectionRight(viewModel);
    EXPECT_EQ(bounds(), QRectF(40, 30, 10, 10));

    struct Case {
        double stored;
        int distance;
    };
    // Nudges take the same stored amount as the modify commands but allow up to 512. Rounding and
    // non-finite values behave alike: 2.5 gives 3, NaN gives 1 and infinity gives 512.
    for (const Case& c : {Case{0, 1}, Case{1000, 512}, Case{2.5, 3}, Case{nan, 1}, Case{infinity, 512}}) {
        viewModel.selectionSettings.selectionModifyAmount = c.stored;
        EXPECT_EQ(selectionNudgeDistance(viewModel), c.distance) << c.stored;
    }

    const std::size_t steps = viewModel.undoStack.size();
    // Offsets are rounded to whole pixels. 0.4 becomes 0 and is reported as unchanged, whereas 0.6
    // further down becomes 1 and moves the outline.
    moveSelection(viewModel, 0.4, 0);
    EXPECT_EQ(status(), text("imageEditor.status.selectionUnchanged"));
    viewModel.workspace.statusText = QString();
    // One non-finite component is enough to drop the whole move, even though the other offset is a
    // usable 3.
    moveSelection(viewModel, nan, 3);
    moveSelection(viewModel, infinity, 0);
    moveSelectionByDrag(viewModel, 0, 0);
    EXPECT_EQ(status(), QString()) << "non-finite or zero offsets do nothing at all";
    EXPECT_EQ(viewModel.undoStack.size(), steps);
    moveSelection(viewModel, 0.6, 0);
    EXPECT_EQ(status(), L10n::format(QStringLiteral("imageEditor.status.selectionMoved"), qint64(1), qint64(0)));

    // Off the canvas, however far: the selection goes, as one step.
    moveSelection(viewModel, 1e300, 0);
    // 1e300 is finite, so it passes the check that stops infinity and has to be handled as a real,
    // very long move.
    EXPECT_FALSE(selection());
    EXPECT_EQ(status(), text("imageEditor.status.selectionEmpty"));
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.selectionMove"));
}

TEST_F(SelectionCommands, CentreFlipRotateScaleAndFit)
{
    select(QRectF(0, 0, 10, 10));
    centerSelectionOnCanvas(viewModel);
    // The free space is halved on both axes: (100 - 10) / 2 = 45 and (80 - 10) / 2 = 35.
    EXPECT_EQ(bounds(), QRectF(45, 35, 10, 10));
    centerSelectionOnCanvas(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.selectionUnchanged"));

    select(QRectF(20, 20, 10, 4));
    rotateSelectionClockwise(viewModel);
    EXPECT_EQ(bounds(), QRectF(20, 20, 4, 10)) << "the top-left corner stays";
    EXPECT_EQ(status(), text("imageEditor.status.selectionRotatedClockwise"));
    rotateSelectionCounterclockwise(viewModel);
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.selectionRotateCounterclockwise"));
    // A copy and not a reference, because the two half turns below replace the selection in the
    // document.
    const ImageEditorSelection before = *selection();
    rotateSelection180(viewModel);
    rotateSelection180(viewModel);
    EXPECT_EQ(boundsInCanvas(*selection(), canvas), boundsInCanvas(before, canvas));

    flipSelectionHorizontally(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.selectionUnchanged")) << "a rectangle mirrors onto itself";

    fitSelectionToCanvas(viewModel);
    EXPECT_EQ(bounds(), QRectF(0, 0, 100, 80));
    fitSelectionToCanvas(viewModel);
    EXPECT_EQ(status(), text("imageEditor.status.selectionUnchanged"));
    scaleSelectionDown(viewModel);
    // Half the size about the same centre: 100 by 80 becomes 50 by 40, with its corner at (25,
    // 20).
    EXPECT_EQ(bounds(), QRectF(25, 20, 50, 40));
    EXPECT_EQ(lastHistoryTitle(), text("imageEditor.history.selectionScaleDown"));
}

TEST_F(SelectionCommands, CopyAndCutFollowTheSelectionOrTheSelectedLayers)
{
    const QUuid id = addLayer(QRectF(0, 0, 40, 40));
    EXPECT_TRUE(canCopy(viewModel) && canCut(viewModel)) << "no selection: the layer itself";
    fixture.editDocument([&](ImageEditorDocument& d) {
        for (ImageEditorLayer& l : d.layers.editAll())
            if (l.id == id)
                l.isLocked = true;
    });
    // Copying just reads the layer, so a lock does not matter; cutting would remove it.
    EXPECT_TRUE(canCopySelectedLayers(viewModel));
    EXPECT_FALSE(canCutSelectedLayers(viewModel)) << "a locked layer cannot go";
    EXPECT_FALSE(canCut(viewModel));

    // Unlocks this one layer and leaves the lock state of the others as it was.
    fixture.editDocument([&](ImageEditorDocument& d) {
        for (ImageEditorLayer& l : d.layers.editAll())
            l.isLocked = l.id != id ? l.isLocked : false;
    });
    // The layer's pixels end at 40 on both axes, so a selection starting at 60 touches none of
    // them.
    select(QRectF(60, 60, 10, 10));
    EXPECT_FALSE(canCopy(viewModel)) << "a selection off the layer's pixels";
    select(QRectF(10, 10, 10, 10));
    EXPECT_TRUE(canCopy(viewModel) && canCut(viewModel));
}

} // namespace
} // namespace nilt
