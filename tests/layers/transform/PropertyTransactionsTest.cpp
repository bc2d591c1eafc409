// Live layer property edits: one undo step and one history entry per
// gesture, none for a gesture that ends where it began.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerPropertyTransactions.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using P = ImageEditorLayerGestureProperty;

// Property edits run against a small 8 x 8 document, and the undo stack, redo stack and history
// titles are compared before and after. An edit can go through a gesture handle (begin, any number
// of updates, end) or through the begin, live setter and end calls of a property family. Both
// routes share one open transaction in the view model, so starting one can close the other. Begin
// yields nothing when no selected layer qualifies, and a handle stops working once undo has taken
// its gesture back.
class PropertyTransactions : public ::testing::Test {
protected:
    test::ViewModelFixture fixture{QStringLiteral("props.png"), 8, 8};
    // Bound to the fixture's model, so it must stay declared after the fixture: members are
    // initialised in declaration order.
    ImageEditorViewModel& viewModel = fixture.model();

    // The edit runs before the layer enters the document, so starting values such as an opacity of
    // 0.5 are set without any gesture. The layer becomes the selection that the gestures act on.
    QUuid addLayer(const std::function<void(ImageEditorLayer&)>& edit = {})
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L"), QSizeF(4, 4));
        if (edit)
            edit(layer);
        return fixture.addSelectedLayer(layer);
    }
    const ImageEditorLayer& layer(const QUuid& id) const
    {
        for (const ImageEditorLayer& l : viewModel.document.get().layers) {
            if (l.id == id)
                return l;
        }
        throw std::runtime_error("no such layer");
    }
    std::vector<QString> historyTitles() const
    {
        // Titles are copied out, so a list taken earlier can still be compared after the document
        // has changed.
        std::vector<QString> titles;
        for (const auto& entry : viewModel.document.get().history)
            titles.push_back(entry.title);
        return titles;
    }
    // One complete gesture, in which each update must be accepted, even a value that gets clamped.
    // The ASSERT leaves this helper but not the calling test, so callers still check the outcome
    // themselves.
    void drag(P property, std::initializer_list<double> values)
    {
        const auto gesture = beginLayerPropertyGesture(viewModel, property);
        ASSERT_TRUE(gesture);
        for (const double value : values)
            EXPECT_TRUE(updateLayerPropertyGesture(viewModel, *gesture, value));
        EXPECT_TRUE(endLayerPropertyGesture(viewModel, *gesture));
    }
};

TEST_F(PropertyTransactions, ADragIsOneUndoStepAndOneHistoryEntry)
{
    const QUuid id = addLayer([](ImageEditorLayer& l) { l.opacity = 0.5; });
    // Counted after the layer was added, so the set-up is not mistaken for the drag.
    const std::size_t steps = viewModel.undoStack.size();
    const std::size_t entries = historyTitles().size();
    drag(P::opacity, {0.6, 0.7, 0.8});
    EXPECT_EQ(layer(id).opacity, 0.8);
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1);
    ASSERT_EQ(historyTitles().size(), entries + 1);
    EXPECT_EQ(historyTitles().back(), L10n::string(QStringLiteral("imageEditor.history.layerOpacity")));
    EXPECT_TRUE(viewModel.redoStack.empty());
    viewModel.undo();
    // One undo goes back to 0.5, the value before the gesture, not to the 0.7 of the update before
    // last.
    EXPECT_EQ(layer(id).opacity, 0.5);
}

TEST_F(PropertyTransactions, ADragBackToItsStartLeavesTheStacksAsTheyWere)
{
    const QUuid id = addLayer([](ImageEditorLayer& l) { l.opacity = 0.5; });
    // A change that is undone at once leaves one redo entry, which the drag below must not lose.
    setLayerBlendMode(viewModel, ImageEditorBlendMode::multiply);
    viewModel.undo();
    ASSERT_EQ(viewModel.redoStack.size(), 1u);
    const std::size_t steps = viewModel.undoStack.size();
    const auto history = historyTitles();
    // Passes through 0.8 and ends on the starting 0.5. The end is still accepted, but the step
    // opened for the gesture has to disappear again.
    drag(P::opacity, {0.8, 0.5});
    EXPECT_EQ(layer(id).opacity, 0.5);
    EXPECT_EQ(viewModel.undoStack.size(), steps);
    EXPECT_EQ(viewModel.redoStack.size(), 1u) << "the redo history parked at the start comes back";
    EXPECT_EQ(historyTitles(), history);
    EXPECT_FALSE(isLayerPropertyTransactionActive(viewModel));
}

