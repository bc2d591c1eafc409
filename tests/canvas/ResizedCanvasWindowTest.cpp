// Through a whole editor window: a crop, a canvas size and an image size of
// a large canvas, and their undo and redo. A picture made of the composite
// they replaced stands while the new composite is made on a worker, and
// nothing is composited whole on the window's thread.
#include "canvas/LargeWriteWindowFixture.h"

#include "support/RightDockBuilt.h"

#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "platform/L10n.h"
#include "selection/ImageEditorWholeSelectionCommands.h"
#include "ui/inspector/ImageEditorPropertiesInspector.h"
#include "ui/assembly/ImageEditorRightDockColumn.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "workspace/state/ImageEditorViewState.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/app/NiltEditorWindow.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

class ResizedCanvas : public ::testing::Test, public test::LargeWriteWindowFixture {
public:
    void trigger(const char* id) const
    {
        auto* action = window->findChild<QAction*>(QString::fromLatin1(id));
        ASSERT_NE(action, nullptr) << id;
        for (QObject* holder : action->associatedObjects())
            if (auto* menu = qobject_cast<QMenu*>(holder))
                emit menu->aboutToShow();
        action->trigger();
    }

    // Off the selected layer's centre marker.
    QColor shownOffCentre() const
    {
        const QSizeF canvas = model().document.get().canvasSize;
        return shownAt(surface()->grab().toImage(), QPointF(canvas.width() / 3, canvas.height() / 3));
    }

    // One write of the size: painted while its composite is held back, then
    // landed.
    void writeAndLand(const std::function<void()>& write)
    {
        holdWorkers();
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        write();
        ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
        settle();
        EXPECT_TRUE(isRed(shownOffCentre())) << "the picture standing for the resized canvas";
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        letWorkersGo();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        (void)surface()->grab();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        EXPECT_EQ(model().cachedCurrentImage->bitmap, renderedImage(model().document.get()).bitmap);
    }
};

struct ResizeCase {
    const char* name;
    std::function<void(ResizedCanvas&)> prepare;
    const char* action;
};

std::vector<ResizeCase> resizeCases()
{
    using test::LargeWriteWindowFixture;
    constexpr int side = LargeWriteWindowFixture::side;
    return {
        {"crop", [](ResizedCanvas&) {}, "imageEditor.action.cropCenter"},
        {"canvas size",
         [](ResizedCanvas& t) {
             t.model().readouts.targetCanvasWidth = side + 300.0;
             t.model().readouts.targetCanvasHeight = side + 200.0;
         },
         "imageEditor.action.canvasResize"},
        {"image size",
         [](ResizedCanvas& t) {
             t.model().readouts.targetImageWidth = side * 0.75;
             t.model().readouts.targetImageHeight = side * 0.75;
         },
         "imageEditor.action.imageResize"},
    };
}

TEST_F(ResizedCanvas, CropsAndSizesCompositeNothingWholeHereAndLandAsRendered)
{
    const QSizeF original(side, side);
    for (const ResizeCase& c : resizeCases()) {
        SCOPED_TRACE(c.name);
        c.prepare(*this);
        writeAndLand([&] { trigger(c.action); });
        const QSizeF resized = model().document.get().canvasSize;
        ASSERT_NE(resized, original);
        writeAndLand([&] { model().undo(); });
        EXPECT_EQ(model().document.get().canvasSize, original);
        writeAndLand([&] { model().redo(); });
        EXPECT_EQ(model().document.get().canvasSize, resized);
        writeAndLand([&] { model().undo(); });
        EXPECT_EQ(model().document.get().canvasSize, original);
    }
}

