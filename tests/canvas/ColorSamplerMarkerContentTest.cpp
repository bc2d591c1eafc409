/*
 * Checks the readout text and the placement and fading of color sampler markers as plain values,
 * with no canvas view involved.
 */
#include "canvas/ImageEditorColorSamplerMarkerContent.h"
#include "workspace/state/ImageEditorColorSamplerDrag.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

using Marker = ImageEditorColorSamplerMarkerContent;

TEST(ColorSamplerMarkerContent, ReadoutRoundsHalvesUpAndDoesNotClamp)
{
    struct Case {
        std::size_t index;
        RGBAColor color;
        QString text;
    };
    // Indexes count from 0 and labels from 1. Channels are scaled by 255 and rounded: 1.02 gives
    // 260.1 and reads 260, and -0.01 gives -2.55 and reads -3.
    const std::vector<Case> cases{
        {2, {1, 0, 0, 1}, "3  R255 G0 B0 A255"},
        {0, {0, 0, 0, 0.5}, "1  R0 G0 B0 A128"}, // 127.5 rounds up
        {0, {1.02, 0.2, -0.01, 1}, "1  R260 G51 B-3 A255"}, // extended range
    };
    for (const Case& c : cases)
        EXPECT_EQ(Marker::readoutText(c.index, c.color), c.text);
}

TEST(ColorSamplerMarkerContent, ADraggedMarkerFollowsItsDragAndAPendingOneFades)
{
    // Doubling keeps view points distinct from document points, so a result that missed the
    // mapping would show.
    const auto toView = [](QPointF p) { return p * 2; };
    ImageEditorColorSamplerPoint point;
    point.point = QPointF(10, 20);
    ImageEditorColorSamplerPoint other;
    const ImageEditorColorSamplerDrag drag{point.id, QPointF(30, 40)};
    // The drag's point (30, 40) replaces the marker's own and is then mapped to (60, 80).
    EXPECT_EQ(Marker::make(0, point, drag, std::nullopt, toView).center, QPointF(60, 80));
    // A drag of another marker is ignored, so the stored point (10, 20) is mapped instead.
    EXPECT_EQ(
        Marker::make(0, point, ImageEditorColorSamplerDrag{other.id, QPointF(30, 40)}, std::nullopt, toView).center,
        QPointF(20, 40));
    const Marker pending = Marker::make(1, point, std::nullopt, point.id, toView);
    EXPECT_EQ(pending.number, "2");
    EXPECT_EQ(pending.discOpacity(), 0.52);
    EXPECT_EQ(pending.labelOpacity(), 0.56);
    // The label sits 54 to the right of the mapped center (20, 40) and 14 above it.
    EXPECT_EQ(pending.labelCenter(), QPointF(20 + 54, 40 - 14));
    EXPECT_EQ(Marker::make(1, point, std::nullopt, other.id, toView).discOpacity(), 0.92);
}

} // namespace
} // namespace nilt
