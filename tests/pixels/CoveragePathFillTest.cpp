/*
 * Holds CoveragePathFill to QPainter: both fill the same paths into small images and the bytes
 * must be equal, with no tolerance. One table of shapes drives the first three tests, and the two
 * that compare against a fill of a clear image skip the entries that start from noise. The plain
 * fill, matched to the painter first, then serves as the reference for laying single rows, for
 * replacing an image's contents and for pieces of a large shape. Refused fills must leave the
 * image as it was.
 */
#include "pixels/CoveragePathFill.h"

#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QPen>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace nilt {
namespace {

// Each step turns by 144 degrees, so the line goes to every second point and crosses itself. The
// middle is thereby enclosed twice, which makes the fill rule visible: even-odd leaves it empty,
// winding fills it. As y grows downwards, star({32, 32}, 28) starts at its top point, (32, 4).
QPainterPath star(QPointF centre, double radius)
{
    QPainterPath path;
    for (int i = 0; i < 5; ++i) {
        const double angle = -M_PI / 2 + i * 4 * M_PI / 5;
        const QPointF point = centre + radius * QPointF(std::cos(angle), std::sin(angle));
        if (i == 0)
            path.moveTo(point);
        else
            path.lineTo(point);
    }
    path.closeSubpath();
    return path;
}

QPainterPath ellipse(QRectF rect)
{
    QPainterPath path;
    path.addEllipse(rect);
    return path;
}

// Pixels that differ from their neighbours in colour and in alpha, some
// clear and some opaque, for the fills over what an image already holds.
QImage background(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    std::uint32_t state = 7;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // Columns divisible by 7 are clear, even those like 0 and 35 that 5 divides too; other
            // multiples of 5 are opaque, and the rest take alpha from the state's top byte.
            const std::uint32_t alpha = x % 7 == 0 ? 0 : x % 5 == 0 ? 255 : state >> 24;
            // The remainder keeps the value, and the channels made from it, at or below alpha, as
            // premultiplied pixels require: alpha 200 and value 150 give 150, 50 and 75.
            const std::uint32_t value = alpha == 0 ? 0 : (state >> 8) % (alpha + 1);
            row[x] = alpha << 24 | value << 16 | (alpha - value) << 8 | value / 2;
        }
    }
    return image;
}

struct Case {
    std::string name;
    std::function<QPainterPath()> path;
    QTransform transform;
    QColor color;
    QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    bool overPixels = false;
};

