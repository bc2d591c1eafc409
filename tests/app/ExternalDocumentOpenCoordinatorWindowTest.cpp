// A large picture opened into a real editor window through the coordinator,
// as File > Open and the command line do.
#include "support/EventLoopSupport.h"
#include "support/RightDockBuilt.h"
#include "support/ViewModelTestSupport.h"

#include "app/NiltExternalDocumentOpenCoordinator.h"
#include "canvas/ImageEditorCanvasDisplayGeometry.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/ImageCodecs.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/app/NiltEditorWorkspaceView.h"
#include "ui/assembly/ImageEditorRootLayout.h"
#include "ui/canvas/ImageEditorCanvasBaseLayers.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/workspace/ImageEditorView.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <random>

namespace nilt {
namespace {

// Opaque noise over ramps: its halvings differ from a flat picture's.
QImage noisyPicture(int side)
{
    QImage image(side, side, workingFormat);
    std::minstd_rand random(3);
    for (int y = 0; y < side; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            const auto noise = std::uint32_t(random() & 63);
            row[x] = ((x * 255 / side + noise) & 255) | (((y * 255 / side) & 255) << 8) | (noise << 16) | 0xFF000000u;
        }
    }
    return image;
}

// What the window's thread did for the canvas: whole-canvas composites,
// pixels halved and pixels converted for the screen.
struct CanvasWorkCounts {
    std::int64_t composited = 0;
    qint64 halved = 0;
    qint64 made = 0;
    friend bool operator==(const CanvasWorkCounts&, const CanvasWorkCounts&) = default;
    friend void PrintTo(const CanvasWorkCounts& c, std::ostream* out)
    {
        *out << c.composited << " composites, " << c.halved << " pixels halved, " << c.made << " converted";
    }
};

// The window's thread neither composites the opened picture nor halves or
// converts its composite for the screen: the worker that decoded it made
// them, and the first draw adopts them, also once the right dock has
// mounted and after the window narrows. What it shows is what the canvas's
// own halvings would show, and the layer holds the file's pixels.
TEST(ExternalDocumentOpenCoordinatorWindow, ALargePictureIsFirstDrawnFromWhatItsDecodeMade)
{
    constexpr int side = 2048;
    const QImage picture = noisyPicture(side);
    const auto png = ImageCodecs::encode(picture, ImageFileFormat::png);
    ASSERT_TRUE(png);
    QTemporaryDir folderOnDisk;
    const QString path = folderOnDisk.filePath(QStringLiteral("Large.png"));
    {
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(*png);
    }
    auto window = std::make_unique<NiltEditorWindow>(test::testDefaults());
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->resize(1400, 1000);
    window->show();
    ImageEditorView& view = *window->workspace().editorView();
    ImageEditorCanvasView& canvas = *view.rootLayout()->canvasView();
    auto* look = canvas.layerStack().find<ImageEditorCanvasDocumentImageLayer>();
    ASSERT_NE(look, nullptr);
    // Counted from the write that installs the file: the window's starter
    // document may still be drawn again before it.
    const auto counts = [&] {
        return CanvasWorkCounts{wholeCanvasCompositesMadeHere(), look->cache().pixelsHalved(),
                                look->cache().pixelsMade()};
    };
    std::optional<CanvasWorkCounts> before;
    const PublishedSubscription installed = window->viewModel().document.subscribe([&](const ImageEditorDocument& d) {
        if (!before && d.sourceName == QStringLiteral("Large.png"))
            before = counts();
    });
    auto& opener = NiltExternalDocumentOpenCoordinator::shared();
    ASSERT_EQ(opener.attachedViewModel(), &window->viewModel());
    opener.open(QUrl::fromLocalFile(path));
    ASSERT_TRUE(test::waitUntil([&] {
        return before && !opener.isLoading() && window->viewModel().cachedCurrentImage.has_value()
               && test::isRightDockBuilt(view);
    }));
    test::settle();
    const auto shownLevel = [&] {
        return ImageEditorCanvasDisplayGeometry::reductionLevel(canvas.overlayContext().canvasRect.width() / side
                                                                * canvas.surface()->devicePixelRatioF());
    };
    (void)canvas.surface()->grab();
    const int fittedLevel = shownLevel();
    EXPECT_EQ(counts(), *before) << "drawn at level " << fittedLevel;
    window->resize(800, 1000);
    test::settle();
    (void)canvas.surface()->grab();
    EXPECT_GT(shownLevel(), fittedLevel) << "narrowed, the canvas is drawn smaller";
    EXPECT_EQ(counts(), *before);

    EXPECT_EQ(window->viewModel().document.get().layers.back().image.bitmap, picture);
    const ImageEditorCanvasOverlayContext context = canvas.overlayContext();
    QWidget& surface = *canvas.surface();
    const auto drawn = [&](ImageEditorCanvasDocumentImageLayer& layer) {
        QImage image(surface.size() * surface.devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(surface.devicePixelRatioF());
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        layer.paint(painter, context);
        return image;
    };
    ImageEditorCanvasDocumentImageLayer fresh;
    EXPECT_EQ(drawn(*look), drawn(fresh));
    // Fitted to the window the canvas is drawn halved, or the count shows nothing.
    EXPECT_GT(fresh.cache().pixelsHalved(), 0);
}

} // namespace
} // namespace nilt
