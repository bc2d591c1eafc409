// What the selection's questions share: one reading of the selected layers
// and of their transform state per document state, however many menu rows
// ask, and after any change the same answers as reading afresh.
#include "support/ViewModelTestSupport.h"

#include "commands/NiltCommandContext.h"
#include "commands/NiltMenuBuilder.h"
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorLayerSelection.h"
#include "editor/layers/ImageEditorSelectedLayerIndices.h"
#include "editor/layers/ImageEditorTransformContentFrameCache.h"
#include "editor/layers/ImageEditorTransformTargets.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace nilt {
namespace {

struct ReadingsContext : NiltCommandContext {
    ImageEditorViewModel* model = nullptr;
    ImageEditorViewModel* viewModel() const override { return model; }
};

int readingsEvaluate(const std::vector<NiltMenuItem>& items)
{
    int enabled = 0;
    for (const NiltMenuItem& item : items)
        enabled += (item.available() ? 1 : 0) + readingsEvaluate(item.children);
    return enabled;
}

// `count` one-pixel layers with pixels, every one selected.
struct ReadingsStack {
    std::shared_ptr<ImageEditorViewModel> vm = test::makeViewModel(QSizeF(64, 64));

    explicit ReadingsStack(int count)
    {
        ImageEditorDocument document = vm->document.get();
        document.layers.clear();
        QImage pixel(1, 1, QImage::Format_RGBA8888_Premultiplied);
        pixel.fill(Qt::red);
        for (int i = 0; i < count; ++i) {
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("L%1").arg(i), QSizeF(1, 1));
            layer.image = PlatformImage(pixel);
            layer.frame = QRectF(i % 64, i / 64, 1, 1);
            document.selectedLayerIDs.insert(layer.id);
            document.selectedLayerID = layer.id;
            document.layers.push_back(std::move(layer));
        }
        vm->document = std::move(document);
    }
};

TEST(SelectedLayerReadings, AMenuOpeningReadsTheSelectionOnceWhateverItsSize)
{
    for (const int count : {50, 500}) {
        ReadingsStack stack(count);
        ReadingsContext context;
        context.model = stack.vm.get();
        const std::int64_t indices = selectedLayerIndexReadings();
        const std::int64_t transforms = selectedTransformStateReadings();
        readingsEvaluate(buildTopLevelMenu(NiltTopLevelMenu::layer, &context).items);
        // A dozen rows ask for the transform state, dozens for the selected
        // layers: each was a walk of the selection of its own.
        EXPECT_EQ(selectedLayerIndexReadings() - indices, 1) << count;
        EXPECT_EQ(selectedTransformStateReadings() - transforms, 1) << count;
        // Opening it again on the same document reads nothing.
        readingsEvaluate(buildTopLevelMenu(NiltTopLevelMenu::layer, &context).items);
        EXPECT_EQ(selectedLayerIndexReadings() - indices, 1) << count;
        EXPECT_EQ(selectedTransformStateReadings() - transforms, 1) << count;
    }
}

TEST(SelectedLayerReadings, KeptAnswersFollowEveryChange)
{
    const struct {
        const char* name;
        std::function<void(ImageEditorViewModel&)> change;
        qsizetype count;
        bool canMove;
        bool canTransform;
    } cases[] = {
        {"a selected layer's pixels locked",
         [](ImageEditorViewModel& vm) {
             vm.document.modify([](ImageEditorDocument& d) { d.layers.edit(1).locksPixels = true; });
         },
         3, true, false},
        {"a selected layer fully locked, in place",
         [](ImageEditorViewModel& vm) {
             vm.document.modifyInPlace([](ImageEditorDocument& d) noexcept { d.layers.edit(0).isLocked = true; });
         },
         3, false, false},
        {"one layer left out of the selection",
         [](ImageEditorViewModel& vm) {
             vm.document.modify([](ImageEditorDocument& d) { d.selectedLayerIDs.erase(d.layers[2].id); });
         },
         2, true, true},
        {"the selection cleared",
         [](ImageEditorViewModel& vm) {
             vm.document.modify([](ImageEditorDocument& d) { d.selectedLayerIDs.clear(); });
         },
         0, false, false},
        {"a mask being edited", [](ImageEditorViewModel& vm) { vm.readouts.isEditingLayerMask = true; }, 3, false,
         false},
    };
    for (const auto& c : cases) {
        ReadingsStack stack(3);
        ImageEditorViewModel& vm = *stack.vm;
        ASSERT_EQ(selectedLayerCount(vm), 3) << c.name;
        ASSERT_TRUE(canTransformSelectedLayers(vm)) << c.name;
        c.change(vm);
        EXPECT_EQ(selectedLayerCount(vm), c.count) << c.name;
        EXPECT_EQ(canMoveSelectedLayers(vm), c.canMove) << c.name;
        EXPECT_EQ(canTransformSelectedLayers(vm), c.canTransform) << c.name;
        EXPECT_EQ(selectedTransformTargetIndices(vm).size(), std::size_t(c.count)) << c.name;
    }
}

// A change of the selection reads the transform state again, but each
// target still the very layer it was keeps its box: only the layers
// written since are measured again, wherever they were written.
TEST(SelectedLayerReadings, TheTargetsBoxesAreMeasuredOnceWhileTheirLayersStay)
{
    ReadingsStack stack(300);
    ImageEditorViewModel& vm = *stack.vm;
    ASSERT_EQ(selectedLayersTransformBounds(vm), QRectF(0, 0, 64, 5));
    const auto lookedUp = [was = ImageEditorTransformContentFrameCache::tableLookups()] {
        return ImageEditorTransformContentFrameCache::tableLookups() - was;
    };
    // Every layer but the last (at 43, 4) left selected.
    vm.document.modify([](ImageEditorDocument& d) { d.selectedLayerIDs.erase(d.layers[299].id); });
    EXPECT_EQ(selectedLayersTransformBounds(vm), QRectF(0, 0, 64, 5));
    EXPECT_EQ(lookedUp(), 0);
    vm.document.modify([](ImageEditorDocument& d) { d.layers.edit(5).frame = QRectF(70, 2, 1, 1); });
    EXPECT_EQ(selectedLayersTransformBounds(vm), QRectF(0, 0, 71, 5));
    EXPECT_EQ(lookedUp(), 1);
    // Written in place, the record the box was kept from is copied first.
    vm.document.modifyInPlace([](ImageEditorDocument& d) noexcept { d.layers.edit(6).frame = QRectF(2, 9, 1, 1); });
    EXPECT_EQ(selectedLayersTransformBounds(vm), QRectF(0, 0, 71, 10));
    EXPECT_EQ(lookedUp(), 2);
}

} // namespace
} // namespace nilt
