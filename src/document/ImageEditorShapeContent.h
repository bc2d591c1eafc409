#pragma once

#include "document/ImageEditorPathAnchor.h"
#include "document/ImageEditorPathComponentOperation.h"
#include "document/ImageEditorShapeKind.h"
#include "document/ImageEditorStrokeCap.h"
#include "document/ImageEditorStrokeDecoration.h"
#include "document/ImageEditorStrokeJoin.h"
#include "document/adjustments/ImageEditorGradientFillContent.h"
#include "document/styles/ImageEditorStrokePosition.h"
#include "document/vector/ImageEditorRectangleCornerRadii.h"
#include "platform/PlatformImage.h"
#include "platform/RGBAColor.h"

#include <QPainterPath>
#include <QPointF>
#include <QRect>
#include <QSizeF>

#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

namespace nilt {

using ImageEditorSubpath = std::vector<ImageEditorPathAnchor>;

// The same curve run the other way: anchors in reverse order, each anchor's
// handles swapping roles.
[[nodiscard]] ImageEditorSubpath reversedSubpath(const ImageEditorSubpath& subpath);

// The payload of a shape layer, and the form of a vector mask: a rectangle,
// an ellipse or a path of anchors, with its fill and stroke. Geometry is in
// the layer bitmap's pixels, origin top left, y down.
struct ImageEditorShapeContent {
    ImageEditorShapeKind kind = ImageEditorShapeKind::rectangle;
    RGBAColor fillColor = RGBAColor::black();
    std::optional<ImageEditorGradientFillContent> fillGradient; // replaces the solid colour
    QPointF fillGradientCenter = defaultFillGradientCenter; // unit coordinates of the bitmap
    double fillOpacity = 1;
    RGBAColor strokeColor = RGBAColor::black();
    double strokeWidth = 1;
    double strokeOpacity = 0;
    ImageEditorStrokePosition strokePosition = ImageEditorStrokePosition::inside;
    ImageEditorStrokeCap strokeCap = ImageEditorStrokeCap::butt;
    ImageEditorStrokeDecoration strokeStartDecoration = ImageEditorStrokeDecoration::none;
    ImageEditorStrokeDecoration strokeEndDecoration = ImageEditorStrokeDecoration::none;
    ImageEditorStrokeJoin strokeJoin = ImageEditorStrokeJoin::miter;
    double strokeMiterLimit = defaultStrokeMiterLimit;
    std::vector<double> strokeDashPattern; // dash and gap lengths; empty is solid
    double strokeDashOffset = 0;
    double cornerRadius = 0;
    std::optional<ImageEditorRectangleCornerRadii> cornerRadii; // replaces cornerRadius
    double cornerSmoothing = 0;
    std::vector<QPointF> pathPoints; // the main path as plain points
    std::vector<ImageEditorPathAnchor> pathAnchors; // the main path
    std::vector<ImageEditorSubpath> pathSubpaths; // further subpaths
    // Entry i belongs to entry i of allSubpaths(); entries may be missing.
    std::vector<ImageEditorPathComponentOperation> pathComponentOperations;
    bool pathStartsWithAllPixels = false;
    bool isPathClosed = false;

    static constexpr QPointF defaultFillGradientCenter{0.5, 0.5};
    static constexpr double defaultStrokeMiterLimit = 10;
    static constexpr double minimumStrokeWidth = 0.1;
    static constexpr double maximumStrokeWidth = 96;
    static constexpr double fallbackStrokeMiterLimit = 10;
    static constexpr double minimumStrokeMiterLimit = 1;
    static constexpr double maximumStrokeMiterLimit = 1000;
    static constexpr double minimumStrokeDashOffset = -2048;
    static constexpr double maximumStrokeDashOffset = 2048;

    // A copy fitted to a layer bitmap of `size`: every value in range and
    // finite, anchors on the bitmap, operations aligned with the subpaths.
    [[nodiscard]] ImageEditorShapeContent sanitized(QSizeF size) const;

    // The main path as anchors: pathAnchors, or pathPoints without controls.
    [[nodiscard]] std::vector<ImageEditorPathAnchor> resolvedPathAnchors() const;
    [[nodiscard]] std::vector<ImageEditorSubpath> nonEmptySubpaths() const;
    // Every subpath to draw, the main path first when it has anchors.
    [[nodiscard]] std::vector<ImageEditorSubpath> allSubpaths() const;

    // The path of allSubpaths() with the odd-even fill rule; subpaths of
    // three or more anchors are closed when isPathClosed is set.
    [[nodiscard]] QPainterPath bezierPath() const;

    // The shape's bitmap at `size` (fill, stroke, end marks). A clear image
    // of the size when no bitmap can be made.
    [[nodiscard]] PlatformImage renderedImage(QSizeF size) const;
    // The alpha of one pixel of that bitmap, drawn alone: what a hit test
    // reads of a large shape without drawing all of it.
    [[nodiscard]] int renderedAlphaAt(QSizeF size, QPoint pixel) const;
    // The pixels of that bitmap within `pixels`, drawn alone (premultiplied
    // RGBA, top row first); null when none can be drawn.
    [[nodiscard]] QImage renderedPixelsIn(QSizeF size, const QRect& pixels) const;

    // The vector mask of a closed path shape: opaque white inside (outside
    // when inverted). Nothing for other shapes, fewer than three anchors or
    // a size that is not positive. Uses the content as stored. Made for the
    // content, inversion and size a second time, it is kept for the next
    // composites (a few, within a memory budget), unless `keep` is false.
    [[nodiscard]] std::optional<PlatformImage> vectorMaskImage(bool inverted, QSizeF size, bool keep = true) const;
    // The alpha byte that image holds at `pixel`, its one pixel drawn alone,
    // and 255 where there is no image (the layer shows unmasked): a hover
    // over a 4096² layer drew all of it for one byte, and so for a path of
    // several components. Nothing for a pixel outside the image, or a size
    // the image could not be made at.
    [[nodiscard]] std::optional<std::uint8_t> vectorMaskAlphaAt(bool inverted, QSizeF size, QPoint pixel) const;

    // Draws an end mark at `endPoint`, `direction` being the unit vector out
    // of the path; the mark's size follows the content's stroke width.
    static void drawStrokeDecoration(QPainter& painter, ImageEditorStrokeDecoration decoration, const RGBAColor& color,
                                     QPointF endPoint, QPointF direction, const ImageEditorShapeContent& content);

    // Exact comparison of every field (points compared exactly).
    // Defined once beside the record: inline, every file that copies, moves or
    // compares one would compile the whole member list again.
    ImageEditorShapeContent();
    ImageEditorShapeContent(const ImageEditorShapeContent&);
    ImageEditorShapeContent(ImageEditorShapeContent&&) noexcept;
    ImageEditorShapeContent& operator=(const ImageEditorShapeContent&);
    ImageEditorShapeContent& operator=(ImageEditorShapeContent&&) noexcept;
    ~ImageEditorShapeContent();
    friend bool operator==(const ImageEditorShapeContent& a, const ImageEditorShapeContent& b);
};

// How many vector masks vectorMaskImage has rasterised in this process, not
// taken from those kept: what a test counts.
[[nodiscard]] std::uint64_t vectorMaskImagesMade();

} // namespace nilt