std::vector<Case> cases()
{
    const QColor green(10, 200, 30);
    return {
        {"ellipse",
         [] {
             return ellipse({0, 0, 60, 60});
         },
         {},
         green},
        {"ellipse between pixels",
         [] {
             return ellipse({0.5, 0.3, 41.7, 23.2});
         },
         {},
         green},
        {"thin ellipse",
         [] {
             // From 10 to 10.6 the ellipse stays inside one pixel row, so no pixel is wholly
             // covered.
             return ellipse({3.2, 10, 50, 0.6});
         },
         {},
         green},
        {"tiny ellipse",
         [] {
             // Smaller than a pixel yet spread over four: it runs from 20.3 to 21.1 across and
             // from 20.6 to 21.3 down, crossing 21 both ways.
             return ellipse({20.3, 20.6, 0.8, 0.7});
         },
         {},
         green},
        {"ellipse past every side",
         [] {
             return ellipse({-17.5, -9.25, 95, 80});
         },
         {},
         green},
        {"rounded rectangle",
         [] {
             QPainterPath path;
             path.addRoundedRect(QRectF(2.25, 3.5, 50, 40.5), 9, 6);
             return path;
         },
         {},
         green},
        {"rectangle at whole pixels",
         [] {
             QPainterPath path;
             path.addRect(QRectF(4, 5, 30, 20));
             return path;
         },
         {},
         green},
        {"star, even-odd",
         [] {
             return star({32, 32}, 28);
         },
         {},
         green},
        {"star, winding",
         [] {
             QPainterPath path = star({32, 32}, 28);
             path.setFillRule(Qt::WindingFill);
             return path;
         },
         {},
         green},
        {"two overlapping ellipses, even-odd",
         [] {
             QPainterPath path = ellipse({5, 5, 40, 40});
             path.addEllipse(QRectF(20.5, 15.5, 40, 40));
             return path;
         },
         {},
         green},
        {"open curves, closed by the fill",
         [] {
             // Neither subpath returns to its start. Filling closes each with a straight line,
             // here from (50.5, 60.25) to (4, 50) and from (30, 44) to (30, 30).
             QPainterPath path;
             path.moveTo(4, 50);
             path.cubicTo(10, -20, 40, 90, 60, 8);
             path.lineTo(50.5, 60.25);
             path.moveTo(30, 30);
             path.cubicTo(35, 20, 45, 45, 30, 44);
             return path;
         },
         {},
         green},
        {"scaled up",
         [] {
             return ellipse({1, 1, 25, 20});
         },
         QTransform::fromScale(2.4, 2.4), green},
        {"scaled down",
         [] {
             return ellipse({4, 4, 100, 90});
         },
         QTransform::fromScale(0.5, 0.55), green},
        {"turned",
         [] {
             // Qt applies the operation added last first, so points are turned and then moved.
             // Turned alone, the ellipse would have its centre near x = 2 and lose its left half.
             return ellipse({-10, 20, 70, 30});
         },
         QTransform().translate(32, 0).rotate(33), green},
        {"translucent colour",
         [] {
             return ellipse({3, 2, 55, 50});
         },
         {},
         QColor(200, 40, 90, 120)},
        {"over pixels",
         [] {
             return star({30, 34}, 30);
         },
         {},
         QColor(90, 40, 200, 200),
         QImage::Format_ARGB32_Premultiplied,
         true},
        {"over pixels, opaque",
         [] {
             return ellipse({3.5, 2, 55, 50});
         },
         {},
         green,
         QImage::Format_ARGB32_Premultiplied,
         true},
        {"red-first byte order",
         [] {
             return ellipse({3.5, 2.5, 50, 45});
         },
         {},
         QColor(250, 120, 10, 180),
         QImage::Format_RGBA8888_Premultiplied,
         true},
    };
}

// Every byte of the fill against a painter's fill of the same path: the
// same flattening, snapping, rounding and rules make the same bytes.
TEST(CoveragePathFill, FillsAsThePaintersRasterEngineDoes)
{
    for (const Case& c : cases()) {
        // The lambda is called on the spot, as a new QImage has undefined contents until it is
        // filled. The start stays unchanged for the count of drawn bytes below.
        const QImage start = c.overPixels ? background(64, 64, c.format) : [&] {
            QImage clear(64, 64, c.format);
            clear.fill(Qt::transparent);
            return clear;
        }();
        QImage painted = start.copy();
        {
            // The inner block ends the painter before its image is read, so the drawing is
            // complete.
            QPainter painter(&painted);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(c.transform);
            painter.fillPath(c.path(), c.color);
        }
        QImage filled = start.copy();
        ASSERT_TRUE(CoveragePathFill::fill(filled, c.path(), c.transform, c.color)) << c.name;
        int largest = 0;
        int differing = 0;
        int covered = 0;
        for (int y = 0; y < 64; ++y) {
            const uchar* a = painted.constScanLine(y);
            const uchar* b = filled.constScanLine(y);
            const uchar* s = start.constScanLine(y);
            for (int i = 0; i < 64 * 4; ++i) {
                const int difference = std::abs(int(a[i]) - int(b[i]));
                largest = std::max(largest, difference);
                differing += difference != 0;
                // Counts the bytes the painter changed. Without it, a shape that missed the image
                // would pass by comparing two untouched images.
                covered += a[i] != s[i];
            }
        }
        EXPECT_EQ(largest, 0) << c.name << ": " << differing << " bytes differ";
        EXPECT_GT(covered, 0) << c.name << ": the painter drew nothing to compare";
    }
}

