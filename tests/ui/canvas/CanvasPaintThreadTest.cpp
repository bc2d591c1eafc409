#include "support/CanvasViewHarness.h"
#include "support/GlobalPoolTasks.h"
#include "support/HeldThreadPool.h"
#include "support/StraightDrawing.h"

#include "canvas/ImageEditorRotationHandleHitRegion.h"
#include "document/ImageEditorSelection.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorSelectionEdgeGeometry.h"
#include "platform/PainterRowBands.h"
#include "ui/canvas/ImageEditorCanvasView.h"
#include "ui/canvas/overlays/ImageEditorGradientCanvasHandles.h"
#include "ui/canvas/overlays/ImageEditorPatchDragOverlay.h"
#include "ui/canvas/overlays/ImageEditorCanvasStrokes.h"
#include "ui/canvas/overlays/ImageEditorTransformHandles.h"
#include "ui/icons/NiltSymbolIcons.h"
#include "workspace/ImageEditorTheme.h"
#include "workspace/state/ImageEditorViewState.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace nilt {
namespace {

// A document far larger than the view, half see-through so the checkerboard
// and the scaled image are both drawn over the whole canvas rect.
class CanvasPaintThreadTest : public ::testing::Test {
protected:
    CanvasPaintThreadTest()
        : fixture(QStringLiteral("large.png"), 3000, 2000, QColor(200, 40, 30, 128)),
          harness(fixture, test::CanvasViewHarness::TransformControls::hidden)
    {}

    test::ViewModelFixture fixture;
    test::CanvasViewHarness harness;
};

// Qt hands a fill of more than about a hundred rows to its global pool and
// the painting thread waits for the pieces, behind whatever else runs then;
// the canvas keeps each of its draws under that on the window's thread.
TEST_F(CanvasPaintThreadTest, TheWindowsThreadPaintsTheCanvasWithoutQtsGlobalPool)
{
    for (const double zoom : {1.0, 0.37, 1.7}) {
        const int before = test::globalPoolTasksFromMainThread();
        fixture.model().tool.zoom = zoom;
        harness.frame();
        harness.surface()->repaint();
        EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0) << zoom;
    }
}

// A marquee dragged over most of the view: its filled, dashed box is drawn
// on the window's thread too.
TEST_F(CanvasPaintThreadTest, AMarqueeDragsBoxIsDrawnWithoutQtsGlobalPool)
{
    fixture.model().tool.selectedTool = ImageEditorTool::marquee;
    test::settlePublishedChanges();
    QWidget* surface = harness.surface();
    const auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF at) {
        QMouseEvent event(type, at, surface->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, {60.5, 40.5});
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {500, 300});
    test::settlePublishedChanges();
    const int before = test::globalPoolTasksFromMainThread();
    send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, {940.3, 660.7});
    harness.frame();
    surface->repaint();
    EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
    send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, {940.3, 660.7});
}

// The move tool outlines the layer under the pointer: the whole canvas here.
TEST_F(CanvasPaintThreadTest, TheMoveToolsHoverOutlineIsDrawnWithoutQtsGlobalPool)
{
    fixture.model().tool.selectedTool = ImageEditorTool::move;
    fixture.model().tool.isMoveToolAutoSelectEnabled = true;
    fixture.editDocument([](ImageEditorDocument& document) { document.selectedLayerIDs.clear(); });
    test::settlePublishedChanges();
    QWidget* surface = harness.surface();
    const auto hover = [&](QPointF at) {
        QMouseEvent event(QEvent::MouseMove, at, surface->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(surface, &event);
    };
    hover({500, 350});
    test::settlePublishedChanges();
    const int before = test::globalPoolTasksFromMainThread();
    hover({510, 355});
    harness.frame();
    surface->repaint();
    EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
}

// A crop box drawn over a tall, narrow strip: the shade over the rest of
// the canvas, the box and its outline are drawn on the window's thread.
TEST_F(CanvasPaintThreadTest, ACropBoxsShadeIsDrawnWithoutQtsGlobalPool)
{
    harness.frame();
    const int before = test::globalPoolTasksFromMainThread();
    harness.editorView.updateState(
        [](ImageEditorViewState& state) { state.pendingCropRect = QRectF(1200.5, 80.25, 140, 1800); });
    harness.frame();
    harness.surface()->repaint();
    EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
}

// The quick mask's overlay, stretched over the whole canvas.
TEST_F(CanvasPaintThreadTest, TheQuickMasksOverlayIsDrawnWithoutQtsGlobalPool)
{
    fixture.editDocument([](ImageEditorDocument& document) {
        document.selection = ImageEditorSelection::fromRect({0, 0, 1500, 900});
    });
    ImageEditorViewModel& model = fixture.model();
    model.selectionSettings.isQuickMaskMode = true;
    model.refreshQuickMaskOverlay();
    harness.frame();
    for (const double zoom : {0.37, 1.7}) {
        model.tool.zoom = zoom;
        harness.frame();
        const int before = test::globalPoolTasksFromMainThread();
        harness.surface()->repaint();
        EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0) << zoom;
    }
}

