#include "support/PictureLayerWindow.h"

#include "render/ImageEditorDocumentCompositor.h"
#include "ui/canvas/ImageEditorCanvasBaseLayers.h"

#include <QPaintEvent>
#include <QRegion>

namespace nilt {
namespace {

// Collects the regions the canvas surface repaints.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget* surface) { surface->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

TEST(CanvasRepaintWindow, HoveringWithABrushRepaintsOnlyTheRingsOldAndNewPlace)
{
    test::PictureLayerWindow f;
    f.model().tool.selectedTool = ImageEditorTool::brush;
    f.model().brush.brushSize = 10;
    test::settle();
    const QPointF first = f.at(100, 100);
    const QPointF second = f.at(110, 104);
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, first);
    PaintRecorder recorder(f.surface());
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, second);
    test::settle();
    EXPECT_TRUE(recorder.painted.isEmpty()) << "a small brush's outline is the pointer itself";

    // A brush too large for a pointer image draws its ring on the canvas.
    const double scale = f.at(1, 0).x() - f.at(0, 0).x();
    f.model().brush.brushSize = 300 / scale;
    test::settle();
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, first);
    recorder.painted = {};
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, second);
    test::settle();
    const QRect bounds = recorder.painted.boundingRect();
    ASSERT_FALSE(bounds.isEmpty()) << "the ring moved";
    EXPECT_TRUE(bounds.contains(QRectF(first - QPointF(150, 150), QSizeF(300, 300)).toAlignedRect()));
    EXPECT_TRUE(bounds.contains(QRectF(second - QPointF(150, 150), QSizeF(300, 300)).toAlignedRect()));
    EXPECT_FALSE(bounds.contains(f.surface()->rect()));

    // Any other tool still repaints the whole canvas on a move.
    f.model().tool.selectedTool = ImageEditorTool::move;
    test::settle();
    recorder.painted = {};
    f.mouse(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, first);
    test::settle();
    EXPECT_EQ(recorder.painted.boundingRect(), f.surface()->rect());
}

// Strokes drawn on the canvas make the composite again where they reached
// and the canvas follows it there: what it shows is each stroke, over the
// layers as a fresh composite has them, and an undo takes the stroke away.
TEST(CanvasRepaintWindow, StrokesShowOnTheCanvasFromTheCompositeMadeAgainWhereTheyReached)
{
    test::PictureLayerWindow f;
    f.model().document.modify([](ImageEditorDocument& document) {
        ImageEditorLayer veil = ImageEditorLayer::make(QStringLiteral("Veil"), QSizeF(400, 300));
        QImage pixels(400, 300, workingFormat);
        pixels.fill(QColor(0, 0, 255, 60));
        veil.image = PlatformImage(pixels);
        veil.blendMode = ImageEditorBlendMode::multiply;
        document.layers.push_back(std::move(veil));
    });
    f.model().tool.selectedTool = ImageEditorTool::brush;
    f.model().brush.brushSize = 12;
    f.model().colors.foregroundColor = RGBAColor{1, 0, 0, 1};
    test::settle();
    (void)f.surface()->grab();
    const auto& changes = f.model().cachedCurrentImageChanges;
    const std::size_t before = changes.size();
    f.drag(f.at(50, 50), f.at(150, 50));
    test::settle();
    f.drag(f.at(50, 150), f.at(150, 150));
    test::settle();
    ASSERT_EQ(changes.size(), before + 2) << "each stroke made the composite again in part";
    EXPECT_EQ(changes[before + 1].fromKey, changes[before].toKey);
    EXPECT_EQ(f.model().currentImage().bitmap, renderedImage(f.model().document.get()).bitmap);
    const auto shown = [&](int x, int y) {
        const QPoint at = f.at(x, y).toPoint();
        return f.surface()->grab(QRect(at, QSize(1, 1))).toImage().pixelColor(0, 0);
    };
    const auto composite = [&](int x, int y) { return f.model().currentImage().bitmap.pixelColor(x, y); };
    const QColor ground = composite(100, 100);
    EXPECT_NE(composite(100, 50), ground);
    for (const QPoint& point : {QPoint(100, 50), QPoint(100, 150), QPoint(100, 100)})
        EXPECT_EQ(shown(point.x(), point.y()), composite(point.x(), point.y())) << point.x() << "," << point.y();
    const QColor stroke = composite(100, 150);
    const auto shot = [&](const char* name) {
        if (qEnvironmentVariableIsSet("NILT_TEST_SHOTS"))
            f.window->grab().save(qEnvironmentVariable("NILT_TEST_SHOTS") + QLatin1Char('/') + QLatin1String(name));
    };
    shot("strokes.png");
    // Undo and redo write the layer back where the stroke was, and the
    // composite and the canvas are made again there alone.
    for (const bool undoing : {true, false}) {
        SCOPED_TRACE(undoing ? "undo" : "redo");
        const qint64 before = f.model().currentImage().bitmap.cacheKey();
        undoing ? f.undoKey() : f.redoKey();
        shot(undoing ? "undone.png" : "redone.png");
        EXPECT_EQ(changes.back().fromKey, before) << "the composite was made again in part";
        EXPECT_EQ(f.model().currentImage().bitmap, renderedImage(f.model().document.get()).bitmap);
        EXPECT_EQ(shown(100, 150), undoing ? ground : stroke);
        EXPECT_EQ(shown(100, 50), composite(100, 50));
    }
}

