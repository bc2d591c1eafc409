// A composite whose clip or mask cannot be made for want of memory is no
// picture at all, never one drawn as if the layers were not clipped: the
// caller is told and says so (an import's first render ends in its memory
// message). Memory is refused for real: the address space is capped, so the
// images' own allocations fail, not only ours.

#include "CompositorFixtures.h"
#include "support/AddressSpaceCap.h"

#include "editor/work/ImageEditorWorkerPools.h"
#include "platform/LargeBufferCensus.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>

namespace nilt {
namespace {

using namespace fixtures;

constexpr Pixel gray{128, 128, 128, 255};
constexpr Pixel blue{0, 0, 255, 255};

ImageEditorShapeContent rectanglePath(QRectF rect)
{
    ImageEditorShapeContent path;
    path.kind = ImageEditorShapeKind::path;
    path.isPathClosed = true;
    path.pathPoints = {rect.topLeft(), rect.topRight(), rect.bottomRight(), rect.bottomLeft()};
    return path;
}

// A clipped layer over a base that covers a quarter of the canvas, and a
// layer in a group whose vector mask opens the right half, on a canvas
// large enough that each of its images is tens of megabytes.
ImageEditorDocument maskedDocument()
{
    const QSizeF canvas(3000, 2000);
    ImageEditorLayer base = pixelLayer(filled(1500, 1000, gray));
    ImageEditorLayer clipped = pixelLayer(filled(3000, 2000, red));
    clipped.isClippingMask = true;
    ImageEditorLayer group = groupLayer(canvas, ImageEditorBlendMode::normal);
    group.vectorMask = rectanglePath(QRectF(1500, 0, 1500, 2000));
    ImageEditorLayer grouped = pixelLayer(filled(3000, 1000, blue), 0, 1000);
    grouped.groupID = group.id;
    return documentOf(canvas, {base, clipped, group, grouped});
}

// Masked layers of a few megabytes each over a background: their copies
// are made together, on every core.
ImageEditorDocument maskedLayersDocument(int count = 6)
{
    const QSizeF canvas(3000, 2000);
    std::vector<Pixel> leftHalfOpen(1000 * 800, clear);
    for (std::size_t i = 0; i < leftHalfOpen.size(); ++i)
        leftHalfOpen[i] = i % 1000 < 500 ? white : clear;
    const PlatformImage mask = imageOf(1000, leftHalfOpen);
    std::vector<ImageEditorLayer> layers{pixelLayer(filled(3000, 2000, gray))};
    for (int i = 0; i < count; ++i) {
        ImageEditorLayer layer = pixelLayer(filled(1000, 800, i % 2 ? red : blue), 300 * (i % 7), 200 * (i % 7));
        layer.setMask(mask);
        layers.push_back(layer);
    }
    return documentOf(canvas, std::move(layers));
}

// In a process of its own, started as the editor starts: the composite with
// the address space capped at what the process holds and `spareMegabytes`
// more. It is the picture a composite with room to spare makes, or none.
[[noreturn]] void compositeUnderACap(ImageEditorDocument (*made)(), rlim_t spareMegabytes)
{
    alarm(60);
    ImageEditorWorkerPools::startThreadsWaitedOnNow();
    const ImageEditorDocument document = made();
    QImage capped;
    {
        rlimit uncapped{};
        if (getrlimit(RLIMIT_AS, &uncapped) != 0 || !test::capAddressSpace(spareMegabytes << 20))
            std::_Exit(10);
        capped = renderedImage(document).bitmap;
        if (setrlimit(RLIMIT_AS, &uncapped) != 0)
            std::_Exit(11);
    }
    if (capped.isNull())
        std::_Exit(0);
    const QImage roomy = renderedImage(document).bitmap;
    if (roomy.isNull())
        std::_Exit(12);
    std::_Exit(capped == roomy ? 0 : 2);
}

TEST(MaskedCompositeMemory, UnderAnyAddressSpaceLimitTheCompositeIsWholeOrNone)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    // What the document draws with room to spare, so a cap that leaves the
    // picture whole shows the masks at work.
    const PlatformImage whole = renderedImage(maskedDocument());
    ASSERT_TRUE(whole.hasBitmap());
    EXPECT_EQ(pixelAt(whole, 100, 100), red) << "clipped to its base";
    EXPECT_EQ(pixelAt(whole, 2000, 100), clear) << "outside the base";
    EXPECT_EQ(pixelAt(whole, 2000, 1500), blue) << "inside the group's mask";
    EXPECT_EQ(pixelAt(whole, 100, 1500), clear) << "outside the group's mask";

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (rlim_t spare = 0; spare <= 200; spare += 8) {
        SCOPED_TRACE(testing::Message() << spare << " MB to spare");
        EXPECT_EXIT(compositeUnderACap(maskedDocument, spare), testing::ExitedWithCode(0), "");
    }
    // The masked layers' copies are made on several threads at once; a copy
    // refused on any of them leaves no picture, not one with a layer
    // unmasked. The document needs some 45 MB more than it holds.
    for (rlim_t spare = 0; spare <= 64; spare += 8) {
        SCOPED_TRACE(testing::Message() << spare << " MB to spare, masked layers");
        EXPECT_EXIT(compositeUnderACap([] { return maskedLayersDocument(); }, spare), testing::ExitedWithCode(0), "");
    }
}

// A white background waiting to be blended while a layer above it lays
// its picture on a canvas of its own (a layer without a bitmap is placed
// so): refused the backdrop it waited for, the background was let go
// unblended, and the canvas made later for the rest gave a clear picture
// for the whole composite.
ImageEditorDocument waitingBackgroundDocument()
{
    const QSizeF canvas(4000, 4000);
    ImageEditorLayer unpainted = pixelLayer(filled(1, 1, clear));
    unpainted.image = PlatformImage(canvas, QImage());
    unpainted.frame = QRectF(QPointF(0, 0), canvas);
    return documentOf(canvas, {pixelLayer(filled(4000, 4000, white)), unpainted});
}

TEST(MaskedCompositeMemory, UnderAnyAddressSpaceLimitLayersWaitingForTheBackdropAreBlendedOrTheCompositeIsNone)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    const PlatformImage whole = renderedImage(waitingBackgroundDocument());
    ASSERT_TRUE(whole.hasBitmap());
    ASSERT_EQ(pixelAt(whole, 2000, 2000), white);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The background's canvas and the layer's are 64 MB each.
    for (rlim_t spare = 0; spare <= 160; spare += 8) {
        SCOPED_TRACE(testing::Message() << spare << " MB to spare");
        EXPECT_EXIT(compositeUnderACap(waitingBackgroundDocument, spare), testing::ExitedWithCode(0), "");
    }
}

