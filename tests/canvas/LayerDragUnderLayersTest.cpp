// A drag of a layer under layers that are not plain pixel layers: masked,
// text and shapes, effects, groups, clipping. Where the layers above only lay
// a picture of their own over what lies beneath, the drag's picture is laid
// from parts, and it is the composite of the document as the drag leaves it,
// halved as the canvas would; where one reads what lies beneath, the parts
// cannot stand for it and the drag composites the document.
#include "canvas/ImageEditorLayerMovePreview.h"
#include "canvas/ImageEditorLayerMovePreviewParts.h"
#include "canvas/ImageEditorLayerTransformPreview.h"
#include "canvas/UnderLayersTestSupport.h"

#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "document/ImageEditorTextContent.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "document/styles/ImageEditorLayerStyle.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "layers/ImageEditorLayerMove.h"
#include "layers/ImageEditorLayerResize.h"
#include "platform/WorkingFormat.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace nilt {
namespace {

using namespace test;

// Each row is used twice over: laysApart is the answer expected of laysApartFromItsBackdrop, and
// it also picks which picture the drag is compared with and how strictly. A wrong flag therefore
// fails both the prediction and the pixels. The layers come from a function, so that each run
// builds its own and may move from them.
struct UnderCase {
    const char* name;
    // Above the moved layer, bottom first.
    std::function<std::vector<ImageEditorLayer>()> above;
    // Whether the layers above leave what lies beneath unread.
    bool laysApart;
};

// Both parts are even, so the move stays on whole pixels when the picture is halved: (8, -4)
// becomes (4, -2) at half size. An odd part would leave the moved layer half a pixel off there,
// and the halved composite could no longer be matched by laying a halved layer at a whole offset.
const QPoint moveBy(8, -4);
// The scale drag's last step: larger, the top left corner held.
const QRect scaledFrame(8, 8, 44, 36);

std::vector<UnderCase> underCases()
{
    // The functions that need the canvas size capture it by value. They are called after this
    // function has returned, so a capture by reference would dangle.
    const QSizeF canvas(underCanvasWidth, underCanvasHeight);
    return {
        {"a masked layer at part opacity",
         [] {
             ImageEditorLayer masked = blockLayer("masked", QRect(16, 4, 40, 36), 2, 200);
             masked.setMask(rampMask(QSize(40, 36)));
             masked.opacity = 0.7;
             return std::vector{masked};
         },
         true},
        {"a layer with a vector mask and fill opacity",
         [] {
             ImageEditorLayer masked = blockLayer("vector", QRect(12, 0, 44, 40), 3, 230);
             ImageEditorShapeContent ellipse;
             // With the ellipse's kind set and the rest left at its defaults, the vector mask
             // stands in for a shape that cuts the layer without reading anything outside it.
             ellipse.kind = ImageEditorShapeKind::ellipse;
             masked.vectorMask = ellipse;
             masked.isVectorMaskEnabled = true;
             masked.fillOpacity = 0.6;
             return std::vector{masked};
         },
         true},
        {"text and a shape between pixels",
         [] {
             // The offsets are fractions of a pixel, so the edges of the text and the ellipse fall
             // between pixels and are partly covered. The ellipse comes first in the vector and so
             // lies under the text.
             ImageEditorLayer text = textAbove(14.5, 6.25);
             text.opacity = 0.8;
             return std::vector{ellipseAbove(QRectF(20.5, 10.25, 30, 22)), text};
         },
         true},
        {"a drop shadow and a gradient overlay multiplied onto its own layer",
         [] {
             ImageEditorLayer styled = blockLayer("styled", QRect(20, 12, 24, 20), 4, 255);
             styled.style.edit().shadowEnabled = true;
             styled.style.edit().gradientOverlayEnabled = true;
             // This multiply belongs to an effect and blends the gradient with the layer it is
             // drawn on, so the row still lays apart. The same mode set as the layer's own
             // blendMode, as in the row of a layer multiplied, reads the backdrop and does not.
             styled.style.edit().gradientOverlayBlendMode = ImageEditorBlendMode::multiply;
             styled.fillOpacity = 0.5;
             return std::vector{styled};
         },
         true},
        {"a normal group, masked and at part opacity, whose content blends and adjusts",
         [canvas] {
             ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("group"), canvas);
             // The normal mode makes the group composite on a canvas of its own. The multiplied
             // layer and the invert adjustment inside it then read the group's content and not the
             // moved layer, which is why this row lays apart while the pass-through group holding
             // a multiplied layer does not.
             group.blendMode = ImageEditorBlendMode::normal;
             group.opacity = 0.8;
             group.setMask(rampMask(canvas.toSize()));
             ImageEditorLayer multiplied = inGroup(blockLayer("multiplied", QRect(24, 8, 32, 32), 5, 255), group);
             multiplied.blendMode = ImageEditorBlendMode::multiply;
             return std::vector{
                 group, inGroup(blockLayer("inside", QRect(4, 0, 40, 28), 6, 180), group), multiplied,
                 inGroup(ImageEditorLayer::adjustmentLayer("invert", ImageEditorAdjustment::invert, {}, canvas, 0.6),
                         group)};
         },
         true},
        {"a masked pass-through group of text and a clipped layer",
         [canvas] {
             ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("through"), canvas);
             group.opacity = 0.6;
             group.setMask(rampMask(canvas.toSize()));
             ImageEditorLayer clipped = inGroup(blockLayer("clipped", QRect(0, 0, 64, 48), 8, 255), group);
             // The clipped layer is built first but goes into the vector after the base, since a
             // layer clips to the one beneath it. Its base is thus a member of the group and not
             // the moved layer, so the result depends on nothing below the group. Placed before
             // the base it would change what the row tests.
             clipped.isClippingMask = true;
             return std::vector{group, inGroup(blockLayer("base", QRect(20, 16, 32, 24), 7, 255), group), clipped,
                                inGroup(textAbove(6, 2), group)};
         },
         true},
        {"a layer multiplied",
         [] {
             ImageEditorLayer multiplied = blockLayer("multiplied", QRect(16, 4, 40, 36), 9, 255);
             multiplied.blendMode = ImageEditorBlendMode::multiply;
             return std::vector{multiplied};
         },
         false},
        {"an adjustment layer",
         [canvas] {
             // An adjustment has no picture of its own to lay: its result is worked out from the
             // pixels beneath it, here the moved layer among them, so it has to be computed again
             // as that layer moves.
             return std::vector{
                 ImageEditorLayer::adjustmentLayer("invert", ImageEditorAdjustment::invert, {}, canvas, 0.6)};
         },
         false},
        {"a layer that blends only over light pixels beneath",
         [] {
             ImageEditorLayer blended = blockLayer("blend-if", QRect(16, 4, 40, 36), 10, 255);
             // How far this layer shows at a pixel depends on how light the backdrop is there, so
             // its contribution changes as the moved layer passes under it, even though its own
             // mode is left as it was made.
             blended.blendIfUnderlyingBlack = 0.4;
             return std::vector{blended};
         },
         false},
        {"a layer clipped to the moved one",
         [] {
             ImageEditorLayer clipped = blockLayer("clipped", QRect(0, 0, 64, 48), 11, 255);
             // This layer is pushed straight after the moved one, so the moved one is its base and
             // its visible shape follows the drag.
             clipped.isClippingMask = true;
             return std::vector{clipped};
         },
         false},
        {"a pass-through group holding a layer multiplied",
         [canvas] {
             ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("through"), canvas);
             // A group passed through has no canvas of its own, so this member multiplies onto the
             // document beneath the group, the moved layer included.
             ImageEditorLayer multiplied = inGroup(blockLayer("multiplied", QRect(16, 4, 40, 36), 12, 255), group);
             multiplied.blendMode = ImageEditorBlendMode::multiply;
             return std::vector{group, multiplied};
         },
         false},
        {"a group multiplied",
         [canvas] {
             ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("group"), canvas);
             // Here the member itself is plain, but the group's finished picture is multiplied
             // onto what lies beneath, which is enough to need the backdrop.
             group.blendMode = ImageEditorBlendMode::multiply;
             return std::vector{group, inGroup(blockLayer("inside", QRect(16, 4, 40, 36), 13, 255), group)};
         },
         false},
    };
}

