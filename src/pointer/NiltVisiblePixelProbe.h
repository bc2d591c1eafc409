#pragma once

#include <QPointF>

#include <cstdint>

namespace nilt {

struct ImageEditorLayer;
struct PlatformImage;

// Whether an image shows a pixel at an image point (in points): the bitmap
// pixel the point falls on, scaled from the point size to the pixel size and
// clamped to the bitmap, has an alpha above 8 of 255. Read in place: nothing
// is copied or converted. An image without a bitmap or with an empty size
// shows nothing.
[[nodiscard]] bool isPixelVisible(const PlatformImage& image, double x, double y);

// Whether a layer shows a pixel at a document point, as hit tests see it:
// neither an adjustment nor a filter layer, opacity and fill opacity above
// 0.001, a frame wider and taller than 0.1 that contains the point (left
// and top edges in, right and bottom out), and a visible pixel of the
// layer's masked content there. Visibility and locks are the callers'
// concern.
//
// Hit tests run on every pointer move. A layer whose masked content is its
// own image is read in place, and so is a pixel layer under a mask of its
// size; a large shape and a colour, gradient or pattern fill (bare or under
// such a mask) are read at the one pixel under the point. So are a pixel
// layer and a fill under a vector mask (of path components too), with or
// without a raster mask of their pixels, and under one mask finer than
// them (a raster mask of more points, a vector mask over a larger frame),
// at their pixel redrawn finer. Other content (masked otherwise, text,
// filtered) is made once and kept (at most 48 layers, 32 MiB of made
// pixels), keyed by the layer value, whose images compare by identity: an
// edit gives the layer a new image or a changed field and misses the
// cache, so a changed layer never answers from stale pixels (but for a
// pixel layer's frame, which its masked content does not hang on).
// Main thread only.
[[nodiscard]] bool hasVisibleContentAtPoint(const ImageEditorLayer& layer, QPointF point);

// Forgets every kept content image (tests; memory pressure).
void clearVisiblePixelProbeCache();
// The content images made so far, for tests.
[[nodiscard]] std::int64_t visiblePixelProbeContentsMade();

} // namespace nilt
