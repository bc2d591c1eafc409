// A project opened into a real editor window decodes off the main thread:
// while its decode is held on the worker the window goes on answering (a
// menu opens, the window repaints) with its old document, and the project
// lands in the layers panel once the decode is let go.
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "platform/L10n.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/panels/layers/ImageEditorLayerList.h"
#include "ui/panels/layers/ImageEditorLayersPanel.h"
#include "ui/workspace/ImageEditorView.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <memory>

namespace nilt {
namespace {

// A project of `count` one-pixel layers above the two layers a new
// document starts with.
QByteArray projectOpenWindowProject(int count)
{
    QImage background(32, 32, workingFormat);
    background.fill(Qt::white);
    ImageEditorDocument document = ImageEditorDocument::make(QStringLiteral("Held"), PlatformImage(background));
    for (int i = 0; i < count; ++i) {
        QImage pixel(1, 1, workingFormat);
        pixel.fill(QColor::fromHsv(i * 40 % 360, 200, 220));
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Held %1").arg(i), QSizeF(1, 1));
        layer.image = PlatformImage(pixel);
        layer.frame = QRectF(i, i, 1, 1);
        document.layers.push_back(std::move(layer));
    }
    const auto project =
        makeProjectDocument(document, NiltComponentTheme{}, std::nullopt, {}, ImageEditorColorSamplerReadoutMode{},
                            ImageEditorColorSamplerSampleSize{}, ImageEditorColorSamplerSource{}, false);
    return project ? project->encodedData().value_or(QByteArray()) : QByteArray();
}

// Counts the paint events the widgets of one window receive.
class ProjectOpenPaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return QObject::eventFilter(watched, event);
    }
};

TEST(ProjectOpenWindow, TheWindowAnswersWhileAProjectDecodesAndShowsItsLayersAfter)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Held.niltproject"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        const QByteArray bytes = projectOpenWindowProject(12);
        ASSERT_FALSE(bytes.isEmpty());
        out.write(bytes);
    }

    NiltEditorWindow window(test::testDefaults());
    window.resize(1200, 800);
    window.show();
    ImageEditorViewModel& viewModel = window.viewModel();
    const QString before = viewModel.document.get().sourceName;

    // The real services, with the decode held until the test lets it go.
    const auto decodeGate = std::make_shared<QSemaphore>(0);
    NiltExternalDocumentOpenCoordinator::Services services = NiltExternalDocumentOpenCoordinator::Services::defaults();
    // Bounded, so that a decode on the main thread fails the test, not hangs it.
    services.decodeProject = [decodeGate, decode = services.decodeProject](const QByteArray& bytes) {
        decodeGate->tryAcquire(1, test::eventTimeoutMs);
        return decode(bytes);
    };
    services.readProject = [decodeGate, read = services.readProject](const QString& path) {
        decodeGate->tryAcquire(1, test::eventTimeoutMs);
        return read(path);
    };
    services.reportOpenFailure = {};
    NiltExternalDocumentOpenCoordinator coordinator(
        [](ImageEditorViewModel&, std::function<void()> proceed) {
            proceed();
            return NiltDocumentReplacementRequestResult::performed;
        },
        [](const QUrl&) {}, [] {}, services);
    coordinator.attach(viewModel);
    coordinator.open(QUrl::fromLocalFile(path));
    ASSERT_TRUE(
        test::waitUntil([&] { return coordinator.activeStage() == NiltDocumentLoadingStage::decodingProject; }));

    // The decode cannot end: whatever the window does now, it does while
    // the project decodes.
    QMenu* file = window.menuBar()->findChild<QMenu*>(QStringLiteral("shell.menu.file"));
    ASSERT_NE(file, nullptr);
    file->popup(window.mapToGlobal(QPoint(20, 20)));
    EXPECT_TRUE(test::waitUntil([&] { return file->isVisible(); }));
    file->hide();
    ProjectOpenPaintCounter counter;
    window.installEventFilter(&counter);
    window.update();
    EXPECT_TRUE(test::waitUntil([&] { return counter.paints > 0; }));
    window.removeEventFilter(&counter);
    // A slow open shows the loading view, in the words of a project.
    ASSERT_TRUE(test::waitUntil([&] { return coordinator.presentation.get().has_value(); }));
    EXPECT_EQ(coordinator.presentation.get()->message(),
              L10n::format(QStringLiteral("startup.loading.decodingProject"), QStringLiteral("Held.niltproject")));
    EXPECT_EQ(viewModel.document.get().sourceName, before) << "nothing is installed before the decode ends";

    decodeGate->release();
    ASSERT_TRUE(test::waitUntil([&] { return !coordinator.isLoading(); }));
    EXPECT_EQ(viewModel.document.get().layers.size(), 14u);
    EXPECT_EQ(viewModel.documentLevel.currentProjectURL.get(), QUrl::fromLocalFile(path));
    EXPECT_TRUE(viewModel.undoStack.empty());
    const auto listed = [&] {
        const auto* panel = window.findChild<ImageEditorLayersPanel*>(QStringLiteral("image-editor-layers-panel"));
        return panel && panel->list()->shownLayerIDs().size() == 14u;
    };
    EXPECT_TRUE(test::waitUntil(listed));
    coordinator.detach(viewModel);
    (&ImageEditorWorkerPools::fileReads())->waitForDone();
}

} // namespace
} // namespace nilt