// The start with the moved layer scaled to `scaledFrame`.
ImageEditorDocument withMovedLayerScaled(const ImageEditorDocument& start, std::size_t movedIndex)
{
    // The edits go to a copy, so that the start stays as it was for the other pictures a test
    // renders from it.
    ImageEditorDocument scaled = start;
    // The pattern is made at the size of the new frame, 44 by 36, so one image pixel falls on one
    // canvas pixel and no resampling mixes into the comparison. Image and frame have to change
    // together: a new frame over the old image would stretch it.
    scaled.layers.edit(movedIndex).image = PlatformImage(blockPattern(scaledFrame.size(), 14, 220));
    scaled.layers.edit(movedIndex).frame = QRectF(scaledFrame);
    return scaled;
}

// The composite of the start with the moved layer moved by `moveBy`.
QImage compositeWithMovedLayerMoved(const ImageEditorDocument& start, std::size_t movedIndex)
{
    ImageEditorDocument moved = start;
    // The frame alone is moved. That is enough for a moved layer without a mask; a test whose
    // layer carries one takes the document the finished move leaves where the mask travels too.
    moved.layers.edit(movedIndex).frame.translate(moveBy);
    return renderedImage(moved).bitmap;
}

// The move drag's picture at `level`: a whole composite comes at full size;
// one laid apart is the composite's halving, within the rounding.
void expectMovePictureAt(ImageEditorViewModel& viewModel, int level, const QImage& movedWhole, bool laysApart)
{
    // This has to be called between beginning and finishing the move, while there is a drag to
    // picture. A fatal assertion here leaves this helper and not the test that called it, so the
    // caller goes on to its next checks.
    const std::optional<PlatformImage> picture = layerMovePreviewImage(viewModel, level);
    ASSERT_TRUE(picture);
    const QImage expected = laysApart ? halvedTo(movedWhole, level) : movedWhole;
    // Laying halved parts over each other rounds at different points than halving the finished
    // composite, so a small difference is allowed there. A whole composite is made the same way as
    // the expected one and has to match to the last bit, which the tolerance of 0 demands.
    EXPECT_LE(largestDifference(picture->bitmap, expected), laysApart ? associationTolerance : 0) << "move";
}