// What a live setter stores for a requested value, per property.
TEST_F(PropertyTransactions, LiveValuesAreClampedPerLayer)
{
    struct Case {
        const char* name;
        P property;
        double requested;
        // A pointer to member lets one loop read a different field for each row.
        double ImageEditorLayer::*field;
        double expected;
    };
    // The black and white ends limit each other, using the values set on the layer below. With
    // source black 0.3 and white 0.7, a black of 0.9 stops at 0.7 and a white of 0.1 at 0.3. With
    // underlying 0.2 and 0.6, a black of 0.95 stops at 0.6 and a white of 0 at 0.2.
    const Case cases[] = {
        {"opacity above 1", P::opacity, 1.5, &ImageEditorLayer::opacity, 1},
        {"fill below 0", P::fillOpacity, -0.2, &ImageEditorLayer::fillOpacity, 0},
        {"source black stops at the white", P::sourceBlack, 0.9, &ImageEditorLayer::blendIfSourceBlack, 0.7},
        {"source white stops at the black", P::sourceWhite, 0.1, &ImageEditorLayer::blendIfSourceWhite, 0.3},
        {"underlying black stops at the white", P::underlyingBlack, 0.95, &ImageEditorLayer::blendIfUnderlyingBlack,
         0.6},
        {"underlying white stops at the black", P::underlyingWhite, 0, &ImageEditorLayer::blendIfUnderlyingWhite, 0.2},
        {"feather above 80", P::maskFeather, 120, &ImageEditorLayer::maskFeather, 80},
        {"density below 0", P::maskDensity, -1, &ImageEditorLayer::maskDensity, 0},
    };
    for (const Case& c : cases) {
        // A new layer per case, so a value clamped in one row cannot shift the limits of the next.
        // The mask is there because the feather and density rows have nothing to edit without one.
        const QUuid id = addLayer([](ImageEditorLayer& l) {
            l.blendIfSourceBlack = 0.3;
            l.blendIfSourceWhite = 0.7;
            l.blendIfUnderlyingBlack = 0.2;
            l.blendIfUnderlyingWhite = 0.6;
            l.setMask(test::ViewModelFixture::image(4, 4));
        });
        drag(c.property, {c.requested});
        // Exact equality holds because the stored value is the limit itself, not the result of a
        // calculation.
        EXPECT_EQ(layer(id).*c.field, c.expected) << c.name;
    }
}

TEST_F(PropertyTransactions, FillOpacityLeavesGroupsOutAndOpacityDoesNot)
{
    const ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(8, 8));
    const QUuid pixel = addLayer();
    fixture.editDocument([&](ImageEditorDocument& d) {
        d.layers.push_back(group);
        d.selectedLayerIDs = {pixel, group.id};
    });
    // The gesture opens because one selected layer qualifies. The group is skipped and keeps its 1
    // instead of blocking the edit.
    drag(P::fillOpacity, {0.4});
    EXPECT_EQ(layer(pixel).fillOpacity, 0.4);
    EXPECT_EQ(layer(group.id).fillOpacity, 1);
    drag(P::opacity, {0.3});
    EXPECT_EQ(layer(pixel).opacity, 0.3);
    EXPECT_EQ(layer(group.id).opacity, 0.3);
}

TEST_F(PropertyTransactions, UndoDuringADragRestoresAndKillsTheGesture)
{
    const QUuid id = addLayer([](ImageEditorLayer& l) { l.opacity = 0.5; });
    // A full copy, so the comparison after undo covers the whole document, history included, and
    // not just the opacity.
    const ImageEditorDocument before = viewModel.document.get();
    const std::size_t steps = viewModel.undoStack.size();
    const auto gesture = beginLayerPropertyGesture(viewModel, P::opacity);
    ASSERT_TRUE(gesture);
    updateLayerPropertyGesture(viewModel, *gesture, 0.9);
    viewModel.undo();
    EXPECT_EQ(viewModel.document.get(), before);
    EXPECT_EQ(viewModel.undoStack.size(), steps) << "undo took the gesture back, not the edit before it";
    // The handle outlives its transaction, so late updates and ends must be turned away. Otherwise
    // the 0.2 would change the layer with no step to undo it.
    EXPECT_FALSE(updateLayerPropertyGesture(viewModel, *gesture, 0.2));
    EXPECT_FALSE(endLayerPropertyGesture(viewModel, *gesture));
    EXPECT_EQ(layer(id).opacity, 0.5);
}

