// An export that cannot be made says what stood in its way, naming the
// layer, wherever it is asked for (the sheet's worker, automation).
#include "document/ImageEditorDocument.h"
#include "document/layers/LayerContentImages.h"
#include "export/ImageEditorExportOperations.h"
#include "platform/L10n.h"
#include "support/AddressSpaceCap.h"

#include <QImage>

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace nilt {
namespace {

TEST(ExportFailureReason, AnSVGExportNamesTheLayerSVGCannotSayAndWhy)
{
    const QSizeF size(40, 30);
    QImage painted(40, 30, QImage::Format_RGBA8888_Premultiplied);
    painted.fill(Qt::red);
    const auto document = [&](auto change) {
        ImageEditorDocument made = ImageEditorDocument::make(QStringLiteral("hand-made"), makeClearImage(size));
        made.layers = {ImageEditorLayer::group(QStringLiteral("G"), size),
                       ImageEditorLayer::shape(QStringLiteral("S"), ImageEditorShapeContent{}, QRectF(5, 5, 10, 10))};
        made.layers.edit(1).groupID = made.layers[0].id;
        change(made);
        return made;
    };
    struct Case {
        const char* key;
        const char* named;
        void (*change)(ImageEditorDocument&);
    };
    const Case cases[] = {
        {"svg.compositing", "S",
         [](ImageEditorDocument& d) { d.layers.edit(1).blendMode = ImageEditorBlendMode::multiply; }},
        {"svg.groupCompositing", "G", [](ImageEditorDocument& d) { d.layers.edit(0).fillOpacity = 0.5; }},
        {"svg.notVector", "P", [](ImageEditorDocument&) {}},
        {"noArea", nullptr, [](ImageEditorDocument& d) { d.canvasSize = QSizeF(0, 30); }},
    };
    ImageEditorExportSettings svg;
    svg.format = ImageEditorExportFormat::svg;
    ASSERT_TRUE(exportData(document([](ImageEditorDocument&) {}), svg)) << "the sound start exports";
    for (const Case& c : cases) {
        ImageEditorDocument changed = document(c.change);
        if (QLatin1String(c.key) == QLatin1String("svg.notVector")) {
            ImageEditorLayer pixels = ImageEditorLayer::make(QStringLiteral("P"), size);
            pixels.image = PlatformImage(painted);
            changed.layers.insert(changed.layers.begin(), pixels);
        }
        const auto data = exportData(changed, svg);
        ASSERT_FALSE(data) << c.key;
        const QString key = QStringLiteral("imageEditor.export.error.") + QLatin1String(c.key);
        EXPECT_EQ(data.error().toStdString(),
                  (c.named ? L10n::format(key, QString::fromLatin1(c.named)) : L10n::string(key)).toStdString());
    }
}

// In a process of its own: a PNG export of a 4200 x 4000 canvas with the
// address space capped at what the process holds and `spareMegabytes` more.
// It is the file, or the shortage said as such (thrown, or in words), never
// that the image cannot be written as PNG.
[[noreturn]] void pngExportUnderACap(rlim_t spareMegabytes)
{
    alarm(60);
    // Large blocks mapped and unmapped as they come and go: freed ones kept
    // in the heap would give the export the room the cap takes away.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    QImage painted(4200, 4000, QImage::Format_RGBA8888_Premultiplied);
    painted.fill(QColor(200, 40, 40, 180));
    const ImageEditorDocument document =
        ImageEditorDocument::make(QStringLiteral("large"), PlatformImage(QSizeF(4200, 4000), painted));
    ImageEditorExportSettings png;
    png.format = ImageEditorExportFormat::png;
    const QString outOfMemory = L10n::string(QStringLiteral("imageEditor.status.workOutOfMemory"));
    std::optional<std::expected<QByteArray, QString>> data;
    rlimit uncapped{};
    if (getrlimit(RLIMIT_AS, &uncapped) != 0 || !test::capAddressSpace(spareMegabytes << 20))
        std::_Exit(10);
    try {
        data = exportData(document, png);
    } catch (const std::bad_alloc&) {}
    if (setrlimit(RLIMIT_AS, &uncapped) != 0)
        std::_Exit(11);
    std::_Exit(!data || *data || data->error() == outOfMemory ? 0 : 2);
}

TEST(ExportFailureReason, APNGExportShortOfMemorySaysSo)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The composite is 67 MB.
    for (rlim_t spare = 0; spare <= 240; spare += 16) {
        SCOPED_TRACE(testing::Message() << spare << " MB to spare");
        EXPECT_EXIT(pngExportUnderACap(spare), testing::ExitedWithCode(0), "");
    }
}

} // namespace
} // namespace nilt