// For each row the prediction is checked first, then the move through the view model, then the
// scale through the backdrop functions directly, and last the document after the move is finished.
// The expected pictures are rendered from a copy of the document taken before the drag, so they do
// not depend on the drag's own state.
TEST(LayerDragUnderLayers, ThePictureOfAMoveOrScaleIsTheCompositeWhereTheLayersAboveReadNothingBeneath)
{
    for (const UnderCase& c : underCases()) {
        SCOPED_TRACE(c.name);
        test::ViewModelFixture fixture{QStringLiteral("Under"), underCanvasWidth, underCanvasHeight, Qt::white};
        ImageEditorViewModel& viewModel = fixture.model();
        QUuid movedID;
        viewModel.document.modify([&](ImageEditorDocument& document) {
            // With snapping on, a guide could pull the layer off the asked distance, and the
            // expected picture, whose frame is moved by exactly moveBy, would no longer be the
            // right one.
            document.isGuideSnappingEnabled = false;
            document.layers.push_back(blockLayer("under", underFrame, 1, 255));
            document.layers.push_back(blockLayer("moved", movedFrame, 14, 220));
            // The id is read before the layers above are pushed, while the moved layer is still
            // the last one.
            movedID = document.layers.back().id;
            // The vector returned by the call lives until the loop ends, so its layers can be
            // moved out one by one. They are pushed in order, which puts the first of them
            // directly over the moved layer.
            for (ImageEditorLayer& layer : c.above())
                document.layers.push_back(std::move(layer));
            document.selectedLayerID = movedID;
            document.selectedLayerIDs = {movedID};
        });
        // This is a copy and not a reference: it has to keep the positions from before the drag,
        // since both the expected composites and the scale's backdrop are made from it.
        const ImageEditorDocument start = viewModel.document.get();
        EXPECT_EQ(laysApartFromItsBackdrop(start, {movedID}), c.laysApart);
        const std::size_t movedIndex = *start.layers.indexOf(movedID);

        ImageEditorDocument scaled = withMovedLayerScaled(start, movedIndex);
        const QImage scaledWhole = renderedImage(scaled).bitmap;
        const QImage movedWhole = compositeWithMovedLayerMoved(start, movedIndex);

        // The order matters: begin takes up the selected layer, the step sets how far it has gone,
        // the pictures are read, and only then is the move finished. Both levels are read from the
        // same step of one drag.
        ASSERT_TRUE(beginLayerMove(viewModel));
        moveSelectedLayersBy(viewModel, true, std::nullopt, QSizeF(moveBy.x(), moveBy.y()));
        for (const int level : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "level " << level);
            expectMovePictureAt(viewModel, level, movedWhole, c.laysApart);

            // The scale drag lays the scaled layer, drawn as it goes, over
            // its backdrop: here drawn as the compositor draws it, so that
            // the backdrop alone is compared.
            const std::optional<ImageEditorLayerBackdrop> backdrop = layerBackdrop(start, {movedID}, level, {});
            // The backdrop has to exist exactly where the row lays apart. The fatal form guards
            // the use below, and rows without a backdrop skip the scale check after this has
            // confirmed that none was expected.
            ASSERT_EQ(backdrop.has_value(), c.laysApart);
            if (!backdrop)
                continue;
            // The scaled document is rendered with the moved layer alone, over the whole canvas,
            // and then halved like the backdrop. Since this picture starts at the canvas's corner,
            // it is laid at offset (0, 0).
            const QImage middle = halvedTo(renderedImageLimitedTo(scaled, {movedID}).bitmap, level);
            const QImage laid = laidOverLayerBackdrop(*backdrop, middle, QPoint(0, 0), std::nullopt);
            EXPECT_LE(largestDifference(laid, halvedTo(scaledWhole, level)), associationTolerance) << "scale";
        }
        finishLayerMove(viewModel);
        // Once finished, the view model's image is a full composite again and has to equal the
        // expected one exactly, for the rows laid from parts as well: their rounding may show
        // during the drag but must not stay in the result.
        EXPECT_EQ(viewModel.currentImage().bitmap, movedWhole);
    }
}

// Here the dragged layer varies and its neighbours are fixed, the reverse of UnderCase. The two
// flags are checked against different functions, laysApart against movesApartFromItsBackdrop and
// transformsApart against layerBackdrop, so a row can tell a move from a scale even though the two
// agree in the rows below.
struct DraggedCase {
    const char* name;
    std::function<ImageEditorLayer()> dragged;
    // Whether its own picture moves with it unchanged, laid over what lies
    // beneath, and whether it is drawn apart as a scale goes (its effects,
    // which keep to the canvas's directions, drawn again from it; a layer
    // drawn scaled from its own pixels).
    bool laysApart;
    bool transformsApart;
};

