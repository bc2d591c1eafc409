#pragma once

#include "support/EditorWindowFixture.h"
#include "support/EventLoopSupport.h"

#include "canvas/ImageEditorCanvasDisplayGeometry.h"
#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "canvas/ImageEditorRotationHandleHitRegion.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/layers/ImageEditorGroupMaskLanding.h"
#include "ui/app/NiltEditorWindow.h"
#include "ui/canvas/ImageEditorCanvasView.h"

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nilt::test {

// A window over a 2048 × 2048 canvas, drawn at about a third of its size: a
// white background, the selected red square and a green one above it, the
// move tool in hand, guides not snapped to.
class SquaresWindowFixture : public EditorWindowFixture {
public:
    static constexpr int canvasSide = 2048;
    static inline const QRectF redStart{256, 256, 512, 512};
    static inline const QRectF greenFrame{1600, 200, 256, 256};

    SquaresWindowFixture() : EditorWindowFixture({.size = QSize(1400, 900), .waitForRightDock = true})
    {
        model().tool.selectedTool = ImageEditorTool::move;
        ImageEditorDocument document = model().document.get();
        document.canvasSize = QSizeF(canvasSide, canvasSide);
        document.isGuideSnappingEnabled = false;
        document.layers.clear();
        document.layers.push_back(flatSquare("white", QRectF(0, 0, canvasSide, canvasSide), Qt::white));
        document.layers.push_back(flatSquare("red", redStart, Qt::red));
        document.layers.push_back(flatSquare("green", greenFrame, Qt::green));
        redID = document.layers[1].id;
        document.selectedLayerID = redID;
        document.selectedLayerIDs = {redID};
        model().document = std::move(document);
        settle();
    }
    ~SquaresWindowFixture() { window->close(); }

    QRectF redFrameNow() const
    {
        const ImageEditorDocumentLayers& layers = model().document.get().layers;
        return layers[*layers.indexOf(redID)].frame;
    }

    // The canvas as painted, read at canvas points.
    QColor shownAt(const QImage& picture, QPointF canvasPoint) const
    {
        const QPointF point = at(canvasPoint.x(), canvasPoint.y()) * picture.devicePixelRatio();
        return picture.pixelColor(point.toPoint());
    }
    static bool isRed(QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; }
    static bool isGreen(QColor c) { return c.green() > 200 && c.red() < 60 && c.blue() < 60; }
    bool showsRedAt(QPointF canvasPoint) const { return isRed(shownAt(surface()->grab().toImage(), canvasPoint)); }

    // A left-button drag's press, move or release at a point of the view.
    void dragEvent(QEvent::Type type, QPointF viewPoint) const
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons buttons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        mouse(type, button, buttons, viewPoint);
    }

    // A drag between canvas points with the brush in its current settings:
    // the press, six moves, a turn of the event loop after each, and the
    // release without one.
    void brushStrokeAcross(QPointF from, QPointF to) const
    {
        model().tool.selectedTool = ImageEditorTool::brush;
        settle();
        dragEvent(QEvent::MouseButtonPress, at(from.x(), from.y()));
        settle();
        for (int step = 1; step <= 6; ++step) {
            const QPointF point = from + (to - from) * (step / 6.0);
            dragEvent(QEvent::MouseMove, at(point.x(), point.y()));
            settle();
        }
        dragEvent(QEvent::MouseButtonRelease, at(to.x(), to.y()));
    }

    // The rotation knob's place in the view after `t` of an eighth of a turn
    // clockwise about the centre of `canvasBox`, a box in canvas points.
    QPointF knobTurnedAbout(const QRectF& canvasBox, double t) const
    {
        const QRectF box(at(canvasBox.left(), canvasBox.top()), at(canvasBox.right(), canvasBox.bottom()));
        const QPointF knob = ImageEditorRotationHandleHitRegion::handleCenter(box);
        const QPointF pivot = box.center();
        const double angle = -std::numbers::pi / 2 + std::numbers::pi / 4 * t;
        return pivot + QPointF(std::cos(angle), std::sin(angle)) * (pivot.y() - knob.y());
    }

    // The document's composite, once it lands, halved to `level` as the
    // canvas's display cache halves it.
    QImage landedCompositeAt(int level) const
    {
        // A released move's group masks land first: until then the document
        // and its composite are as the drag found them.
        EXPECT_TRUE(waitUntil([&] { return !areGroupMasksBeingMapped(model()); }));
        EXPECT_TRUE(waitUntil([&] { return model().cachedCurrentImage.has_value(); }));
        QImage landed = model().currentImage().bitmap;
        for (int i = 0; i < level; ++i)
            landed = ImageEditorCanvasDisplayImageCache::halved(landed);
        return landed;
    }

    // The level the canvas draws the document at.
    int shownLevel() const
    {
        return ImageEditorCanvasDisplayGeometry::reductionLevel((at(canvasSide, 0).x() - at(0, 0).x()) / canvasSide
                                                                * surface()->devicePixelRatioF());
    }

    QUuid redID;

private:
    static ImageEditorLayer flatSquare(const QString& name, const QRectF& frame, QColor colour)
    {
        QImage pixels(frame.size().toSize(), workingFormat);
        pixels.fill(colour);
        ImageEditorLayer layer = ImageEditorLayer::make(name, frame.size());
        layer.image = PlatformImage(std::move(pixels));
        layer.frame = frame;
        return layer;
    }
};

} // namespace nilt::test