// Guides across the whole canvas, upright and level, at whole and
// fractional positions: a dashed line the view's height held a span or two
// a row, and one its width three a dash.
TEST_F(CanvasPaintThreadTest, GuidesAreDrawnWithoutQtsGlobalPool)
{
    fixture.editDocument([](ImageEditorDocument& document) {
        document.areGuidesVisible = true;
        document.areExtrasVisible = true;
        for (const double position : {400.0, 1211.3, 2500.5}) {
            document.guides.push_back({QUuid::createUuid(), ImageEditorGuideOrientation::vertical, position});
            document.guides.push_back({QUuid::createUuid(), ImageEditorGuideOrientation::horizontal, position / 1.5});
        }
    });
    for (const double zoom : {0.37, 1.0}) {
        fixture.model().tool.zoom = zoom;
        harness.frame();
        const int before = test::globalPoolTasksFromMainThread();
        harness.surface()->repaint();
        EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0) << zoom;
    }
}

// The canvas's overlays, each over most of the view or past what a high
// pixel ratio keeps on the thread, drawn as the surface paints them at
// whole and fractional ratios with every thread of Qt's pool held.
TEST_F(CanvasPaintThreadTest, TheCanvasOverlaysAreDrawnWithoutQtsGlobalPool)
{
    ImageEditorViewModel& model = fixture.model();
    const auto anchor = [](double x, double y, std::optional<QPointF> in = std::nullopt,
                           std::optional<QPointF> out = std::nullopt) {
        return ImageEditorPathAnchor{{x, y}, in, out};
    };
    const auto edit = [&](std::function<void(ImageEditorDocument&)> change) {
        return [this, change] { fixture.editDocument(change); };
    };
    const auto state = [&](std::function<void(ImageEditorViewState&)> change) {
        return [this, change] { harness.editorView.updateState(change); };
    };
    struct Case {
        const char* name;
        std::function<void()> show;
        std::function<void()> hide;
    };
    const QUuid pathID = QUuid::createUuid();
    const std::vector<Case> cases = {
        {"slices", edit([](ImageEditorDocument& d) {
             d.slices = {ImageEditorSlice(QUuid::createUuid(), QStringLiteral("A"), QRectF(40.5, 30.25, 2900, 1900),
                                          std::nullopt),
                         ImageEditorSlice(QUuid::createUuid(), QStringLiteral("B"), QRectF(300, 200, 1200, 1500),
                                          std::nullopt)};
         }),
         edit([](ImageEditorDocument& d) { d.slices.clear(); })},
        {"hotspots", edit([](ImageEditorDocument& d) {
             ImageEditorHotspot hotspot;
             hotspot.frame = QRectF(20.3, 10.7, 2950, 1950);
             d.hotspots = {hotspot};
         }),
         edit([](ImageEditorDocument& d) { d.hotspots.clear(); })},
        {"saved paths", edit([&](ImageEditorDocument& d) {
             d.savedPaths = {ImageEditorSavedPath{
                 pathID,
                 QStringLiteral("P"),
                 {{anchor(100, 100, std::nullopt, QPointF(900, -200)), anchor(2900, 300, QPointF(2000, 2400)),
                   anchor(1500, 1900, QPointF(2600, 1900), QPointF(400, 1900)), anchor(120, 1800)}},
                 true,
                 true}};
             d.selectedSavedPathID = pathID;
         }),
         edit([](ImageEditorDocument& d) {
             d.savedPaths.clear();
             d.selectedSavedPathID = std::nullopt;
         })},
        {"the pen tool's path",
         [&] {
             model.tool.selectedTool = ImageEditorTool::pen;
             model.readouts.pendingPenPathAnchors = std::vector{
                 anchor(80, 90), anchor(2800, 400, QPointF(2200, -300), QPointF(3300, 1100)), anchor(200, 1900)};
         },
         [&] {
             model.readouts.pendingPenPathAnchors = std::vector<ImageEditorPathAnchor>{};
             model.tool.selectedTool = ImageEditorTool::move;
         }},
        {"spacing guides",
         [&] {
             model.liveEdit.activeSpacingGuides = std::vector{
                 ImageEditorSpacingGuide{ImageEditorGuideOrientation::vertical, {1500.5, 30}, {1500.5, 1970}},
                 ImageEditorSpacingGuide{ImageEditorGuideOrientation::horizontal, {20, 1000.5}, {2980, 1000.5}}};
         },
         [&] { model.liveEdit.activeSpacingGuides = std::vector<ImageEditorSpacingGuide>{}; }},
        {"the sampling ring",
         [&] {
             model.colors.eyedropperShowsSamplingRing = true;
             harness.editorView.updateState([](ImageEditorViewState& s) {
                 s.eyedropperSamplingRing = ImageEditorEyedropperSamplingRingState{
                     RGBAColor::white(), RGBAColor(0.2, 0.6, 0.3, 1), QPointF(1500.3, 1000.6),
                     ImageEditorColorSampleTarget::foreground};
             });
         },
         state([](ImageEditorViewState& s) { s.eyedropperSamplingRing.reset(); })},
        {"the patch tool's preview",
         [&] {
             model.tool.selectedTool = ImageEditorTool::patchTool;
             model.tool.zoom = 1.3;
             test::settlePublishedChanges(); // a tool change ends the last tool's previews
             harness.editorView.updateState([](ImageEditorViewState& s) {
                 QImage preview(3000, 2000, workingFormat);
                 preview.fill(QColor(30, 120, 200, 160));
                 s.patchPreviewImage = PlatformImage(preview);
             });
         },
         [&] {
             harness.editorView.updateState([](ImageEditorViewState& s) { s.patchPreviewImage.reset(); });
             model.tool.selectedTool = ImageEditorTool::move;
             model.tool.zoom = 1;
         }},
        {"the patch tool's drag line",
         [&] {
             model.tool.selectedTool = ImageEditorTool::patchTool;
             test::settlePublishedChanges();
             model.selectionSettings.selectionEdgeGeometry =
                 ImageEditorSelectionEdgeGeometry{{{{50, 50}, {2900, 80}, {2850, 1900}, {90, 1950}, {50, 50}}}};
             harness.editorView.updateState([](ImageEditorViewState& s) {
                 s.dragStart = QPointF(100, 100);
                 s.dragEnd = QPointF(130, 90);
             });
         },
         [&] {
             harness.editorView.updateState([](ImageEditorViewState& s) {
                 s.dragStart.reset();
                 s.dragEnd.reset();
             });
             model.tool.selectedTool = ImageEditorTool::move;
         }},
    };
    QWidget* surface = harness.surface();
    for (const Case& c : cases)
        for (const qreal ratio : {1.0, 1.25, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(ratio));
            const auto rendered = [&] {
                QImage image((QSizeF(surface->size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                surface->render(&image, QPoint(), QRegion(), {});
                return image;
            };
            harness.frame();
            const QImage without = rendered();
            c.show();
            harness.frame();
            QImage image = rendered();
            EXPECT_FALSE(image == without) << "the overlay drew nothing";
            test::HeldThreadPool held(*QThreadPool::globalInstance());
            ASSERT_TRUE(held.holdsEveryThread());
            const int before = test::globalPoolTasksFromMainThread();
            EXPECT_TRUE(held.endsHereWhileHeld([&] { surface->render(&image, QPoint(), QRegion(), {}); }, 5000))
                << "the paint waited for Qt's global pool";
            EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
            c.hide();
        }
}

// The transform box's resize handle, pivot marker and rotation knob of the
// test below, each shape drawn straight in one call.
void straightTransformGrips(QPainter& painter)
{
    namespace S = ImageEditorCanvasStrokes;
    const QColor accent = ImageEditorTheme::qColor(ImageEditorTheme::accent());
    const auto square = [](QPointF center, double side) {
        return QRectF(center.x() - side / 2, center.y() - side / 2, side, side);
    };
    painter.setPen(S::solid(accent, 1.5));
    painter.setBrush(S::white(0.95));
    painter.drawRoundedRect(square({120.3, 80.6}, layerResizeHandleSide), 2, 2);
    const QRectF pivot = square({500.5, 350.25}, transformReferencePointSide);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgbF(0.23f, 0.23f, 0.23f, 0.88f));
    painter.drawEllipse(pivot);
    painter.setPen(S::solid(S::white(0.92), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(pivot);
    painter.setPen(S::solid(accent, 1.25));
    painter.drawLine(pivot.topLeft() + QPointF(2, 7), pivot.topLeft() + QPointF(12, 7));
    painter.drawLine(pivot.topLeft() + QPointF(7, 2), pivot.topLeft() + QPointF(7, 12));
    const QRectF box(200.4, 300.7, 600, 300);
    const QPointF center = ImageEditorRotationHandleHitRegion::handleCenter(box);
    painter.setPen(S::solid(ImageEditorTheme::qColor(ImageEditorTheme::accent(), 0.75), 1.4));
    painter.drawLine(QPointF(box.center().x(), box.top()), center);
    const QRectF knob = square(center, ImageEditorRotationHandleHitRegion::knobDiameter);
    painter.setPen(Qt::NoPen);
    painter.setBrush(S::white(0.96));
    painter.drawEllipse(knob);
    painter.setPen(QPen(accent, 1.6));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(knob);
    const QImage symbol =
        niltSymbolPixmap(u"arrow.clockwise", QSize(9, 9), accent, painter.device()->devicePixelRatioF()).toImage();
    painter.drawImage(square(center, 9), symbol, QRectF(QPointF(0, 0), symbol.size()));
}

// The gradient tools' grips and stops, faded where the gradient cannot be
// edited, the transform box's grips, the patch tool's transfer guide and a
// selected component's outline across the view, at the pixel ratios of a
// sharper screen.
TEST_F(CanvasPaintThreadTest, GradientGripsAndThePatchGuideAreDrawnWithoutQtsGlobalPool)
{
    const ImageEditorCanvasOverlayContext context = harness.canvas.overlayContext();
    ImageEditorPatchTransferGuide guide;
    guide.sourceEdges = {{{50, 50}, {1400, 80}, {1350, 950}, {90, 980}, {50, 50}}};
    guide.targetEdges = {{{1550, 1050}, {2900, 1080}, {2850, 1950}, {1590, 1980}, {1550, 1050}}};
    guide.sourceAnchor = {700, 500};
    guide.targetAnchor = {2200, 1500};
    struct Case {
        const char* name;
        std::function<void(QPainter&)> draw;
        int tolerance = 0; // levels
        // The straight draw, where a recorded picture would not play the
        // draw's images back as drawn.
        std::function<void(QPainter&)> straight = nullptr;
    };
    // A grip's thin rings, a device pixel or less, cover a pixel where they
    // turn once, not twice over, through clear bands.
    constexpr int thinRings = 12;
    const QColor red(220, 40, 30);
    const std::vector<Case> cases = {
        {"a gradient's canvas handles",
         [](QPainter& p) {
             drawGradientOverlayCanvasHandles(p, {20, 30}, {960, 650}, {480, 340}, true, {});
         },
         thinRings},
        {"a shape's linear gradient",
         [&](QPainter& p) {
             drawShapeLinearGradientHandles(p, {40, 650}, {950, 20}, red, Qt::blue, true, {});
         },
         thinRings},
        {"a shape's radial gradient",
         [&](QPainter& p) {
             drawShapeRadialGradientHandles(p, QRectF(30, 20, 940, 660), {500, 350}, {900, 600}, red, Qt::blue, true,
                                            {});
         },
         thinRings},
        {"a shape gradient's stop",
         [&](QPainter& p) {
             drawShapeGradientStopHandle(p, {600.3, 400.6}, red, false);
         },
         thinRings},
        {"a shape's uneditable linear gradient",
         [&](QPainter& p) {
             drawShapeLinearGradientHandles(p, {40, 650}, {950, 20}, red, Qt::blue, false, {});
         },
         thinRings},
        {"a shape's uneditable radial gradient",
         [&](QPainter& p) {
             drawShapeRadialGradientHandles(p, QRectF(30, 20, 940, 660), {500, 350}, {900, 600}, red, Qt::blue, false,
                                            {});
         },
         thinRings},
        {"the patch tool's transfer guide", [&](QPainter& p) { drawPatchTransferGuide(p, guide, context); }},
        {"the transform box's grips",
         [](QPainter& p) {
             drawLayerResizeHandle(p, {120.3, 80.6}, GripDrawing::direct);
             drawTransformReferencePoint(p, {500.5, 350.25}, GripDrawing::direct);
             drawLayerRotationHandle(p, QRectF(200.4, 300.7, 600, 300), GripDrawing::direct);
         },
         0, straightTransformGrips},
        // Laid over the canvas as one picture each, not a fill and a rim in
        // turn, the grips round a channel a level or two apart.
        {"the transform box's grips from kept pictures",
         [](QPainter& p) {
             drawLayerResizeHandle(p, {120.3, 80.6});
             drawTransformReferencePoint(p, {500.5, 350.25});
             drawLayerRotationHandle(p, QRectF(200.4, 300.7, 600, 300));
         },
         2, straightTransformGrips},
        {"a selected component's outline",
         [](QPainter& p) {
             drawComponentBoundsOutline(p, NiltComponentKind::card, false, QRectF(20.5, 30.25, 950, 640), 0);
         }},
        {"a moving round component's outline",
         [](QPainter& p) {
             drawComponentBoundsOutline(p, NiltComponentKind::toggle, true, QRectF(40.3, 60.6, 900, 500), 0.31);
         }},
    };
    for (const Case& c : cases)
        for (const qreal ratio : {1.0, 1.25, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(ratio));
            const auto canvas = [&] {
                QImage image((QSizeF(1000, 700) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::darkGray);
                return image;
            };
            QImage straight = canvas();
            if (c.straight) {
                QPainter painter(&straight);
                painter.setRenderHint(QPainter::Antialiasing);
                c.straight(painter);
            } else {
                test::drawStraightOnto(straight, c.draw);
            }
            QImage image = canvas();
            test::HeldThreadPool held(*QThreadPool::globalInstance());
            ASSERT_TRUE(held.holdsEveryThread());
            const int before = test::globalPoolTasksFromMainThread();
            EXPECT_TRUE(held.endsHereWhileHeld(
                [&] {
                    QPainter painter(&image);
                    painter.setRenderHint(QPainter::Antialiasing);
                    c.draw(painter);
                },
                5000))
                << "the draw waited for Qt's global pool";
            EXPECT_EQ(test::globalPoolTasksFromMainThread() - before, 0);
            int largest = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb a = image.pixel(x, y);
                    const QRgb b = straight.pixel(x, y);
                    for (const int d :
                         {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b), qAlpha(a) - qAlpha(b)})
                        largest = std::max(largest, std::abs(d));
                }
            EXPECT_LE(largest, c.tolerance) << largest;
        }
}

// Drawn in bands, antialiased edges, a smooth scaled image and a thin
// border land on the pixels one draw gives them, at whole and fractional
// scales, and none of it goes to Qt's pool, where one draw goes there.
// Dashed outlines land on the same pixels too, though a row along a
// dashed edge holds more spans than a band keeps on the thread.
TEST(PaintInRowBands, DrawsThePixelsOfOneDrawWithoutQtsGlobalPool)
{
    QImage source(900, 700, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x)
            source.setPixel(x, y, qPremultiply(qRgba(x % 256, y % 256, (x * y) % 256, 90 + (x + y) % 160)));
    const QRectF area(0, 0, 700, 560);
    const auto drawAll = [&](QPainter& painter, bool withDashes) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter.fillRect(QRectF(10.3, 5.6, 650.4, 520.7), QColor(40, 90, 200, 180));
        painter.drawImage(QRectF(20.5, 12.25, 610.3, 480.9), source);
        painter.setPen(QPen(Qt::white, 1));
        painter.drawRect(QRectF(3.3, 3.5, 60.2, 540.1));
        if (!withDashes)
            return;
        QPen dashed(QColor(250, 200, 10), 1.5);
        dashed.setDashPattern({6, 4});
        painter.setPen(dashed);
        painter.setBrush(QColor(250, 200, 10, 30));
        painter.drawRect(QRectF(80.4, 30.6, 500.2, 500.3));
        painter.drawEllipse(QRectF(120.7, 60.2, 400.1, 450.9));
    };
    struct Case {
        qreal ratio;
        bool flipped; // as a composite draws its images, upside down into their own space
        bool withDashes;
        double degrees = 0; // turned, as the clone stamp's source shows
    };
    for (const Case c : {Case{1.0, false, false}, Case{1.25, false, false}, Case{2.0, false, false},
                         Case{1.0, true, false}, Case{1.0, false, true}, Case{1.25, false, true},
                         Case{1.0, false, false, 17}, Case{1.25, false, false, -33}}) {
        const auto canvas = [&] {
            QImage image((area.size() * c.ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            image.fill(Qt::darkGray);
            return image;
        };
        const auto place = [&](QPainter& painter) {
            if (c.degrees != 0) {
                painter.translate(area.center());
                painter.rotate(c.degrees);
                painter.translate(-area.center());
            }
            if (!c.flipped)
                return;
            painter.translate(0, area.height());
            painter.scale(1, -1);
        };
        QImage whole = canvas();
        const int beforeWhole = test::globalPoolTasksFromMainThread();
        {
            QPainter painter(&whole);
            place(painter);
            drawAll(painter, c.withDashes);
        }
        EXPECT_GT(test::globalPoolTasksFromMainThread() - beforeWhole, 1) << "one draw, at " << c.ratio;
        QImage banded = canvas();
        const int beforeBanded = test::globalPoolTasksFromMainThread();
        {
            QPainter painter(&banded);
            place(painter);
            paintInRowBands(painter, area, 10, [&] { drawAll(painter, c.withDashes); });
        }
        if (!c.withDashes) {
            EXPECT_EQ(test::globalPoolTasksFromMainThread() - beforeBanded, 0) << c.ratio << c.flipped << c.degrees;
        }
        if (c.degrees == 0) {
            EXPECT_TRUE(banded == whole) << c.ratio << c.flipped << c.withDashes;
            continue;
        }
        // Turned, Qt's edges of a clipped draw round a few pixels their
        // cover by a level or so.
        int largest = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x) {
                const QRgb a = whole.pixel(x, y);
                const QRgb b = banded.pixel(x, y);
                for (const int d :
                     {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b), qAlpha(a) - qAlpha(b)})
                    largest = std::max(largest, std::abs(d));
            }
        EXPECT_LE(largest, 4) << c.ratio << " " << c.degrees;
    }
}

// A tall rounded surface drawn in bands, its corners' rows in bands of their
// own: an antialiased fill and hairline outline land on the pixels one draw
// gives them, at whole and fractional scales and large radii, and none of
// it goes to Qt's pool, where one draw goes there.
TEST(PaintRoundedInRowBands, DrawsThePixelsOfOneDrawWithoutQtsGlobalPool)
{
    const QRectF area(0, 0, 420, 1100);
    for (const qreal ratio : {1.0, 1.25, 2.0}) {
        for (const double radius : {4.0, 12.0, 30.0}) {
            const QRectF shape = area.adjusted(0.5, 0.5, -0.5, -0.5);
            const auto drawAll = [&](QPainter& painter) {
                painter.setRenderHint(QPainter::Antialiasing, true);
                QPainterPath path;
                path.addRoundedRect(shape, radius, radius);
                painter.fillPath(path, QColor(255, 255, 255, 40));
                painter.setPen(QPen(QColor(250, 200, 10, 200), 1));
                painter.drawPath(path);
            };
            const auto canvas = [&] {
                QImage image((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::darkGray);
                return image;
            };
            QImage whole = canvas();
            const int beforeWhole = test::globalPoolTasksFromMainThread();
            {
                QPainter painter(&whole);
                drawAll(painter);
            }
            EXPECT_GT(test::globalPoolTasksFromMainThread() - beforeWhole, 1) << ratio << " " << radius;
            QImage banded = canvas();
            const int beforeBanded = test::globalPoolTasksFromMainThread();
            {
                QPainter painter(&banded);
                paintRoundedInRowBands(painter, area, radius, 4, [&](const RoundedRowBand&) { drawAll(painter); });
            }
            EXPECT_EQ(test::globalPoolTasksFromMainThread() - beforeBanded, 0) << ratio << " " << radius;
            EXPECT_TRUE(banded == whole) << ratio << " " << radius;
        }
    }
}

} // namespace
} // namespace nilt

namespace nilt {
namespace {

// A row of thin bars with gaps under a pixel, filled as one shape: drawn in
// columns, each filling only the bars that touch it, they land on the
// pixels one fill gives them, where one fill goes to Qt's pool.
TEST(PaintInColumns, DrawsThePixelsOfOneFillWithoutQtsGlobalPool)
{
    const QRectF area(0, 0, 300, 180);
    std::vector<QRectF> bars;
    for (int i = 0; i < 96; ++i)
        bars.emplace_back(3.3 + i * 3.05, 170.0 - (i * 37 % 160), 2.55, (i * 37 % 160) + 4.2);
    const QColor color(90, 200, 250, 70);
    for (const qreal ratio : {1.0, 1.25, 2.0}) {
        const auto canvas = [&] {
            QImage image((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::darkGray);
            return image;
        };
        QImage whole = canvas();
        const int beforeWhole = test::globalPoolTasksFromMainThread();
        {
            QPainter painter(&whole);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath all;
            for (const QRectF& bar : bars)
                all.addRect(bar);
            painter.fillPath(all, color);
        }
        EXPECT_GT(test::globalPoolTasksFromMainThread() - beforeWhole, 1) << ratio;
        QImage columned = canvas();
        const int beforeColumned = test::globalPoolTasksFromMainThread();
        {
            QPainter painter(&columned);
            painter.setRenderHint(QPainter::Antialiasing);
            paintInColumns(painter, area, 24, 30, [&](const QRectF& columns) {
                QPainterPath touching;
                for (const QRectF& bar : bars)
                    if (bar.right() > columns.left() - 2 && bar.left() < columns.right() + 2)
                        touching.addRect(bar);
                painter.fillPath(touching, color);
            });
        }
        EXPECT_EQ(test::globalPoolTasksFromMainThread() - beforeColumned, 0) << ratio;
        EXPECT_TRUE(columned == whole) << ratio;
    }
}

// Guide lines stroked in bands or columns land on the pixels one stroke
// gives them, dashes and antialiased edges alike. An upright hairline the
// window's height, a guide's at a whole pixel ratio, went to Qt's pool.
TEST(StrokeLineOnTheWindowsThread, DrawsThePixelsOfOneStrokeWithoutQtsGlobalPool)
{
    const auto dashedPen = [](double width, double on, double off) {
        QPen pen(QColor(0, 200, 230, 210), width, Qt::CustomDashLine, Qt::FlatCap);
        pen.setDashPattern({on, off});
        return pen;
    };
    struct Case {
        const char* name;
        QLineF line;
        QPen pen;
    };
    const Case cases[] = {
        {"upright guide", {200.5, 0, 200.5, 480}, dashedPen(1, 5, 4)},
        {"upright guide at a fraction", {97.3, 5, 97.3, 470}, dashedPen(1, 5, 4)},
        {"upright solid", {150.5, 0, 150.5, 480}, QPen(QColor(255, 255, 255, 180), 1.5)},
        {"upright dragged guide", {301.3, 0, 301.3, 480}, dashedPen(1.4, 3, 3)},
        {"level guide", {0, 200.5, 640, 200.5}, dashedPen(1, 5, 4)},
        {"level dragged guide", {0, 120.25, 640, 120.25}, dashedPen(1.4, 3, 3)},
        {"level alignment guide", {10, 300, 630, 300}, dashedPen(1.5, 4, 3)},
    };
    for (const Case& c : cases)
        for (const qreal ratio : {1.0, 1.25, 2.0}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(ratio));
            const auto canvas = [&] {
                QImage image(QSize(640, 480) * ratio, QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::darkGray);
                return image;
            };
            QImage whole = canvas();
            const int beforeWhole = test::globalPoolTasksFromMainThread();
            {
                QPainter painter(&whole);
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(c.pen);
                painter.drawLine(c.line);
            }
            if (c.name == std::string("upright guide") && ratio == 1.0) {
                EXPECT_GT(test::globalPoolTasksFromMainThread() - beforeWhole, 0);
            }
            QImage pieces = canvas();
            const int beforePieces = test::globalPoolTasksFromMainThread();
            {
                QPainter painter(&pieces);
                painter.setRenderHint(QPainter::Antialiasing);
                strokeLineOnTheWindowsThread(painter, c.line, c.pen);
            }
            EXPECT_EQ(test::globalPoolTasksFromMainThread() - beforePieces, 0);
            EXPECT_TRUE(pieces == whole);
        }
}

} // namespace
} // namespace nilt
