#pragma once

#include <QImage>

#include <functional>

class QPainter;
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

// `source` (premultiplied, of `target`'s size and format) laid over
// `target` in the SourceOver composition, as Qt's raster engine does it.
void layOverInPlace(QImage& target, const QImage& source);

} // namespace nilt