std::vector<DraggedCase> draggedCases()
{
    return {
        {"text between pixels at part opacity",
         [] {
             // The position has a fraction, and the drag moves by whole pixels, so the fraction is
             // kept: from (10.5, 6.25) to (18.5, 2.25). The partly covered edge pixels are
             // therefore the same before and after, and a picture of the text drawn once can be
             // shifted.
             ImageEditorLayer text = textAbove(10.5, 6.25);
             text.opacity = 0.7;
             return text;
         },
         true, true},
        {"an ellipse", [] { return ellipseAbove(QRectF(9.5, 7.75, 30, 22)); }, true, true},
        {"a layer whose mask is linked to it",
         [] {
             // The mask is the size of the layer and is left linked, so it travels with the layer
             // and its cut stays the same. The row whose mask stays where it was differs in
             // switching that link off.
             ImageEditorLayer masked = blockLayer("masked", movedFrame, 14, 220);
             masked.setMask(rampMask(movedFrame.size()));
             masked.maskFeather = 1.5;
             return masked;
         },
         true, true},
        {"a layer whose vector mask is linked to it",
         [] {
             ImageEditorLayer masked = blockLayer("vector", movedFrame, 15, 240);
             ImageEditorShapeContent ellipse;
             ellipse.kind = ImageEditorShapeKind::ellipse;
             masked.vectorMask = ellipse;
             return masked;
         },
         true, true},
        {"text with a drop shadow and a stroke",
         [] {
             ImageEditorLayer text = textAbove(10.5, 6);
             text.style.edit().shadowEnabled = true;
             text.style.edit().strokeEnabled = true;
             return text;
         },
         true, true},
        {"a layer with an outer glow and a gradient overlay multiplied onto it",
         [] {
             ImageEditorLayer styled = blockLayer("styled", QRect(16, 12, 20, 16), 17, 255);
             styled.style.edit().outerGlowEnabled = true;
             styled.style.edit().gradientOverlayEnabled = true;
             styled.style.edit().gradientOverlayBlendMode = ImageEditorBlendMode::multiply;
             return styled;
         },
         true, true},
        {"a layer drawn scaled between pixels, its linked mask with it",
         [] {
             ImageEditorLayer scaled = blockLayer("scaled", movedFrame, 18, 230);
             scaled.setMask(rampMask(movedFrame.size()));
             // The mask is made at the size of the layer's pixels, not of this frame, so the
             // pixels and the mask are both drawn 1.4 times as wide and 0.8 times as high, from a
             // corner that lies between pixels.
             scaled.frame = QRectF(9.5, 6.25, movedFrame.width() * 1.4, movedFrame.height() * 0.8);
             return scaled;
         },
         true, true},
        {"a layer whose mask stays where it was",
         [] {
             ImageEditorLayer masked = blockLayer("unlinked", movedFrame, 16, 220);
             masked.setMask(rampMask(movedFrame.size()));
             // With the mask held still, the layer slides beneath it and different pixels show at
             // each step, so no single picture of the layer can be shifted along.
             masked.isMaskLinked = false;
             return masked;
         },
         false, false},
        {"text clipped to the layer beneath",
         [] {
             ImageEditorLayer text = textAbove(10, 6);
             // The text shows where the layer beneath has pixels, so its visible part changes with
             // its position over that layer.
             text.isClippingMask = true;
             return text;
         },
         false, false},
        {"a shape multiplied",
         [] {
             ImageEditorLayer shape = ellipseAbove(QRectF(10, 8, 30, 22));
             shape.blendMode = ImageEditorBlendMode::multiply;
             return shape;
         },
         false, false},
        {"text that blends only over light pixels beneath",
         [] {
             ImageEditorLayer text = textAbove(10, 6);
             text.blendIfUnderlyingBlack = 0.4;
             return text;
         },
         false, false},
    };
}

// Unlike the test above, the pictures are gathered during the drag and compared after it, because
// the document they should equal does not exist until the move is finished.
TEST(LayerDragUnderLayers, ADraggedTextShapeLinkedMaskOrEffectIsLaidAsTheCompositeOfTheDocumentTheMoveLeaves)
{
    for (const DraggedCase& c : draggedCases()) {
        SCOPED_TRACE(c.name);
        test::ViewModelFixture fixture{QStringLiteral("Dragged"), underCanvasWidth, underCanvasHeight, Qt::white};
        ImageEditorViewModel& viewModel = fixture.model();
        const QUuid movedID = putBetweenLayers(viewModel, c.dragged());
        const ImageEditorDocument start = viewModel.document.get();
        EXPECT_EQ(movesApartFromItsBackdrop(start, {movedID}), c.laysApart);
        // Asked at full size and before the drag begins, this covers whether a scale could work
        // from a backdrop; the drag below then exercises the move alone.
        EXPECT_EQ(layerBackdrop(start, {movedID}, 0, {}).has_value(), c.transformsApart);

        ASSERT_TRUE(beginLayerMove(viewModel));
        moveSelectedLayersBy(viewModel, true, std::nullopt, QSizeF(moveBy.x(), moveBy.y()));
        std::vector<QImage> pictures;
        for (const int level : {0, 1}) {
            const std::optional<PlatformImage> picture = layerMovePreviewImage(viewModel, level);
            ASSERT_TRUE(picture);
            pictures.push_back(picture->bitmap);
        }
        finishLayerMove(viewModel);
        // Laid apart, the picture is the document as the move left it. A
        // whole composite comes at full size, of the frames alone moved: the
        // finish puts an unlinked mask back.
        ImageEditorDocument framesMoved = start;
        framesMoved.layers.edit(*start.layers.indexOf(movedID)).frame.translate(moveBy);
        // For a layer laid apart the finished document is used, since it also holds what moved
        // along with the frame, such as a linked mask. For the others the expected picture is
        // built by hand from the start.
        const QImage movedWhole = renderedImage(c.laysApart ? viewModel.document.get() : framesMoved).bitmap;
        for (const int level : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "level " << level);
            const QImage expected = c.laysApart ? halvedTo(movedWhole, level) : movedWhole;
            EXPECT_LE(largestDifference(pictures[std::size_t(level)], expected),
                      c.laysApart ? associationTolerance : 0);
        }
    }
}

