// A scale or a turn of a whole group, selected as a group, between layers.
// Where a move would carry the group's picture whole and nothing in it keeps
// to the canvas's directions as it is transformed (effects, a turned text
// layer's type), the drag lays the group's picture over a backdrop
// composited once, and that backdrop with the group as the release leaves it
// is the composite of the document the release leaves, halved as the canvas
// would; otherwise the drag composites the document.
#include "canvas/ImageEditorLayerMovePreviewParts.h"
#include "canvas/ImageEditorLayerTransformPreview.h"
#include "canvas/UnderLayersTestSupport.h"

#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "layers/ImageEditorLayerResize.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace nilt {
namespace {

using namespace test;

struct GroupTransformCase {
    const char* name;
    ImageEditorBlendMode mode;
    // Made of the group's top layer.
    std::function<void(ImageEditorLayer&)> top;
    // Whether a scale is expected to lay the group's picture over a backdrop. It is kept apart
    // from the turn because the answers can differ: a group with a text layer in it can be scaled
    // that way but not turned.
    bool scalesApart;
    bool turnsApart;
    // In a group composited as a unit, with a layer of its own over it.
    bool inAUnit = false;
    OwnGroupMask mask = OwnGroupMask::none;
};

// The last cases must be refused. A multiplied layer in a group passed through, for one, blends
// with what lies below the group, so no single picture of the group can stand in for it. An empty
// function leaves the top layer a plain block.
std::vector<GroupTransformCase> groupTransformCases()
{
    return {
        {"composited as a unit, its top layer multiplied and clipped", ImageEditorBlendMode::normal,
         [](ImageEditorLayer& top) {
             top.blendMode = ImageEditorBlendMode::multiply;
             top.isClippingMask = true;
         },
         true, true},
        {"passed through", ImageEditorBlendMode::passThrough, {}, true, true},
        {"composited as a unit in another", ImageEditorBlendMode::normal,
         [](ImageEditorLayer& top) { top.blendMode = ImageEditorBlendMode::multiply; }, true, true, true},
        {"composited as a unit, masked, its mask linked to it", ImageEditorBlendMode::normal,
         [](ImageEditorLayer& top) { top.blendMode = ImageEditorBlendMode::multiply; }, true, true, false,
         OwnGroupMask::linked},
        {"composited as a unit, masked, its mask staying where it is", ImageEditorBlendMode::normal,
         [](ImageEditorLayer& top) { top.blendMode = ImageEditorBlendMode::multiply; }, true, true, false,
         OwnGroupMask::unlinked},
        {"passed through, masked, its mask linked to it", ImageEditorBlendMode::passThrough, nullptr, true, true, false,
         OwnGroupMask::linked},
        {"passed through, masked, its mask staying where it is", ImageEditorBlendMode::passThrough, nullptr, false,
         false, false, OwnGroupMask::unlinked},
        {"composited as a unit in another, masked, its mask staying where it is", ImageEditorBlendMode::normal, nullptr,
         true, true, true, OwnGroupMask::unlinked},
        {"composited as a unit, its top layer text", ImageEditorBlendMode::normal,
         [](ImageEditorLayer& top) {
             // The text layer replaces the block but takes over its id and its group. Without the
             // group it would lie outside what is dragged.
             ImageEditorLayer text = textAbove(16, 12);
             text.id = top.id;
             text.groupID = top.groupID;
             top = std::move(text);
         },
         true, false},
        {"composited as a unit, its top layer casting a drop shadow", ImageEditorBlendMode::normal,
         [](ImageEditorLayer& top) { top.style.edit().shadowEnabled = true; }, false, false},
        {"passed through to a layer multiplied", ImageEditorBlendMode::passThrough,
         [](ImageEditorLayer& top) { top.blendMode = ImageEditorBlendMode::multiply; }, false, false},
        {"multiplied", ImageEditorBlendMode::multiply, {}, false, false},
    };
}

// A point 20 from the pivot, `degrees` clockwise from straight up.
QPointF groupTurnedFromUp(QPointF pivot, double degrees)
{
    // With y pointing down, 0 degrees gives (0, -20), straight up, and 90 degrees gives (20, 0),
    // to the right.
    const double radians = degrees * std::numbers::pi / 180;
    return pivot + QPointF(std::sin(radians), -std::cos(radians)) * 20;
}

TEST(GroupTransformUnderLayers, AWholeGroupScaledOrTurnedIsLaidOverItsBackdropAsTheCompositeTheReleaseLeaves)
{
    const QSizeF canvas(underCanvasWidth, underCanvasHeight);
    for (const GroupTransformCase& c : groupTransformCases()) {
        for (const bool turns : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.name << (turns ? ", turned" : ", scaled"));
            // Each case and each kind of drag gets a document of its own, so no backdrop or live
            // edit is left over from the one before.
            ViewModelFixture fixture{QStringLiteral("Group"), underCanvasWidth, underCanvasHeight, Qt::white};
            ImageEditorViewModel& viewModel = fixture.model();
            ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("group"), canvas);
            // The group, the unit around it and most blocks are partly transparent, so that a
            // layer left out, laid twice or put in the wrong order shows in the pixels.
            group.blendMode = c.mode;
            group.opacity = 0.8;
            giveOwnMask(group, c.mask, gentleRampMask(canvas.toSize()));
            ImageEditorLayer unit = ImageEditorLayer::group(QStringLiteral("unit"), canvas);
            unit.blendMode = ImageEditorBlendMode::normal;
            unit.opacity = 0.9;
            if (c.inAUnit)
                group.groupID = unit.id;
            // The layers are listed from the bottom up, with a group directly before its members.
            // The unit therefore comes first, then the group, its two layers, the layer over it in
            // the unit, and the one above them all.
            viewModel.document.modify([&](ImageEditorDocument& document) {
                // Snapping to guides could pull the dragged frame away from where the pointer puts
                // it.
                document.isGuideSnappingEnabled = false;
                document.layers.push_back(blockLayer("under", underFrame, 1, 255));
                if (c.inAUnit)
                    document.layers.push_back(unit);
                document.layers.push_back(group);
                document.layers.push_back(inGroup(blockLayer("inside", movedFrame, 14, 220), group));
                ImageEditorLayer top = inGroup(blockLayer("top", QRect(16, 12, 24, 20), 3, 200), group);
                if (c.top)
                    c.top(top);
                document.layers.push_back(std::move(top));
                if (c.inAUnit)
                    document.layers.push_back(
                        inGroup(blockLayer("over in the unit", QRect(0, 24, 30, 24), 7, 180), unit));
                document.layers.push_back(blockLayer("above", QRect(24, 20, 40, 28), 5, 160));
                // Just the group is selected; its two layers have to join the drag by being in it,
                // which the count of three ids checks further on.
                document.selectedLayerID = group.id;
                document.selectedLayerIDs = {group.id};
            });
            // A copy from before the drag: the backdrop is composited from it below, after the
            // release has changed the view model's document.
            const ImageEditorDocument start = viewModel.document.get();
            const bool apart = turns ? c.turnsApart : c.scalesApart;
            const ImageEditorLiveEditState& live = viewModel.liveEdit;
            std::set<QUuid> ids;
            std::int64_t composites = 0;
            if (turns) {
                const QPointF centre(movedFrame.center());
                beginLayerRotation(viewModel, groupTurnedFromUp(centre, 0));
                ASSERT_TRUE(live.rotatingReferencePoint);
                EXPECT_EQ(live.rotatingTurnsPixelsAtRelease, apart);
                // Copied while the drag is open, since the ids are still needed after the release
                // has ended the live edit.
                ids = live.rotatingLayerIDs;
                // The first step composites the backdrop; the next ones lay
                // the group's picture turned over it.
                for (const double degrees : {20.0, 35.0}) {
                    // Taken anew at each step, so what remains after the loop is the count from
                    // before the last step. The check below thus allows the first step its
                    // composites and holds the last one to none, at either level.
                    composites = wholeCanvasCompositesMadeHere();
                    updateLayerRotation(viewModel, groupTurnedFromUp(*live.rotatingReferencePoint, degrees), false);
                    for (const int level : {0, 1})
                        EXPECT_EQ(layerTransformPreviewImage(viewModel, level).has_value(), apart);
                }
            } else {
                beginLayerResize(viewModel);
                ids = live.resizingLayerIDs;
                // Two steps for the same reason as in the turn: the first may composite the
                // backdrop, the second has to reuse it.
                for (const QPointF corner : {QPointF(44, 40), QPointF(50, 44)}) {
                    composites = wholeCanvasCompositesMadeHere();
                    updateLayerResize(viewModel, ImageEditorLayerResizeHandle::bottomRight, corner, false, false);
                    for (const int level : {0, 1})
                        EXPECT_EQ(layerTransformPreviewImage(viewModel, level).has_value(), apart);
                }
            }
            EXPECT_EQ(ids.size(), 3u);
            // The decision made from the document alone must agree with what the drag's preview
            // did, for refused cases as well.
            EXPECT_EQ(transformsApartFromItsBackdrop(start, ids, turns), apart);
            // Refused, the preview gives nothing: the canvas composites the
            // document instead.
            if (apart) {
                EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
            }
            if (turns)
                finishLayerRotation(viewModel);
            else
                finishLayerResize(viewModel);
            const ImageEditorDocument& landed = viewModel.document.get();
            // The block named inside was added right after the group, so it is found one place on.
            // Its changed frame shows that the release really transformed the group's members, and
            // the comparison below is not between two untouched pictures.
            const std::size_t inside = *start.layers.indexOf(group.id) + 1;
            EXPECT_NE(landed.layers[inside].frame, start.layers[inside].frame);
            const QImage landedWhole = renderedImage(landed).bitmap;
            // The group as the release leaves it, alone on the canvas it is
            // composited on; without the mask that stays, which the backdrop
            // lays it under.
            ImageEditorDocument alone = landed;
            // Out of the unit, the picture carries the group's own opacity of 0.8 but not the
            // unit's 0.9, which belongs to the laying over the backdrop.
            ImageEditorLayer& aloneGroup = alone.layers.edit(*alone.layers.indexOf(group.id));
            aloneGroup.groupID.reset();
            // A linked mask is transformed with the group and stays part of its picture. One that
            // stays put would be applied twice if it were left here.
            if (c.mask == OwnGroupMask::unlinked)
                aloneGroup.setMask(std::nullopt);
            const QImage middle = renderedImageLimitedTo(alone, ids).bitmap;
            for (const int level : {0, 1}) {
                SCOPED_TRACE(testing::Message() << "level " << level);
                // The backdrop comes from the starting document and the dragged ids, the group's
                // picture from the landed one. Level 0 is the full size and level 1 the halved
                // one.
                const std::optional<ImageEditorLayerBackdrop> backdrop = layerBackdrop(start, ids, level, {}, turns);
                ASSERT_EQ(backdrop.has_value(), apart);
                // A refused case is done here, as there is no backdrop to lay a picture over.
                if (!backdrop)
                    continue;
                const QImage laid =
                    laidOverLayerBackdrop(*backdrop, halvedTo(middle, level), QPoint(0, 0), std::nullopt);
                // Compositing the group first and laying it down afterwards rounds at other points
                // than compositing the document in one go, so the two are compared within a
                // tolerance and not for equality.
                EXPECT_LE(largestDifference(laid, halvedTo(landedWhole, level)), associationTolerance);
            }
        }
    }
}

} // namespace
} // namespace nilt