// Rows laid from the runs, whole and in part, hold the fill's bytes of a
// clear image, and each row's reach is where it holds anything, its
// opaque run the longest run of opaque pixels.
TEST(CoveragePathFill, RowsHoldTheFillsBytes)
{
    for (const Case& c : cases()) {
        if (c.overPixels)
            continue;
        QImage filled(64, 64, c.format);
        filled.fill(Qt::transparent);
        ASSERT_TRUE(CoveragePathFill::fill(filled, c.path(), c.transform, c.color)) << c.name;
        const auto rows = CoveragePathFill::CoverageRows::of(c.path(), c.transform, c.color, filled.size(), c.format);
        ASSERT_TRUE(rows) << c.name;
        // Not cleared between calls, so layRow must write clear pixels as well as covered ones, or
        // leftovers of the previous row show in the comparison.
        std::vector<std::uint32_t> laid(64);
        // Starts one row above the image and ends one below; there expected is null and layRow has
        // to give zeros.
        for (int y = -1; y <= 64; ++y) {
            const auto* expected =
                y >= 0 && y < 64 ? reinterpret_cast<const std::uint32_t*>(filled.constScanLine(y)) : nullptr;
            rows->layRow(y, 0, 64, laid.data());
            for (int x = 0; x < 64; ++x)
                ASSERT_EQ(laid[std::size_t(x)], expected ? expected[x] : 0u) << c.name << " at " << x << ", " << y;
            // A piece is laid from the start of the buffer: column 13 goes to laid[0] and column
            // 39 to laid[26].
            rows->layRow(y, 13, 40, laid.data());
            for (int x = 13; x < 40; ++x)
                ASSERT_EQ(laid[std::size_t(x - 13)], expected ? expected[x] : 0u) << c.name << " at " << x << ", " << y;
            if (!expected)
                continue;
            int first = 64, end = 0, longest = 0, run = 0;
            for (int x = 0; x < 64; ++x) {
                // A premultiplied pixel with zero alpha is zero in every channel, so testing the
                // whole word finds the clear ones. The end is one past the last pixel found.
                if (expected[x] != 0) {
                    first = std::min(first, x);
                    end = x + 1;
                }
                // Anything below full alpha breaks the run: 255, 255, 90, 255 count 1, 2, 0, 1 and
                // leave the longest at 2.
                run = expected[x] >> 24 == 255 ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            const auto reach = rows->reachOf(y);
            if (end == 0) {
                EXPECT_EQ(reach.first, reach.end) << c.name << " row " << y;
                continue;
            }
            EXPECT_EQ(reach.first, first) << c.name << " row " << y;
            EXPECT_EQ(reach.end, end) << c.name << " row " << y;
            // A hole can leave two opaque runs of equal length in a row, so only the length is
            // compared, and the loop below checks that the run named is opaque.
            EXPECT_EQ(reach.opaqueEnd - reach.opaqueFirst, longest) << c.name << " row " << y;
            for (int x = reach.opaqueFirst; x < reach.opaqueEnd; ++x)
                EXPECT_EQ(expected[x] >> 24, 255u) << c.name << " at " << x << ", " << y;
        }
    }
}

// Written over whatever an image holds, the fill alone is the fill of a
// clear image, and the spans it tells are those a search of its rows finds.
TEST(CoveragePathFill, FillsAloneOverAnyBytesAndTellsTheSpans)
{
    for (const Case& c : cases()) {
        if (c.overPixels)
            continue;
        QImage expected(64, 64, c.format);
        expected.fill(Qt::transparent);
        ASSERT_TRUE(CoveragePathFill::fill(expected, c.path(), c.transform, c.color)) << c.name;
        // The flag tells fillAlone whether the image is clear already, so it is true only when the
        // pixels have been cleared. Otherwise noise lies beneath, which has to vanish around the
        // shape as well as in it.
        for (const bool clear : {false, true}) {
            QImage filled = clear ? expected.copy() : background(64, 64, c.format);
            if (clear)
                filled.fill(Qt::transparent);
            ImageRowSpans::Spans spans;
            ASSERT_TRUE(CoveragePathFill::fillAlone(filled, c.path(), c.transform, c.color, clear, spans)) << c.name;
            EXPECT_EQ(filled, expected) << c.name << (clear ? ", clear before" : ", over other bytes");
            ASSERT_EQ(spans.size(), 64u) << c.name;
            for (int y = 0; y < 64; ++y) {
                const ImageRowSpans::Span found = ImageRowSpans::ofRow(expected.constScanLine(y), 64, true);
                const ImageRowSpans::Span& told = spans[std::size_t(y)];
                // All four bounds must agree, so the opaque run has to be the same one and not
                // merely as long, unlike in the check of reachOf.
                EXPECT_TRUE(told.first == found.first && told.end == found.end && told.opaqueFirst == found.opaqueFirst
                            && told.opaqueEnd == found.opaqueEnd)
                    << c.name << " row " << y << ": told " << told.first << "-" << told.end << " opaque "
                    << told.opaqueFirst << "-" << told.opaqueEnd << ", found " << found.first << "-" << found.end
                    << " opaque " << found.opaqueFirst << "-" << found.opaqueEnd;
            }
        }
    }
}

// A pen wider than a device pixel is stroked as the outline of its stroke
// filled, winding: so filled here, the painter's stroke, byte for byte.
TEST(CoveragePathFill, FillsAWidePensStrokeAsThePainterStrokesIt)
{
    // Left open so that the caps show at its ends; on closed shapes a cap matters only where
    // dashes end.
    QPainterPath open;
    open.moveTo(4, 40);
    open.cubicTo(14, -10, 40, 80, 60, 8);
    open.lineTo(45.5, 58.25);
    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(6.5, 5.25, 48, 40), 9, 9);
    const struct {
        const char* name;
        QPainterPath path;
        double width;
        Qt::PenJoinStyle join;
        Qt::PenCapStyle cap;
        bool dashed;
        QTransform transform;
    } cases[] = {
        {"ellipse, just over a pixel", ellipse({5.5, 4, 50, 40}), 1.01, Qt::SvgMiterJoin, Qt::FlatCap, false, {}},
        {"ellipse, three pixels", ellipse({5.5, 4, 50, 40}), 3, Qt::SvgMiterJoin, Qt::FlatCap, false, {}},
        {"rounded rectangle, between pixels", rounded, 2.5, Qt::RoundJoin, Qt::FlatCap, false,
         QTransform::fromTranslate(0.25, 0.5)},
        {"open curve, bevelled, round caps", open, 4, Qt::BevelJoin, Qt::RoundCap, false, {}},
        {"open curve, mitred, square caps", open, 6, Qt::SvgMiterJoin, Qt::SquareCap, false, {}},
        {"dashed star", star({32, 32}, 26), 2, Qt::SvgMiterJoin, Qt::FlatCap, true, {}},
        {"scaled a little", ellipse({3, 3, 55, 50}), 2, Qt::SvgMiterJoin, Qt::FlatCap, false,
         QTransform::fromScale(1.0025, 1.004)},
    };
    for (const auto& c : cases) {
        // At alpha 230, overlapping parts of the outline blended twice would come out denser than
        // the painter's stroke.
        QPen pen(QColor(30, 90, 200, 230), c.width);
        pen.setJoinStyle(c.join);
        pen.setCapStyle(c.cap);
        // Dash lengths count in pen widths: at width 2 this gives dashes of 6 and gaps of 4.
        if (c.dashed)
            pen.setDashPattern({3, 2});
        QImage stroked(64, 64, QImage::Format_ARGB32_Premultiplied);
        stroked.fill(Qt::transparent);
        QImage filled = stroked.copy();
        {
            QPainter painter(&stroked);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setTransform(c.transform);
            painter.strokePath(c.path, pen);
        }
        // Takes width, join, cap and dashes from the pen and builds the outline in the path's own
        // units; the transform applies only when it is filled. A width of 2 scaled by 1.0025 and
        // 1.004 becomes 2.005 across and 2.008 down.
        QPainterPathStroker stroker(pen);
        ASSERT_TRUE(CoveragePathFill::fill(filled, stroker.createStroke(c.path), c.transform, pen.color())) << c.name;
        EXPECT_EQ(filled, stroked) << c.name;
    }
}

