/*
 * Checks which colour samplers survive when they are restored from saved points or read again
 * after the composite changes. Both tests put a small grey composite straight into the view
 * model's cache, run the function, and compare the remaining points, ids and colours.
 */
#include "project/ProjectFilesTestSupport.h"

#include "editor/panels/ImageEditorColorSamplerRestore.h"
#include "editor/panels/ImageEditorSampleCaches.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// The same 128 as the fill in coverLeftHalfOnly, so sampled colours can be compared exactly.
const RGBAColor gray = RGBAColor::gray(128 / 255.0);

// The fixture's canvas is 6 x 4; the composite the samplers read is made to
// cover only its left half. Points over the right half read its nearest
// column: a sampler reads the edge again rather than nothing.
void coverLeftHalfOnly(ImageEditorViewModel& viewModel)
{
    QImage half(3, 4, workingFormat);
    half.fill(QColor(128, 128, 128));
    viewModel.cachedCurrentImage = PlatformImage(QSizeF(3, 4), half);
}

std::vector<QPointF> pointsOf(const std::vector<ImageEditorColorSamplerPoint>& samplers)
{
    std::vector<QPointF> points;
    for (const ImageEditorColorSamplerPoint& sampler : samplers)
        points.push_back(sampler.point);
    return points;
}

TEST(ColorSamplerRestore, SkipsPointsWithoutAColourAndFillsFourFromLaterOnes)
{
    test::ProjectFixture fixture;
    coverLeftHalfOnly(fixture.viewModel);
    std::vector<ImageEditorProjectColorSamplerPoint> saved;
    // (-1, 1), (6, 1) and (5, 4) lie off the 6 x 4 canvas, whose right and bottom bounds are
    // exclusive. The next four valid points fill the limit, so (1, 3) is left out although it is
    // valid.
    for (const QPointF& p : {QPointF(-1, 1), QPointF(0, 0), QPointF(6, 1), QPointF(5, 4), QPointF(1, 1), QPointF(2, 2),
                             QPointF(0, 3), QPointF(1, 3)})
        saved.push_back(ImageEditorProjectColorSamplerPoint{QUuid::createUuid(), p});

    restoreColorSamplers(fixture.viewModel, saved, ImageEditorColorSamplerReadoutMode::rgb,
                         ImageEditorColorSamplerSampleSize::threeByThree, ImageEditorColorSamplerSource::composite,
                         false);
    const std::vector<ImageEditorColorSamplerPoint>& restored = fixture.viewModel.colors.colorSamplerPoints.get();
    EXPECT_EQ(pointsOf(restored), (std::vector<QPointF>{QPointF(0, 0), QPointF(1, 1), QPointF(2, 2), QPointF(0, 3)}));
    ASSERT_EQ(restored.size(), 4u);
    // The first survivor is the second saved entry, and it keeps its saved id.
    EXPECT_EQ(restored[0].id, saved[1].id);
    for (const ImageEditorColorSamplerPoint& sampler : restored)
        EXPECT_EQ(sampler.color, gray);
}

TEST(ColorSamplerRestore, ReReadingDropsSamplersThatNoLongerGiveAColour)
{
    test::ProjectFixture fixture;
    // Differs from the grey in every channel but alpha, so a sampler that was not read again shows
    // up.
    const RGBAColor stale{0.25, 0.5, 0.75, 1};
    const std::vector<ImageEditorColorSamplerPoint> placed{
        {QUuid::createUuid(), QPointF(0, 0), stale},
        {QUuid::createUuid(), QPointF(4, 1), stale},
        {QUuid::createUuid(), QPointF(6, 1), stale},
        {QUuid::createUuid(), QPointF(2, 3), stale},
    };
    fixture.viewModel.colors.colorSamplerPoints = placed;
    coverLeftHalfOnly(fixture.viewModel);

    revalidateColorSamplerPoints(fixture.viewModel);
    // A copy, not a reference, because the samplers are revalidated again below.
    const std::vector<ImageEditorColorSamplerPoint> kept = fixture.viewModel.colors.colorSamplerPoints.get();
    ASSERT_EQ(kept.size(), 3u) << "(6, 1) is off the canvas";
    EXPECT_EQ(kept[0].id, placed[0].id);
    // (4, 1) stays although the composite ends at column 2: it is on the canvas, so it reads that
    // last column.
    EXPECT_EQ(kept[1].id, placed[1].id);
    EXPECT_EQ(kept[2].id, placed[3].id);
    for (const ImageEditorColorSamplerPoint& sampler : kept)
        EXPECT_EQ(sampler.color, gray);

    // A composite with no pixels gives no colour anywhere.
    fixture.viewModel.cachedCurrentImage = PlatformImage(QSizeF(6, 4), QImage());
    // All remaining points are still on the canvas, so only the missing pixels can remove them.
    revalidateColorSamplerPoints(fixture.viewModel);
    EXPECT_TRUE(fixture.viewModel.colors.colorSamplerPoints.get().empty());
}

} // namespace
} // namespace nilt
