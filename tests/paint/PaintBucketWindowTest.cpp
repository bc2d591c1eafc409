// The paint bucket driven on a real window's canvas.
#include "support/PictureLayerWindow.h"

#include "layers/masks/ImageEditorLayerMaskOperations.h"
#include "platform/L10n.h"

namespace nilt {
namespace {

// Refused on a layer mask being edited, it says why in the user's words.
TEST(PaintBucketWindow, ADragOnALayerMaskSaysWhyItDoesNotFill)
{
    test::PictureLayerWindow w(Qt::white);
    ImageEditorLayerMaskOperations::addHideAllLayerMasks(w.model());
    test::settle();
    ASSERT_TRUE(w.model().readouts.isEditingLayerMask.get());
    w.type(Qt::Key_G);
    ASSERT_EQ(w.model().tool.selectedTool.get(), ImageEditorTool::paintBucket);
    w.drag(w.at(50, 50), w.at(150, 120));
    EXPECT_EQ(w.model().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.paintBucketOnLayerMask")));
}

} // namespace
} // namespace nilt
