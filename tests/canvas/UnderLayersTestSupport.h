#pragma once

// Layers for drags under and over layers that are not plain pixel layers,
// and the comparison of a drag's picture with the composite it stands for.
#include "canvas/ImageEditorCanvasDisplayImageCache.h"
#include "document/ImageEditorTextContent.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/WorkingFormat.h"

#include <QImage>

#include <algorithm>
#include <cstdlib>

namespace nilt::test {

inline constexpr int underCanvasWidth = 64;
inline constexpr int underCanvasHeight = 48;

// Colours that change every two pixels, alpha every four (with clear
// holes), on frames and moves on that grid: what lies under the layers
// above is even across each block the canvas halves, so halving the parts
// before they are laid gives what halving the composite does, to rounding.
inline QImage blockPattern(QSize size, int seed, int alpha)
{
    QImage pixels(size, workingFormat);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            pixels.setPixelColor(x, y,
                                 QColor((x / 2 * 53 + seed) % 256, (y / 2 * 71 + seed * 3) % 256,
                                        (x / 2 + y / 2) * 29 % 256, ((x / 4) * (y / 4) + seed) % 5 == 0 ? 0 : alpha));
    return pixels;
}

inline ImageEditorLayer blockLayer(const QString& name, const QRect& frame, int seed, int alpha)
{
    ImageEditorLayer layer = ImageEditorLayer::make(name, QSizeF(frame.size()));
    layer.image = PlatformImage(blockPattern(frame.size(), seed, alpha));
    layer.frame = QRectF(frame);
    return layer;
}

// A mask whose openness runs across the layer, pixel by pixel.
inline PlatformImage rampMask(QSize size)
{
    QImage mask(size, workingFormat);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int a = (x * 255 / std::max(1, size.width() - 1) + y * 7) % 256;
            mask.setPixelColor(x, y, QColor(a, a, a, a));
        }
    return PlatformImage(std::move(mask));
}

inline ImageEditorLayer textAbove(double x, double y)
{
    ImageEditorTextContent content;
    content.text = QStringLiteral("Wg");
    content.fontSize = 30;
    content.color = {0.1, 0.2, 0.9, 1};
    return ImageEditorLayer::text(QStringLiteral("text"), content, x, y);
}

inline ImageEditorLayer ellipseAbove(const QRectF& frame)
{
    ImageEditorShapeContent content;
    content.kind = ImageEditorShapeKind::ellipse;
    content.fillColor = {0.9, 0.6, 0.1, 1};
    return ImageEditorLayer::shape(QStringLiteral("shape"), content, frame);
}

inline ImageEditorLayer inGroup(ImageEditorLayer layer, const ImageEditorLayer& group)
{
    layer.groupID = group.id;
    return layer;
}

inline int largestDifference(const QImage& a, const QImage& b)
{
    const QImage p = a.convertToFormat(workingFormat);
    const QImage q = b.convertToFormat(workingFormat);
    if (p.size() != q.size())
        return 256;
    int largest = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width() * 4; ++x)
            largest = std::max(largest, std::abs(int(p.constScanLine(y)[x]) - int(q.constScanLine(y)[x])));
    return largest;
}

inline QImage halvedTo(QImage image, int level)
{
    for (int i = 0; i < level; ++i)
        image = ImageEditorCanvasDisplayImageCache::halved(image);
    return image;
}

inline const QRect underFrame(0, 4, 40, 32);
inline const QRect movedFrame(8, 8, 32, 28);

// The compositor's 8-bit premultiplied steps do not associate exactly: a
// layer at part opacity (or masked) put over clear pixels and then over what
// lies beneath, and layers put over one another before that, round apart
// from their being put over it one by one, by a level or two.
inline constexpr int associationTolerance = 2;

// Puts `dragged`, selected, between a layer under it and one above it;
// gives its id.
inline QUuid putBetweenLayers(ImageEditorViewModel& viewModel, ImageEditorLayer dragged)
{
    const QUuid id = dragged.id;
    viewModel.document.modify([&](ImageEditorDocument& document) {
        document.isGuideSnappingEnabled = false;
        document.layers.push_back(blockLayer("under", underFrame, 1, 255));
        document.layers.push_back(std::move(dragged));
        document.layers.push_back(blockLayer("above", QRect(24, 20, 40, 28), 5, 160));
        document.selectedLayerID = id;
        document.selectedLayerIDs = {id};
    });
    return id;
}

// A mask whose openness runs across the canvas on the halving's grid, so
// that a masked content halved gives what the halved parts masked do.
inline PlatformImage blockRampMask(QSize size)
{
    QImage mask(size, workingFormat);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int a = (x / 2 * 510 / std::max(1, size.width() - 1) + y / 2 * 14) % 256;
            mask.setPixelColor(x, y, QColor(a, a, a, a));
        }
    return PlatformImage(std::move(mask));
}

// Alpha that rises by one a pixel across and down: a mask scaled or turned
// with nearest or with smooth sampling gives all but the same values.
inline PlatformImage gentleRampMask(QSize size)
{
    QImage mask(size, workingFormat);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int a = std::min(255, 100 + x + y);
            mask.setPixelColor(x, y, QColor(a, a, a, a));
        }
    return PlatformImage(std::move(mask));
}

// A group's own mask in a table of cases: none, one that moves with the
// group, or one that stays where it is.
enum class OwnGroupMask { none, linked, unlinked };

inline void giveOwnMask(ImageEditorLayer& group, OwnGroupMask kind, const PlatformImage& mask)
{
    if (kind == OwnGroupMask::none)
        return;
    group.setMask(mask);
    group.isMaskLinked = kind == OwnGroupMask::linked;
}

} // namespace nilt::test
