// The ends of the canvas and slider gestures: one drag is one undo step and
// one history entry, and a drag that ends where it began leaves neither and
// gives back the redo history its begin set aside.
#include "support/PaintFixture.h"

#include "document/adjustments/ImageEditorGradientColorStop.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "editor/layers/ImageEditorLayerPropertyTransactions.h"
#include "editor/layers/ImageEditorLayerRotation.h"
#include "editor/layers/ImageEditorLayerTransformGestures.h"
#include "editor/vector/ImageEditorPathAnchorMove.h"
#include "editor/vector/ImageEditorShapeGradientEdit.h"
#include "layers/ImageEditorLayerMove.h"
#include "layers/ImageEditorLayerResize.h"
#include "paint/ImageEditorGradientOverlayCanvasEdits.h"
#include "platform/L10n.h"
#include "pointer/ImageEditorRulerGuides.h"
#include "vector/ImageEditorPathAnchorEditing.h"
#include "vector/ImageEditorShapeGradientEdits.h"

#include <gtest/gtest.h>

#include <functional>

namespace nilt {
namespace {

using Handle = ImageEditorLayerResizeHandle;
using Opacity = ImageEditorLayerOpacityEditKind;
using VM = ImageEditorViewModel;

// A 200 x 100 pixel layer, selected, with a gradient overlay of four stops
// and a vertical guide at x 50; a shape or path layer on top when a case
// adds one.
struct GestureFixture : test::PaintFixture {
    // At 200 x 100 the layer's centre is (100, 50) and the middle of its right edge is (200, 50).
    // The resize and rotation cases below are worked out from these two points.
    GestureFixture() : test::PaintFixture(200, 100)
    {
        edit([](ImageEditorLayer& layer) {
            layer.style.edit().gradientOverlayEnabled = true;
            layer.style.edit().gradientOverlayColorStops =
                std::vector{ImageEditorGradientColorStop::fromColor(0, RGBAColor{1, 0, 0, 1}),
                            ImageEditorGradientColorStop::fromColor(0.3, RGBAColor{0, 1, 0, 1}),
                            ImageEditorGradientColorStop::fromColor(0.6, RGBAColor{0, 0, 1, 1}),
                            ImageEditorGradientColorStop::fromColor(1, RGBAColor{1, 1, 1, 1})};
        });
        fixture.editDocument([this](ImageEditorDocument& d) {
            // With snapping on, a drag that passes near the guide at x 50 could be pulled to it,
            // and the small distances the cases use would no longer be exact.
            d.isGuideSnappingEnabled = false;
            d.guides.push_back({guideID, ImageEditorGuideOrientation::vertical, 50});
        });
    }

    // Puts the layer on top, selects it and forgets the undo steps made so far, so adding the
    // layer is not a step a case can undo.
    void addSelected(ImageEditorLayer layer)
    {
        fixture.addSelectedLayer(std::move(layer));
        model.undoStack.clear();
    }

