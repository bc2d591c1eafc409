// A person starts the editor with a PNG on the command line, sees it on the
// canvas and zooms in and out from the keyboard (Command is Ctrl here).
#include "editor/work/ImageEditorWorkerPools.h"
#include "support/EventLoopSupport.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"

#include "app/NiltDocumentWindowRegistry.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "app/NiltOpenRequestArguments.h"
#include "platform/ImageCodecs.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/glentorApp.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorRootLayout.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <map>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

constexpr QRgb posterColor = 0xFFC82896; // opaque (200, 40, 150)

class OpenFromCommandLineTest : public ::testing::Test {
protected:
    OpenFromCommandLineTest()
        : app([] {})
    {
        window = new NiltEditorWindow(test::testDefaults());
        window->resize(1400, 900);
        window->show();
        window->activateWindow();
        settle();
    }
    ~OpenFromCommandLineTest() override
    {
        ImageEditorWorkerPools::fileReads().waitForDone();
        QThreadPool::globalInstance()->waitForDone();
        delete window.data();
        settle();
    }

    // Writes the poster into the test's folder and returns its path
    // relative to that folder, as a shell would pass it.
    QString writePoster(const QString& name = QStringLiteral("poster.png"), QSize size = QSize(64, 48))
    {
        QImage image(size, QImage::Format_RGBA8888);
        image.fill(QColor::fromRgba(posterColor));
        const auto png = ImageCodecs::encode(image, ImageFileFormat::png);
        EXPECT_TRUE(png.has_value());
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(*png);
        return name;
    }

    ImageEditorView* editorView() const { return window ? window->workspace().editorView() : nullptr; }
    ImageEditorCanvasView* canvas() const
    {
        ImageEditorView* view = editorView();
        return view ? view->rootLayout()->canvasView() : nullptr;
    }

    QTemporaryDir dir;
    glentorApp app;
    QPointer<NiltEditorWindow> window;
};

TEST_F(OpenFromCommandLineTest, ThePNGShowsOnTheCanvasAndTheZoomKeysScaleIt)
{
    // The program's own road: arguments become file URLs, and the
    // application hands them to the open coordinator of the shown window.
    const QList<QUrl> urls = NiltOpenRequestArguments::parse({writePoster()}, dir.path());
    ASSERT_EQ(urls.size(), 1);
    app.openURLs(urls);
    ImageEditorViewModel& viewModel = window->viewModel();
    ASSERT_TRUE(waitUntil([&] {
        return viewModel.document.get().sourceName == QStringLiteral("poster.png")
            && !NiltExternalDocumentOpenCoordinator::shared().isLoading() && editorView() != nullptr;
    }));
    EXPECT_EQ(viewModel.document.get().canvasSize, QSizeF(64, 48));

    ImageEditorCanvasView* canvasView = canvas();
    ASSERT_NE(canvasView, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !canvasView->displayedCanvasRect().isEmpty(); }));
    // The right dock mounts a moment after the first showing and narrows the
    // canvas, and the fit follows it: the zoom and the rect are read together
    // once it has.
    ASSERT_TRUE(waitUntil([&] { return editorView()->state().isRightDockMounted; }));
    settle();
    const QRectF shown = canvasView->displayedCanvasRect();
    const double zoom = viewModel.tool.zoom.get();
    const QImage frame = canvasView->surface()->grab().toImage();
    if (qEnvironmentVariableIsSet("NILT_TEST_SHOTS"))
        frame.save(qEnvironmentVariable("NILT_TEST_SHOTS") + QStringLiteral("/canvas.png"));
    // Halfway between the centre (where the pivot marker sits) and a corner.
    const QPointF inside = (shown.center() + shown.topLeft()) / 2 * frame.devicePixelRatio();
    EXPECT_EQ(frame.pixel(inside.toPoint()) & 0xFFFFFF, posterColor & 0xFFFFFF);
    // Outside the document the workbench shows, not the poster.
    EXPECT_NE(frame.pixel(2, frame.height() - 3) & 0xFFFFFF, posterColor & 0xFFFFFF);

    // Ctrl+= zooms in by 1.2, Ctrl+- back out, wherever the focus is.
    QTest::keyClick(canvasView->surface(), Qt::Key_Equal, Qt::ControlModifier);
    settle();
    EXPECT_DOUBLE_EQ(viewModel.tool.zoom.get(), zoom * 1.2);
    ASSERT_TRUE(waitUntil([&] { return canvasView->displayedCanvasRect().width() > shown.width() * 1.1; }));
    EXPECT_NEAR(canvasView->displayedCanvasRect().width(), shown.width() * 1.2, 1.0);

    QTest::keyClick(canvasView->surface(), Qt::Key_Minus, Qt::ControlModifier);
    QTest::keyClick(canvasView->surface(), Qt::Key_Minus, Qt::ControlModifier);
    settle();
    EXPECT_NEAR(viewModel.tool.zoom.get(), zoom / 1.2, 1e-9);
    ASSERT_TRUE(waitUntil([&] { return canvasView->displayedCanvasRect().width() < shown.width() * 0.9; }));
    EXPECT_NEAR(canvasView->displayedCanvasRect().width(), shown.width() / 1.2, 1.0);
}

// Three files chosen in a file manager arrive as one request: each opens,
// in a window of its own, and none replaces another.
TEST_F(OpenFromCommandLineTest, SeveralFilesEachOpenInAWindowOfTheirOwn)
{
    settle(); // the application installs its window opener a turn after it starts
    const QStringList names{writePoster(QStringLiteral("a.png"), QSize(10, 10)),
                            writePoster(QStringLiteral("b.png"), QSize(20, 20)),
                            writePoster(QStringLiteral("c.png"), QSize(30, 30))};
    app.openURLs(NiltOpenRequestArguments::parse(names, dir.path()));
    const auto opened = [&] {
        std::map<QString, QSizeF> documents;
        for (const NiltDocumentWindowRegistry::LiveEntry& entry : NiltDocumentWindowRegistry::shared().liveEntries()) {
            if (entry.viewModel)
                documents[entry.viewModel->document.get().sourceName] = entry.viewModel->document.get().canvasSize;
        }
        return documents;
    };
    ASSERT_TRUE(waitUntil([&] {
        return opened().size() == 3 && !NiltExternalDocumentOpenCoordinator::shared().isLoading()
            && !NiltExternalDocumentOpenCoordinator::shared().pendingURL();
    })) << opened().size() << " windows";
    const std::map<QString, QSizeF> expected{
        {QStringLiteral("a.png"), QSizeF(10, 10)}, {QStringLiteral("b.png"), QSizeF(20, 20)}, {QStringLiteral("c.png"), QSizeF(30, 30)}};
    EXPECT_EQ(opened(), expected);
    EXPECT_EQ(window->viewModel().document.get().sourceName, QStringLiteral("a.png"));
    std::vector<QPointer<NiltEditorWindow>> others;
    for (QWidget* other : QApplication::topLevelWidgets()) {
        if (auto* editor = qobject_cast<NiltEditorWindow*>(other); editor && editor != window)
            others.emplace_back(editor);
    }
    for (const QPointer<NiltEditorWindow>& other : others)
        delete other.data();
    settle();
}

} // namespace
} // namespace nilt
