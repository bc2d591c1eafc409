#include "KernelTestSupport.h"

#include "pixels/GaussianBlur.h"
#include "platform/VectorRegisters.h"
#include "render/ColorFilterKernels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace nilt {
namespace {

using test::Pixel;

QImage filled(int width, int height, Pixel pixel)
{
    return test::imageOf(width, std::vector<Pixel>(std::size_t(width * height), pixel));
}

// The spread of a blurred step edge: the alpha steps along x of an edge
// blurred with a Gaussian are that Gaussian, whose variance is sigma².
double edgeSpread(const QImage& image)
{
    double sum = 0;
    double weighted = 0;
    double squared = 0;
    for (int x = 1; x < image.width(); ++x) {
        const double d = test::pixelAt(image, x - 1, 1)[3] - test::pixelAt(image, x, 1)[3];
        sum += d;
        weighted += d * x;
        squared += d * x * x;
    }
    const double mean = weighted / sum;
    return std::sqrt(squared / sum - mean * mean);
}

TEST(GaussianBlur, FlatImagesStayFlatUpToTheEdges)
{
    // Clamped edges repeat the border outwards: nothing darkens at the rim.
    for (const double sigma : {0.6, 3.0, 20.0, 40.0, 1e9}) {
        const QImage flat = filled(37, 23, {90, 60, 30, 200});
        const auto blurred = gaussianBlurred(flat, sigma);
        ASSERT_TRUE(blurred);
        EXPECT_EQ(*blurred, flat) << sigma;
    }
}

TEST(GaussianBlur, SigmaIsTheStandardDeviation)
{
    // Small sigmas take the sampled kernel, large ones the box passes.
    for (const double sigma : {2.0, 5.0, 25.0, 40.0}) {
        const int width = int(sigma * 16);
        std::vector<Pixel> pixels;
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < width; ++x)
                pixels.push_back(x < width / 2 ? Pixel{255, 255, 255, 255} : Pixel{0, 0, 0, 0});
        }
        const auto blurred = gaussianBlurred(test::imageOf(width, pixels), sigma);
        ASSERT_TRUE(blurred);
        EXPECT_NEAR(edgeSpread(*blurred), sigma, sigma * 0.03) << sigma;
        EXPECT_TRUE(test::isValidPremultiplied(*blurred));
        // Symmetric about the edge, and the far ends untouched.
        for (int d = 0; d < width / 2; ++d) {
            const Pixel left = test::pixelAt(*blurred, width / 2 - 1 - d, 1);
            const Pixel right = test::pixelAt(*blurred, width / 2 + d, 1);
            EXPECT_LE(std::abs(left[3] + right[3] - 255), 1) << sigma << " " << d;
        }
        EXPECT_EQ(test::pixelAt(*blurred, 0, 0), (Pixel{255, 255, 255, 255}));
        EXPECT_EQ(test::pixelAt(*blurred, width - 1, 2), (Pixel{0, 0, 0, 0}));
    }
}

TEST(GaussianBlur, ZeroOrInvalidSigmaReturnsTheInput)
{
    const QImage image = test::randomImage(9, 7, 4);
    for (const double sigma : {0.0, -3.0, std::nan("")}) {
        const auto result = gaussianBlurred(image, sigma);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, image);
    }
    EXPECT_FALSE(gaussianBlurred(QImage(), 3));
}

TEST(GaussianBlur, VectorLoopsGiveThePortableLoopsBytes)
{
    // The widest loops (AVX2 where the processor has it) and the SSE4.1 ones
    // a processor without AVX2 takes; on a processor with neither both are
    // the portable loops. Widths about the vector steps of 4 and 8 pixels
    // and wide enough to be cut into strips of columns, heights under the
    // kernel's reach (rows repeat at both edges), radii from 1 to the
    // largest sampled one; the raw bytes put colours above alpha, which the
    // result clamps.
    struct Case {
        int width;
        int height;
        double sigma;
        bool raw;
    };
    const Case cases[] = {
        {1, 1, 0.3, false},  {7, 3, 0.3, false},      {8, 5, 2.0, false},   {9, 2, 2.0, true},     {13, 9, 10.0, false},
        {40, 1, 10.0, true}, {1000, 31, 10.0, false}, {29, 70, 21.3, true}, {600, 4, 21.3, false},
    };
    unsigned seed = 11;
    for (const Case& c : cases) {
        QImage image = test::randomImage(c.width, c.height, ++seed);
        if (c.raw) {
            std::mt19937 random(seed);
            for (int y = 0; y < c.height; ++y) {
                uchar* p = image.scanLine(y);
                for (int i = 0; i < 4 * c.width; ++i)
                    p[i] = uchar(random());
            }
        }
        const auto portable = gaussianBlurred(image, c.sigma, GaussianBlurLoops::portable);
        ASSERT_TRUE(portable);
        EXPECT_TRUE(test::isValidPremultiplied(*portable)) << c.width << " x " << c.height << " at " << c.sigma;
        for (const auto& [loops, name] :
             {std::pair{GaussianBlurLoops::widest, "widest"}, std::pair{GaussianBlurLoops::sse41, "SSE4.1"}}) {
            const auto vector = gaussianBlurred(image, c.sigma, loops);
            ASSERT_TRUE(vector);
            EXPECT_EQ(*vector, *portable) << name << ", " << c.width << " x " << c.height << " at " << c.sigma;
        }
    }
}

