#pragma once

#include <QImage>

#include <QRectF>

#include <functional>
#include <vector>

class QBrush;
class QColor;
class QPainter;
class QPainterPath;
class QPen;
class QTransform;

namespace nilt {

// Qt's raster engine lays a solid fill or stroke of more than 95 spans over
// what lies beneath in pieces on its global pool and waits for them, while
// it writes the same spans in the Source composition inline on the calling
// thread. Onto a clear image the two give the same pixels, so a shape drawn
// in Source onto a clear layer and that layer laid over the picture with
// the same arithmetic as Qt's gives the pixels of the shape drawn straight
// over it, on the calling thread whatever its size.
//
// Runs `draw` (one fill or one stroke: two shapes in one layer would not
// blend with each other) on a painter over a clear layer of `target`'s
// size, antialiased, in the Source composition, under `transform`, then lays
// the layer over `target`. `layer` is scratch space, kept between calls.
void drawOverThroughClearLayer(QImage& target, QImage& layer, const QTransform& transform,
                               const std::function<void(QPainter&)>& draw);

// drawOverThroughClearLayer for any painter, the window's own among them:
// `draw` (one fill or one stroke, as there) runs on a painter over a clear
// band of a few dozen device rows at a time, in the Source composition,
// under `painter`'s state (its transform, pen, brush, font and hints), and
// each part of the band it drew in is laid over `painter`'s device with a
// blit Qt keeps on the calling thread. `areas` (`painter`'s coordinates)
// hold what the draw may touch, antialiased edges and pen widths included:
// what lies outside them, or outside the painter's clip, is not drawn, and
// two outlines far apart cost their own strips, not the box around them.
// Under an opacity the band is drawn faded. A draw of fewer pixels than Qt
// splits, or under a composition other than SourceOver, is drawn straight.
void drawOverThroughClearBands(QPainter& painter, const std::vector<QRectF>& areas,
                               const std::function<void(QPainter&)>& draw);
inline void drawOverThroughClearBands(QPainter& painter, const QRectF& area, const std::function<void(QPainter&)>& draw)
{
    drawOverThroughClearBands(painter, std::vector<QRectF>{area}, draw);
}

// `path` stroked with `pen` through clear bands, as strokePath draws it:
// a dashed pen's dashes are laid once, in device pixels, for every band.
// The areas are the path's, widened by the pen. A thin pen (a device pixel
// or less), which Qt draws a pixel at a time, covers a pixel where the
// path turns once, not twice over, by a few levels lighter.
void strokeOverThroughClearBands(QPainter& painter, const QPainterPath& path, const QPen& pen);

// `path` filled with `color` through clear bands, as fillPath fills it,
// antialiased: the device pixels it covers whole are filled in bands of
// plain rows, only those along its edges through clear bands, so a fill as
// large as the view costs about one pass over its pixels.
void fillOverThroughClearBands(QPainter& painter, const QPainterPath& path, const QColor& color);

// The strips a stroke of `rect`'s outline touches, `reach` either side of
// its edges: the areas for drawOverThroughClearBands.
std::vector<QRectF> outlineAreas(const QRectF& rect, double reach);

// `path` filled with `brush`, antialiased, under `transform` (to `target`'s
// pixels) over `target` on the calling thread: Qt splits a gradient's fill
// over its pool in any composition. The shape's cover is drawn in solid
// white onto a clear layer, which Qt keeps on the thread, the brush over a
// second layer in row bands without antialiasing, and the brush's pixels
// laid over `target` by that cover with Qt's arithmetic. Qt steps a
// gradient's colours from the start of each run of pixels it fills, and a
// run of the cover starts elsewhere than the fill's: a radial gradient's
// pixels are those of one straight fill but for a level or two in a few of
// ten thousand, a linear one's differ by a level or two in many. Two
// layers of `target`'s size: for small images, a thumbnail's.
void fillOverThroughCover(QImage& target, const QTransform& transform, const QPainterPath& path, const QBrush& brush);

// `source` (premultiplied, of `target`'s size and format) laid over
// `target` in the SourceOver composition, as Qt's raster engine does it.
void layOverInPlace(QImage& target, const QImage& source);

} // namespace nilt
