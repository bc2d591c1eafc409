// A composite refused memory is no clear canvas: nothing is kept in its
// place, a reader hears of the shortage, and the composite is asked for
// again once memory may be back (the next write), not at each reading.
// Memory is refused for real: the address space is capped, so the
// compositor's own mapped canvases fail, not only our allocations.

#include "EditorTestSupport.h"

#include "editor/work/ImageEditorWorkerPools.h"
#include "panels/ImageEditorHistogramReadouts.h"
#include "render/CanvasBufferPool.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "support/AddressSpaceCap.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace nilt {
namespace {

// A composite of 64 MB, past what the cap leaves.
constexpr int refusedSide = 4000;

void writeRefusedCompositeOpacity(test::EditorFixture& f, double opacity)
{
    f.edit(QStringLiteral("Opacity"), [&](ImageEditorDocument& d) { d.layers.edit(0).opacity = opacity; });
}

// In the test's own process: each outcome its exit code.
[[noreturn]] void readACompositeRefusedMemory()
{
    alarm(60);
    ImageEditorWorkerPools::startThreadsWaitedOnNow();
    test::EditorFixture f(refusedSide, refusedSide);
    ImageEditorViewModel& vm = f.viewModel;
    if (!vm.currentImage().hasBitmap())
        std::_Exit(10);
    // The whole canvas changes: the composite is dropped, the one it
    // replaced left standing (which holds the pool's canvas: none is spare).
    writeRefusedCompositeOpacity(f, 0.5);
    if (vm.cachedCurrentImage || CanvasBufferPool::spareBytes() != 0)
        std::_Exit(11);
    rlimit uncapped{};
    if (getrlimit(RLIMIT_AS, &uncapped) != 0 || !test::capAddressSpace(std::size_t(8) << 20))
        std::_Exit(12);
    const std::int64_t before = wholeCanvasCompositesMadeHere();
    bool threw = false;
    try {
        (void)vm.currentImage();
    } catch (const std::bad_alloc&) {
        threw = true;
    }
    // Each fault its own code: handed on as the picture, kept as the
    // composite, not noted, composited again at the next reading, a
    // layer's picture summed as no pixels.
    if (!threw)
        std::_Exit(2);
    if (vm.cachedCurrentImage)
        std::_Exit(3);
    if (!vm.compositeRefused())
        std::_Exit(4);
    if (vm.currentImageUnlessRefused() || wholeCanvasCompositesMadeHere() != before + 1)
        std::_Exit(5);
    // The selected layer's picture for its histogram is refused the same
    // way: summed, it read as a layer of no pixels.
    bool layerRefused = false;
    try {
        (void)histogramSummary(vm, ImageEditorHistogramSource::selectedLayer);
    } catch (const std::bad_alloc&) {
        layerRefused = true;
    }
    if (!layerRefused || vm.cachedSelectedLayerHistogramSummary)
        std::_Exit(8);
    if (setrlimit(RLIMIT_AS, &uncapped) != 0)
        std::_Exit(13);
    // The next write asks anew, and with room the composite is there.
    writeRefusedCompositeOpacity(f, 0.75);
    if (vm.compositeRefused())
        std::_Exit(6);
    const std::optional<PlatformImage> made = vm.currentImageUnlessRefused();
    if (!made || !made->hasBitmap() || !vm.cachedCurrentImage)
        std::_Exit(7);
    std::_Exit(0);
}

TEST(RefusedComposite, IsNeitherKeptNorHandedOnAndIsAskedForAgainAfterTheNextWrite)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(readACompositeRefusedMemory(), testing::ExitedWithCode(0), "");
}

// What the compositor answers where memory refused a canvas that has
// pixels, and where the canvas has none to make.
TEST(RefusedComposite, IsToldApartFromACanvasWithNoPixels)
{
    ImageEditorDocument document;
    struct Case {
        QSizeF canvas;
        bool bitmap;
        bool refused;
    };
    for (const Case& c : {Case{{40, 30}, false, true}, Case{{40, 30}, true, false}, Case{{0, 30}, false, false},
                          Case{{40, -1}, false, false}, Case{{40000, 30}, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.canvas.width() << " x " << c.canvas.height()
                                        << (c.bitmap ? ", drawn" : ""));
        document.canvasSize = c.canvas;
        const PlatformImage composite(c.canvas, c.bitmap ? test::solidImage(40, 30).bitmap : QImage());
        EXPECT_EQ(compositeWasRefused(document, composite), c.refused);
    }
}

} // namespace
} // namespace nilt
