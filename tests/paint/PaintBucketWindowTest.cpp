// The paint bucket driven on a real window's canvas.
#include "support/PictureLayerWindow.h"
#include "support/SelectedLayerEdits.h"

#include "document/ImageEditorDocument.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "layers/ImageEditorLayerGroupCommands.h"
#include "layers/masks/ImageEditorLayerMaskOperations.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"

#include <functional>

namespace nilt {
namespace {

// Refused on a layer mask being edited, it says why in the user's words.
TEST(PaintBucketWindow, ADragOnALayerMaskSaysWhyItDoesNotFill)
{
    test::PictureLayerWindow w(Qt::white);
    ImageEditorLayerMaskOperations::addHideAllLayerMasks(w.model());
    test::settle();
    // Without mask editing the drag would be aimed at the layer's pixels and the refusal under
    // test would not come up.
    ASSERT_TRUE(w.model().readouts.isEditingLayerMask.get());
    w.type(Qt::Key_G);
    ASSERT_EQ(w.model().tool.selectedTool.get(), ImageEditorTool::paintBucket);
    w.drag(w.at(50, 50), w.at(150, 120));
    EXPECT_EQ(w.model().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.paintBucketOnLayerMask")));
}

using Window = test::EditorWindowFixture;

// Sets the single selected id and the set of selected ids in one change, so no observer sees them
// disagree. The index is not checked and must name an existing layer; 0 is the locked background.
void selectLayerAt(Window& w, std::size_t index)
{
    w.model().document.modify([index](ImageEditorDocument& d) {
        d.selectedLayerID = d.layers[index].id;
        d.selectedLayerIDs = {d.layers[index].id};
    });
}

using test::addSelectedLayer;
using test::editSelectedLayer;

// Every way a designer's click with the bucket ends, on the starter document
// (a locked background under the selected, empty edit layer): the status
// says what was filled or, when nothing is, why, in the user's words.
TEST(PaintBucketWindow, EveryClickSaysWhatItFilledOrWhyNot)
{
    // One click and its expected end. The setup runs with the bucket already chosen. A case that
    // leaves out the last two members expects no fill and clicks at (200, 150).
    struct Case {
        const char* name;
        std::function<void(Window&)> setup;
        const char* statusKey;
        bool fills = false;
        QPointF point{200, 150};
    };
    const char* filled = "imageEditor.status.paintBucketFilled";
    const Case cases[] = {
        {"a fresh document's empty layer", [](Window&) {}, filled, true},
        {"a new empty layer", [](Window& w) { w.type(Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier); }, filled,
         true},
        {"a second click on the filled area",
         [](Window& w) {
             // The setup makes the first fill itself, at the default point, so the click under
             // test lands on its own colour. The undo step of this first fill is already counted
             // when the loop reads the stack.
             w.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, w.at(200, 150));
             w.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, w.at(200, 150));
         },
         "imageEditor.status.paintBucketUnchanged"},
        {"the locked background", [](Window& w) { selectLayerAt(w, 0); }, "imageEditor.status.layerPixelsLocked"},
        {"a layer in a locked group",
         [](Window& w) {
             // Kept from before grouping, so the child can be selected again below whatever the
             // shortcut leaves selected.
             const QUuid child = w.model().document.get().selectedLayerID.value();
             w.type(Qt::Key_G, Qt::ControlModifier);
             w.model().document.modify([child](ImageEditorDocument& d) {
                 for (std::size_t i = 0; i < d.layers.size(); ++i) {
                     // Locks the group and leaves the child's own lock alone; otherwise the status
                     // could be the one for a locked layer.
                     if (d.layers[i].isGroup())
                         d.layers.edit(i).isLocked = true;
                 }
                 d.selectedLayerID = child;
                 d.selectedLayerIDs = {child};
             });
         },
         "imageEditor.status.layerPixelsLockedByGroup"},
        {"a hidden layer", [](Window& w) { editSelectedLayer(w, [](ImageEditorLayer& l) { l.isVisible = false; }); },
         "imageEditor.status.paintBucketOnHiddenLayer"},
        {"a text layer", [](Window& w) { addSelectedLayer(w, ImageEditorLayerKind::Text{}); },
         "imageEditor.status.paintOnTextLayer"},
        {"a shape layer", [](Window& w) { addSelectedLayer(w, ImageEditorLayerKind::Shape{}); },
         "imageEditor.status.paintOnShapeLayer"},
        {"a fill layer", [](Window& w) { addSelectedLayer(w, ImageEditorSolidColorFillCase{}); },
         "imageEditor.status.paintOnFillLayer"},
        {"an adjustment layer", [](Window& w) { addSelectedLayer(w, ImageEditorAdjustmentCase{}); },
         "imageEditor.status.paintOnAdjustmentLayer"},
        {"a group", [](Window& w) { newGroup(w.model()); }, "imageEditor.status.paintOnGroup"},
        {"no layer selected",
         [](Window& w) {
             // Both the single id and the set are cleared, so neither still points to a layer.
             w.model().document.modify([](ImageEditorDocument& d) {
                 d.selectedLayerID.reset();
                 d.selectedLayerIDs = {};
             });
         },
         "imageEditor.status.paintNeedsPixelLayer"},
        {"a click beside the canvas", [](Window&) {}, "imageEditor.status.paintBucketOutsideCanvas", false, {-40, -40}},
        {"a click beside the layer",
         [](Window& w) { editSelectedLayer(w, [](ImageEditorLayer& l) { l.frame = QRectF(300, 200, 100, 100); }); },
         "imageEditor.status.paintBucketOutsideLayer"},
        {"a selection that leaves the point out",
         [](Window& w) {
             w.model().document.modify([](ImageEditorDocument& d) {
                 // Covers the corner up to 50, well away from the click at (200, 150), which still
                 // lies on the layer.
                 d.selection = ImageEditorSelection::fromRect({0, 0, 50, 50});
             });
         },
         "imageEditor.status.paintBucketOutsideSelection"},
        {"a layer whose pixels cannot be made",
         [](Window& w) {
             // One past the largest side allowed, so the limit refuses the pixels and the case
             // does not depend on how much memory the machine has.
             const double side = double(ImageLimits::maximumSide) + 1;
             addSelectedLayer(w, ImageEditorPixelCase{}, {side, side});
         },
         "imageEditor.status.paintBucketOutOfMemory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new window for each case, so layers, selection and undo steps from one setup cannot
        // reach the next.
        Window w(Window::docked());
        w.type(Qt::Key_G);
        ASSERT_EQ(w.model().tool.selectedTool.get(), ImageEditorTool::paintBucket);
        c.setup(w);
        test::settle();
        // Read after the setup has settled, since adding a layer, grouping or a first fill may
        // record steps of its own.
        const std::size_t steps = w.model().undoStack.size();
        // A marker that no result uses. It keeps a status left by the setup from passing as the
        // answer to this click, and lets the wait below see that the click has answered.
        w.model().workspace.statusText = QStringLiteral("stale");
        const QPointF at = w.at(c.point.x(), c.point.y());
        w.mouse(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, at);
        w.mouse(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, at);
        // A fill of a layer past a frame's pixels runs on a worker and
        // lands later, "Filling…" meanwhile.
        ASSERT_TRUE(test::waitUntil([&] {
            // Both halves are needed. Before the click is handled no work is running, but the
            // status is still the marker; during a fill on the worker the marker is gone, but the
            // work still runs.
            return !ImageEditorBackgroundWork::isRunning(w.model())
                   && w.model().workspace.statusText.get() != QStringLiteral("stale");
        }));
        EXPECT_EQ(w.model().workspace.statusText.get(), L10n::string(QString::fromLatin1(c.statusKey)));
        // A fill adds exactly one step and a refused or unchanged click none, however many the
        // setup made.
        EXPECT_EQ(w.model().undoStack.size(), steps + (c.fills ? 1 : 0));
    }
}

} // namespace
} // namespace nilt