// A layer drawn over more pixels than a picture of it can hold (a thin one
// stretched far past the canvas) is composited with the document at each
// step rather than left out of the drag's picture.
TEST(LayerDragUnderLayers, ALayerDrawnTooLargeForAPictureOfItsOwnIsCompositedWithTheDocument)
{
    test::ViewModelFixture fixture{QStringLiteral("Stretched"), underCanvasWidth, underCanvasHeight, Qt::white};
    ImageEditorViewModel& viewModel = fixture.model();
    ImageEditorLayer stretched = blockLayer("stretched", QRect(0, 0, 8, 4), 19, 255);
    // The 8 by 4 pixels are drawn 32000 wide and 16 high, which is 4000 times the width and 4
    // times the height. The frame runs from -16000 to 16000, so the canvas shows a small part of
    // it while a picture of the whole layer would have to hold the full width.
    stretched.frame = QRectF(-16000, 12, 32000, 16);
    const QUuid movedID = putBetweenLayers(viewModel, stretched);
    ASSERT_TRUE(beginLayerMove(viewModel));
    moveSelectedLayersBy(viewModel, true, std::nullopt, QSizeF(moveBy.x(), moveBy.y()));
    const std::optional<PlatformImage> picture = layerMovePreviewImage(viewModel, 0);
    ASSERT_TRUE(picture);
    ImageEditorDocument moved = viewModel.document.get();
    // During a move the document keeps the layer's old frame until the finish, so the offset is
    // applied to a copy here. Taken after the finish, the same line would move the layer twice.
    // The picture is a whole composite and so is compared exactly.
    moved.layers.edit(*moved.layers.indexOf(movedID)).frame.translate(moveBy);
    EXPECT_EQ(picture->bitmap, renderedImage(moved).bitmap);
    finishLayerMove(viewModel);
}

// A scale drag of a layer with effects draws it again at each step, its
// effects drawn from the scaled layer as the compositor draws them: the
// picture is the composite of the document the step leaves, and it turns a
// stroke's width or a shadow's fall no more than the compositor does.
TEST(LayerDragUnderLayers, AScaledLayerWithEffectsIsDrawnAgainAsTheCompositeOfEachStep)
{
    for (const DraggedCase& c : draggedCases()) {
        // The rows are shared with the move test, and this keeps those whose layer has an effect
        // switched on and can be drawn apart. The function is called here just to look at the
        // style; the layer put into the document is built by a later call.
        if (!c.transformsApart || !hasEnabledEffect(c.dragged().style))
            continue;
        for (const int level : {0, 1}) {
            SCOPED_TRACE(testing::Message() << c.name << ", level " << level);
            // Each level starts from a new document, so that its first step has a backdrop to make
            // and its second can be checked for using it again. A resize carried over from the
            // other level would begin from a frame already scaled.
            test::ViewModelFixture fixture{QStringLiteral("Scaled"), underCanvasWidth, underCanvasHeight, Qt::white};
            ImageEditorViewModel& viewModel = fixture.model();
            const QUuid scaledID = putBetweenLayers(viewModel, c.dragged());
            // The frame is looked up anew at each call, since a resize step replaces it in the
            // document.
            const auto scaledFrameNow = [&] {
                const ImageEditorDocumentLayers& layers = viewModel.document.get().layers;
                return layers[*layers.indexOf(scaledID)].frame;
            };
            const QRectF before = scaledFrameNow();
            beginLayerResize(viewModel);
            ASSERT_TRUE(viewModel.liveEdit.resizingOriginalTransformFrame);
            // The box is copied at the start and both steps are measured from it: the right edge
            // goes to 6 and then to 14 past the original edge, not to 6 and then 14 further.
            const QRectF box = *viewModel.liveEdit.resizingOriginalTransformFrame;
            // The first step composites the backdrop once; the next one
            // draws the scaled layer alone.
            for (const double right : {box.right() + 6, box.right() + 14}) {
                SCOPED_TRACE(testing::Message() << "right edge at " << right);
                // The count is taken before the step, so a composite made by either the update or
                // the preview would show in it.
                const std::int64_t composites = wholeCanvasCompositesMadeHere();
                updateLayerResize(viewModel, ImageEditorLayerResizeHandle::right, QPointF(right, box.center().y()),
                                  false, false);
                // A resize, unlike a move, writes each step into the document. This confirms that
                // the step took effect, without which the comparison below could pass on an
                // unchanged layer.
                ASSERT_NE(scaledFrameNow(), before);
                const std::optional<PlatformImage> picture = layerTransformPreviewImage(viewModel, level);
                ASSERT_TRUE(picture);
                // True at the second step alone, where 14 is more than 6; the first is allowed its
                // composite for the backdrop. The check stands before the expected picture is
                // rendered, so that rendering cannot disturb the count.
                if (right > box.right() + 6) {
                    EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
                }
                EXPECT_LE(
                    largestDifference(picture->bitmap, halvedTo(renderedImage(viewModel.document.get()).bitmap, level)),
                    associationTolerance);
            }
            finishLayerResize(viewModel);
        }
    }
}

// The moved layer goes into the last entry of groups, so that vector must not be empty and has to
// end with the innermost group. Entries before it may be outer groups or plain members of them.
struct GroupCase {
    const char* name;
    // The group the moved layer, one of its members under it and one over
    // it lie in; any group around it comes first.
    std::function<std::vector<ImageEditorLayer>()> groups;
    // Made of the member over the moved one, when given.
    std::function<void(ImageEditorLayer&)> over;
    // Expected of both movesApartFromItsBackdrop and laysApartFromItsBackdrop, and of whether a
    // backdrop can be made for a scale.
    bool laysApart;
};

