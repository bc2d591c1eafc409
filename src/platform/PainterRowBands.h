#pragma once

#include <QLineF>
#include <QRectF>

#include <functional>

class QPainter;
class QPen;

namespace nilt {

// Qt's raster engine hands a call of more than 95 spans (runs of pixels of
// one coverage in a row: a fill or an image draw more than about 95 rows
// tall) to Qt's global thread pool in pieces, and the painting thread waits
// for them: behind the composite's workers for the processors, a paint of
// 3 ms of work took 7-16 ms and more. Runs `draw` once per band of device
// rows over `area` (the painter's coordinates), clipped to the band, each
// band as many rows as keep `spansPerRow` (the most the draw makes in a row
// of the device: three for a filled rect or a scaled image with an
// antialiased edge each side) under that, so the window's thread does the
// whole draw itself. The bands meet on whole device rows, so the pixels are
// those one unclipped draw makes. Under a turn or a shear the bands are of
// the device's rows over the device's bounds of `area`; a clip of the
// painter's counts the runs it adds to a row.
void paintInRowBands(QPainter& painter, const QRectF& area, int spansPerRow, const std::function<void()>& draw);

// paintInRowBands for draws within `area` rounded by `radius`: antialiased
// fills and hairline outlines of it, in whose rows through the corners a
// span runs for every few pixels of the arcs, while the rows between the
// corners hold at most `spansPerStraightRow`. The corners' rows take bands
// of their own, so a tall panel is drawn in tens of bands, not hundreds,
// and only the rows the painter's clip leaves are drawn. `draw` is told
// each band's rows (in the painter's coordinates) and whether they run
// through the corners: between them, a draw may stand a plain rectangle
// for the rounded one, far cheaper for Qt to rasterize once a band.
struct RoundedRowBand {
    QRectF rows;
    bool throughCorners = true;
};
void paintRoundedInRowBands(QPainter& painter, const QRectF& area, double radius, int spansPerStraightRow,
                            const std::function<void(const RoundedRowBand&)>& draw);

// paintInRowBands for draws of many shapes side by side, whose rows hold
// more spans than a band of one row keeps on the thread (a row of bars):
// `area` is cut into columns `columnWidth` device pixels wide, each column
// then into bands of rows by `spansPerColumnRow`, the most the draw makes in
// a row of one column. `draw` is told each column's extent (in the painter's
// coordinates) and may leave out what lies wholly to one side of it: a
// shape there adds nothing to the column's pixels.
void paintInColumns(QPainter& painter, const QRectF& area, int columnWidth, int spansPerColumnRow,
                    const std::function<void(const QRectF& columns)>& draw);

// paintInRowBands on the application's thread, the one the window answers
// on; elsewhere `draw` runs once, for Qt to split: a worker gains from the
// pieces and no window waits for it.
void paintInRowBandsOnTheWindowsThread(QPainter& painter, const QRectF& area, int spansPerRow,
                                       const std::function<void()>& draw);

// `line` stroked with `pen` (solid or dashed) on the application's thread
// in pieces Qt keeps there: an upright line in bands of rows, a level one
// in columns, whose rows hold three spans a dash at most. A guide across
// the window held a span or two a row, or three a dash, by the hundred. A
// slanted line, and any line elsewhere, is drawn once.
void strokeLineOnTheWindowsThread(QPainter& painter, const QLineF& line, const QPen& pen);

} // namespace nilt
