// The transform box of a large selection in a real window's canvas.
#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/canvas/overlays/ImageEditorTransformBoxOverlay.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Working the box out reads every selected layer; a paint asks whether the
// box shows, then paints it, names its handles and asks for its animation,
// all of one moment: the box is worked out once for them.
TEST(TransformBoxOverlayWindow, APaintWorksTheBoxOutOnce)
{
    test::EditorWindowFixture f(test::EditorWindowFixture::docked());
    ImageEditorViewModel& model = f.model();
    model.tool.selectedTool = ImageEditorTool::move;
    model.document.modify([](ImageEditorDocument& document) {
        document.areExtrasVisible = true;
        document.areTransformControlsVisible = true;
        document.selectedLayerIDs.clear();
        for (int i = 0; i < 300; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(4, 4));
            layer.frame = QRectF(i % 100, i / 3, 4, 4);
            document.selectedLayerIDs.insert(layer.id);
            document.selectedLayerID = layer.id;
            document.layers.push_back(std::move(layer));
        }
    });
    test::settle();
    const std::int64_t before = ImageEditorTransformBoxOverlay::contentsWorkedOut();
    f.surface()->repaint();
    EXPECT_EQ(ImageEditorTransformBoxOverlay::contentsWorkedOut() - before, 1);

    // The next paint, after a change, works it out again and shows the box
    // where the layers went.
    model.document.modify([](ImageEditorDocument& document) { document.layers.editBack().frame.translate(50, 0); });
    test::settle();
    const std::int64_t again = ImageEditorTransformBoxOverlay::contentsWorkedOut();
    f.surface()->repaint();
    EXPECT_EQ(ImageEditorTransformBoxOverlay::contentsWorkedOut() - again, 1);
}

} // namespace
} // namespace nilt