TEST_F(PropertyTransactions, AnotherFamilyCommitsTheOpenOneFirst)
{
    addLayer();
    // Left open on purpose: the drag below has to commit it before starting its own edit.
    beginLayerOpacityEdit(viewModel, ImageEditorLayerOpacityEditKind::opacity);
    setLayerOpacityLive(viewModel, 0.4);
    drag(P::sourceBlack, {0.2});
    const auto titles = historyTitles();
    // Guards the index below, since size() - 2 would wrap round for a shorter list.
    ASSERT_GE(titles.size(), 2u);
    // The order shows that the opacity edit was committed before the blend-if edit, and as an
    // entry of its own.
    EXPECT_EQ(titles[titles.size() - 2], L10n::string(QStringLiteral("imageEditor.history.layerOpacity")));
    EXPECT_EQ(titles.back(), L10n::string(QStringLiteral("imageEditor.history.layerBlendIf")));
}

TEST_F(PropertyTransactions, NothingEligibleOpensNothing)
{
    addLayer([](ImageEditorLayer& l) { l.isLocked = true; });
    const std::size_t steps = viewModel.undoStack.size();
    EXPECT_FALSE(beginLayerPropertyGesture(viewModel, P::opacity)) << "locked";
    EXPECT_FALSE(beginLayerPropertyGesture(viewModel, P::maskDensity)) << "no mask";
    // A refused begin must give up before it records a step, because there is no handle with which
    // to end it.
    EXPECT_EQ(viewModel.undoStack.size(), steps);
    EXPECT_FALSE(isLayerPropertyTransactionActive(viewModel));
}

TEST_F(PropertyTransactions, LiveSettersWithoutATransactionRecordNothingAndRefuseNaN)
{
    const QUuid id = addLayer();
    const std::size_t steps = viewModel.undoStack.size();
    // Without a begin the setter still writes to the document, but nothing is recorded, so undo
    // cannot take this change back.
    setLayerOpacityLive(viewModel, 0.25);
    EXPECT_EQ(layer(id).opacity, 0.25);
    // NaN needs a check of its own: every ordered comparison with it is false, so clamping alone
    // could let it through.
    setLayerOpacityLive(viewModel, std::numeric_limits<double>::quiet_NaN());
    setLayerMaskFeatherLive(viewModel, std::numeric_limits<double>::infinity());
    EXPECT_EQ(layer(id).opacity, 0.25);
    EXPECT_EQ(viewModel.undoStack.size(), steps);
    const auto gesture = beginLayerPropertyGesture(viewModel, P::opacity);
    ASSERT_TRUE(gesture);
    // The gesture route refuses NaN as well, and tells the caller so by returning false.
    EXPECT_FALSE(updateLayerPropertyGesture(viewModel, *gesture, std::numeric_limits<double>::quiet_NaN()));
}

TEST_F(PropertyTransactions, AnEndOfAnotherKindCommitsNothing)
{
    const QUuid id = addLayer();
    beginLayerOpacityEdit(viewModel, ImageEditorLayerOpacityEditKind::opacity);
    setLayerOpacityLive(viewModel, 0.4);
    // Opacity and fill opacity share these calls, so the kind has to match the open edit. A
    // mismatch leaves the edit open, and the matching end below closes it with 0.4 kept.
    endLayerOpacityEdit(viewModel, ImageEditorLayerOpacityEditKind::fillOpacity);
    EXPECT_TRUE(isLayerPropertyTransactionActive(viewModel));
    endLayerOpacityEdit(viewModel, ImageEditorLayerOpacityEditKind::opacity);
    EXPECT_FALSE(isLayerPropertyTransactionActive(viewModel));
    EXPECT_EQ(layer(id).opacity, 0.4);
}

TEST_F(PropertyTransactions, BlendModePassThroughOnlyReachesGroups)
{
    const QUuid pixel = addLayer();
    const std::size_t steps = viewModel.undoStack.size();
    // Pass-through does not apply to a pixel layer. With no other layer selected nothing would
    // change, so no step may be recorded.
    setLayerBlendMode(viewModel, ImageEditorBlendMode::passThrough);
    EXPECT_EQ(viewModel.undoStack.size(), steps) << "nothing to change";
    EXPECT_EQ(layer(pixel).blendMode, ImageEditorBlendMode::normal);

    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(8, 8));
    // Set to normal so that pass-through is a real change and must leave a step.
    group.blendMode = ImageEditorBlendMode::normal;
    fixture.addSelectedLayer(group);
    setLayerBlendMode(viewModel, ImageEditorBlendMode::passThrough);
    EXPECT_EQ(layer(group.id).blendMode, ImageEditorBlendMode::passThrough);
    // Still measured from the count at the top, so the refused change and the added group
    // contributed nothing.
    EXPECT_EQ(viewModel.undoStack.size(), steps + 1);
    EXPECT_EQ(historyTitles().back(), L10n::string(QStringLiteral("imageEditor.history.layerBlendMode")));
}

} // namespace
} // namespace nilt
