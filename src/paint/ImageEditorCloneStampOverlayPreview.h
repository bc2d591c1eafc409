#pragma once

#include "editor/paint/ImageEditorCloneStampOverlayBlendMode.h"
#include "platform/PlatformImage.h"

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace nilt {

class ImageEditorViewModel;
struct ImageEditorLayer;

// Where the clone stamp's ghost of the source is shown: the source canvas
// moved by `canvasOffset`, then flipped, scaled and rotated about the
// destination reference, all in image units.
struct ImageEditorCloneStampOverlayGeometry {
    QSizeF canvasOffset{0, 0}; // source minus destination
    QPointF destinationReference;
    QRectF targetFrame; // the target layer's frame clipped to the canvas
    double horizontalScale = 1;
    double verticalScale = 1;
    bool flipsHorizontally = false;
    bool flipsVertically = false;
    double rotationDegrees = 0;

    // Where a point of the source canvas lands on the canvas: the point
    // under the offset lands on the pointer, and the flips, scales and
    // rotation act around the pointer.
    [[nodiscard]] QPointF overlayPoint(QPointF sourceCanvasPoint) const;
    // The same mapping as a transform of image coordinates, for drawing the
    // whole source canvas (already moved by the offset) at once.
    [[nodiscard]] QTransform placementTransform() const;

    friend bool operator==(const ImageEditorCloneStampOverlayGeometry&, const ImageEditorCloneStampOverlayGeometry&);
};

// The compositing operation of each overlay blend mode, one to one.
QPainter::CompositionMode compositingBlendMode(ImageEditorCloneStampOverlayBlendMode mode);

// Everything the clone stamp source overlay draws on one redraw.
struct ImageEditorCloneStampOverlayPreview {
    struct BrushClip {
        QPointF center;
        double diameter = 0;

        // The square around the clip circle: side `diameter`, or 1 when it is
        // not finite or below 1.
        [[nodiscard]] QRectF rect() const;
        friend bool operator==(const BrushClip& a, const BrushClip& b)
        {
            return a.center.x() == b.center.x() && a.center.y() == b.center.y() && a.diameter == b.diameter;
        }
    };

    PlatformImage sourceCanvas; // canvas size
    ImageEditorCloneStampOverlayGeometry geometry;
    double opacity = 0.5;
    bool invertsColors = false;
    std::optional<BrushClip> brushClip;
    ImageEditorCloneStampOverlayBlendMode blendMode = ImageEditorCloneStampOverlayBlendMode::normal;

    friend bool operator==(const ImageEditorCloneStampOverlayPreview&,
                           const ImageEditorCloneStampOverlayPreview&) = default;
};

// The ghost of the clone source under the brush, or nothing when the overlay
// option is off, a stroke is painted with auto-hide on, a layer mask is
// edited, the active slot has no source, the selected layer is not a pixel
// layer or has locked pixels, no source image can be sampled, or the layer's
// frame misses the canvas. The source image is cached in the view model.
std::optional<ImageEditorCloneStampOverlayPreview>
cloneStampOverlayPreview(ImageEditorViewModel& viewModel, bool isPainting, std::optional<QPointF> brushCenter,
                         std::optional<double> brushDiameter, QPointF destinationReference);

// The canvas-size image the clone stamp samples for a target layer, from
// the view model's cache when its key still holds.
std::optional<PlatformImage> cloneStampOverlaySourceImage(ImageEditorViewModel& viewModel,
                                                          const ImageEditorLayer& layer);

} // namespace nilt
