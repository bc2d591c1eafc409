#pragma once

#include "support/ViewModelTestSupport.h"

#include "canvas/ImageEditorCanvasMapping.h"
#include "paint/ImageEditorStylusToolOverride.h"
#include "ui/canvas/ImageEditorCanvasOverlay.h"
#include "ui/workspace/ImageEditorView.h"
#include "workspace/state/ImageEditorViewState.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cmath>
#include <set>

namespace nilt::test {

// A view model on a plain 1000 × 500 white image (preferences in a folder of
// its own) and a window view state. In a 1000 × 1000 view at zoom 1 the
// canvas shows at (130, 315, 740, 370): 0.74 view points per pixel.
class OverlayFixture : public ViewModelFixture {
public:
    explicit OverlayFixture(int width = 1000, int height = 500)
        : ViewModelFixture(QStringLiteral("overlays.png"), width, height)
    {}

    // A pixel layer of `frame`'s size, filled with `color`.
    static ImageEditorLayer filledLayer(const QString& name, const QRectF& frame, QColor color = Qt::red)
    {
        ImageEditorLayer layer = ImageEditorLayer::make(name, frame.size());
        layer.image = image(int(frame.width()), int(frame.height()), color);
        layer.frame = frame;
        return layer;
    }
    void select(const std::set<QUuid>& ids)
    {
        editDocument([&](ImageEditorDocument& d) {
            d.selectedLayerIDs = ids;
            d.selectedLayerID = ids.empty() ? std::nullopt : std::optional<QUuid>(*ids.begin());
        });
    }

    [[nodiscard]] QRectF canvasRect() const { return displayedCanvasRect(*viewModel, viewSize); }
    [[nodiscard]] QPointF viewPoint(QPointF imagePoint) const
    {
        return mapPointThroughCanvasRect(*viewModel, ImageEditorCanvasGeometry::viewPoint, imagePoint, viewSize);
    }

    QSizeF viewSize{1000, 1000};
    ImageEditorViewState state;
};

// A root view over the fixture's view model, so overlays can be painted
// into an image the way the canvas paints them.
class OverlayPainting {
public:
    explicit OverlayPainting(OverlayFixture& fixture) : fixture_(fixture), view_(fixture.viewModel) {}

    [[nodiscard]] ImageEditorCanvasOverlayContext context(double frameTime = 0)
    {
        ImageEditorViewModel& model = fixture_.model();
        return ImageEditorCanvasOverlayContext{
            view_,
            model,
            fixture_.state,
            view_,
            fixture_.viewSize,
            model.document.get().canvasSize,
            fixture_.canvasRect(),
            ImageEditorStylusToolOverride::effectiveTool(model, fixture_.state.stylusProximity),
            frameTime,
        };
    }

    // The overlay painted alone over a transparent view-size image.
    QImage paint(ImageEditorCanvasOverlay& overlay, double frameTime = 0)
    {
        QImage image(fixture_.viewSize.toSize(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        const ImageEditorCanvasOverlayContext ctx = context(frameTime);
        if (overlay.isPresent(ctx))
            overlay.paint(painter, ctx);
        painter.end();
        return image;
    }

private:
    OverlayFixture& fixture_;
    ImageEditorView view_;
};

inline void expectRectNear(const QRectF& actual, const QRectF& expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
    EXPECT_NEAR(actual.width(), expected.width(), tolerance);
    EXPECT_NEAR(actual.height(), expected.height(), tolerance);
}

inline void expectPointNear(QPointF actual, QPointF expected, double tolerance = 1e-9)
{
    EXPECT_NEAR(actual.x(), expected.x(), tolerance);
    EXPECT_NEAR(actual.y(), expected.y(), tolerance);
}

} // namespace nilt::test