// An undo and a redo pressed before the resize's composite has landed: the
// picture standing for it is resized in turn, and the composite of the
// document as it ends is the one that lands.
TEST_F(ResizedCanvas, AnUndoAndRedoBeforeTheCompositeLandsCompositeNothingWholeHere)
{
    const QSizeF original(side, side);
    for (const ResizeCase& c : resizeCases()) {
        SCOPED_TRACE(c.name);
        c.prepare(*this);
        holdWorkers();
        const std::int64_t composites = wholeCanvasCompositesMadeHere();
        trigger(c.action);
        ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
        settle();
        const QSizeF resized = model().document.get().canvasSize;
        ASSERT_NE(resized, original);
        for (const auto& [step, size] : {std::pair{"undo", original}, {"redo", resized}, {"undo", original}}) {
            SCOPED_TRACE(step);
            if (std::string_view(step) == "undo")
                model().undo();
            else
                model().redo();
            settle();
            EXPECT_EQ(model().document.get().canvasSize, size);
            EXPECT_TRUE(isRed(shownOffCentre())) << "the picture standing for the document";
            EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        }
        letWorkersGo();
        ASSERT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        settle();
        (void)surface()->grab();
        EXPECT_EQ(wholeCanvasCompositesMadeHere(), composites);
        EXPECT_EQ(model().cachedCurrentImage->bitmap, renderedImage(model().document.get()).bitmap);
    }
}

// Image Size resamples the layers' masks on a worker, the window busy and
// saying so meanwhile, and lands as one step: with a mask on the top layer,
// resampled with it.
TEST_F(ResizedCanvas, ImageSizeRunsOnAWorkerAndLandsAsOneStep)
{
    model().document.modify([](ImageEditorDocument& document) {
        QImage mask(side, side, workingFormat);
        mask.fill(Qt::white);
        ImageEditorLayer& top = document.layers.editBack();
        top.setMask(PlatformImage(std::move(mask)));
        top.isMaskLinked = false;
    });
    settle();
    const qint64 mask = model().document.get().layers.back().mask->bitmap.cacheKey();
    // The Properties panel open, which asks after each edit whether the
    // layer has pixels to select: the layers drawn scaled after the resize
    // answer from their first rows, none drawn whole.
    ImageEditorView& view = *window->workspace().editorView();
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(view); }));
    view.updateState([](ImageEditorViewState& state) { state.isPropertiesDockExpanded = true; });
    ImageEditorPropertiesInspector* inspector = view.rootLayout()->rightDockColumn()->propertiesInspector();
    ASSERT_TRUE(inspector);
    ASSERT_TRUE(waitUntil([&] { return inspector->isVisible(); }));
    settle();
    const std::uint64_t drawn = layerTransparencySourcesDrawn();
    const std::size_t steps = model().undoStack.size();
    model().readouts.targetImageWidth = side / 2.0;
    model().readouts.targetImageHeight = side / 2.0;
    holdDocumentWork();
    trigger("imageEditor.action.imageResize");
    settle();
    EXPECT_TRUE(ImageEditorBackgroundWork::isRunning(model()));
    EXPECT_EQ(model().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.imageResizeRunning")));
    EXPECT_EQ(model().document.get().canvasSize, QSizeF(side, side)) << "nothing lands before the work is done";
    letDocumentWorkGo();
    ASSERT_TRUE(waitUntil([&] { return !ImageEditorBackgroundWork::isRunning(model()); }));
    settle();
    const ImageEditorDocument& resized = model().document.get();
    EXPECT_EQ(resized.canvasSize, QSizeF(side / 2, side / 2));
    EXPECT_EQ(model().undoStack.size(), steps + 1);
    EXPECT_EQ(resized.history.back().title, L10n::string(QStringLiteral("imageEditor.history.imageResize")));
    ASSERT_TRUE(resized.layers.back().mask.has_value());
    EXPECT_NE(resized.layers.back().mask->bitmap.cacheKey(), mask) << "the mask drawn again";
    EXPECT_EQ(layerTransparencySourcesDrawn(), drawn) << "layers drawn whole for the Properties panel";
    model().undo();
    EXPECT_EQ(model().document.get().canvasSize, QSizeF(side, side));
    EXPECT_EQ(model().undoStack.size(), steps);
}

} // namespace
} // namespace nilt
