// The red-eye tool's click on the editor: one undo step when something
// red changes, a status and no step otherwise.
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "paint/ImageEditorRedEyeTool.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

QString status(const char* key) { return L10n::string(QString::fromLatin1(key)); }

class RedEyeTool : public ::testing::Test {
protected:
    // The red goes into the selected layer a new document starts with.
    RedEyeTool()
    {
        fill(QColor(200, 40, 40));
        vm.brush.brushSize = 4;
        vm.brush.opacity = 1;
    }
    void fill(QColor color)
    {
        // Index 1 is the layer above the background, the same one pixel() reads.
        fixture.editDocument([&](ImageEditorDocument& d) { d.layers.edit(1).image.bitmap.fill(color); });
    }
    QColor pixel(int x, int y) { return vm.document.get().layers[1].image.bitmap.pixelColor(x, y); }

    test::ViewModelFixture fixture{QStringLiteral("eye.png"), 20, 20};
    // Bound to the fixture's model, so it must be declared after the fixture.
    ImageEditorViewModel& vm = fixture.model();
};

TEST_F(RedEyeTool, AClickCorrectsAroundThePointAsOneUndoStep)
{
    applyRedEye(vm, QPointF(10, 10));
    EXPECT_EQ(pixel(10, 10), QColor(40, 40, 40));
    // Two pixels from the click the correction is half done: 120 is midway between the old red of
    // 200 and the corrected 40.
    EXPECT_EQ(pixel(12, 10).red(), 120);
    EXPECT_EQ(pixel(0, 0), QColor(200, 40, 40));
    EXPECT_EQ(vm.workspace.statusText.get(), status("imageEditor.status.redEyeApplied"));
    vm.undo();
    EXPECT_EQ(pixel(10, 10), QColor(200, 40, 40));
}

TEST_F(RedEyeTool, RefusalsChangeNothingAndSayWhy)
{
    // Runs one refused click and compares the layer and the undo state with a copy taken before
    // it. A null status key leaves the status check to the caller.
    const auto unchangedAfter = [&](const std::function<void()>& act, const char* expectedStatus) {
        const ImageEditorDocument before = vm.document.get();
        const bool couldUndo = vm.canUndo();
        act();
        EXPECT_EQ(vm.document.get().layers[1].image.bitmap, before.layers[1].image.bitmap) << expectedStatus;
        // Compared with the earlier value, not with false, because filling the layer may itself
        // have left a step.
        EXPECT_EQ(vm.canUndo(), couldUndo) << expectedStatus;
        if (expectedStatus) {
            EXPECT_EQ(vm.workspace.statusText.get(), status(expectedStatus));
        }
    };
    vm.workspace.statusText = QStringLiteral("kept");
    unchangedAfter([&] { applyRedEye(vm, std::nullopt); }, nullptr);
    EXPECT_EQ(vm.workspace.statusText.get(), QStringLiteral("kept"));

    vm.brush.opacity = 0;
    unchangedAfter([&] { applyRedEye(vm, QPointF(10, 10)); }, "imageEditor.status.retouchUnchanged");
    // Each cause is taken back before the next, so that a refusal has one possible reason.
    vm.brush.opacity = 1;

    vm.readouts.isEditingLayerMask = true;
    unchangedAfter([&] { applyRedEye(vm, QPointF(10, 10)); }, "imageEditor.status.retouchOnLayerMask");
    vm.readouts.isEditingLayerMask = false;

    // Blue of the same strength has no red to correct, so the click ends as unchanged.
    fill(QColor(40, 40, 200));
    unchangedAfter([&] { applyRedEye(vm, QPointF(10, 10)); }, "imageEditor.status.retouchUnchanged");
}

} // namespace
} // namespace nilt
