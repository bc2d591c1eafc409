// A layer composited over a backdrop the caller still holds (a merge's pair,
// the lower layer's picture under the upper) writes a copy of it: memory
// refused for that copy ends the composite as none, never in a blend into
// the null bitmap a failed copy leaves. Memory is refused for real: the
// address space is capped, so the images' own copies fail, not only ours.

#include "CompositorFixtures.h"
#include "support/AddressSpaceCap.h"

#include "editor/work/ImageEditorWorkerPools.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace nilt {
namespace {

using namespace fixtures;

constexpr Pixel gray{128, 128, 128, 255};

// Two layers as large as the canvas, the upper half-opaque over the lower,
// each image larger than a thread's heap of the allocator may grow within
// the room it has set aside: a copy of one needs room the cap can refuse.
ImageEditorDocument pairDocument()
{
    const QSizeF canvas(4200, 4000);
    ImageEditorLayer lower = pixelLayer(filled(4200, 4000, gray));
    ImageEditorLayer upper = pixelLayer(filled(4200, 4000, red));
    upper.opacity = 0.5;
    return documentOf(canvas, {lower, upper});
}

// In a process of its own: the upper layer over the lower's picture with the
// address space capped at what the process holds and `spareMegabytes` more.
// It is the picture made with room to spare, or none.
[[noreturn]] void upperOverLowerUnderACap(rlim_t spareMegabytes)
{
    alarm(60);
    // Large blocks mapped and unmapped as they come and go: freed ones kept
    // in the heap would give the copy the room the cap takes away.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    ImageEditorWorkerPools::startThreadsWaitedOnNow();
    const ImageEditorDocument document = pairDocument();
    // Made as the lower layer's picture is, but not by a composite: the
    // buffers a composite keeps for the next one would give the copy room.
    const PlatformImage lower = document.layers[0].image;
    QImage capped;
    {
        rlimit uncapped{};
        if (getrlimit(RLIMIT_AS, &uncapped) != 0 || !test::capAddressSpace(spareMegabytes << 20))
            std::_Exit(10);
        capped = compositeLayer(document, 1, lower, std::nullopt).bitmap;
        if (setrlimit(RLIMIT_AS, &uncapped) != 0)
            std::_Exit(11);
    }
    const QImage roomy = compositeLayer(document, 1, lower, std::nullopt).bitmap;
    if (roomy.isNull() || roomy == lower.bitmap)
        std::_Exit(12);
    std::_Exit(capped.isNull() || capped == lower.bitmap || capped == roomy ? 0 : 2);
}

TEST(LayerOverBackdropMemory, UnderAnyAddressSpaceLimitTheLayerOverAHeldBackdropIsWholeOrNone)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The backdrop's copy is 64 MB.
    for (rlim_t spare = 0; spare <= 160; spare += 16) {
        SCOPED_TRACE(testing::Message() << spare << " MB to spare");
        EXPECT_EXIT(upperOverLowerUnderACap(spare), testing::ExitedWithCode(0), "");
    }
}

} // namespace
} // namespace nilt
