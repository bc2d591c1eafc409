#include "ArithmeticJpegFiles.h"

#include "platform/ImageCodecs.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace nilt {
namespace {

using test::arithmeticCoded;
using test::ArithmeticCoding;

// Something like a photograph: soft shading, a disc, a chequered patch and
// grain.
QImage shadedScene()
{
    QImage image(227, 149, QImage::Format_RGB32);
    std::mt19937 random(11);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random() % 13) - 6;
            int r = 40 + y + grain, g = 90 + int(60 * std::sin(x / 17.0)) + grain, b = 200 - x / 2 + grain;
            if (const double d = std::hypot(x - 150.0, y - 60.0); d < 40) {
                r = 230 - int(d) + grain;
                g = 180 + grain;
                b = 40;
            }
            if (x > 30 && x < 80 && y > 70 && y < 130)
                r = g = b = (x / 6 + y / 6) % 2 ? 20 : 235;
            image.setPixel(x, y, qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255)));
        }
    }
    return image;
}

// Whole files that end in long runs of likely decisions, whose code ends in
// zero bytes the encoder leaves off: a flat bottom, and an even ramp (a
// tail of like units).
QImage sceneOverWhite()
{
    QImage image = shadedScene();
    for (int y = 60; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(255, 255, 255));
    return image;
}

QImage evenRamp()
{
    QImage image(400, 300, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(x * 255 / 400, y * 255 / 300, 128));
    return image;
}

// Arithmetic-coded data may run into the marker after it, the decoder
// reading zeros from there, so a scan cut short and closed with an end
// marker reads as whole to libjpeg, its missing part decoded from zeros.
// However deep the cut, and wherever the decoder's registers come to rest
// in the zeros, the file is damaged; every whole file opens. (A cut in the
// last few bytes, within the decoder's read-ahead, is not told apart; nor
// is a scan cut to nothing, which decodes the flat image it is a file of.)
TEST(ArithmeticJpegCuts, EveryCutIsDamagedAndEveryWholeFileOpens)
{
    const ArithmeticCoding codings[] = {
        {"q85 4:2:0", 85},
        {"q95 4:2:0", 95},
        {"q100 4:2:0", 100},
        {"q85 4:4:4", 85, false, true},
        {"q90 4:2:0, a restart every 2 rows", 90, false, false, 2},
        {"q90 grey", 90, false, false, 0, true},
        {"q85 4:2:0 progressive", 85, true},
        {"q100 4:4:4 progressive", 100, true, true},
    };
    const std::pair<const char*, QImage> images[] = {
        {"shaded scene", shadedScene()}, {"scene over white", sceneOverWhite()}, {"even ramp", evenRamp()}};
    constexpr int cutsPerFile = 100;
    for (const auto& [imageName, image] : images) {
        for (const ArithmeticCoding& coding : codings) {
            SCOPED_TRACE(std::string(imageName) + ", " + coding.name);
            const QByteArray jpeg = arithmeticCoded(image, coding);
            const auto whole = ImageCodecs::decode(jpeg);
            ASSERT_TRUE(whole) << qPrintable(whole.error().description);
            const qsizetype scan = jpeg.indexOf(QByteArray("\xff\xda", 2));
            const qsizetype data = scan + 2 + ((uchar(jpeg[scan + 2]) << 8) | uchar(jpeg[scan + 3]));
            const qsizetype end = jpeg.size() - 16;
            for (int i = 1; i <= cutsPerFile; ++i) {
                const qsizetype at = data + (end - data) * i / cutsPerFile;
                for (const bool closed : {false, true}) {
                    const auto decoded =
                        ImageCodecs::decode(jpeg.left(at) + (closed ? QByteArray("\xff\xd9", 2) : QByteArray()));
                    if (decoded) {
                        ADD_FAILURE() << "cut at " << at << " of " << jpeg.size() << (closed ? ", closed" : "");
                        continue;
                    }
                    EXPECT_EQ(decoded.error().kind, ImageCodecError::Kind::malformed);
                }
            }
        }
    }
}

} // namespace
} // namespace nilt
