#pragma once

#include "ui/canvas/ImageEditorCanvasOverlay.h"

#include <QImage>
#include <QPoint>
#include <QPointF>

#include <vector>

namespace nilt {

// The outline of a brush too large for a cursor image, drawn around the
// hover point while the pointer shows a crosshair. Takes no pointer input.
class ImageEditorBrushRingOverlay final : public ImageEditorCanvasOverlay {
public:
    [[nodiscard]] bool isPresent(const ImageEditorCanvasOverlayContext& context) const override;
    void paint(QPainter& painter, const ImageEditorCanvasOverlayContext& context) override;

    // Times the ring's picture was drawn, for tests: once per size, turn,
    // pixel ratio and fraction of a device pixel it stands at.
    [[nodiscard]] int picturesMade() const { return picturesMade_; }

private:
    // The ring drawn once into tiles of device pixels around its centre,
    // only those it crosses kept: each hover lays them over the canvas,
    // which Qt does on the calling thread, where drawing the two strokes
    // of a ring hundreds of pixels across, dozens of spans in each of its
    // top rows, it split onto its global pool and waited for.
    struct Tile {
        QPoint offset; // from the centre's device pixel
        QImage pixels;
    };
    struct Picture {
        double majorDiameter = -1;
        double minorDiameter = -1;
        int rotationDegrees = 0;
        double scale = 0;
        QPointF phase; // the centre within its device pixel
        std::vector<Tile> tiles;
    };
    Picture picture_;
    int picturesMade_ = 0;
};

} // namespace nilt
