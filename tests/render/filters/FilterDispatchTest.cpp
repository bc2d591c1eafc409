/*
 * Exercises applyFilter, which decides whether a filter runs and then calls its kernel. The tests
 * cover when the input comes back untouched, how the intensity is limited, and what holds for the
 * whole filter enum: size, premultiplied validity, clear pixels and equal bytes for different
 * thread counts. Extreme rendering scales check that pixel radii and divided positions stay within
 * bounds.
 */
#include "FilterKernelTestSupport.h"

#include <QThreadPool>

#include <limits>

namespace nilt::test {
namespace {

// Built once and returned by reference, so the result can be compared with the very image that was
// passed in.
const PlatformImage& filterDispatchPhoto()
{
    static const PlatformImage image(randomImage(9, 7, 21));
    return image;
}

struct RunCase {
    const char* name;
    F kind;
    S settings;
    double intensity;
    // True expects the input object itself, false a different image; both directions are checked.
    bool returnsInput;
};

// Lets a table row build its settings in place and name just the fields it changes.
S with(std::function<void(S&)> set)
{
    S s;
    set(s);
    return s;
}

TEST(FilterDispatch, UnchangedInputAndRunTests)
{
    // Some explicit settings replace the intensity, so their filter runs even at 0, such as a blur
    // radius of 5. Others, such as the pixelate cell size or the high pass radius, do not, and at
    // intensity 0 the input comes back. An explicit amount of 0 returns the input even at
    // intensity 1.
    const std::vector<RunCase> cases = {
        {"blur radius 0 at intensity 1", F::gaussianBlur, with([](S& s) { s.gaussianBlurRadius = 0; }), 1, true},
        {"blur radius -0 counts as 0", F::gaussianBlur, with([](S& s) { s.gaussianBlurRadius = -0.0; }), 1, true},
        {"blur without radius at 0", F::gaussianBlur, S{}, 0, true},
        {"blur radius 5 runs at 0", F::gaussianBlur, with([](S& s) { s.gaussianBlurRadius = 5; }), 0, false},
        {"pixelate has no override", F::pixelate, with([](S& s) { s.pixelateCellSize = 10; }), 0, true},
        {"high pass gain runs at 0", F::highPass, with([](S& s) { s.highPassGainPercent = 150; }), 0, false},
        {"high pass radius alone does not", F::highPass, with([](S& s) { s.highPassRadius = 4; }), 0, true},
        {"offset x 0 alone is no no-op test", F::offset, with([](S& s) { s.offsetXPixels = 0; }), 0, true},
        {"offset x 0 alone runs at 1", F::offset, with([](S& s) { s.offsetXPixels = 0; }), 1, false},
        {"offset both 0", F::offset, with([](S& s) {
             // Both axes must be 0 for the input to come back; the row above shows that x = 0
             // alone still renders at intensity 1.
             s.offsetXPixels = 0;
             s.offsetYPixels = 0;
         }),
         1, true},
        {"add noise amount runs at 0", F::addNoise, with([](S& s) { s.addNoiseAmountPercent = 20; }), 0, false},
        {"vignette 0", F::vignette, with([](S& s) { s.vignetteAmountPercent = 0; }), 1, true},
        {"twirl degrees run at 0", F::liquifyTwirl, with([](S& s) { s.liquifyTwirlAngleDegrees = 30; }), 0, false},
        {"push both 0", F::liquifyPush, with([](S& s) {
             s.liquifyPushXPixels = 0;
             s.liquifyPushYPixels = 0;
         }),
         1, true},
        {"median at 0", F::median, S{}, 0, true},
        {"intensity -2 is 0", F::emboss, S{}, -2, true},
        {"intensity NaN is 0", F::emboss, S{}, std::numeric_limits<double>::quiet_NaN(), true},
    };
    for (const RunCase& c : cases) {
        const auto result = applyFilter(filterDispatchPhoto(), c.kind, c.settings, c.intensity);
        ASSERT_TRUE(result) << c.name;
        EXPECT_EQ(isSameObject(result, filterDispatchPhoto()), c.returnsInput) << c.name;
        EXPECT_EQ(result->size, filterDispatchPhoto().size) << c.name;
    }
}

TEST(FilterDispatch, IntensityAboveOneActsAsOne)
{
    // Empty settings leave the intensity in charge of the strength, so a missing upper limit would
    // show up as different bytes.
    for (F kind : {F::emboss, F::oilPaint, F::wave, F::addNoise}) {
        const auto three = applyFilter(filterDispatchPhoto(), kind, S{}, 3);
        const auto one = applyFilter(filterDispatchPhoto(), kind, S{}, 1);
        ASSERT_TRUE(three && one);
        EXPECT_EQ(pixelsOf(three->bitmap), pixelsOf(one->bitmap)) << int(kind);
    }
}

// Every kind keeps the point size, writes valid premultiplied pixels and
// leaves a transparent image transparent; an image without a bitmap renders
// nothing.
TEST(FilterDispatch, EveryKindOnPhotoTransparentAndMissingBitmap)
{
    const PlatformImage transparent = uniformImage(6, 5, {0, 0, 0, 0});
    // 9 × 7 pixels over 4.5 × 3.5 points, two pixels per point, so a result that took its point
    // size from the bitmap would fail.
    PlatformImage scaled(QSizeF(4.5, 3.5), randomImage(9, 7, 5));
    // A filter added to the name table is covered without a change here. The cast from index to
    // enum relies on values that run from 0 without gaps.
    for (size_t i = 0; i < EnumNames<ImageEditorFilter>::names.size(); ++i) {
        const F kind = F(i);
        const auto result = applyFilter(scaled, kind, S{}, 0.8);
        ASSERT_TRUE(result) << i;
        EXPECT_EQ(result->size, scaled.size) << i;
        EXPECT_EQ(result->bitmap.size(), scaled.bitmap.size()) << i;
        EXPECT_TRUE(isValidPremultiplied(result->bitmap)) << i;
        const auto clear = applyFilter(transparent, kind, S{}, 1);
        ASSERT_TRUE(clear) << i;
        // Filters that add grey or noise must also respect alpha 0, as colour on a clear pixel
        // would break premultiplication.
        EXPECT_EQ(pixelsOf(clear->bitmap), pixelsOf(transparent.bitmap)) << i;
        EXPECT_FALSE(applyFilter(PlatformImage(QSizeF(4, 4), QImage()), kind, S{}, 1)) << i;
    }
}

// A stored sampling scale of 2^26 multiplies pixel radii past any image:
// windows stop at the image's size, so the output is that of any scale
// large enough to cover the image and the work stays bounded.
TEST(FilterDispatch, HugeRenderingScaleMatchesImageWideWindows)
{
    const PlatformImage image(randomImage(8, 6, 3, true));
    const std::vector<std::pair<F, S>> cases = {
        {F::minimum, with([](S& s) { s.morphologyRadius = 256; })},
        {F::maximum, S{}},
        {F::median, S{}},
        {F::highPass, with([](S& s) { s.highPassRadius = 100; })},
        {F::unsharpMask, with([](S& s) { s.unsharpRadiusPixels = 50.5; })},
        {F::unsharpMask, S{}},
        {F::oilPaint, with([](S& s) { s.oilPaintRadius = 10; })},
        {F::findEdges, S{}},
        {F::emboss, S{}},
        {F::emboss, with([](S& s) { s.embossHeight = 10; })},
        {F::gaussianBlur, with([](S& s) { s.gaussianBlurRadius = 1000; })},
        {F::motionBlur, with([](S& s) { s.motionBlurDistance = 999; })},
        {F::pixelate, with([](S& s) { s.pixelateCellSize = 200; })},
        {F::offset, with([](S& s) {
             // At both scales the shift, at least 3000 px, pushes the picture out of the 8 columns
             // and leaves the result clear.
             s.offsetXPixels = 3;
             s.offsetUndefinedAreaMode = ImageEditorOffsetUndefinedAreaMode::transparent;
         })},
        {F::addNoise, with([](S& s) { s.addNoiseAmountPercent = 50; })},
    };
    for (const auto& [kind, settings] : cases) {
        S huge = settings;
        // A radius of 256 becomes 2^8 × 2^26 = 2^34 pixels, more than a 32-bit int can hold, so it
        // must be limited before it is used as one.
        huge.renderingScale = 67'108'864;
        S large = settings;
        // Already far larger than the image: radius 256 becomes 256,000 px against 8 × 6 pixels.
        large.renderingScale = 1000;
        const auto a = applyFilter(image, kind, huge, 1);
        const auto b = applyFilter(image, kind, large, 1);
        ASSERT_TRUE(a && b) << int(kind);
        EXPECT_EQ(pixelsOf(a->bitmap), pixelsOf(b->bitmap)) << int(kind);
    }
}

// A scale near the smallest double puts positions divided by it beyond any
// integer; the noise then shares one sample instead of converting infinity.
TEST(FilterDispatch, TinyRenderingScaleStaysFinite)
{
    const PlatformImage image(randomImage(5, 5, 4, true));
    S s;
    // Column 4 divided by 1e-300 is 4e300, a finite double but far outside the 64-bit integers,
    // and C++ leaves such a conversion undefined.
    s.renderingScale = 1e-300;
    s.addNoiseAmountPercent = 100;
    for (F kind : {F::addNoise, F::pixelate, F::motionBlur, F::median, F::oilPaint}) {
        const auto result = applyFilter(image, kind, s, 1);
        ASSERT_TRUE(result) << int(kind);
        EXPECT_TRUE(isValidPremultiplied(result->bitmap)) << int(kind);
    }
}

} // namespace
} // namespace nilt::test

namespace nilt::test {
namespace {

// Row bands on the pool give the bytes one thread gives.
TEST(FilterDispatch, ThreadCountNeverChangesBytes)
{
    const PlatformImage image(randomImage(70, 260, 14));
    // The global pool belongs to the whole process, so its limit is remembered here and put back
    // after the loop for the tests that follow.
    QThreadPool* pool = QThreadPool::globalInstance();
    const int saved = pool->maxThreadCount();
    for (size_t i = 0; i < EnumNames<ImageEditorFilter>::names.size(); ++i) {
        pool->setMaxThreadCount(1);
        const auto single = applyFilter(image, F(i), S{}, 0.7);
        // At least 4 threads even where the machine's default is lower; with a default of 1 the
        // test would otherwise compare two single-threaded runs.
        pool->setMaxThreadCount(std::max(4, saved));
        const auto many = applyFilter(image, F(i), S{}, 0.7);
        ASSERT_TRUE(single && many) << i;
        EXPECT_EQ(pixelsOf(single->bitmap), pixelsOf(many->bitmap)) << i;
    }
    pool->setMaxThreadCount(saved);
}

} // namespace
} // namespace nilt::test
