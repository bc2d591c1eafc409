/*
 * Checks how slices and hotspots follow their canvas when it is resized, scaled, flipped or
 * turned. The functions return a moved copy or an error, and a canvas resize can also succeed with
 * no value, when the item no longer touches the canvas. Slices are held to stricter rules than
 * hotspots: they must lie on the current canvas and their export presets must be valid before and
 * after the change. Several tests feed two faults at once to pin down which one is reported.
 */
#include "DocumentTestSupport.h"
#include "document/ImageEditorSliceTransforms.h"
#include "platform/RectMath.h"

#include <gtest/gtest.h>

#include <limits>

namespace nilt {
namespace {

using Constraint = ImageEditorSliceExportConstraint;
using Format = ImageEditorExportFormat;
using Preset = ImageEditorSliceExportPreset;
using Transform = ImageEditorCanvasOrthogonalTransform;

// NaN stands in for unusable input as an offset, a canvas side and a frame coordinate.
constexpr double sliceTransformsNan = std::numeric_limits<double>::quiet_NaN();

// With the default argument the slice ends up with no preset list, because its constructor turns
// an empty list into an absent one. Each call makes a new id, so compare frames, not whole slices,
// across calls.
ImageEditorSlice slice(QRectF frame, std::vector<Preset> presets = {})
{
    return ImageEditorSlice(QUuid::createUuid(), QStringLiteral("s"), frame, std::move(presets));
}

ImageEditorHotspot hotspot(QRectF frame)
{
    return {QUuid::createUuid(), QStringLiteral("h"), frame, QStringLiteral("https://example.com")};
}

::testing::AssertionResult hasFrame(const ImageEditorSlice& s, QRectF expected)
{
    // The failure message carries the actual frame, which a bare boolean check would not show.
    if (RectMath::equal(s.frame, expected))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "frame (" << s.frame.x() << ", " << s.frame.y() << ", " << s.frame.width()
                                         << ", " << s.frame.height() << ")";
}

// The result has two layers: the outer one holds an error or success, the inner one is empty when
// the slice has fallen off the new canvas.
TEST(SliceTransforms, CanvasResize)
{
    const QSizeF old(100, 100);
    struct Case {
        QRectF frame;
        QSizeF newCanvas;
        double offset;
        std::optional<QRectF> frameAfter;
    };
    // A frame from 40 to 60 on a canvas of 50 keeps 10 points, while one starting at 50 only
    // touches the edge and is lost. In the last case 10 to 15.5 widens to 10 to 16, giving 6
    // points, and the offset then moves it to 20.
    const Case cases[] = {
        {QRectF(60, 60, 20, 20), {50, 50}, 0, std::nullopt},
        {QRectF(40, 40, 20, 20), {50, 50}, 0, QRectF(40, 40, 10, 10)},
        {QRectF(50, 0, 10, 10), {50, 50}, 0, std::nullopt},
        {QRectF(10, 10, 5.5, 5.5), {120, 120}, 10, QRectF(20, 20, 6, 6)},
    };
    for (const Case& c : cases) {
        const auto result = resizedForCanvas(slice(c.frame), c.offset, c.offset, old, c.newCanvas);
        ASSERT_TRUE(result) << c.frame.x();
        ASSERT_EQ(result->has_value(), c.frameAfter.has_value()) << c.frame.x();
        if (*result) {
            EXPECT_TRUE(hasFrame(**result, *c.frameAfter));
        }
    }
    // On the old canvas the preset's scale is 100 / 40 = 2.5 and valid. Resizing refuses a preset
    // that stops working instead of dropping it as sanitized() would, so no export setting is lost
    // unnoticed.
    const auto clippedPreset = resizedForCanvas(
        slice(QRectF(0, 0, 40, 10), {Preset(u"", Format::png, Constraint::width, 100)}), 0, 0, old, {20, 20});
    EXPECT_EQ(clippedPreset, std::unexpected(ImageEditorSliceCanvasResizeError::invalidExportPreset))
        << "clipped to 20 wide, the preset's scale is 5";
    EXPECT_EQ(resizedForCanvas(slice(QRectF(0, 0, 10, 10)), sliceTransformsNan, 0, old, old),
              std::unexpected(ImageEditorSliceCanvasResizeError::invalidGeometry));
}

TEST(SliceTransforms, ImageResize)
{
    // Halved, x runs from 5 to 12.5 and y from 5.5 to 13. Widening both to whole points gives 5 to
    // 13, hence 8 by 8.
    const auto scaled = scaledForImageResize(slice(QRectF(10, 11, 15, 15)), 0.5, 0.5, {200, 100}, {100, 50});
    ASSERT_TRUE(scaled);
    EXPECT_TRUE(hasFrame(*scaled, QRectF(5, 5, 8, 8)));

    const auto withPreset = slice(QRectF(0, 0, 50, 10), {Preset(u"", Format::png, Constraint::width, 100)});
    const auto half = scaledForImageResize(withPreset, 0.5, 0.5, {100, 100}, {50, 50});
    ASSERT_TRUE(half);
    // The preset asks for a fixed width of 100, so halving the frame to 25 doubles its scale from
    // 2 to 4, exactly the upper limit.
    EXPECT_EQ((*half->exportPresets)[0].exportScale(half->frame), 4.0);
    // A third of 50 is about 16.7, widened to 17, and 100 / 17 is about 5.9, above the limit of 4.
    EXPECT_EQ(scaledForImageResize(withPreset, 1.0 / 3, 1.0 / 3, {100, 100}, {34, 34}),
              std::unexpected(ImageEditorSliceImageSizeScalingError::invalidGeometry))
        << "a preset broken by the new size refuses as geometry";
    EXPECT_EQ(scaledForImageResize(withPreset, 0, 1, {100, 100}, {100, 100}),
              std::unexpected(ImageEditorSliceImageSizeScalingError::invalidGeometry));
}

// Even a change that moves nothing refuses a slice with too many presets or an unsupported format.
// Sanitising, by contrast, would keep the first sixteen and drop the webp one.
TEST(SliceTransforms, PresetsAreCheckedBeforeAnything)
{
    const std::vector<Preset> seventeen(17, Preset(u"", Format::png, Constraint::scale, 1));
    const std::vector<Preset> webp{Preset(u"", Format::webp, Constraint::scale, 1)};
    for (const auto& presets : {seventeen, webp}) {
        const auto s = slice(QRectF(0, 0, 10, 10), presets);
        EXPECT_EQ(scaledForImageResize(s, 1, 1, {100, 100}, {100, 100}),
                  std::unexpected(ImageEditorSliceImageSizeScalingError::invalidExportPreset));
        EXPECT_EQ(resizedForCanvas(s, 0, 0, {100, 100}, {100, 100}),
                  std::unexpected(ImageEditorSliceCanvasResizeError::invalidExportPreset));
        // The failure type wraps either a slice error or a hotspot error, so the expected value
        // names the slice kind explicitly.
        EXPECT_EQ(orthogonallyTransformed(s, Transform::rotate180, {100, 100}),
                  std::unexpected(ImageEditorSliceOrthogonalTransformFailure(
                      ImageEditorSliceOrthogonalTransformError::invalidExportPreset)));
    }
    // A frame that fails the current-clip step is reported as geometry.
    const auto outside = slice(QRectF(500, 0, 10, 10), seventeen);
    EXPECT_EQ(resizedForCanvas(outside, 0, 0, {100, 100}, {100, 100}),
              std::unexpected(ImageEditorSliceCanvasResizeError::invalidGeometry));
}

TEST(SliceTransforms, OrthogonalTransforms)
{
    const QSizeF canvas(100, 50);
    struct Case {
        Transform transform;
        QRectF expected;
    };
    // The canvas is 100 by 50. Clockwise, the new x is 50 - 5 - 10 = 35 and the new y is the old
    // x, 10. Counterclockwise, the new x is the old y, 5, and the new y is 100 - 10 - 20 = 70.
    // Quarter turns also swap width and height. The flips mirror one axis and the half turn
    // mirrors both.
    const Case cases[] = {
        {Transform::clockwise90, QRectF(35, 10, 10, 20)},   {Transform::counterclockwise90, QRectF(5, 70, 10, 20)},
        {Transform::flipHorizontal, QRectF(70, 5, 20, 10)}, {Transform::flipVertical, QRectF(10, 35, 20, 10)},
        {Transform::rotate180, QRectF(70, 35, 20, 10)},
    };
    for (const Case& c : cases) {
        const auto moved = orthogonallyTransformed(slice(QRectF(10, 5, 20, 10)), c.transform, canvas);
        ASSERT_TRUE(moved) << int(c.transform);
        EXPECT_TRUE(hasFrame(*moved, c.expected)) << int(c.transform);
        const auto spot = orthogonallyTransformed(hotspot(QRectF(10, 5, 20, 10)), c.transform, canvas);
        ASSERT_TRUE(spot);
        EXPECT_TRUE(RectMath::equal(spot->frame, c.expected)) << int(c.transform);
        // The same rectangle given from its opposite corner must land in the same place.
        const auto negative = orthogonallyTransformed(slice(QRectF(30, 15, -20, -10)), c.transform, canvas);
        ASSERT_TRUE(negative);
        EXPECT_TRUE(hasFrame(*negative, c.expected)) << "standardised first";
    }
    EXPECT_EQ(transformedCanvasSize(Transform::clockwise90, canvas), QSizeF(50, 100));
    EXPECT_EQ(transformedCanvasSize(Transform::flipVertical, canvas), canvas);

    // The standardised frame is rotated and then clipped, not the old clip.
    const auto sticking = orthogonallyTransformed(slice(QRectF(90, 0, 20, 10)), Transform::clockwise90, {100, 100});
    ASSERT_TRUE(sticking);
    EXPECT_TRUE(hasFrame(*sticking, QRectF(90, 90, 10, 10)));
}

// Frame and canvas are both unusable for the slice, yet the error is the hotspot kind that stands
// for a bad canvas, so the canvas is checked first. The canvas size alone fails in the same way,
// even for a half turn that would not change it.
TEST(SliceTransforms, UnusableCanvasFailsBeforeTheFrame)
{
    for (const QSizeF canvas : {QSizeF(0, 100), QSizeF(sliceTransformsNan, 100)}) {
        const auto unusableFrame = slice(QRectF(sliceTransformsNan, 0, 1, 1));
        EXPECT_EQ(orthogonallyTransformed(unusableFrame, Transform::clockwise90, canvas),
                  std::unexpected(ImageEditorSliceOrthogonalTransformFailure(
                      ImageEditorHotspotOrthogonalTransformError::invalidGeometry)));
        EXPECT_EQ(orthogonallyTransformed(hotspot(QRectF(0, 0, 1, 1)), Transform::flipVertical, canvas),
                  std::unexpected(ImageEditorHotspotOrthogonalTransformError::invalidGeometry));
        EXPECT_EQ(transformedCanvasSize(Transform::rotate180, canvas),
                  std::unexpected(ImageEditorHotspotOrthogonalTransformError::invalidGeometry));
    }
}

// A hotspot reaching past the canvas cannot be turned, but a resize simply clips it. The hotspot
// overloads for resizing and scaling take only the new canvas, so the old one cannot be checked
// there.
TEST(SliceTransforms, HotspotsAreNotCheckedAgainstTheOldCanvasExceptWhenTurned)
{
    const QSizeF canvas(100, 100);
    const auto sticking = hotspot(QRectF(90, 0, 20, 10));
    EXPECT_EQ(orthogonallyTransformed(sticking, Transform::clockwise90, canvas),
              std::unexpected(ImageEditorHotspotOrthogonalTransformError::invalidGeometry));
    const auto clipped = resizedForCanvas(sticking, 0, 0, canvas);
    ASSERT_TRUE(clipped && *clipped);
    EXPECT_TRUE(RectMath::equal((*clipped)->frame, QRectF(90, 0, 10, 10)));

    const auto outside = hotspot(QRectF(150, 0, 10, 10));
    // The offset brings x from 150 to 50, so starting outside the canvas is no obstacle.
    const auto movedIn = resizedForCanvas(outside, -100, 0, canvas);
    ASSERT_TRUE(movedIn && *movedIn);
    EXPECT_TRUE(RectMath::equal((*movedIn)->frame, QRectF(50, 0, 10, 10)));
    // Ending outside after a resize is a success with no value. Scaling has no such outcome and
    // reports an error instead: half of 150 is 75, beyond the new width of 50.
    const auto stillOut = resizedForCanvas(outside, 0, 0, canvas);
    ASSERT_TRUE(stillOut);
    EXPECT_FALSE(*stillOut);
    EXPECT_EQ(scaledForImageResize(outside, 0.5, 0.5, {50, 50}),
              std::unexpected(ImageEditorHotspotImageSizeScalingError::invalidGeometry));
    // A quarter of the frame runs from 37.5 to 40 across and 0 to 2.5 down, which widens to (37,
    // 0, 3, 3).
    const auto scaledIn = scaledForImageResize(outside, 0.25, 0.25, {50, 50});
    ASSERT_TRUE(scaledIn);
    EXPECT_TRUE(RectMath::equal(scaledIn->frame, QRectF(37, 0, 3, 3)));

    // Slices outside their current canvas block every slice function.
    const auto outsideSlice = slice(QRectF(150, 0, 10, 10));
    // Factors of 1 leave the frame alone, so the error can only come from checking it against the
    // current canvas.
    EXPECT_EQ(scaledForImageResize(outsideSlice, 1, 1, canvas, canvas),
              std::unexpected(ImageEditorSliceImageSizeScalingError::invalidGeometry));
}

} // namespace
} // namespace nilt
