/*
 * Builds editor layers from fixed styling plus a few caller-chosen values, and measures how far
 * two images are apart. The layer builders share no state; the two text builders start from one
 * common content helper, and the shape builder borrows the triangle for path shapes. Both
 * comparisons first convert their inputs to one pixel format, so images stored differently can
 * still be compared.
 */
#include "PSDWrittenLayers.h"

#include <algorithm>
#include <cstdlib>

namespace nilt::test::psd {

ImageEditorLayer solidPixelLayer(const QString& name, QRect frame, QColor color)
{
    ImageEditorLayer layer = ImageEditorLayer::make(name, frame.size());
    // The bitmap has only the frame's size; the frame's position is carried by layer.frame, so
    // pixels start at 0,0 wherever the layer sits.
    QImage bitmap(frame.size(), QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(color);
    layer.image = PlatformImage(bitmap);
    layer.frame = QRectF(frame);
    return layer;
}

namespace {

ImageEditorTextContent twoLineContent(const QString& text, double size)
{
    ImageEditorTextContent content;
    content.text = text;
    content.fontFamilyName = QStringLiteral("DejaVu Sans");
    content.fontSize = size;
    content.color = RGBAColor{0.1, 0.2, 0.7, 1};
    content.characterSpacing = 1;
    content.lineSpacing = 3;
    content.point = QPointF(ImageEditorTextContent::layerPadding, ImageEditorTextContent::layerPadding);
    return content;
}

} // namespace

ImageEditorLayer twoLinePointText(const QString& name, QPointF at)
{
    return ImageEditorLayer::text(name, twoLineContent(QStringLiteral("Point text\nsecond line"), 20), at.x(), at.y());
}

ImageEditorLayer twoLineBoxText(const QString& name, QPointF at, QSizeF box)
{
    // There is no newline in this string, unlike the point text, so any second line has to come
    // from wrapping at the box width.
    ImageEditorTextContent content = twoLineContent(QStringLiteral("Box text that wraps"), 22);
    content.boxWidth = box.width();
    content.boxHeight = box.height();
    return ImageEditorLayer::text(name, content, at.x(), at.y());
}

ImageEditorLayer strokedShape(const QString& name, ImageEditorShapeKind kind, ImageEditorStrokePosition position,
                              const QRectF& frame)
{
    // Only the path kind needs anchors. They are built from the frame's size, not its position, so
    // they are relative to the frame's top left corner.
    ImageEditorShapeContent shape =
        kind == ImageEditorShapeKind::path ? triangle(frame.size()) : ImageEditorShapeContent();
    shape.kind = kind;
    shape.fillColor = RGBAColor{1, 0.5, 0, 1};
    shape.strokeColor = RGBAColor{0, 0, 0.6, 1};
    shape.strokeOpacity = 1;
    shape.strokeWidth = 3;
    shape.strokePosition = position;
    return ImageEditorLayer::shape(name, shape, frame);
}

ImageEditorShapeContent triangle(QSizeF size)
{
    ImageEditorShapeContent shape;
    shape.kind = ImageEditorShapeKind::path;
    shape.pathAnchors = {{QPointF(size.width() / 2, 0), {}, {}},
                         {QPointF(size.width(), size.height()), {}, {}},
                         {QPointF(0, size.height()), {}, {}}};
    // pathPoints repeats the anchor positions in the same order, so a change to the anchors must
    // stay above this loop.
    for (const ImageEditorPathAnchor& anchor : shape.pathAnchors)
        shape.pathPoints.push_back(anchor.point);
    shape.isPathClosed = true;
    return shape;
}

int differingPixels(const QImage& a, const QImage& b, int tolerance)
{
    const QImage left = a.convertToFormat(QImage::Format_RGBA8888);
    const QImage right = b.convertToFormat(QImage::Format_RGBA8888);
    if (left.size() != right.size())
        return -1;
    int count = 0;
    for (int y = 0; y < left.height(); ++y) {
        for (int x = 0; x < left.width(); ++x) {
            const QRgb p = left.pixel(x, y);
            const QRgb q = right.pixel(x, y);
            // The comparison is strict and a pixel counts once however many channels differ: with
            // tolerance 2, red 10 against 12 passes and 10 against 13 counts.
            if (std::abs(qRed(p) - qRed(q)) > tolerance || std::abs(qGreen(p) - qGreen(q)) > tolerance
                || std::abs(qBlue(p) - qBlue(q)) > tolerance || std::abs(qAlpha(p) - qAlpha(q)) > tolerance)
                ++count;
        }
    }
    return count;
}

int largestDifference(const QImage& a, const QImage& b)
{
    // With alpha 1, straight reds of 255 and 0 become 1 and 0 here, a difference of 1 instead of
    // 255.
    const QImage left = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage right = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    // Channel differences stop at 255, so 256 cannot be mistaken for a measured result and fails
    // any upper limit a real difference could meet.
    if (left.size() != right.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < left.height(); ++y) {
        const uchar* p = left.constScanLine(y);
        const uchar* q = right.constScanLine(y);
        // Four bytes per pixel, taken from the width, which leaves out any padding at the end of a
        // scan line.
        for (int i = 0; i < 4 * left.width(); ++i)
            largest = std::max(largest, std::abs(int(p[i]) - int(q[i])));
    }
    return largest;
}

} // namespace nilt::test::psd
