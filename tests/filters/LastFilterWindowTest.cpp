// Filter > Last Filter after a filter ran from the filter panel.
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

TEST(LastFilterWindow, IsOfferedOnceAFilterRanAndRunsItAgain)
{
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    // The unique_ptr owns the window. With delete on close left on, Qt would free it as well if it
    // were closed.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    ImageEditorView& view = *window->workspace().editorView();
    ASSERT_TRUE(test::waitUntil([&] { return test::isRightDockBuilt(view); }));
    ImageEditorViewModel& model = window->viewModel();
    // Stripes, so a blur changes them.
    model.document.modify([](ImageEditorDocument& document) {
        for (ImageEditorLayer& layer : document.layers.editAll()) {
            // Bands are three pixels wide: x from 0 to 2 gives (x / 3) % 2 = 0, the red, and x
            // from 3 to 5 gives 1, the blue. The bitmap is made at the pixel size, while the new
            // image keeps the old image.size.
            QImage bitmap(layer.image.pixelSize(), QImage::Format_RGBA8888_Premultiplied);
            for (int y = 0; y < bitmap.height(); ++y)
                for (int x = 0; x < bitmap.width(); ++x)
                    bitmap.setPixelColor(x, y, (x / 3) % 2 ? QColor(90, 140, 200) : QColor(250, 20, 10));
            layer.image = PlatformImage(layer.image.size, bitmap);
        }
    });
    model.filterControls.selectedFilter = ImageEditorFilter::gaussianBlur;
    view.updateState([](ImageEditorViewState& state) { state.isFiltersDockExpanded = true; });
    test::settle();

    auto* filterMenu = window->findChild<QMenu*>(QStringLiteral("imageEditor.menu.filter"));
    ASSERT_NE(filterMenu, nullptr);
    // Looks the action up afresh on each call, after aboutToShow has given the menu a chance to
    // refresh it. A missing action counts as not enabled, so the first check below holds whether
    // the entry is absent or greyed out.
    const auto lastFilter = [&] {
        emit filterMenu->aboutToShow(); // as opening the menu does
        QAction* action = window->findChild<QAction*>(QStringLiteral("imageEditor.menu.filter.lastFilter"));
        const bool enabled = action && action->isEnabled();
        return std::make_pair(action, enabled);
    };
    EXPECT_FALSE(lastFilter().second);
    emit filterMenu->aboutToHide();

    auto* apply = window->findChild<QAbstractButton*>(QStringLiteral("image-editor-filter-apply"));
    ASSERT_NE(apply, nullptr);
    apply->click();
    // The filter runs off the main thread in a window; it lands when done.
    ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model); }));
    ASSERT_TRUE(model.filterControls.lastAppliedFilter.get());
    // Counted after the first run has landed, so the final check sees the second run alone:
    // exactly one more history entry.
    const std::size_t entries = model.document.get().history.size();

    const auto [action, enabled] = lastFilter();
    EXPECT_TRUE(enabled);
    ASSERT_NE(action, nullptr);
    action->trigger();
    emit filterMenu->aboutToHide();
    // The repeat also goes through the background work, so the history is read once none is
    // running.
    ASSERT_TRUE(test::waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model); }));
    EXPECT_EQ(model.document.get().history.size(), entries + 1);
}

} // namespace
} // namespace nilt
