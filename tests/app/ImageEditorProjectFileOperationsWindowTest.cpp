// A revert in a real editor window: once the reverted document has landed
// and the window has drawn it, nothing of the window (canvas, panels,
// navigator, history, queued readings) keeps the layers it replaced, so
// that the window never holds two large documents for long.
#include "project/ProjectFilesTestSupport.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "app/ImageEditorProjectFileOperations.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/project/ImageEditorProjectEncodedImageCache.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/L10n.h"
#include "platform/LettingGo.h"
#include "ui/app/NiltEditorWindow.h"

#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace nilt {
namespace {

// Reverted twice, the second time with the status line already saying so:
// the layers each revert replaced are the test's alone a few turns after it
// landed.
TEST(ProjectFileOperationsWindow, ARevertLetsGoOfTheLayersItReplaced)
{
    QTemporaryDir folder;
    NiltEditorWindow window(test::testDefaults());
    window.resize(1200, 800);
    window.show();
    ImageEditorViewModel& viewModel = window.viewModel();
    viewModel.document.modify([](ImageEditorDocument& document) {
        for (int i = 0; i < 3; ++i) {
            QImage pixels(64, 64, workingFormat);
            pixels.fill(QColor::fromHsv(i * 90, 200, 220));
            ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(64, 64));
            layer.image = PlatformImage(std::move(pixels));
            document.layers.push_back(std::move(layer));
        }
    });
    const QUrl url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("held.niltproject")));
    bool saved = false;
    writeProject(
        viewModel, url, {}, [](const QUrl&) {}, [&](bool done) { saved = done; });
    ASSERT_TRUE(test::waitUntil([&] { return saved; }));
    test::ScriptedPresenter presenter;
    presenter.confirmationAnswers = {true, true};
    const QString reverted =
        L10n::format(QStringLiteral("imageEditor.status.projectReverted"), QStringLiteral("held.niltproject"));

    for (int round = 0; round < 2; ++round) {
        viewModel.recordUndoStep();
        viewModel.document.modify([](ImageEditorDocument& document) { document.layers.editBack().isVisible = false; });
        test::settle();
        std::vector<QImage> replaced;
        for (const ImageEditorLayer& layer : viewModel.document.get().layers)
            replaced.push_back(layer.image.bitmap);
        revertProject(viewModel);
        const auto landed = [&] {
            const ImageEditorDocument& shown = viewModel.document.get();
            return viewModel.workspace.statusText.get() == reverted
                   && shown.layers.front().image.bitmap.cacheKey() != replaced.front().cacheKey();
        };
        ASSERT_TRUE(test::waitUntil(landed)) << "round " << round;
        // Readings of the replaced document queued before the revert hold
        // it until they have run and landed, which on a slow machine takes
        // more than a few turns: those done, nothing else may. So do the
        // encodes for the next save that the first edit's check left to the
        // background once it encoded the baseline.
        const auto held = [&replaced] {
            for (QThreadPool* pool : {&ImageEditorWorkerPools::documentWork(), &ImageEditorWorkerPools::fileReads(),
                                      &ImageEditorWorkerPools::unsavedChangesChecks(),
                                      &ImageEditorWorkerPools::baselineDigests(), QThreadPool::globalInstance()})
                pool->waitForDone();
            ImageEditorProjectEncodedImageCache::sharedPNG().waitForWarming();
            test::settle();
            LettingGo::drain();
            return std::ranges::count_if(replaced, [](const QImage& pixels) { return !pixels.isDetached(); });
        };
        EXPECT_TRUE(test::waitUntil([&] { return held() == 0; })) << "round " << round << ": " << held() << " held";
        LettingGo::later(std::move(replaced));
    }
}

} // namespace
} // namespace nilt
