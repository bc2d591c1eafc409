// A person starts the editor with a PNG on the command line, sees it on the
// canvas and zooms in and out from the keyboard (Command is Ctrl here).
#include "editor/work/ImageEditorWorkerPools.h"
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "editor/ImageEditorViewModel.h"

#include "app/NiltDocumentWindowRegistry.h"
#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "app/NiltOpenRequestArguments.h"
#include "platform/ImageCodecs.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/app/glentorApp.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QApplication>
#include <QColorSpace>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>
#include <cstring>

#include <map>

namespace nilt {
namespace {

using test::settle;
using test::waitUntil;

constexpr QRgb posterColor = 0xFFC82896; // opaque (200, 40, 150)

class OpenFromCommandLineTest : public ::testing::Test {
protected:
    OpenFromCommandLineTest() : app([] {})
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
        ImageEditorWorkerPools::unsavedChangesChecks().waitForDone();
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
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(editorView()); }));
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
    })) << opened().size()
        << " windows";
    const std::map<QString, QSizeF> expected{{QStringLiteral("a.png"), QSizeF(10, 10)},
                                             {QStringLiteral("b.png"), QSizeF(20, 20)},
                                             {QStringLiteral("c.png"), QSizeF(30, 30)}};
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

// A PNG whose gamma stands on wider primaries than sRGB's (Adobe RGB here)
// shows on the canvas in the colour it stands for, not in its raw numbers
// nor with the gamma alone.
TEST_F(OpenFromCommandLineTest, APNGWithGammaAndPrimariesShowsInTheColourItStandsFor)
{
    const auto bigEndian = [](quint32 value) {
        QByteArray out(4, '\0');
        for (int i = 0; i < 4; ++i)
            out[i] = char(value >> (24 - 8 * i));
        return out;
    };
    const auto chunk = [&](const char* type, const QByteArray& body) {
        const QByteArray typed = QByteArray(type, 4) + body;
        return bigEndian(quint32(body.size())) + typed
               + bigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
    };
    constexpr int side = 32;
    const uchar green[3] = {40, 200, 60};
    QByteArray rows;
    for (int y = 0; y < side; ++y) {
        rows += '\0';
        for (int x = 0; x < side; ++x)
            rows += QByteArray(reinterpret_cast<const char*>(green), 3);
    }
    QByteArray primaries;
    for (const double v : {0.3127, 0.3290, 0.64, 0.33, 0.21, 0.71, 0.15, 0.06})
        primaries += bigEndian(quint32(std::lround(v * 100000)));
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8)
                           + chunk("IHDR", bigEndian(side) + bigEndian(side) + QByteArray("\x08\x02\x00\x00\x00", 5))
                           + chunk("gAMA", bigEndian(45455)) + chunk("cHRM", primaries)
                           + chunk("IDAT", qCompress(rows).mid(4)) + chunk("IEND", {});
    QFile file(dir.filePath(QStringLiteral("adobe.png")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png);
    file.close();

    // The colour a colour-managed viewer shows, worked out by Qt from the
    // same declaration.
    QImage declared(1, 1, QImage::Format_RGB888);
    std::memcpy(declared.scanLine(0), green, 3);
    declared.setColorSpace(QColorSpace(QPointF(0.3127, 0.3290), QPointF(0.64, 0.33), QPointF(0.21, 0.71),
                                       QPointF(0.15, 0.06), QColorSpace::TransferFunction::Gamma, 2.2f));
    const QColor expected = declared.convertedToColorSpace(QColorSpace::SRgb).pixelColor(0, 0);

    app.openURLs({QUrl::fromLocalFile(file.fileName())});
    ImageEditorViewModel& viewModel = window->viewModel();
    ASSERT_TRUE(waitUntil([&] {
        return viewModel.document.get().sourceName == QStringLiteral("adobe.png")
               && !NiltExternalDocumentOpenCoordinator::shared().isLoading() && editorView() != nullptr;
    }));
    ImageEditorCanvasView* canvasView = canvas();
    ASSERT_NE(canvasView, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !canvasView->displayedCanvasRect().isEmpty(); }));
    ASSERT_TRUE(waitUntil([&] { return test::isRightDockBuilt(editorView()); }));
    settle();
    const QImage frame = canvasView->surface()->grab().toImage();
    if (qEnvironmentVariableIsSet("NILT_TEST_SHOTS"))
        frame.save(qEnvironmentVariable("NILT_TEST_SHOTS") + QStringLiteral("/adobe.png"));
    const QRectF shown = canvasView->displayedCanvasRect();
    const QColor seen = frame.pixelColor(((shown.center() + shown.topLeft()) / 2 * frame.devicePixelRatio()).toPoint());
    EXPECT_NEAR(seen.red(), expected.red(), 2);
    EXPECT_NEAR(seen.green(), expected.green(), 2);
    EXPECT_NEAR(seen.blue(), expected.blue(), 2);
}

} // namespace
} // namespace nilt
