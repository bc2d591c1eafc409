// Which transform commands a layer's context menu enables, and on which
// layers they act.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "layers/ImageEditorLayerTransformContextActions.h"

#include <gtest/gtest.h>

#include <span>

namespace nilt {
namespace {

using Action = ImageEditorLayerTransformContextAction;
namespace Actions = ImageEditorLayerTransformContextActions;

// Wraps a 200 × 100 document. Each test adds layers and then asks, for the layer that was clicked,
// whether an action is enabled. The enabling check reads the document, its selection and the mask
// edit flag, so what was added or selected last affects the answer.
class TransformContextActions : public ::testing::Test {
protected:
    test::ViewModelFixture fixture{QStringLiteral("context.png"), 200, 100};
    // Refers into the fixture, so it must stay declared after it: members are initialised in
    // declaration order.
    ImageEditorViewModel& viewModel = fixture.model();

    // The edit runs after the image and the frame are set and before the layer enters the
    // document, so a lock or group set there is in force from the start. The new layer becomes the
    // selection.
    QUuid addLayer(const QRectF& frame, const std::function<void(ImageEditorLayer&)>& edit = {})
    {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L"), frame.size());
        layer.image = test::ViewModelFixture::image(int(frame.width()), int(frame.height()), Qt::red);
        layer.frame = frame;
        if (edit)
            edit(layer);
        return fixture.addSelectedLayer(layer);
    }
    bool can(const QUuid& id, Action action) const
    {
        return canPerformLayerTransformContextAction(viewModel, id, action);
    }
};

// Names must match in full and in case. The four sections, joined in the order listed here, must
// equal the enum's own order, so a new case left out of the sections, listed twice or placed
// elsewhere fails the test.
TEST_F(TransformContextActions, ActionsComeFromTheirExactNamesInFourSections)
{
    EXPECT_EQ(fromString<Action>(u"rotateLeft90"), Action::rotateLeft90);
    EXPECT_EQ(fromString<Action>(u"trimTransparentPixels"), Action::trimTransparentPixels);
    EXPECT_FALSE(fromString<Action>(u"RotateLeft90"));
    EXPECT_FALSE(fromString<Action>(u"rotateLeft"));
    std::vector<Action> all;
    for (const auto& section :
         {std::span<const Action>(Actions::rotateAndFlipActions), std::span<const Action>(Actions::canvasActions),
          std::span<const Action>(Actions::selectionActions), std::span<const Action>(Actions::cleanupActions)})
        all.insert(all.end(), section.begin(), section.end());
    const auto cases = allCases<Action>();
    EXPECT_EQ(all, std::vector<Action>(cases.begin(), cases.end())) << "the sections list every case in order";
    EXPECT_EQ(Actions::titleKey(Action::fillSelection), QStringLiteral("imageEditor.action.layerFillSelection"));
    EXPECT_EQ(Actions::systemImageName(Action::trimTransparentPixels), QStringLiteral("crop"));
}

TEST_F(TransformContextActions, LocksAndTheMaskEditDisableTheTransforms)
{
    const QUuid free = addLayer({10, 10, 20, 20});
    EXPECT_TRUE(can(free, Action::rotateLeft90));
    EXPECT_TRUE(can(free, Action::flipVertical));
    EXPECT_FALSE(can(free, Action::fitSelection)) << "no selection to fit into";

    // The flag alone turns the action off. It is cleared again so that the refusals further down
    // can only come from the locks.
    viewModel.readouts.isEditingLayerMask = true;
    EXPECT_FALSE(can(free, Action::rotateLeft90));
    viewModel.readouts.isEditingLayerMask = false;

    // Only the group carries the pixel lock; its member has none of its own. The group is made
    // first because the member needs its id, although it enters the document after the member.
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("G"), QSizeF(200, 100));
    group.locksPixels = true;
    const QUuid inside = addLayer({50, 50, 10, 10}, [&](ImageEditorLayer& l) { l.groupID = group.id; });
    fixture.editDocument([&](ImageEditorDocument& d) { d.layers.push_back(group); });
    const QUuid positionLocked = addLayer({0, 0, 5, 5}, [](ImageEditorLayer& l) { l.locksPosition = true; });
    for (const Action action : Actions::rotateAndFlipActions) {
        EXPECT_FALSE(can(inside, action)) << "pixels locked through the group: " << toString(action).toStdString();
        EXPECT_FALSE(can(positionLocked, action)) << toString(action).toStdString();
    }
}

// An action that would leave the frame as it is counts as disabled. The first layer already covers
// the canvas, the second is off by 0.005 and so inside the tolerance, and the third, 20 × 20 at
// (10, 10), would change either way.
TEST_F(TransformContextActions, FitAndFillAreOffWhenTheyWouldChangeNothing)
{
    const QUuid filling = addLayer({0, 0, 200, 100});
    EXPECT_FALSE(can(filling, Action::fitCanvas));
    EXPECT_FALSE(can(filling, Action::fillCanvas));
    const QUuid almost = addLayer({0.005, 0, 200, 100});
    EXPECT_FALSE(can(almost, Action::fitCanvas)) << "within 0.01 counts as the same";
    const QUuid small = addLayer({10, 10, 20, 20});
    EXPECT_TRUE(can(small, Action::fitCanvas));
    EXPECT_TRUE(can(small, Action::fillCanvas));
}

TEST_F(TransformContextActions, AClickOutsideTheSelectionActsOnThatLayerAlone)
{
    const QUuid a = addLayer({0, 0, 200, 100});
    const QUuid b = addLayer({10, 10, 20, 20});
    // Adding b made it the selection, so the selection is put back to a alone; b is then a click
    // outside it.
    fixture.editDocument([&](ImageEditorDocument& d) {
        d.selectedLayerIDs = {a};
        d.selectedLayerID = a;
    });
    EXPECT_FALSE(can(a, Action::fitCanvas)) << "the selection already fits";
    EXPECT_TRUE(can(b, Action::fitCanvas)) << "the clicked layer alone does not";
    performLayerTransformContextAction(viewModel, b, Action::rotate180);
    EXPECT_EQ(viewModel.document.get().selectedLayerIDs, std::set<QUuid>{b})
        << "the clicked layer became the selection";

    fixture.editDocument([&](ImageEditorDocument& d) {
        d.selectedLayerIDs = {a, b};
        d.selectedLayerID = a;
    });
    // The same layer could be fitted when it was clicked alone. Now b lies within a, so the two
    // together span (0, 0, 200, 100), which is the canvas already.
    EXPECT_FALSE(can(b, Action::fitCanvas)) << "inside a selection it acts on the whole selection";
    performLayerTransformContextAction(viewModel, b, Action::rotate180);
    EXPECT_EQ(viewModel.document.get().selectedLayerIDs, (std::set<QUuid>{a, b}));
}

} // namespace
} // namespace nilt
