#include "PSDAllocations.h"
#include "PSDTestFiles.h"

#include "formats/psd/PSDDocumentBuilder.h"
#include "support/AddressSpaceCap.h"
#include "support/RefusedBesideTheWindowsShare.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace nilt {
namespace {

// Eight pixel layers, two in a group, each of its own colour and size, and
// some masked: several layers to build at once on the helper threads.
QByteArray psdBuilderSweepFile()
{
    test::psd::File file;
    file.width = 24;
    file.height = 16;
    std::vector<test::psd::Layer> layers;
    test::psd::Layer divider;
    divider.name = QStringLiteral("</Layer group>");
    divider.blocks = {test::psd::sectionBlock(3)};
    layers.push_back(divider);
    for (int i = 0; i < 8; ++i) {
        test::psd::Layer layer;
        layer.name = QStringLiteral("Layer %1").arg(i);
        layer.top = i;
        layer.left = 2 * i;
        layer.bottom = layer.top + 4 + i % 3;
        layer.right = layer.left + 5 + i % 2;
        const int pixels = (layer.bottom - layer.top) * (layer.right - layer.left);
        layer.channels = {{-1, test::psd::plane(pixels, std::uint8_t(128 + i))},
                          {0, test::psd::plane(pixels, std::uint8_t(30 * i))},
                          {1, test::psd::plane(pixels, std::uint8_t(200 - 20 * i))},
                          {2, test::psd::plane(pixels, std::uint8_t(i * 7))}};
        layers.push_back(layer);
        if (i == 1) {
            test::psd::Layer folder;
            folder.name = QStringLiteral("Group");
            folder.blocks = {test::psd::sectionBlock(1, QStringLiteral("pass"))};
            layers.push_back(folder);
        }
    }
    file.layers = std::move(layers);
    return test::psd::build(file);
}

// Memory refused at any allocation of the open, on whichever thread builds
// a layer, is thrown from the open; an open that ends otherwise holds every
// layer, pixel for pixel. A shortage is never told as a damaged file, nor
// does a layer go missing without a word.
TEST(PSDDocumentBuilder, AnAllocationThatFailsOnAnyThreadIsThrownOrTheDocumentIsWhole)
{
    ASSERT_GT(QThreadPool::globalInstance()->maxThreadCount(), 1) << "the layers would be built on one thread";
    const QByteArray bytes = psdBuilderSweepFile();
    long allocations = 0;
    std::optional<ImageEditorDocument> whole;
    {
        const test::psd::FailingAllocation none(0);
        auto opened = PSDDocumentBuilder::openDocument(bytes, QStringLiteral("sweep.psd"));
        allocations = test::psd::FailingAllocation::counted();
        ASSERT_TRUE(opened);
        whole = std::move(*opened);
    }
    ASSERT_EQ(whole->layers.size(), 9u);
    // Several places a layer's build allocates, for each layer: how many in
    // all moves with the threads that took part and with how the build
    // inlines (51 on one thread here, a few more on several, 47 in a
    // sanitized build).
    ASSERT_GT(allocations, 36);

    int thrown = 0;
    for (long n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(testing::Message() << "allocation " << n << " of " << allocations << " fails");
        std::optional<std::expected<ImageEditorDocument, ImageEditorPSDCodecError>> opened;
        try {
            const test::psd::FailingAllocation failure(n);
            opened = PSDDocumentBuilder::openDocument(bytes, QStringLiteral("sweep.psd"));
        } catch (const std::bad_alloc&) {
            ++thrown;
            continue;
        }
        ASSERT_TRUE(*opened) << "told as " << int(opened->error());
        const ImageEditorDocument& document = **opened;
        ASSERT_EQ(document.layers.size(), whole->layers.size());
        for (std::size_t i = 0; i < document.layers.size(); ++i) {
            EXPECT_EQ(document.layers[i].name, whole->layers[i].name);
            EXPECT_EQ(document.layers[i].frame, whole->layers[i].frame);
            EXPECT_EQ(document.layers[i].image.bitmap, whole->layers[i].image.bitmap) << i;
        }
    }
    EXPECT_GT(thrown, 0);
}

// Many small layers, whose pixels and records together take a few MB.
QByteArray psdOfManySmallLayers(int count)
{
    test::psd::File file;
    file.width = 256;
    file.height = 256;
    std::vector<test::psd::Layer> layers;
    for (int i = 0; i < count; ++i) {
        test::psd::Layer layer;
        layer.name = QStringLiteral("Layer %1").arg(i);
        layer.top = (i * 13) % 240;
        layer.left = (i * 7) % 240;
        layer.bottom = layer.top + 16;
        layer.right = layer.left + 16;
        layer.channels = {{-1, test::psd::plane(256, 255)},
                          {0, test::psd::plane(256, std::uint8_t(i))},
                          {1, test::psd::plane(256, std::uint8_t(3 * i))},
                          {2, test::psd::plane(256, std::uint8_t(7 * i))}};
        layers.push_back(layer);
    }
    file.layers = std::move(layers);
    return test::psd::build(file);
}

// In the test's own process: each outcome its exit code.
[[noreturn]] void openManyLayersBesideTheWindowsShare()
{
    const QByteArray bytes = psdOfManySmallLayers(600);
    // Once with room, so that the helper threads and their heaps are made.
    const auto first = PSDDocumentBuilder::openDocument(bytes, QStringLiteral("many.psd"));
    if (!first || first->layers.size() != 600)
        std::_Exit(3);
    test::exitRefusedBesideTheWindowsShare(
        [&] { (void)PSDDocumentBuilder::openDocument(bytes, QStringLiteral("many.psd")); });
}

// The layers made on the helper threads leave the window's share free: a
// file of many small layers took the memory a little at a time, and the
// window's next paint, refused, ended the program.
TEST(PSDDocumentBuilder, ManyLayersAreRefusedBeforeTheyTakeTheWindowsShare)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(openManyLayersBesideTheWindowsShare(), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace nilt