std::vector<GroupCase> groupCases()
{
    const QSizeF canvas(underCanvasWidth, underCanvasHeight);
    // It keeps its own copy of the canvas size, and the rows capture it by value in turn, so they
    // can still call it after this function has returned.
    const auto group = [canvas](ImageEditorBlendMode mode, double opacity) {
        ImageEditorLayer made = ImageEditorLayer::group(QStringLiteral("group"), canvas);
        made.blendMode = mode;
        made.opacity = opacity;
        return made;
    };
    return {
        {"a group composited normally, masked, at part opacity",
         [=] {
             ImageEditorLayer normal = group(ImageEditorBlendMode::normal, 0.8);
             normal.setMask(blockRampMask(canvas.toSize()));
             return std::vector{normal};
         },
         {},
         true},
        {"a group multiplied at part opacity",
         [=] { return std::vector{group(ImageEditorBlendMode::multiply, 0.7)}; },
         {},
         true},
        {"a group passed through at part opacity",
         [=] { return std::vector{group(ImageEditorBlendMode::passThrough, 0.6)}; },
         {},
         true},
        {"a group composited normally in a masked one passed through at part opacity",
         [=] {
             ImageEditorLayer through = group(ImageEditorBlendMode::passThrough, 0.7);
             through.setMask(blockRampMask(canvas.toSize()));
             return std::vector{through, inGroup(group(ImageEditorBlendMode::normal, 0.9), through)};
         },
         {},
         true},
        {"a masked group passed through at part opacity, whose mask stays where it is",
         [=] {
             ImageEditorLayer through = group(ImageEditorBlendMode::passThrough, 0.6);
             through.setMask(blockRampMask(canvas.toSize()));
             return std::vector{through};
         },
         {},
         true},
        {"a group passed through in a masked one passed through",
         [=] {
             ImageEditorLayer through = group(ImageEditorBlendMode::passThrough, 0.8);
             through.setMask(blockRampMask(canvas.toSize()));
             return std::vector{through, inGroup(group(ImageEditorBlendMode::passThrough, 0.7), through)};
         },
         {},
         true},
        {"a group passed through at part opacity in one composited normally",
         [=] {
             ImageEditorLayer normal = group(ImageEditorBlendMode::normal, 0.8);
             return std::vector{normal, inGroup(group(ImageEditorBlendMode::passThrough, 0.5), normal)};
         },
         {},
         true},
        {"a masked group passed through in one composited normally, masked",
         [=] {
             ImageEditorLayer normal = group(ImageEditorBlendMode::normal, 0.9);
             normal.setMask(blockRampMask(canvas.toSize()));
             ImageEditorLayer through = inGroup(group(ImageEditorBlendMode::passThrough, 0.7), normal);
             // The mask starts white and its upper half is overwritten with 100 in each channel,
             // about 0.39 of full, so the group is weakened above the middle and whole below it.
             // The rows are written as QRgb, which needs a working format of 32 bits a pixel.
             QImage half(canvas.toSize(), workingFormat);
             half.fill(Qt::white);
             for (int y = 0; y < half.height() / 2; ++y)
                 std::fill_n(reinterpret_cast<QRgb*>(half.scanLine(y)), half.width(), qRgba(100, 100, 100, 100));
             through.setMask(PlatformImage(std::move(half)));
             return std::vector{normal, through};
         },
         {},
         true},
        {"a group composited normally in another",
         [=] {
             ImageEditorLayer outer = group(ImageEditorBlendMode::normal, 0.8);
             return std::vector{outer, inGroup(group(ImageEditorBlendMode::normal, 0.9), outer)};
         },
         {},
         true},
        {"a group multiplied over a member of a masked one composited normally, through a masked one passed through",
         [=] {
             ImageEditorLayer outer = group(ImageEditorBlendMode::normal, 0.8);
             outer.setMask(blockRampMask(canvas.toSize()));
             // The nesting is outer, then through, then the multiplied group, with the outer
             // member beneath the last two. The multiply therefore acts on the outer group's
             // canvas, through the mask and opacity of the group passed through. The multiplied
             // group comes last, so the moved layer lands in it.
             ImageEditorLayer through = inGroup(group(ImageEditorBlendMode::passThrough, 0.7), outer);
             QImage half(canvas.toSize(), workingFormat);
             half.fill(Qt::white);
             for (int y = 0; y < half.height() / 2; ++y)
                 std::fill_n(reinterpret_cast<QRgb*>(half.scanLine(y)), half.width(), qRgba(100, 100, 100, 100));
             through.setMask(PlatformImage(std::move(half)));
             return std::vector{outer, inGroup(blockLayer("outer member", QRect(8, 0, 40, 32), 9, 230), outer), through,
                                inGroup(group(ImageEditorBlendMode::multiply, 0.9), through)};
         },
         {},
         true},
        {"a group composited normally in one that dissolves",
         [=] {
             // The dissolving group is the outer one, while the group that holds the moved layer
             // is normal. The row shows that the groups further out count too, not just the
             // nearest.
             ImageEditorLayer outer = group(ImageEditorBlendMode::dissolve, 0.8);
             return std::vector{outer, inGroup(group(ImageEditorBlendMode::normal, 0.9), outer)};
         },
         {},
         false},
        {"a group that dissolves", [=] { return std::vector{group(ImageEditorBlendMode::dissolve, 0.8)}; }, {}, false},
        {"a group composited normally whose member over the moved one multiplies",
         [=] { return std::vector{group(ImageEditorBlendMode::normal, 1)}; },
         [](ImageEditorLayer& over) { over.blendMode = ImageEditorBlendMode::multiply; }, false},
    };
}

