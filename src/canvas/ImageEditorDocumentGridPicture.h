#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRectF>

#include <span>
#include <vector>

namespace nilt {

// The document grid's white lines drawn in device pixels into one
// premultiplied image, to be laid over the canvas in a single draw. Stroked
// by the painter, each thin line is a run of one pixel per device row for
// Qt's rasterizer, and the few hundred lines of a small grid across the view
// took some 15 ms of the window's turn a paint; here they take well under one.
namespace ImageEditorDocumentGridPicture {

// Lines of one width and opacity, in device pixels: vertical ones at `xs`
// running down the span, horizontal ones at `ys` running across it.
struct Strokes {
    std::vector<double> xs;
    std::vector<double> ys;
    double width = 1;
    double opacity = 1;
};

struct Picture {
    QImage image; // premultiplied ARGB32, null when nothing shows
    QPoint origin; // the device pixel of its top left pixel
};

// `strokes` over `span` (device pixels), cut to `bounds`. A line as wide as
// a pixel or wider covers the pixels its width reaches, by how much of each
// it covers; a thinner one is drawn a pixel wide at the share of its width,
// as the painter draws thin pens. Where lines cross or overlap, their
// coverage adds as drawing one over the other would.
[[nodiscard]] Picture make(const QRectF& span, std::span<const Strokes> strokes, const QRect& bounds);

} // namespace ImageEditorDocumentGridPicture

} // namespace nilt
