// The document grid's picture against the painter's own stroke of the same
// lines, which the canvas drew before: thin pens and wide, at fractional
// places, crossing, packed closer than a pixel, and cut where the span ends.
#include "canvas/ImageEditorDocumentGridPicture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace nilt {
namespace {

using Strokes = ImageEditorDocumentGridPicture::Strokes;

// Both sides start from this same opaque picture, so the pixels can be compared as plain colours
// without regard to alpha.
QImage background()
{
    QImage image(48, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(70, 80, 90));
    return image;
}

// The lines of one Strokes go into a single path and are filled once, so their opacity is not
// doubled where they cross. A second Strokes is a stroke of its own and blends over the first.
QImage stroked(const QRectF& span, const std::vector<Strokes>& strokes)
{
    QImage image = background();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (const Strokes& each : strokes) {
        QPainterPath path;
        for (const double x : each.xs) {
            path.moveTo(x, span.top());
            path.lineTo(x, span.bottom());
        }
        for (const double y : each.ys) {
            path.moveTo(span.left(), y);
            path.lineTo(span.right(), y);
        }
        QPen pen(QColor::fromRgbF(1, 1, 1, float(each.opacity)), each.width);
        // The default cap is square and would run half the pen's width past the span at both ends.
        pen.setCapStyle(Qt::FlatCap);
        painter.strokePath(path, pen);
    }
    return image;
}

QImage pictured(const QRectF& span, const std::vector<Strokes>& strokes)
{
    QImage image = background();
    const ImageEditorDocumentGridPicture::Picture picture =
        ImageEditorDocumentGridPicture::make(span, strokes, image.rect());
    QPainter painter(&image);
    // A null image means there is nothing to draw, and the plain background is then what gets
    // compared.
    if (!picture.image.isNull())
        painter.drawImage(picture.origin, picture.image);
    return image;
}

TEST(DocumentGridPicture, DrawsTheLinesAsThePainterStrokesThem)
{
    // A Strokes lists its xs, its ys, the pen width in pixels and the opacity, in that order.
    const struct {
        const char* name;
        QRectF span;
        std::vector<Strokes> strokes;
    } cases[] = {
        {"thin lines between pixels and on them",
         QRectF(2, 3, 40, 30),
         {{{4.0, 10.5, 17.25, 30.8}, {6.0, 12.5, 20.7}, 0.55, 0.18}}},
        {"minor and major lines crossing",
         QRectF(1.5, 2.25, 44, 33.5),
         {{{5.3, 13.7, 22.1}, {7.9, 16.3}, 0.55, 0.18}, {{9.5, 26.4}, {11.2, 24.9}, 0.85, 0.34}}},
        {"wider than a pixel (a sharper screen)",
         QRectF(0.5, 1, 46, 36.5),
         {{{6.2, 14.0, 21.75}, {8.4, 19.5}, 1.1, 0.18}, {{30.3}, {27.6}, 1.7, 0.34}}},
        {"closer together than a pixel", QRectF(3, 3, 40, 30), {{{10.0, 10.6, 11.2, 11.8}, {}, 0.55, 0.18}}},
        {"ends inside pixels", QRectF(4.3, 5.6, 31.4, 20.2), {{{8.0, 20.5}, {10.0, 18.3}, 0.85, 0.34}}},
    };
    for (const auto& c : cases) {
        const QImage expected = stroked(c.span, c.strokes);
        const QImage got = pictured(c.span, c.strokes);
        int worst = 0;
        QPoint at;
        for (int y = 0; y < expected.height(); ++y) {
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb e = expected.pixel(x, y);
                const QRgb g = got.pixel(x, y);
                const int difference = std::max(
                    {std::abs(qRed(e) - qRed(g)), std::abs(qGreen(e) - qGreen(g)), std::abs(qBlue(e) - qBlue(g))});
                if (difference > worst) {
                    worst = difference;
                    at = QPoint(x, y);
                }
            }
        }
        EXPECT_LE(worst, 3) << c.name << ": at (" << at.x() << ", " << at.y() << ") stroked "
                            << qRed(expected.pixel(at)) << ", pictured " << qRed(got.pixel(at));
    }
}

TEST(DocumentGridPicture, IsCutToTheBoundsAndEmptyWithoutASpan)
{
    // The line at 60 is inside the span but beyond the bounds, which end at 30. The span covers
    // the bounds on all sides, so the picture takes exactly their place and size.
    const std::vector<Strokes> strokes = {{{5.0, 60.0}, {4.0}, 0.55, 0.18}};
    const ImageEditorDocumentGridPicture::Picture cut =
        ImageEditorDocumentGridPicture::make(QRectF(-20, -10, 100, 50), strokes, QRect(0, 0, 30, 20));
    EXPECT_EQ(cut.origin, QPoint(0, 0));
    EXPECT_EQ(cut.image.size(), QSize(30, 20));

    EXPECT_TRUE(ImageEditorDocumentGridPicture::make(QRectF(), strokes, QRect(0, 0, 30, 20)).image.isNull());
    // This span starts at (40, 30), past the right edge at 30 and the bottom edge at 20, so it
    // shares nothing with the bounds.
    EXPECT_TRUE(
        ImageEditorDocumentGridPicture::make(QRectF(40, 30, 10, 10), strokes, QRect(0, 0, 30, 20)).image.isNull());
}

} // namespace
} // namespace nilt
