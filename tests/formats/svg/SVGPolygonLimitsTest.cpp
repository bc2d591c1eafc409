// Large SVG polygons and paths: the non-zero fill check, and the longest
// outline that is taken.
#include "formats/svg/NiltEditableSVGDocumentImport.h"
#include "formats/svg/NiltEditableSVGImporter.h"
#include "formats/svg/SVGSimplePolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace nilt {
namespace {

using Verdict = SVGSimplePolygon::Verdict;

// `count` corners on a circle: simple, every edge short.
std::vector<QPointF> circle(int count, double radius = 1000)
{
    std::vector<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const double angle = 2 * std::numbers::pi * i / count;
        points.emplace_back(radius + radius * std::cos(angle), radius + radius * std::sin(angle));
    }
    return points;
}

// A star of `spikes` points: simple, but every edge runs from the middle to
// the rim, so all of them share the middle cells.
std::vector<QPointF> star(int spikes)
{
    std::vector<QPointF> points;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double angle = std::numbers::pi * i / spikes;
        const double radius = i % 2 == 0 ? 1000 : 1;
        points.emplace_back(1000 + radius * std::cos(angle), 1000 + radius * std::sin(angle));
    }
    return points;
}

TEST(SVGSimplePolygon, SimplePolygonsOfAnySizeAreToldFromCrossingOnes)
{
    std::vector<QPointF> large = circle(60000);
    std::vector<QPointF> crossed = large;
    std::swap(crossed[30000], crossed[30001]); // a tiny bow tie far along
    std::vector<QPointF> repeated = large;
    repeated[40000] = repeated[10];
    const struct {
        const char* what;
        std::vector<QPointF> points;
        Verdict verdict;
    } cases[] = {
        {"triangle", {{0, 0}, {10, 0}, {0, 10}}, Verdict::simple},
        {"bow tie", {{0, 0}, {10, 10}, {10, 0}, {0, 10}}, Verdict::notSimple},
        {"corner on another edge", {{0, 0}, {10, 0}, {10, 10}, {5, 0}}, Verdict::notSimple},
        {"repeated corner", {{0, 0}, {10, 0}, {0, 0}, {0, 10}}, Verdict::notSimple},
        {"two corners", {{0, 0}, {10, 0}}, Verdict::notSimple},
        // The tops of a U lie in one line, yet touch nothing.
        {"U", {{0, 0}, {30, 0}, {30, 30}, {20, 30}, {20, 10}, {10, 10}, {10, 30}, {0, 30}}, Verdict::simple},
        {"60000 corners", large, Verdict::simple},
        {"60000 corners, two swapped", crossed, Verdict::notSimple},
        {"60000 corners, one repeated", repeated, Verdict::notSimple},
        {"a star compared pair by pair", star(1400), Verdict::simple},
        {"a star too crowded to check", star(30000), Verdict::tooComplex},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SVGSimplePolygon::check(c.points), c.verdict) << c.what;
}

QByteArray polygonFile(const std::vector<QPointF>& points)
{
    QByteArray text = "<svg><polygon points='";
    for (const QPointF& p : points)
        text += QByteArray::number(p.x(), 'f', 3) + ',' + QByteArray::number(p.y(), 'f', 3) + ' ';
    return text + "'/></svg>";
}

TEST(SVGSimplePolygon, ALargeNonZeroPolygonImportsAndAnOverlongPathIsRefused)
{
    const auto imported = NiltEditableSVGImporter::importDocument(polygonFile(circle(60000, 4000)));
    ASSERT_TRUE(imported);
    EXPECT_EQ(imported->content.pathAnchors.size(), 60000u);

    // Edges back and forth across a 16000-pixel layer: plain and dashed,
    // each redraw would take seconds; a few such edges draw in a moment.
    const auto zigzag = [](int crossings, const char* dash) {
        QByteArray text = "<svg><path fill='none' stroke='black' " + QByteArray(dash) + " d='M0 0";
        for (int i = 1; i <= crossings; ++i)
            text += (i % 2 ? " L16000 " : " L0 ") + QByteArray::number(i % 1000);
        return text + "'/></svg>";
    };
    const int overlong = int(NiltEditableSVGImporter::maximumPathLength / 16000) + 1;
    for (const char* dash : {"", "stroke-dasharray='5'"}) {
        EXPECT_FALSE(NiltEditableSVGImporter::importDocument(zigzag(overlong, dash))) << dash;
        EXPECT_TRUE(NiltEditableSVGImporter::importDocument(zigzag(4, dash))) << dash;
    }
}

// A scribble of many short strokes: far under the length bound, yet the
// rasteriser walks the crowded rows again for every edge.
QByteArray scribbleFile(int segments, int box)
{
    QByteArray text = "<svg><path fill='none' stroke='black' stroke-width='2' d='M" + QByteArray::number(box / 2) + ' '
                      + QByteArray::number(box / 2);
    unsigned seed = 1;
    const auto next = [&seed] {
        seed = seed * 1103515245 + 12345;
        return int((seed >> 16) % 31) - 15;
    };
    for (int i = 0; i < segments; ++i) {
        const int dx = next();
        const int dy = next();
        text += " l" + QByteArray::number(dx) + ' ' + QByteArray::number(dy);
    }
    return text + "'/></svg>";
}

TEST(SVGPathDrawingCost, ACrowdedScribbleIsRefusedAndASparseOneImports)
{
    const QByteArray crowded = scribbleFile(220000, 1000);
    ASSERT_LE(crowded.size(), NiltEditableSVGImporter::maximumInputByteCount);
    EXPECT_FALSE(NiltEditableSVGImporter::importDocument(crowded));
    const auto sparse = NiltEditableSVGImporter::importDocument(scribbleFile(2000, 1000));
    ASSERT_TRUE(sparse);
    EXPECT_LE(NiltEditableSVGImporter::pathDrawingCost(sparse->content, sparse->layerFrame().size()),
              NiltEditableSVGImporter::maximumPathDrawingCost);
}

} // namespace
} // namespace nilt