    // Initialised before the constructor's body runs, so the guide pushed there already carries
    // this id.
    QUuid guideID = QUuid::createUuid();
};

// A 200 x 100 shape at (0, 0) with a horizontal two-stop gradient whose axis
// runs from (0, 50) to (200, 50).
void addGradientShape(GestureFixture& f)
{
    ImageEditorShapeContent shape;
    ImageEditorGradientFillContent gradient;
    gradient.colorStops = std::vector{ImageEditorGradientColorStop::fromColor(0, RGBAColor{1, 0, 0, 1}),
                                      ImageEditorGradientColorStop::fromColor(1, RGBAColor{0, 0, 1, 1})};
    // The shape takes the gradient as it stands here, so the stops have to be filled in first.
    shape.fillGradient = gradient;
    f.addSelected(ImageEditorLayer::shape(QStringLiteral("Shape"), shape, QRectF(0, 0, 200, 100)));
}

// An open path from (20, 20) to (150, 80), its anchors corners.
void addPath(GestureFixture& f)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::path;
    content.strokeWidth = 2;
    // The path anchor case presses on exactly (150, 80), so this point and that case have to
    // change together.
    const ImageEditorSubpath anchors{{QPointF(20, 20), std::nullopt, std::nullopt},
                                     {QPointF(150, 80), std::nullopt, std::nullopt}};
    content.pathAnchors = anchors;
    f.addSelected(ImageEditorLayer::shape(QStringLiteral("Path"), content, QRectF(0, 0, 200, 100)));
    // The anchors are also stored through the canvas path writer, aimed at the last layer, which
    // is the one just added.
    f.model.document.modify([&](ImageEditorDocument& edited) {
        storeCanvasPathSubpaths(edited, qsizetype(f.model.document.get().layers.size()) - 1, content, {anchors});
    });
    // addSelected cleared the steps before this second write, so they are cleared once more.
    f.model.undoStack.clear();
}

// Each row runs twice in a fixture of its own, once with a real drag and once with a drag that
// ends in place. Both start from a document with one undone edit, and the stacks and the document
// are compared with their state just before the gesture began.
TEST(GestureEnds, OneDragIsOneUndoStepAndOneEntryAndADragThatEndsInPlaceLeavesNeitherAndKeepsTheRedoHistory)
{
    struct Case {
        const char* name;
        // Looked up through L10n when compared, so the check holds in whatever language the test
        // runs.
        const char* titleKey;
        // Tells whether the gesture started. Rows whose begin function gives no result to test
        // return true themselves.
        std::function<bool(GestureFixture&)> begin;
        std::function<void(GestureFixture&)> drag;
        // Ends where it began, through a change and back where it can.
        std::function<void(GestureFixture&)> dragInPlace;
        // Takes the view model alone, so most rows can name the finishing function directly; the
        // opacity row wraps its own to pass the kind.
        std::function<void(VM&)> end;
        // Does nothing unless a row names a function, as the two rows that need a shape or path
        // layer do.
        std::function<void(GestureFixture&)> prepare = [](GestureFixture&) {};
    };
    // For gestures whose in-place run is a begin followed at once by an end, with no update
    // between.
    const auto none = [](GestureFixture&) {};
    const Case cases[] = {
        {"layer move", "imageEditor.history.layerTranslate", [](GestureFixture& f) { return beginLayerMove(f.model); },
         [](GestureFixture& f) {
             moveSelectedLayersBy(f.model, true, std::nullopt, {5, 3});
         },
         [](GestureFixture& f) {
             // A twentieth of a pixel has to count as no move at all.
             moveSelectedLayersBy(f.model, true, std::nullopt, {0.05, 0});
         },
         finishLayerMove},
        {"layer resize", "imageEditor.history.layerResize",
         [](GestureFixture& f) {
             beginLayerResize(f.model);
             return true;
         },
         [](GestureFixture& f) {
             // Pulls the right edge from x 200 to x 150.
             updateLayerResize(f.model, Handle::right, {150, 50}, false, false);
         },
         [](GestureFixture& f) {
             // The first update really narrows the layer and the second brings the edge back to x
             // 200, so the end has to judge the result and not whether any update changed
             // something.
             updateLayerResize(f.model, Handle::right, {150, 50}, false, false);
             updateLayerResize(f.model, Handle::right, {200, 50}, false, false);
         },
         finishLayerResize},
        {"layer rotation", "imageEditor.history.layerRotate",
         [](GestureFixture& f) {
             // Starts level with the centre, 100 pixels to its right, so the starting angle is 0.
             beginLayerRotation(f.model, {200, 50});
             return true;
         },
         [](GestureFixture& f) {
             // Straight below the centre (100, 50), a quarter turn from the start.
             updateLayerRotation(f.model, {100, 150}, false);
         },
         [](GestureFixture& f) {
             // 0.001 pixels at a radius of 100 is about 0.0006 degrees, which has to count as no
             // turn.
             updateLayerRotation(f.model, {200, 50.001}, false);
         },
         finishLayerRotation},
        {"layer opacity slider", "imageEditor.history.layerOpacity",
         [](GestureFixture& f) {
             beginLayerOpacityEdit(f.model, Opacity::opacity);
             return true;
         },
         [](GestureFixture& f) { setLayerOpacityLive(f.model, 0.5); },
         [](GestureFixture& f) {
             setLayerOpacityLive(f.model, 0.5);
             // Relies on the fixture's layer starting fully opaque.
             setLayerOpacityLive(f.model, 1);
         },
         [](VM& vm) { endLayerOpacityEdit(vm, Opacity::opacity); }},
        {"guide", "imageEditor.history.guideMove",
         [](GestureFixture& f) {
             // The guide starts at 50. The real drag takes it to 120; the other stops at 50.04,
             // which has to count as unmoved.
             beginGuideMove(f.model, f.guideID);
             return f.model.liveEdit.movingGuideID.has_value();
         },
         [](GestureFixture& f) { moveGuide(f.model, f.guideID, 120); },
         [](GestureFixture& f) { moveGuide(f.model, f.guideID, 50.04); }, finishGuideMove},
        {"gradient overlay centre", "imageEditor.history.gradientOverlayCenter",
         [](GestureFixture& f) { return beginGradientOverlayCenterEdit(f.model); },
         [](GestureFixture& f) {
             updateGradientOverlayCenterEdit(f.model, {150, 70});
         },
         none, finishGradientOverlayCenterEdit},
        {"gradient overlay axis", "imageEditor.history.gradientOverlayAxis",
         [](GestureFixture& f) { return beginGradientOverlayAxisEdit(f.model); },
         [](GestureFixture& f) {
             updateGradientOverlayAxisEdit(f.model, false, {150, 90});
         },
         none, finishGradientOverlayAxisEdit},
        {"gradient overlay stop", "imageEditor.history.gradientOverlayStop",
         [](GestureFixture& f) { return beginGradientOverlayStopEdit(f.model, 1); },
         [](GestureFixture& f) {
             // Stop 1 is the inner one at 0.3; the drag takes it to the middle of the layer.
             updateGradientOverlayStopEdit(f.model, false, {100, 50});
         },
         none, finishGradientOverlayStopEdit},
        {"gradient overlay midpoint", "imageEditor.history.gradientOverlayMidpoint",
         [](GestureFixture& f) { return beginGradientOverlayMidpointEdit(f.model, 0); },
         [](GestureFixture& f) {
             updateGradientOverlayMidpointEdit(f.model, false, {100, 50});
         },
         none, finishGradientOverlayMidpointEdit},
        {"shape gradient handle", "imageEditor.history.shapeGradientHandle",
         [](GestureFixture& f) { return beginShapeGradientHandleDrag(f.model, ImageEditorShapeGradientHandle::end); },
         [](GestureFixture& f) {
             updateShapeGradientHandleDrag(f.model, ImageEditorShapeGradientHandle::end, false, {100, 90});
         },
         [](GestureFixture& f) {
             updateShapeGradientHandleDrag(f.model, ImageEditorShapeGradientHandle::end, false, {100, 90});
             // Back to (200, 50), the end of the axis addGradientShape sets up.
             updateShapeGradientHandleDrag(f.model, ImageEditorShapeGradientHandle::end, false, {200, 50});
         },
         commitShapeGradientEdit, addGradientShape},
        {"path anchor", "imageEditor.history.pathAnchorMove",
         [](GestureFixture& f) { return beginPathAnchorMove(f.model, QPointF(150, 80), false, false); },
         [](GestureFixture& f) { updatePathAnchorMove(f.model, QPointF(120, 60), false, false); }, none,
         finishPathAnchorMove, addPath},
    };
    for (const Case& c : cases) {
        for (const bool inPlace : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (inPlace ? ", in place" : ""));
            GestureFixture f;
            // Comes before the undone edit, so the added layer belongs to the state the gesture is
            // compared with.
            c.prepare(f);
            VM& vm = f.model;
            // An undone edit, so there is a redo history to keep.
            addGuide(vm, ImageEditorGuideOrientation::horizontal, 30);
            vm.undo();
            // Without something to redo, the check that the redo history comes back would prove
            // nothing.
            ASSERT_TRUE(vm.canRedo());
            const ImageEditorDocument before = vm.document.get();
            const std::size_t steps = vm.undoStack.size();
            const std::size_t redoSteps = vm.redoStack.size();

            // A gesture that never started would pass the in-place checks unnoticed, so the test
            // stops here if it did not.
            ASSERT_TRUE(c.begin(f));
            (inPlace ? c.dragInPlace : c.drag)(f);
            c.end(vm);
            EXPECT_TRUE(vm.liveEdit.isAtRest());
            // Read before the reset. If the reset changes nothing, the end had already left the
            // ready text, and the test need not spell that text out.
            const QString status = f.status();
            vm.resetStatusToReady();
            EXPECT_EQ(status, f.status()) << "the ready text";
            if (inPlace) {
                EXPECT_EQ(vm.undoStack.size(), steps);
                EXPECT_EQ(vm.document.get(), before);
                EXPECT_EQ(vm.redoStack.size(), redoSteps) << "the redo history set aside comes back";
                // A failed EXPECT does not stop the test, so redo is called only when there is a
                // step for it.
                if (vm.canRedo()) {
                    vm.redo();
                    // Redoing brings the horizontal guide back, which shows that the restored step
                    // is the right one and not just that the count fits.
                    EXPECT_EQ(vm.document.get().guides.size(), before.guides.size() + 1);
                }
                continue;
            }
            EXPECT_EQ(vm.undoStack.size(), steps + 1);
            // A real change gives up the undone edit for good.
            EXPECT_TRUE(vm.redoStack.empty());
            EXPECT_EQ(vm.document.get().history.size(), before.history.size() + 1);
            EXPECT_EQ(vm.document.get().history.back().title, L10n::string(QString::fromLatin1(c.titleKey)));
            vm.undo();
            // One undo takes back the change and its history entry together.
            EXPECT_EQ(vm.document.get(), before);
        }
    }
}

// A move the undo history holds no step for (its step was forgotten with the
// history) ends without taking another edit's step with it.
TEST(GestureEnds, ACancelledMoveDropsOnlyAStepOfItsOwn)
{
    GestureFixture f;
    VM& vm = f.model;
    // Leaves exactly one undo step, and it belongs to the guide.
    addGuide(vm, ImageEditorGuideOrientation::horizontal, 30);
    const ImageEditorDocument added = vm.document.get();
    // The live state is set by hand because beginning a real move could record a step, and this
    // case needs a move without one.
    vm.liveEdit.movingLayerIDs = {f.layerID};
    vm.liveEdit.movingLayerWasDuplicated = true;
    EXPECT_TRUE(cancelLayerMove(vm));
    EXPECT_TRUE(vm.liveEdit.isAtRest());
    EXPECT_EQ(vm.undoStack.size(), 1u);
    // The layer marked as a duplicate is the fixture's own and has to survive the cancel.
    EXPECT_EQ(vm.document.get(), added);
    vm.undo();
    EXPECT_EQ(vm.document.get().guides.size(), added.guides.size() - 1) << "the guide's step is still there to undo";
}

} // namespace
} // namespace nilt
