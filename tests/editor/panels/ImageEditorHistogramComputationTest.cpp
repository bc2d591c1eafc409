// The histogram's sample of a large image, made whole or made again only
// where the image changed: both give the same pixels, so the summary after
// an edit is the one a fresh count gives.
#include "editor/panels/ImageEditorHistogramComputation.h"
#include "platform/PlatformImage.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Pixels that differ from their neighbours, some of them transparent.
QImage noisy(QSize size, int seed)
{
    QImage image(size, workingFormat);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int v = (x * 37 + y * 91 + seed * 13) % 251;
            image.setPixelColor(x, y, QColor::fromRgb(v, (v * 7) % 256, (v * 3 + y) % 256, (x + seed) % 5 ? 255 : v));
        }
    }
    return image;
}

TEST(ImageEditorHistogramComputation, ASampleMadeAgainWhereTheImageChangedIsTheSampleOfTheChangedImage)
{
    // Blocks of uneven sizes (300 / 128) and of whole ones (512 / 128).
    for (const QSize size : {QSize(300, 211), QSize(512, 512)}) {
        const QRect cases[] = {
            {0, 0, 1, 1}, // one corner pixel
            {size.width() - 3, size.height() - 2, 3, 2}, // the far corner
            {40, 17, 61, 23}, // across block bounds
            {-20, 100, 60, 5}, // partly outside
            {0, 0, size.width(), size.height()}, // everything
        };
        for (const QRect& changed : cases) {
            SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height() << " at " << changed.x() << ","
                                            << changed.y() << " " << changed.width() << "x" << changed.height());
            QImage image = noisy(size, 1);
            QImage sample = ImageEditorHistogram::sampled(image);
            ASSERT_EQ(std::max(sample.width(), sample.height()), ImageEditorHistogram::defaultMaximumSampleDimension);
            const QImage changedPixels = noisy(size, 2);
            QPainter painter(&image);
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(changed, changedPixels, changed);
            painter.end();

            ImageEditorHistogram::resample(sample, image, changed);
            const QImage fresh = ImageEditorHistogram::sampled(image);
            EXPECT_EQ(sample, fresh);
            EXPECT_EQ(ImageEditorHistogram::summarize(sample), ImageEditorHistogram::compute(image));
        }
    }
}

} // namespace
} // namespace nilt