// The document's look (backdrop, checkerboard, shadow and the composite at
// the displayed scale) is drawn again after a stroke, its undo and its redo
// only where the stroke reached, and not at all for a repaint that changes
// no pixel of it; it ends as a fresh draw of the whole look would.
TEST(CanvasRepaintWindow, TheDocumentIsDrawnAgainOnlyWhereItsPixelsChanged)
{
    test::PictureLayerWindow f;
    f.model().tool.selectedTool = ImageEditorTool::brush;
    f.model().brush.brushSize = 12;
    f.model().colors.foregroundColor = RGBAColor{0, 0.5, 1, 1};
    test::settle();
    (void)f.surface()->grab();
    auto* look = f.canvas().layerStack().find<ImageEditorCanvasDocumentImageLayer>();
    ASSERT_NE(look, nullptr);
    const QSize view = f.surface()->size() * f.surface()->devicePixelRatioF();
    const qint64 viewPixels = qint64(view.width()) * view.height();
    const auto drawnFor = [&](const auto& change) {
        const qint64 before = look->bufferPixelsDrawn();
        change();
        (void)f.surface()->grab();
        return look->bufferPixelsDrawn() - before;
    };
    // A fresh layer draws the whole look for the same context.
    const auto matchesAFreshDraw = [&] {
        const ImageEditorCanvasOverlayContext context = f.canvas().overlayContext();
        const auto drawn = [&](ImageEditorCanvasDocumentImageLayer& layer) {
            QImage image(view, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(f.surface()->devicePixelRatioF());
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing, true);
            layer.paint(painter, context);
            return image;
        };
        ImageEditorCanvasDocumentImageLayer fresh;
        return drawn(*look) == drawn(fresh);
    };
    const qint64 stroke = drawnFor([&] { f.drag(f.at(40, 60), f.at(160, 60)); });
    EXPECT_GT(stroke, 0);
    EXPECT_LT(stroke, viewPixels / 8) << "the stroke's reach, not the view";
    EXPECT_TRUE(matchesAFreshDraw());
    for (const bool undoing : {true, false}) {
        SCOPED_TRACE(undoing ? "undo" : "redo");
        const qint64 drawn = drawnFor([&] { undoing ? f.undoKey() : f.redoKey(); });
        EXPECT_GT(drawn, 0);
        EXPECT_LT(drawn, viewPixels / 8);
        EXPECT_TRUE(matchesAFreshDraw());
    }
    EXPECT_EQ(drawnFor([&] {
                  f.model().tool.selectedTool = ImageEditorTool::move;
                  test::settle();
              }),
              0)
        << "a repaint for another tool copies the look";
    // A zoom draws it whole again, into the buffer it had: the view kept
    // its size.
    const int buffers = look->buffersMade();
    const qint64 zoomed = drawnFor([&] {
        f.model().tool.zoom = f.model().tool.zoom.get() * 0.8;
        test::settle();
    });
    EXPECT_EQ(zoomed, viewPixels);
    EXPECT_EQ(look->buffersMade(), buffers);
    EXPECT_TRUE(matchesAFreshDraw());
}

} // namespace
} // namespace nilt