TEST(LayerDragUnderLayers, ThePictureOfAMoveOrScaleInAGroupIsTheCompositeOfTheDocumentItLeaves)
{
    for (const GroupCase& c : groupCases()) {
        SCOPED_TRACE(c.name);
        test::ViewModelFixture fixture{QStringLiteral("Grouped"), underCanvasWidth, underCanvasHeight, Qt::white};
        ImageEditorViewModel& viewModel = fixture.model();
        QUuid movedID;
        viewModel.document.modify([&](ImageEditorDocument& document) {
            document.isGuideSnappingEnabled = false;
            document.layers.push_back(blockLayer("under", underFrame, 1, 255));
            const std::vector<ImageEditorLayer> groups = c.groups();
            for (const ImageEditorLayer& group : groups)
                document.layers.push_back(group);
            // The reference points into the local vector and not into the document's layers, so it
            // stays good while more layers are pushed. The finished order is the layer under all,
            // the groups, the member under, the moved layer, the member over and the layer over
            // all.
            const ImageEditorLayer& parent = groups.back();
            document.layers.push_back(inGroup(blockLayer("member under", QRect(4, 12, 36, 24), 3, 200), parent));
            document.layers.push_back(inGroup(blockLayer("moved", movedFrame, 14, 220), parent));
            movedID = document.layers.back().id;
            ImageEditorLayer over = inGroup(blockLayer("member over", QRect(24, 20, 32, 24), 5, 160), parent);
            // Rows that leave the member as it is give an empty function, and calling one of those
            // would throw.
            if (c.over)
                c.over(over);
            document.layers.push_back(std::move(over));
            document.layers.push_back(blockLayer("over all", QRect(40, 0, 24, 20), 6, 180));
            document.selectedLayerID = movedID;
            document.selectedLayerIDs = {movedID};
        });
        const ImageEditorDocument start = viewModel.document.get();
        EXPECT_EQ(movesApartFromItsBackdrop(start, {movedID}), c.laysApart);
        EXPECT_EQ(laysApartFromItsBackdrop(start, {movedID}), c.laysApart);
        const std::size_t movedIndex = *start.layers.indexOf(movedID);

        // On the canvas of a group composited as a unit, with the opacity of
        // those passed through between.
        ImageEditorDocument scaled = withMovedLayerScaled(start, movedIndex);
        // The walk goes outward from the moved layer's group and stops at the first one not passed
        // through, or at the top. For a group at 0.5 inside a normal one at 0.8 the layer's
        // opacity is multiplied by 0.5 alone; for 0.7 inside 0.8, both passed through, by 0.56.
        for (std::optional<QUuid> g = start.layers[movedIndex].groupID; g;) {
            const ImageEditorLayer& around = start.layers[*start.layers.indexOf(*g)];
            if (around.blendMode != ImageEditorBlendMode::passThrough)
                break;
            scaled.layers.edit(movedIndex).opacity *= around.opacity;
            g = around.groupID;
        }
        // Out of its groups, the layer is rendered without their masks or opacities, so the
        // product gathered above is the one trace of them left. Without this the opacities would
        // be applied a second time.
        scaled.layers.edit(movedIndex).groupID.reset();
        const QImage scaledMiddle = renderedImageLimitedTo(scaled, {movedID}).bitmap;
        // The scaled document is made again from the start, because the opacity and the group of
        // the layer were changed for the picture above. The pictures below need the layer back in
        // its groups.
        scaled = withMovedLayerScaled(start, movedIndex);
        // Laid under the masks of the groups passed through around it, it
        // is drawn without them, with their opacity.
        ImageEditorDocument bare = scaled;
        // The masks are taken off a further copy, since the full scaled composite rendered below
        // still needs them.
        for (std::size_t i = 0; i < bare.layers.size(); ++i)
            if (bare.layers[i].isGroup())
                bare.layers.edit(i).setMask(std::nullopt);
        const QImage bareMiddle = renderedImageLimitedTo(bare, {movedID}).bitmap;
        const QImage scaledWhole = renderedImage(scaled).bitmap;
        const QImage movedWhole = compositeWithMovedLayerMoved(start, movedIndex);

        ASSERT_TRUE(beginLayerMove(viewModel));
        moveSelectedLayersBy(viewModel, true, std::nullopt, QSizeF(moveBy.x(), moveBy.y()));
        for (const int level : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "level " << level);
            expectMovePictureAt(viewModel, level, movedWhole, c.laysApart);

            const std::optional<ImageEditorLayerBackdrop> backdrop = layerBackdrop(start, {movedID}, level, {});
            ASSERT_EQ(backdrop.has_value(), c.laysApart);
            if (!backdrop)
                continue;
            // The scaled layer drawn alone, as on its group's canvas (its
            // own opacity alone) when that group is composited as a unit.
            const QImage middle = halvedTo(backdrop->group ? scaledMiddle : bareMiddle, level);
            const QImage laid = laidOverLayerBackdrop(*backdrop, middle, QPoint(0, 0), std::nullopt);
            EXPECT_LE(largestDifference(laid, halvedTo(scaledWhole, level)), associationTolerance) << "scale";
        }
        finishLayerMove(viewModel);
        EXPECT_EQ(viewModel.currentImage().bitmap, movedWhole);
    }
}