TEST(GaussianBlur, ReturnsWithTheUpperVectorHalvesClear)
{
    // Left in use, they make every SSE instruction after the blur wait on its
    // register's whole old value. A width off the AVX2 step of 8 pixels ends
    // each row in the pixels after the last step; a small image blurs on the
    // calling thread.
    if (!upperVectorHalvesInUse())
        GTEST_SKIP() << "this processor does not tell";
    const auto blurred = gaussianBlurred(test::randomImage(13, 9, 5), 2.0);
    ASSERT_TRUE(blurred);
    EXPECT_EQ(upperVectorHalvesInUse(), false);
}

TEST(ColorControls, EachControlOnItsOwn)
{
    const QImage image = test::imageOf(3, {{255, 0, 0, 255}, {100, 150, 200, 255}, {50, 75, 100, 128}});
    EXPECT_EQ(*colorControlsFiltered(image, {}), image);
    // Saturation 0: the Rec. 709 luma grey of the straight colour.
    EXPECT_EQ(test::pixelsOf(*colorControlsFiltered(image, {.saturation = 0})),
              (std::vector<Pixel>{{54, 54, 54, 255}, {143, 143, 143, 255}, {71, 71, 71, 128}}));
    EXPECT_EQ(test::pixelsOf(*colorControlsFiltered(image, {.brightness = -0.2})),
              (std::vector<Pixel>{{204, 0, 0, 255}, {49, 99, 149, 255}, {24, 49, 74, 128}}));
    EXPECT_EQ(test::pixelsOf(*colorControlsFiltered(image, {.contrast = 2})),
              (std::vector<Pixel>{{255, 0, 0, 255}, {73, 173, 255, 255}, {36, 86, 128, 128}}));
}

TEST(HueAdjust, TurnsHueAboutTheGreyAxis)
{
    const QImage image = test::randomImage(16, 16, 13);
    EXPECT_EQ(*hueAdjusted(image, 0), image);
    // Greys and luma stay; turns add up.
    const QImage greys = test::imageOf(3, {{0, 0, 0, 255}, {90, 90, 90, 255}, {30, 30, 30, 60}});
    EXPECT_EQ(*hueAdjusted(greys, 2.1), greys);
    const QImage opaque = test::randomImage(16, 16, 17, true);
    const auto twice = hueAdjusted(*hueAdjusted(opaque, 0.7), 0.9);
    const auto once = hueAdjusted(opaque, 1.6);
    // Clamping of out-of-gamut intermediates aside, the two agree.
    int close = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const Pixel a = test::pixelAt(*twice, x, y);
            const Pixel b = test::pixelAt(*once, x, y);
            close += std::abs(a[0] - b[0]) <= 1 && std::abs(a[1] - b[1]) <= 1 && std::abs(a[2] - b[2]) <= 1;
        }
    }
    EXPECT_GT(close, 128);
    // Half a turn takes red towards cyan with red's luma.
    const Pixel cyan = test::pixelAt(*hueAdjusted(test::imageOf(1, {{255, 0, 0, 255}}), 3.141592653589793), 0, 0);
    EXPECT_EQ(cyan, (Pixel{0, 108, 108, 255}));
}

TEST(LuminanceSharpen, SharpensEdgesOfLumaOnly)
{
    const QImage flat = filled(12, 12, {120, 60, 30, 255});
    EXPECT_EQ(*luminanceSharpened(flat, 1.5), flat);
    const QImage image = test::randomImage(12, 12, 19);
    EXPECT_EQ(*luminanceSharpened(image, 0), image);
    EXPECT_TRUE(test::isValidPremultiplied(*luminanceSharpened(image, 1.5)));
    // A step from dark to light grey overshoots on both sides.
    std::vector<Pixel> step;
    for (int x = 0; x < 12; ++x)
        step.push_back(x < 6 ? Pixel{60, 60, 60, 255} : Pixel{180, 180, 180, 255});
    const QImage edge = test::imageOf(12, step);
    const QImage sharp = *luminanceSharpened(edge, 1.5);
    EXPECT_LT(test::pixelAt(sharp, 5, 0)[0], 60);
    EXPECT_GT(test::pixelAt(sharp, 6, 0)[0], 180);
    EXPECT_EQ(test::pixelAt(sharp, 0, 0), (Pixel{60, 60, 60, 255}));
    const Pixel p = test::pixelAt(sharp, 5, 0);
    EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]);
}

} // namespace
} // namespace nilt