// Groups masked by vector masks of their own, `across` side by side, each
// holding `nested` groups masked within it, and every group two small
// layers. Their clear canvases are one image, as an import's are, so what
// the composite makes is what grows.
ImageEditorDocument maskedGroupsDocument(QSizeF canvas, int across, int nested)
{
    const ImageEditorLayer clearGroup = groupLayer(canvas);
    std::vector<ImageEditorLayer> layers;
    const double width = canvas.width() / across;
    for (int column = 0; column < across; ++column) {
        std::optional<QUuid> parent;
        QRectF open(column * width, 0, width, canvas.height());
        for (int level = 0; level <= nested; ++level) {
            ImageEditorLayer group = groupLayer(canvas);
            group.image = clearGroup.image;
            group.vectorMask = rectanglePath(open);
            group.groupID = parent;
            layers.push_back(group);
            for (const Pixel pixel : {blue, gray}) {
                ImageEditorLayer layer = pixelLayer(filled(64, 64, pixel), open.left() + 3, open.top() + 5 * level);
                layer.groupID = group.id;
                layers.push_back(layer);
            }
            parent = group.id;
            open.adjust(2, 2, -2, -2);
        }
    }
    return documentOf(canvas, std::move(layers));
}

// How many canvases' worth of large buffers the composite of `document`
// holds at its height, the picture it gives included, over what was held
// before it. Counted as the buffers are made and let go, not as the system
// takes their pages back, which the letting-go thread does when it can.
double peakCanvasesOfComposite(const ImageEditorDocument& document)
{
    LargeBufferCensus::restartPeak();
    const std::int64_t before = LargeBufferCensus::bytesHeld();
    const PlatformImage picture = renderedImage(document);
    EXPECT_TRUE(picture.hasBitmap());
    const double canvas = document.canvasSize.width() * document.canvasSize.height() * 4;
    return double(LargeBufferCensus::peakBytesHeld() - before) / canvas;
}

// A group's masks and each layer placed over the canvas under them are a
// canvas's bytes each. The composite holds the ones the layer at hand
// reads, and lets go of the rest as it goes: never one per group, nor one
// per layer drawn, nor one per level of a chain. The bound is the picture,
// a layer placed, the chain's mask, and while a chain's mask is made its
// running mask, a group's own and their intersection, however many groups
// there are and however deep. Each level's own mask kept while the levels
// within it are drawn held a canvas a level.
TEST(MaskedCompositeMemory, AMaskedGroupsCompositeHoldsTheCanvasesOfOneChain)
{
    const QSizeF canvas(2000, 1500);
    struct Case {
        const char* what;
        int across;
        int nested;
    };
    for (const Case& c :
         {Case{"sixteen masked groups side by side", 16, 0}, Case{"four groups each masked four deep", 4, 3},
          Case{"one group masked eight deep", 1, 7}, Case{"two groups each masked twenty-four deep", 2, 23}}) {
        SCOPED_TRACE(c.what);
        const ImageEditorDocument document = maskedGroupsDocument(canvas, c.across, c.nested);
        EXPECT_LE(peakCanvasesOfComposite(document), 6);
    }
}

// The copies made for masked layers, those waiting to be blended and those
// made ahead of their steps, hold the copies' budget (32 MB) between them:
// with twenty copies of 3.2 MB the composite holds at most its picture, the
// budget and two copies, never a budget for each kind.
TEST(MaskedCompositeMemory, TheCopiesWaitingAndMadeAheadHoldOneBudget)
{
    const ImageEditorDocument document = maskedLayersDocument(20);
    const double canvas = 3000.0 * 2000 * 4;
    const double copy = 1000.0 * 800 * 4;
    EXPECT_LE(peakCanvasesOfComposite(document), 1 + (32.0 * (1 << 20) + 2 * copy) / canvas);
}

} // namespace
} // namespace nilt