// A group dragged whole, with all its layers, is laid apart from its
// backdrop where the compositor composites it alone as it puts it there:
// composited as a unit in the normal mode (its layers may blend and clip on
// its canvas), or passed through to layers that each lay over.
TEST(LayerDragUnderLayers, AGroupDraggedWholeIsLaidAsTheCompositeOfTheDocumentTheMoveLeaves)
{
    const QSizeF canvas(underCanvasWidth, underCanvasHeight);
    // The last two fields have defaults, so a row can stop after laysApart and mean a group at the
    // top of the document without a mask. A null or an empty function both leave the top layer as
    // it was made.
    struct WholeGroupCase {
        const char* name;
        ImageEditorBlendMode mode;
        // Made of the group's top layer.
        std::function<void(ImageEditorLayer&)> top;
        bool laysApart;
        // In a group composited as a unit, with a layer of its own over it.
        bool inAUnit = false;
        OwnGroupMask mask = OwnGroupMask::none;
    };
    // Several rows come in pairs that differ in one thing. A multiplied top layer is fine in a
    // group composited as a unit and not in one passed through, and likewise a mask that stays
    // where it is. The mode of the group itself also counts: multiplied, it reads the backdrop
    // whatever its members do.
    const WholeGroupCase cases[] = {
        {"composited as a unit, masked, its mask linked to it", ImageEditorBlendMode::normal,
         [](ImageEditorLayer& top) { top.blendMode = ImageEditorBlendMode::multiply; }, true, false,
         OwnGroupMask::linked},
        {"composited as a unit, masked, its mask staying where it is", ImageEditorBlendMode::normal,
         [](ImageEditorLayer& top) { top.blendMode = ImageEditorBlendMode::multiply; }, true, false,
         OwnGroupMask::unlinked},
        {"passed through, masked, its mask linked to it", ImageEditorBlendMode::passThrough, nullptr, true, false,
         OwnGroupMask::linked},
        {"passed through, masked, its mask staying where it is", ImageEditorBlendMode::passThrough, nullptr, false,
         false, OwnGroupMask::unlinked},
        {"composited as a unit in another, masked, its mask staying where it is", ImageEditorBlendMode::normal, nullptr,
         true, true, OwnGroupMask::unlinked},
        {"composited as a unit, its top layer multiplied and clipped", ImageEditorBlendMode::normal,
         [](ImageEditorLayer& top) {
             top.blendMode = ImageEditorBlendMode::multiply;
             top.isClippingMask = true;
         },
         true},
        {"passed through", ImageEditorBlendMode::passThrough, {}, true},
        {"composited as a unit in another", ImageEditorBlendMode::normal,
         [](ImageEditorLayer& top) { top.blendMode = ImageEditorBlendMode::multiply; }, true, true},
        {"passed through to a layer multiplied", ImageEditorBlendMode::passThrough,
         [](ImageEditorLayer& top) { top.blendMode = ImageEditorBlendMode::multiply; }, false},
        {"composited as a unit, its top layer dissolving", ImageEditorBlendMode::normal,
         [](ImageEditorLayer& top) { top.blendMode = ImageEditorBlendMode::dissolve; }, false},
        {"multiplied", ImageEditorBlendMode::multiply, {}, false},
    };
    for (const WholeGroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ViewModelFixture fixture{QStringLiteral("Whole"), underCanvasWidth, underCanvasHeight, Qt::white};
        ImageEditorViewModel& viewModel = fixture.model();
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("group"), canvas);
        group.blendMode = c.mode;
        group.opacity = 0.8;
        giveOwnMask(group, c.mask, blockRampMask(canvas.toSize()));
        ImageEditorLayer unit = ImageEditorLayer::group(QStringLiteral("unit"), canvas);
        unit.blendMode = ImageEditorBlendMode::normal;
        unit.opacity = 0.9;
        // This has to be set before the group is pushed, as the document receives a copy of it.
        // The unit is pushed ahead of the group, so that a group comes before its members in the
        // list.
        if (c.inAUnit)
            group.groupID = unit.id;
        viewModel.document.modify([&](ImageEditorDocument& document) {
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
                document.layers.push_back(inGroup(blockLayer("over in the unit", QRect(0, 24, 30, 24), 7, 180), unit));
            document.layers.push_back(blockLayer("above", QRect(24, 20, 40, 28), 5, 160));
            document.selectedLayerID = group.id;
            document.selectedLayerIDs = {group.id};
        });
        ASSERT_TRUE(beginLayerMove(viewModel));
        EXPECT_EQ(movesApartFromItsBackdrop(viewModel.document.get(), viewModel.liveEdit.movingLayerIDs), c.laysApart);
        // Selecting the group alone has to take its members along: the three are the group, the
        // layer inside and the top one. The unit around it and the layers outside stay.
        EXPECT_EQ(viewModel.liveEdit.movingLayerIDs.size(), 3u);
        // Half the way, where the parts are made, then the rest, where
        // laid apart they are laid again alone.
        const QSizeF half(moveBy.x() / 2, moveBy.y() / 2);
        std::vector<QImage> pictures;
        std::int64_t composites = 0;
        for (const int step : {1, 2}) {
            // The count and the pictures start afresh at each step, so after the loop they speak
            // for the second step alone, when the parts from the first should be at hand.
            composites = wholeCanvasCompositesMadeHere();
            moveSelectedLayersBy(viewModel, true, std::nullopt, half);
            pictures.clear();
            for (const int level : {0, 1}) {
                const std::optional<PlatformImage> picture = layerMovePreviewImage(viewModel, level);
                ASSERT_TRUE(picture) << step;
                pictures.push_back(picture->bitmap);
            }
        }
        // This checks both ways: laid apart, the second step made no composite of the whole
        // canvas, and otherwise it made at least one. It stands before the finish and the
        // rendering below, which could add to the count.
        EXPECT_EQ(wholeCanvasCompositesMadeHere() == composites, c.laysApart);
        finishLayerMove(viewModel);
        const QImage movedWhole = renderedImage(viewModel.document.get()).bitmap;
        for (const int level : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "level " << level);
            const QImage expected = c.laysApart ? halvedTo(movedWhole, level) : movedWhole;
            EXPECT_LE(largestDifference(pictures[std::size_t(level)], expected),
                      c.laysApart ? associationTolerance : 0);
        }
    }
}

} // namespace
} // namespace nilt