// A few pixels of a shape filled on their own, the path moved by whole
// pixels, are those pixels of the whole: what is read under a pointer is
// what the picture shows, whichever side of the small image an edge
// enters by.
TEST(CoveragePathFill, FillsAPieceAsTheWholeHoldsIt)
{
    const QColor color(200, 50, 20);
    for (const QPainterPath& path : {ellipse({3.3, 2.7, 290.6, 250.2}), star({150, 140}, 133)}) {
        QImage whole(300, 300, QImage::Format_RGBA8888_Premultiplied);
        whole.fill(Qt::transparent);
        ASSERT_TRUE(CoveragePathFill::fill(whole, path, {}, color));
        // On the ellipse, the first three pieces lie on its left, top and right edges and the
        // fifth on its bottom one. Row 0 lies above both shapes, so that piece must stay clear
        // while the fill still returns true.
        for (const QRect piece : {QRect(3, 120, 1, 1), QRect(150, 2, 1, 1), QRect(292, 131, 2, 3), QRect(40, 40, 9, 7),
                                  QRect(146, 251, 13, 3), QRect(0, 0, 300, 1), QRect(60, 22, 1, 60)}) {
            QImage part(piece.size(), QImage::Format_RGBA8888_Premultiplied);
            part.fill(Qt::transparent);
            // Moving by the negated corner brings the piece's first pixel to (0, 0). Whole steps
            // leave the fractions of the outline's coordinates alone, and with them each pixel's
            // coverage.
            ASSERT_TRUE(CoveragePathFill::fill(part, path, QTransform::fromTranslate(-piece.x(), -piece.y()), color));
            EXPECT_EQ(part, whole.copy(piece))
                << piece.x() << ", " << piece.y() << " " << piece.width() << " x " << piece.height();
        }
    }
}

