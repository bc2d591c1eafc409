#include "BlendRowChecks.h"

#include "render/ImageEditorDodgeBurnKernel.h"
#include "render/ImageEditorHardMixKernel.h"
#include "render/ImageEditorImageBlend.h"
#include "render/ImageEditorNormalBlendKernel.h"
#include "render/ImageEditorOpacityWeights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

namespace nilt {
namespace {

using namespace blendRowChecks;

TEST(NormalBlendKernel, IssueExampleRoundsItsHalfUp)
{
    const QByteArray backdrop("\xC8\x64\x32\xFF", 4);
    const QByteArray red("\xFF\x00\x00\xFF", 4);
    const auto result = ImageEditorNormalBlendKernel::blend(backdrop, red, 0.5);
    ASSERT_TRUE(result);
    // Red is 227.5, whichever side of it the formula's doubles land.
    EXPECT_EQ(*result, QByteArray("\xE4\x32\x19\xFF", 4)); // (228, 50, 25, 255)
}

// The whole-number kernel runs only on weights checked exact: at every
// opacity a document commonly holds (a percentage, a byte) they must be, or
// the kernel tests below would only see the float path. Each has a float
// form as well, the quickest, and the rounded one, which the separable modes
// take. A whole percent has the one-operation float form with and without
// fused multiply-adds; where its values lie 1/25,500 apart (1 %, 37 %,
// 77 % …) only a bias at the half itself gives every K's byte. A byte
// without that form (its values 1/65,025 apart) has the rounded one both
// ways.
TEST(NormalBlendKernel, WeightsAreExactAtEveryPercentAndByteOpacity)
{
    for (int n = 1; n < 255; ++n) {
        const ImageEditorOpacityWeights byte = ImageEditorOpacityWeights::of(n / 255.0);
        EXPECT_TRUE(byte.exact && byte.single && byte.rounded) << n << " / 255";
        EXPECT_TRUE(byte.unfused && byte.unfusedRounded == byte.singleRounded) << n << " / 255";
        if (n < 100) {
            const ImageEditorOpacityWeights percent = ImageEditorOpacityWeights::of(n / 100.0);
            EXPECT_TRUE(percent.exact && percent.single && percent.rounded) << n << " %";
            EXPECT_TRUE(!percent.singleRounded && percent.unfused) << n << " %";
        }
    }
    EXPECT_FALSE(ImageEditorOpacityWeights::of(1).exact);
    // Which forms the rows below see: the narrow ones at common opacities,
    // the wide ones where values lie closer together than they resolve
    // (at a faint opacity of no round number).
    // The float form without fused multiply-adds, for processors without
    // FMA, at the same common opacities and in the same two readings.
    for (const double opacity : {0.5, 0.7, 0.85, 0.9}) {
        const ImageEditorOpacityWeights weights = ImageEditorOpacityWeights::of(opacity);
        EXPECT_TRUE(weights.narrow && weights.single && weights.singleFromBits) << opacity;
        EXPECT_TRUE(weights.unfused && weights.unfusedFromBits) << opacity;
    }
    const ImageEditorOpacityWeights truncated = ImageEditorOpacityWeights::of(truncatedByte);
    EXPECT_TRUE(truncated.narrow && truncated.single && !truncated.singleFromBits && !truncated.singleRounded);
    EXPECT_TRUE(truncated.unfused && !truncated.unfusedFromBits);
    const ImageEditorOpacityWeights rounded = ImageEditorOpacityWeights::of(roundedByte);
    EXPECT_TRUE(rounded.narrow && rounded.single && rounded.singleRounded);
    EXPECT_TRUE(rounded.unfused && rounded.unfusedRounded);
    const ImageEditorOpacityWeights wide = ImageEditorOpacityWeights::of(faint);
    EXPECT_TRUE(wide.exact && !wide.narrow && !wide.single && !wide.unfused);
    const ImageEditorOpacityWeights wideRounded = ImageEditorOpacityWeights::of(faintRounded);
    EXPECT_TRUE(wideRounded.exact && !wideRounded.narrow && wideRounded.singleRounded && wideRounded.unfusedRounded);
}

TEST(NormalBlendKernel, RowMatchesFormulaOverEveryAlphaPairAtEdgeBytes)
{
    for (const double opacity : opacities) {
        const ImageEditorOpacityWeights weights = ImageEditorOpacityWeights::of(opacity);
        std::vector<Pixel> backdrop;
        std::vector<Pixel> source;
        for (int as = 0; as < 256; ++as) {
            for (int ab = 0; ab < 256; ++ab) {
                for (const int s : edgeBytes(as)) {
                    for (const int b : edgeBytes(ab)) {
                        if (as == 0 && b > ab)
                            continue; // skipped pixels keep even invalid bytes
                        backdrop.push_back({uint8_t(b), uint8_t(std::min(b, ab) / 2), uint8_t(ab), uint8_t(ab)});
                        source.push_back({uint8_t(s), uint8_t(as / 3), uint8_t(std::min(s, as)), uint8_t(as)});
                    }
                }
            }
        }
        // The kernel for valid backdrops over the valid ones among them
        // (sources invalid or not, clear ones with colour bytes too).
        std::vector<Pixel> validBackdrop;
        std::vector<Pixel> validSource;
        for (std::size_t i = 0; i < backdrop.size(); ++i) {
            const Pixel& b = backdrop[i];
            if (std::max({b[0], b[1], b[2]}) <= b[3]) {
                validBackdrop.push_back(backdrop[i]);
                validSource.push_back(source[i]);
            }
        }
        for (const bool valid : {false, true}) {
            for (const ImageEditorOpacityWeights* given :
                 {static_cast<const ImageEditorOpacityWeights*>(nullptr), &weights})
                expectRowMatches(
                    valid ? validBackdrop : backdrop, valid ? validSource : source,
                    [&](uint8_t* b, const uint8_t* s, int n, int) {
                        if (valid)
                            ImageEditorNormalBlendKernel::blendRowOntoValid(b, s, n, opacity, given);
                        else
                            ImageEditorNormalBlendKernel::blendRow(b, s, n, opacity, given);
                    },
                    [&](Pixel b, Pixel s, int) { return reference::normal(b, s, opacity); },
                    QStringLiteral("normal%1 at %2%3")
                        .arg(valid ? " onto valid" : "")
                        .arg(opacity)
                        .arg(given ? " (weights)" : "")
                        .toStdString());
        }
        // The four-at-a-time kernel of processors without AVX2, which this
        // one may not choose: onto any backdrop, a valid one, and over the
        // backdrop copied over clear.
        if (!weights.exact || !__builtin_cpu_supports("sse4.1"))
            continue;
        enum class Onto { any, valid, copied };
        for (const Onto onto : {Onto::any, Onto::valid, Onto::copied}) {
            const bool valid = onto == Onto::valid;
            expectRowMatches(
                valid ? validBackdrop : backdrop, valid ? validSource : source,
                [&](uint8_t* b, const uint8_t* s, int n, int) {
                    EXPECT_EQ(blendFourWeighted(b, onto == Onto::copied ? b : nullptr, s, n, weights, valid), n);
                },
                [&](Pixel b, Pixel s, int) {
                    if (onto == Onto::copied)
                        b = {std::min(b[0], b[3]), std::min(b[1], b[3]), std::min(b[2], b[3]), b[3]};
                    return reference::normal(b, s, opacity);
                },
                QStringLiteral("normal four at a time (%1) at %2").arg(int(onto)).arg(opacity).toStdString());
        }
    }
}

TEST(NormalBlendKernel, RowMatchesFormulaOverEveryColourAtSomeAlphas)
{
    for (const double opacity : opacities) {
        const ImageEditorOpacityWeights weights = ImageEditorOpacityWeights::of(opacity);
        for (const int as : someAlphas) {
            for (const int ab : someAlphas) {
                std::vector<Pixel> backdrop;
                std::vector<Pixel> source;
                for (int s = 0; s < 256; ++s) {
                    for (int b = 0; b <= ab; ++b) {
                        backdrop.push_back({uint8_t(b), uint8_t(ab - b), uint8_t(b / 2), uint8_t(ab)});
                        source.push_back({uint8_t(s), uint8_t(255 - s), uint8_t(std::min(s, as)), uint8_t(as)});
                    }
                }
                for (const bool valid : {false, true})
                    expectRowMatches(
                        backdrop, source,
                        [&](uint8_t* b, const uint8_t* s, int n, int) {
                            if (valid)
                                ImageEditorNormalBlendKernel::blendRowOntoValid(b, s, n, opacity, &weights);
                            else
                                ImageEditorNormalBlendKernel::blendRow(b, s, n, opacity, &weights);
                        },
                        [&](Pixel b, Pixel s, int) { return reference::normal(b, s, opacity); },
                        QStringLiteral("normal%1 at %2").arg(valid ? " onto valid" : "").arg(opacity).toStdString());
            }
        }
    }
}

TEST(NormalBlendKernel, BufferFailuresAndTheUntouchedBackdrop)
{
    const QByteArray four(4, '\x10');
    EXPECT_FALSE(ImageEditorNormalBlendKernel::blend({}, {}, 1));
    EXPECT_FALSE(ImageEditorNormalBlendKernel::blend(four, QByteArray(8, 0), 1));
    EXPECT_FALSE(ImageEditorNormalBlendKernel::blend(QByteArray(3, 0), QByteArray(3, 0), 1));
    EXPECT_FALSE(ImageEditorNormalBlendKernel::blend(four, four, std::numeric_limits<double>::quiet_NaN()));
    EXPECT_FALSE(ImageEditorNormalBlendKernel::blend(four, four, std::numeric_limits<double>::infinity()));
    const auto same = ImageEditorNormalBlendKernel::blend(four, four, -2);
    ASSERT_TRUE(same);
    EXPECT_TRUE(same->isSharedWith(four));
    // A transparent source lowers colour bytes above alpha; an opaque one over
    // a transparent backdrop at full opacity copies the source, lowered too.
    const QByteArray invalid("\x90\x20\x10\x40"
                             "\x00\x00\x00\x00",
                             8);
    const QByteArray source("\x00\x00\x00\x00"
                            "\xF0\x30\x80\x80",
                            8);
    EXPECT_EQ(*ImageEditorNormalBlendKernel::blend(invalid, source, 1), QByteArray("\x40\x20\x10\x40"
                                                                                   "\x80\x30\x80\x80",
                                                                                   8));
}

// The forms of the weights the four-pixel kernel takes: all it has, or
// without its float forms (the whole numbers), or without its narrow one.
enum class FourForms { all, noFloats, noNarrow };

// Runs the separable modes' four-pixel kernel alone at `opacity` (exact
// weights below full opacity, the whole ones at it), or the eight-pixel one
// with the weights' rounded form where `eight` (none at full opacity), and
// compares what it blended with the reference: how many pixels that was,
// none for a mode it does not take.
int expectFourAtATimeMatches(M mode, double opacity, const std::vector<Pixel>& backdrop,
                             const std::vector<Pixel>& source, FourForms forms = FourForms::all, bool eight = false)
{
    ImageEditorOpacityWeights weights =
        opacity == 1 ? ImageEditorOpacityWeights::wholeAtFullOpacity() : ImageEditorOpacityWeights::of(opacity);
    if (!(opacity == 1 ? weights.wholeOnly : weights.exact)) {
        ADD_FAILURE() << "no exact weights at " << opacity;
        return 0;
    }
    if (forms == FourForms::noFloats)
        weights.unfused = false;
    if (forms == FourForms::noNarrow)
        weights.narrow = false;
    std::vector<Pixel> out = backdrop;
    auto* b = reinterpret_cast<uint8_t*>(out.data());
    const auto* s = reinterpret_cast<const uint8_t*>(source.data());
    const int done = eight ? blendModeEightAtATime(mode, b, s, int(out.size()), weights)
                           : blendModeFourAtATime(mode, b, s, int(out.size()), weights);
    int failures = 0;
    for (int i = 0; i < done && failures < 5; ++i) {
        const Pixel want = reference::composite(mode, backdrop[std::size_t(i)], source[std::size_t(i)], opacity, i, 0);
        if (out[std::size_t(i)] != want) {
            ++failures;
            ADD_FAILURE() << toString(mode).toStdString() << (eight ? " eight" : " four") << " at a time at " << opacity
                          << " (forms " << int(forms) << ") backdrop " << describe(backdrop[std::size_t(i)])
                          << " source " << describe(source[std::size_t(i)]) << " expected " << describe(want) << " got "
                          << describe(out[std::size_t(i)]);
        }
    }
    return done;
}

TEST(BlendRows, EveryModeMatchesFormulaOnSemiTransparentPixels)
{
    const int alphas[] = {0, 1, 64, 127, 128, 200, 254, 255};
    std::vector<Pixel> backdrop;
    std::vector<Pixel> source;
    for (const int as : alphas) {
        for (const int ab : alphas) {
            for (int s = 0; s <= 255; s += 15) {
                for (int b = 0; b <= ab; b += 15) {
                    backdrop.push_back({uint8_t(b), uint8_t(ab - b), uint8_t(ab / 2), uint8_t(ab)});
                    source.push_back(
                        {uint8_t(std::min(s, as)), uint8_t(as - std::min(s, as)), uint8_t(s), uint8_t(as)});
                }
            }
        }
    }
    for (const M mode : allCases<M>()) {
        for (const double opacity : {1.0, 0.5, 0.77})
            expectModeRowMatches(mode, opacity, 1, backdrop, source);
    }
    // The four-pixel kernel of processors without AVX2, which this one may
    // not choose, at opacities of each kind of weights, in the float form
    // they have and in their whole numbers alone.
    if (!__builtin_cpu_supports("sse4.1"))
        return;
    int modesTaken = 0;
    int floatsTaken = 0;
    for (const M mode : allCases<M>()) {
        for (const auto& [opacity, floats] :
             {std::pair(1.0, true), std::pair(1.0, false), std::pair(0.5, true), std::pair(0.77, true),
              std::pair(0.77, false), std::pair(0.14, true), std::pair(roundedByte, true), std::pair(faint, true),
              std::pair(faint, false)}) {
            ImageEditorOpacityWeights weights =
                opacity == 1 ? ImageEditorOpacityWeights::wholeAtFullOpacity() : ImageEditorOpacityWeights::of(opacity);
            ASSERT_TRUE(opacity == 1 ? weights.wholeOnly : weights.exact);
            if (!floats)
                weights.unfused = false;
            floatsTaken += weights.unfused;
            std::vector<Pixel> out = backdrop;
            const int done =
                blendModeFourAtATime(mode, reinterpret_cast<uint8_t*>(out.data()),
                                     reinterpret_cast<const uint8_t*>(source.data()), int(out.size()), weights);
            if (done == 0)
                continue;
            modesTaken += opacity == faint && !floats;
            EXPECT_EQ(done, int(out.size()) / 4 * 4);
            int failures = 0;
            for (int i = 0; i < done && failures < 5; ++i) {
                const Pixel want =
                    reference::composite(mode, backdrop[std::size_t(i)], source[std::size_t(i)], opacity, i, 0);
                if (out[std::size_t(i)] != want) {
                    ++failures;
                    ADD_FAILURE() << toString(mode).toStdString() << " four at a time at " << opacity << " backdrop "
                                  << describe(backdrop[std::size_t(i)]) << " source "
                                  << describe(source[std::size_t(i)]) << " expected " << describe(want) << " got "
                                  << describe(out[std::size_t(i)]);
                }
            }
        }
    }
    EXPECT_EQ(modesTaken, 17);
    EXPECT_GT(floatsTaken, 0);
}

TEST(BlendRows, EveryModeMatchesFormulaAtFullOpacityOverManyAlphaPairs)
{
    std::vector<Pixel> backdrop;
    std::vector<Pixel> source;
    for (int as = 1; as < 256; as += 2) {
        for (int ab = 0; ab < 256; ab += 3) {
            for (const int s : edgeBytes(as)) {
                for (const int b : edgeBytes(ab)) {
                    backdrop.push_back(
                        {uint8_t(b), uint8_t(std::min(b, ab) / 2), uint8_t(ab - std::min(b, ab)), uint8_t(ab)});
                    source.push_back(
                        {uint8_t(s), uint8_t(as - std::min(s, as)), uint8_t(std::min(s, as) / 3), uint8_t(as)});
                }
            }
        }
    }
    // And through the four-pixel kernel of processors without AVX2, whose
    // dividing modes take whole numbers alone at full opacity.
    const bool four = __builtin_cpu_supports("sse4.1");
    for (const M mode : allCases<M>()) {
        if (mode != M::dissolve) {
            expectModeRowMatches(mode, 1, 1, backdrop, source);
            if (four)
                expectFourAtATimeMatches(mode, 1, backdrop, source);
            continue;
        }
        // A pixel dissolve leaves out keeps even invalid backdrop bytes.
        std::vector<Pixel> valid = backdrop;
        for (Pixel& p : valid)
            p[0] = std::min(p[0], p[3]);
        expectModeRowMatches(mode, 1, 1, valid, source);
    }
}

TEST(BlendRows, EveryModeMatchesFormulaOnEveryOpaquePair)
{
    auto [backdrop, source] = everyOpaquePair();
    // The four-pixel kernel of processors without AVX2 too, whose opaque
    // pairs at full opacity take byte operations of their own, and below it
    // their K from the two bytes alone, its offset in each form of the
    // weights: the float form's bits, truncated or rounded, the whole
    // numbers, and normal's narrow form where the result is a byte.
    const bool four = __builtin_cpu_supports("sse4.1");
    for (const M mode : allCases<M>()) {
        for (const double opacity : {1.0, 0.6}) {
            expectModeRowMatches(mode, opacity, 1, backdrop, source);
            expectModeRowMatches(mode, opacity, qint64(1) << 20, backdrop, source);
        }
        if (!four)
            continue;
        for (const double opacity : {1.0, 0.6, 0.7, truncatedByte, roundedByte, faint}) {
            for (const FourForms forms : {FourForms::all, FourForms::noFloats, FourForms::noNarrow})
                expectFourAtATimeMatches(mode, opacity, backdrop, source, forms);
        }
    }
    // And the eight-pixel kernel of processors with AVX2 and FMA, its
    // opaque pairs' K formed as the four-pixel one's, with and without the
    // narrow form.
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        return;
    int eightsTaken = 0;
    for (const M mode : allCases<M>()) {
        for (const double opacity : {0.6, 0.7, truncatedByte, roundedByte}) {
            for (const FourForms forms : {FourForms::all, FourForms::noNarrow})
                eightsTaken += expectFourAtATimeMatches(mode, opacity, backdrop, source, forms, true) > 0;
        }
    }
    EXPECT_EQ(eightsTaken, 14 * 4 * 2);
#if defined(__GNUC__) && defined(__x86_64__)
    // The modes that divide at full opacity and from the opaque table below
    // it through the eight-pixel kernel, which an AVX-512 processor's rows
    // leave to the sixteen-pixel one, and through that: no opaque pair of
    // theirs reaches the formula. Below full opacity the sixteen-pixel one
    // takes them with the opacity's weights too, where a lane in twenty at
    // 70 % (one in four at 50 %) is a half, and the odd lane near one that
    // the weights do not decide comes from the table.
    if (!__builtin_cpu_supports("avx2") || !__builtin_cpu_supports("fma"))
        return;
    const bool sixteen =
        __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
    using Kernel = int (*)(M, uint8_t*, const uint8_t*, int, const ImageEditorDodgeBurnKernel::Row&);
    struct Case {
        M mode;
        double opacity;
        bool weighted;
    };
    std::vector<Case> cases;
    for (const M mode : {M::colorDodge, M::colorBurn, M::vividLight}) {
        cases.push_back({mode, 1.0, false});
        for (const double opacity : {0.7, 0.5, 0.14, 0.33}) {
            cases.push_back({mode, opacity, false});
            cases.push_back({mode, opacity, true});
        }
    }
    for (const auto& [mode, opacity, weighted] : cases) {
        const ImageEditorBlendRows rows(mode, opacity, qint64(1) << 20);
        ImageEditorDodgeBurnKernel::Row row;
        row.opacity = opacity;
        row.opaqueTable = opacity < 1 ? rows.opaqueTable() : nullptr;
        row.formula = [](uint8_t*, const uint8_t*, double) { ADD_FAILURE() << "an opaque pair went to the formula"; };
        row.fusedWeights = weighted ? rows.modeWeights() : nullptr;
        ASSERT_TRUE(opacity == 1 || row.opaqueTable);
        ASSERT_TRUE(!weighted || (row.fusedWeights && row.fusedWeights->rounded)) << opacity;
        for (const Kernel kernel :
             {&ImageEditorDodgeBurnKernel::blendEight, &ImageEditorDodgeBurnKernel::blendSixteen}) {
            const bool isSixteen = kernel == &ImageEditorDodgeBurnKernel::blendSixteen;
            std::vector<Pixel> out = backdrop;
            const int done = kernel(mode, reinterpret_cast<uint8_t*>(out.data()),
                                    reinterpret_cast<const uint8_t*>(source.data()), int(out.size()), row);
            EXPECT_EQ(done, !isSixteen || sixteen ? int(out.size()) : 0);
            int failures = 0;
            for (std::size_t i = 0; i < std::size_t(done) && failures < 5; ++i) {
                const Pixel want = reference::composite(mode, backdrop[i], source[i], opacity, int(i), 0);
                if (out[i] != want) {
                    ++failures;
                    ADD_FAILURE() << toString(mode).toStdString() << (isSixteen ? " sixteen" : " eight")
                                  << " at a time at " << opacity << (weighted ? " with the weights" : "")
                                  << ", backdrop " << describe(backdrop[i]) << " source " << describe(source[i])
                                  << " expected " << describe(want) << " got " << describe(out[i]);
                }
            }
        }
    }
#endif
}

// Hard mix turns from 0 to 1 where b / Ab + s / As reaches 1; on that line
// the formula's doubles fall either way, and beside it they must not be
// mistaken for it: every pixel pair on it (both alphas above 0) and a byte
// to either side, through the eight-pixel kernel and the four-pixel one.
TEST(BlendRows, HardMixMatchesFormulaOnAndBesideItsLine)
{
    std::vector<Pixel> backdrop;
    std::vector<Pixel> source;
    for (int as = 1; as < 256; ++as) {
        for (int ab = 1; ab < 256; ++ab) {
            for (int s = 0; s <= as; ++s) {
                if (ab * (as - s) % as != 0)
                    continue;
                const int b = ab * (as - s) / as;
                for (const int side : {b - 1, b, b + 1}) {
                    if (side < 0 || side > ab)
                        continue;
                    backdrop.push_back({uint8_t(side), uint8_t(ab - side), uint8_t(side), uint8_t(ab)});
                    source.push_back({uint8_t(s), uint8_t(s), uint8_t(as - s), uint8_t(as)});
                }
            }
        }
    }
    for (const double opacity : {1.0, 0.7}) {
        expectModeRowMatches(M::hardMix, opacity, 1, backdrop, source);
        expectModeRowMatches(M::hardMix, opacity, qint64(1) << 20, backdrop, source);
    }
    if (!__builtin_cpu_supports("sse4.1"))
        return;
    for (const double opacity : {1.0, 0.7})
        EXPECT_EQ(expectFourAtATimeMatches(M::hardMix, opacity, backdrop, source), int(backdrop.size()) / 4 * 4);
}

#if defined(__GNUC__) && defined(__x86_64__)
// What hard mix's kernel leaves: blended by the reference, counted.
struct HardMixLeft {
    M mode = M::hardMix;
    double opacity = 1;
    int* pixels = nullptr;
};

int blendLeftByReference(uint8_t* backdrop, const uint8_t* source, int count, const void* context)
{
    const auto& left = *static_cast<const HardMixLeft*>(context);
    auto* b = reinterpret_cast<Pixel*>(backdrop);
    const auto* s = reinterpret_cast<const Pixel*>(source);
    for (int i = 0; i < count; ++i)
        b[i] = reference::composite(left.mode, b[i], s[i], left.opacity, 0, 0);
    *left.pixels += count;
    return count;
}

// Hard mix's kernel at each width, run directly (the rows take the widest
// the processor has): every opaque pair, and sources of many alphas, some
// of their colour bytes above alpha, over opaque backdrops on and beside
// the line, between pixels over backdrops it leaves to the caller. At full
// opacity it leaves no group over an opaque backdrop, below it no group of
// opaque pairs. Linear light and pin light take its groups of opaque pairs
// below full opacity (every pair, so both sides of s = 128 and the bytes
// held at 0 and 255), and nothing at full opacity.
TEST(BlendRows, HardMixKernelMatchesFormulaAtEachWidth)
{
    auto [opaqueBackdrop, opaqueSource] = everyOpaquePair();
    std::vector<Pixel> backdrop;
    std::vector<Pixel> source;
    // The alphas side by side, so that a group holds opaque sources and
    // others.
    for (int s = 0; s < 256; ++s) {
        for (int choice = 0; choice < 9; ++choice) {
            for (const int as : {1, 2, 64, 127, 128, 200, 254, 255}) {
                const int line = 255 * (as - std::min(s, as)) / as;
                const int b = std::array{0, 1, 77, 128, 254, 255, line - 1, line, line + 1}[std::size_t(choice)];
                if (b < 0 || b > 255)
                    continue;
                backdrop.push_back({uint8_t(b), uint8_t(255 - b), uint8_t(line & 255), 255});
                source.push_back(
                    {uint8_t(s), uint8_t(std::min(s, as) / 2), uint8_t(as - std::min(s, as)), uint8_t(as)});
            }
        }
    }
    const std::size_t overOpaque = backdrop.size();
    // Two runs the kernel leaves, one of them at the end, after a group it
    // takes.
    for (int i = 0; i < 48; ++i) {
        const std::size_t at = i < 24 ? std::size_t(40 + i) : backdrop.size();
        backdrop.insert(backdrop.begin() + std::ptrdiff_t(at), Pixel{uint8_t(i), 9, 3, uint8_t(100 + i)});
        source.insert(source.begin() + std::ptrdiff_t(at), Pixel{uint8_t(200 - i), 40, uint8_t(i), uint8_t(210 + i)});
    }
    using Kernel = int (*)(uint8_t*, const uint8_t*, int, const ImageEditorHardMixKernel::Row&);
    const std::pair<const char*, Kernel> kernels[] = {{"four", &ImageEditorHardMixKernel::blendFour},
                                                      {"eight", &ImageEditorHardMixKernel::blendEight},
                                                      {"sixteen", &ImageEditorHardMixKernel::blendSixteen}};
    const bool has[] = {__builtin_cpu_supports("sse4.1") != 0, __builtin_cpu_supports("avx2") != 0,
                        ImageEditorHardMixKernel::hasSixteen()};
    for (std::size_t k = 0; k < std::size(kernels); ++k) {
        if (!has[k])
            continue;
        const auto& [name, kernel] = kernels[k];
        const int width = 4 << k;
        for (const M mode : {M::hardMix, M::linearLight, M::pinLight}) {
            for (const double opacity : {1.0, 0.7, 0.5, 0.14}) {
                const ImageEditorOpacityWeights weights = ImageEditorOpacityWeights::of(opacity);
                ASSERT_TRUE(opacity == 1 || weights.narrow);
                const bool taken = mode == M::hardMix || opacity < 1;
                for (const bool opaque : {true, false}) {
                    const std::vector<Pixel>& under = opaque ? opaqueBackdrop : backdrop;
                    const std::vector<Pixel>& over = opaque ? opaqueSource : source;
                    int left = 0;
                    const HardMixLeft context{mode, opacity, &left};
                    std::vector<Pixel> out = under;
                    ImageEditorHardMixKernel::Row row{opacity, &weights, blendLeftByReference, &context};
                    row.mode = mode;
                    const int done = kernel(reinterpret_cast<uint8_t*>(out.data()),
                                            reinterpret_cast<const uint8_t*>(over.data()), int(out.size()), row);
                    const QString what = toString(mode) + " " + name + " at " + QString::number(opacity);
                    EXPECT_EQ(done, taken ? int(out.size()) / width * width : 0) << what.toStdString();
                    if (taken && (opaque || opacity == 1)) {
                        EXPECT_LE(left, opaque ? 0 : int(backdrop.size() - overOpaque) + 3 * width)
                            << what.toStdString();
                    }
                    int failures = 0;
                    for (std::size_t i = 0; i < std::size_t(done) && failures < 5; ++i) {
                        const Pixel want = reference::composite(mode, under[i], over[i], opacity, int(i), 0);
                        if (out[i] != want) {
                            ++failures;
                            ADD_FAILURE()
                                << what.toStdString() << ", backdrop " << describe(under[i]) << " source "
                                << describe(over[i]) << " expected " << describe(want) << " got " << describe(out[i]);
                        }
                    }
                }
            }
        }
    }
}
#endif

// Values that are a half in exact arithmetic round up, in the reference and
// in every path: one pixel alone (scalar), a long row (the wide kernels),
// with and without the opaque table. The formula's doubles land a little
// either side of such halves, so before the rule the same inputs came out
// either way.
TEST(BlendRows, ValuesAtAHalfRoundUpInEveryPath)
{
    struct Case {
        M mode;
        double opacity;
        Pixel backdrop;
        Pixel source;
        Pixel want;
    };
    const Case cases[] = {
        // 0.7 × 5 = 3.5 up and down from 100, and from 0.
        {M::normal, 0.7, {100, 100, 0, 255}, {105, 95, 5, 255}, {104, 97, 4, 255}},
        {M::normal, 0.85, {100, 100, 0, 255}, {110, 90, 10, 255}, {109, 92, 9, 255}},
        {M::normal, 0.5, {100, 100, 0, 255}, {101, 99, 1, 255}, {101, 100, 1, 255}},
        {M::normal, 0.3, {100, 100, 0, 255}, {105, 95, 5, 255}, {102, 99, 2, 255}},
        // Alpha at a half too, over a clear backdrop.
        {M::normal, 0.7, {0, 0, 0, 0}, {5, 5, 0, 5}, {4, 4, 0, 4}},
        {M::normal, 0.5, {0, 0, 0, 0}, {1, 0, 1, 1}, {1, 0, 1, 1}},
        {M::normal, 0.3, {0, 0, 0, 0}, {5, 0, 5, 5}, {2, 0, 2, 2}},
        // Multiply over white and screen over black give the source's share.
        {M::multiply, 0.7, {255, 255, 255, 255}, {250, 245, 240, 255}, {252, 248, 245, 255}},
        {M::multiply, 0.85, {255, 255, 255, 255}, {245, 235, 255, 255}, {247, 238, 255, 255}},
        {M::screen, 0.5, {0, 0, 0, 255}, {1, 3, 5, 255}, {1, 2, 3, 255}},
        {M::screen, 0.3, {0, 0, 0, 255}, {5, 15, 25, 255}, {2, 5, 8, 255}},
    };
    // Every case without the table first: once made, it serves the small
    // calls too.
    for (const qint64 hint : {qint64(1), qint64(1) << 20}) {
        for (const Case& c : cases) {
            const std::string label =
                QStringLiteral("%1 at %2 of %3 over %4")
                    .arg(toString(c.mode))
                    .arg(c.opacity)
                    .arg(QString::fromStdString(describe(c.source)), QString::fromStdString(describe(c.backdrop)))
                    .toStdString();
            const Pixel reference = c.mode == M::normal ? reference::normal(c.backdrop, c.source, c.opacity)
                                                        : reference::composite(c.mode, c.backdrop, c.source, c.opacity);
            EXPECT_EQ(describe(reference), describe(c.want)) << label << ", reference";
            const ImageEditorBlendRows rows(c.mode, c.opacity, hint);
            for (const int count : {1, 3, 40}) {
                std::vector<Pixel> row(std::size_t(count), c.backdrop);
                const std::vector<Pixel> source(std::size_t(count), c.source);
                rows.blendRow(reinterpret_cast<uint8_t*>(row.data()), reinterpret_cast<const uint8_t*>(source.data()),
                              count, 0, 0);
                for (const Pixel& got : row)
                    EXPECT_EQ(describe(got), describe(c.want)) << label << ", " << count << " pixels, hint " << hint;
            }
        }
    }
}

// What is worked out once for a mode and opacity (normal's weights, the
// opaque results of separable modes) is judged by the pixels its calls visit
// together: many small layers are worth it as one large one is, and once made
// it serves every call of them, however small; other opacities keep none.
TEST(BlendRows, SmallCallsTogetherAreWorthWhatIsWorkedOutForTheirOpacity)
{
    const auto weightsAt = [](double opacity, qint64 pixels) {
        return ImageEditorBlendRows(M::normal, opacity, pixels).opacityWeights() != nullptr;
    };
    const auto tableAt = [](double opacity, qint64 pixels) {
        return ImageEditorBlendRows(M::multiply, opacity, pixels).opaqueTable() != nullptr;
    };
    // A layer of 200² alone is worth neither.
    EXPECT_FALSE(weightsAt(0.61, 200 * 200));
    EXPECT_TRUE(weightsAt(0.61, 200 * 200));
    EXPECT_TRUE(weightsAt(0.61, 1));
    EXPECT_FALSE(weightsAt(0.63, 1));
    for (int layer = 0; layer < 6; ++layer)
        EXPECT_FALSE(tableAt(0.62, 200 * 200)) << layer;
    EXPECT_TRUE(tableAt(0.62, 200 * 200));
    EXPECT_TRUE(tableAt(0.62, 1));
    EXPECT_FALSE(tableAt(0.64, 1));
}

// Opacities at which many values lie exactly at a half (70 %: 0.7 × 5 is
// 3.5; where a mode's opaque result is a whole byte, as in darken or
// difference, half of them at 50 %), where the wide kernels work every lane
// out in two exact multiply-adds, or decide the halves in doubles or take
// the formula's bytes from the opaque table or pixel by pixel, with and
// without the table and the weights, over every opaque pair and over
// semi-transparent pixels with bytes above their alpha. The last opacity
// puts values a hair's breadth from where the formula's rounding turns
// (a twentieth of its half's noise away), which the doubles leave to the
// formula.
TEST(BlendRows, ValuesAtAHalfGiveTheFormulasBytesAtCommonOpacities)
{
    auto [backdrop, source] = everyOpaquePair();
    for (const int as : {1, 85, 128, 200, 255}) {
        for (const int ab : {0, 51, 128, 254, 255}) {
            for (const int s : edgeBytes(as)) {
                for (const int b : edgeBytes(ab)) {
                    backdrop.push_back(
                        {uint8_t(b), uint8_t(std::min(b, ab) / 2), uint8_t(ab - std::min(b, ab)), uint8_t(ab)});
                    source.push_back(
                        {uint8_t(s), uint8_t(as - std::min(s, as)), uint8_t(std::min(s, as) / 3), uint8_t(as)});
                }
            }
        }
    }
    // Every mode before what is worked out for an opacity is made, then with
    // it: the weights made for one mode serve the others.
    for (const qint64 hint : {qint64(1), qint64(1) << 20}) {
        for (const M mode :
             {M::normal, M::multiply, M::screen, M::overlay, M::hardLight, M::darken, M::lighten, M::difference,
              M::exclusion, M::linearDodge, M::linearBurn, M::subtract, M::colorDodge, M::colorBurn, M::vividLight}) {
            for (const double opacity : {0.7, 0.85, 0.5, 0.9, 0.37, 128 / 255.0, 0.5 - 0.95e-9})
                expectModeRowMatches(mode, opacity, hint, backdrop, source);
        }
    }
    // The modes that divide take every source alpha over opaque backdrops in
    // floats: every colour byte pair under some source alphas (colour bytes
    // above them too), through the eight-pixel kernel, and through the
    // four-pixel one of processors without AVX2, which this one may not
    // choose, at full opacity too (where every quotient at a half over an
    // opaque pair is left to the floats), with the opaque table and pixel by
    // pixel where their floats leave a half.
    std::vector<Pixel> underDividing = backdrop;
    std::vector<Pixel> overDividing = source;
    std::vector<Pixel> semiBackdrop;
    std::vector<Pixel> semiSource;
    for (const int as : {1, 2, 3, 85, 127, 128, 200, 254}) {
        for (int b = 0; b < 256; ++b) {
            for (int s = 0; s < 256; ++s) {
                semiBackdrop.push_back({uint8_t(b), uint8_t(255 - b), uint8_t(b ^ 0x5A), 255});
                semiSource.push_back(
                    {uint8_t(s), uint8_t(std::min(s ^ 0xA5, as)), uint8_t(as - s % (as + 1)), uint8_t(as)});
            }
        }
    }
    underDividing.insert(underDividing.end(), semiBackdrop.begin(), semiBackdrop.end());
    overDividing.insert(overDividing.end(), semiSource.begin(), semiSource.end());
    const bool fourAtATime = __builtin_cpu_supports("sse4.1");
    for (const M mode : {M::colorDodge, M::colorBurn, M::vividLight}) {
        for (const double opacity : {1.0, 0.7, 0.85, 0.5, 0.37, 128 / 255.0, 0.5 - 0.95e-9}) {
            for (const qint64 hint : {qint64(1), qint64(1) << 20})
                expectModeRowMatches(mode, opacity, hint, semiBackdrop, semiSource);
            if (!fourAtATime)
                continue;
            const ImageEditorBlendRows rows(mode, opacity, qint64(1) << 20);
            ASSERT_TRUE(rows.opaqueTable());
            ImageEditorOpacityWeights weights;
            weights.opacity = opacity;
            for (const uint8_t* table : {static_cast<const uint8_t*>(nullptr), rows.opaqueTable()}) {
                std::vector<Pixel> out = underDividing;
                const int done = blendModeFourAtATime(mode, reinterpret_cast<uint8_t*>(out.data()),
                                                      reinterpret_cast<const uint8_t*>(overDividing.data()),
                                                      int(out.size()), weights, table);
                ASSERT_EQ(done, int(out.size()) / 4 * 4);
                int failures = 0;
                for (std::size_t i = 0; i < std::size_t(done) && failures < 5; ++i) {
                    const Pixel want =
                        reference::composite(mode, underDividing[i], overDividing[i], opacity, int(i), 0);
                    if (out[i] != want) {
                        ++failures;
                        ADD_FAILURE() << toString(mode).toStdString() << " four at a time at " << opacity
                                      << (table ? " (table)" : "") << " backdrop " << describe(underDividing[i])
                                      << " source " << describe(overDividing[i]) << " expected " << describe(want)
                                      << " got " << describe(out[i]);
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace nilt
