#pragma once

#include <QPointF>

namespace nilt {

struct ImageEditorLayer;

// Whether a layer shows a pixel at an image point, as hit tests see it:
// neither an adjustment nor a filter layer, opacity and fill opacity above
// 0.001, a frame wider and taller than 0.1 that contains the point (left
// and top edges in, right and bottom out), and an alpha above 8 of 255 in
// the layer's masked content there. Visibility and locks are the callers'
// concern.
//
// Hit tests run on every pointer move, so each layer's masked content is
// made once and kept (at most 48 layers; at most 32 MiB of content made for
// the probe, a plain layer's own bitmap being shared, not copied), keyed by
// the whole layer value: any edit of the layer misses the cache, so a
// changed layer never answers from stale pixels. Main thread only.
bool hasVisibleContentAtPoint(const ImageEditorLayer& layer, QPointF point);

// Forgets every kept alpha (tests; memory pressure).
void clearVisiblePixelProbeCache();

} // namespace nilt