// A false result leaves the shape to the caller, who can still have a painter draw it, so no
// refused call may have written a pixel.
TEST(CoveragePathFill, LeavesToThePainterWhatItDoesNotFill)
{
    const QPainterPath path = ellipse({2, 2, 20, 20});
    const QColor color(10, 20, 30);
    QImage grey(32, 32, QImage::Format_Grayscale8);
    grey.fill(0);
    EXPECT_FALSE(CoveragePathFill::fill(grey, path, {}, color));
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QImage before = image.copy();
    QTransform perspective;
    // The third entry makes the divisor 1 + 0.001 x, or 1.02 at x = 20, so the transform is no
    // longer affine.
    perspective.setMatrix(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
    EXPECT_FALSE(CoveragePathFill::fill(image, path, perspective, color));
    EXPECT_FALSE(CoveragePathFill::fill(image, path, QTransform::fromScale(1e300, 1e300), color));
    QPainterPath far;
    // Runs from -3000000 to 10 and so covers the image's first ten columns: it is refused although
    // part of it is in sight.
    far.addRect(QRectF(-3e6, 2, 3e6 + 10, 10));
    EXPECT_FALSE(CoveragePathFill::fill(image, far, {}, color));
    ImageRowSpans::Spans spans;
    EXPECT_FALSE(CoveragePathFill::fillAlone(image, path, perspective, color, false, spans));
    EXPECT_FALSE(CoveragePathFill::fillAlone(image, far, {}, color, false, spans));
    EXPECT_EQ(image, before);
    // Outside the image there is nothing to draw, and nothing is drawn.
    EXPECT_TRUE(CoveragePathFill::fill(image, ellipse({40, 40, 20, 20}), {}, color));
    // True means the path was dealt with, drawn or not. This ellipse ends at x = -10, left of the
    // image; the one above starts at 40, beyond its 32 pixels.
    EXPECT_TRUE(CoveragePathFill::fill(image, ellipse({-30, 5, 20, 20}), {}, color));
    EXPECT_EQ(image, before);
}

} // namespace
} // namespace nilt
