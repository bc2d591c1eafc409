// An export that cannot be made says what stood in its way, naming the
// layer, wherever it is asked for (the sheet's worker, automation).
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorSelection.h"
#include "document/ImageEditorSlice.h"
#include "document/layers/LayerContentImages.h"
#include "editor/work/ImageEditorWorkerPools.h"
#include "export/ImageEditorExportOperations.h"
#include "platform/L10n.h"
#include "support/AddressSpaceCap.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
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

// The scopes cut from a 4200 x 4000 canvas, and the pixels of each.
constexpr QRectF exportedSlice(100, 100, 1000, 800);
constexpr QRectF exportedSelection(200, 300, 1200, 900);

// In a process of its own: an export of a 4200 x 4000 canvas as `format`
// at `scale` with the address space capped at what the process holds and
// `spareMegabytes` more. It is the file at the size asked for, or the
// shortage said as such (thrown, or in words), never that the image cannot
// be written as the format.
[[noreturn]] void exportUnderACap(ImageEditorExportFormat format, rlim_t spareMegabytes, double scale = 1,
                                  ImageEditorExportScope scope = ImageEditorExportScope::composited)
{
    alarm(60);
    // Large blocks mapped and unmapped as they come and go: freed ones kept
    // in the heap would give the export the room the cap takes away.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // As the editor starts them: a pool thread made under the cap may be
    // refused, and the drawing step that handed it a part of a scaled copy
    // waited for it for good.
    ImageEditorWorkerPools::startThreadsWaitedOnNow();
    QImage painted(4200, 4000, QImage::Format_RGBA8888_Premultiplied);
    painted.fill(QColor(200, 40, 40, 180));
    ImageEditorDocument document =
        ImageEditorDocument::make(QStringLiteral("large"), PlatformImage(QSizeF(4200, 4000), painted));
    ImageEditorExportSettings settings;
    settings.format = format;
    settings.scale = scale;
    settings.scope = scope;
    QSizeF exported(4200, 4000);
    if (scope == ImageEditorExportScope::slice) {
        document.slices.push_back(
            ImageEditorSlice(QUuid::createUuid(), QStringLiteral("Slice"), exportedSlice, std::nullopt));
        settings.sliceID = document.slices.back().id;
        exported = exportedSlice.size();
    } else if (scope == ImageEditorExportScope::selection) {
        document.selection = ImageEditorSelection::fromRect(exportedSelection);
        exported = exportedSelection.size();
    }
    const QString outOfMemory = L10n::string(QStringLiteral("imageEditor.status.workOutOfMemory"));
    std::optional<std::expected<QByteArray, QString>> data;
    rlimit uncapped{};
    if (getrlimit(RLIMIT_AS, &uncapped) != 0 || !test::capAddressSpace(spareMegabytes << 20))
        std::_Exit(10);
    try {
        data = exportData(document, settings);
    } catch (const std::bad_alloc&) {}
    if (setrlimit(RLIMIT_AS, &uncapped) != 0)
        std::_Exit(11);
    if (data && !*data && data->error() != outOfMemory) {
        std::fprintf(stderr, "%s\n", qPrintable(data->error()));
        std::_Exit(2);
    }
    if (data && *data && format != ImageEditorExportFormat::pdf) {
        QBuffer file(&**data);
        const QSize written = QImageReader(&file).size();
        if (written != QSize(qRound(exported.width() * scale), qRound(exported.height() * scale))) {
            std::fprintf(stderr, "written at %d x %d\n", written.width(), written.height());
            std::_Exit(3);
        }
    }
    std::_Exit(0);
}

TEST(ExportFailureReason, APNGExportShortOfMemorySaysSo)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The composite is 67 MB.
    for (rlim_t spare = 0; spare <= 240; spare += 16) {
        SCOPED_TRACE(testing::Message() << spare << " MB to spare");
        EXPECT_EXIT(exportUnderACap(ImageEditorExportFormat::png, spare), testing::ExitedWithCode(0), "");
    }
}

// The lossy formats draw the composite into a canvas of their own and hand
// it to their encoder (libwebp's needs reach past a gigabyte of address
// space with its threads); the PDF splits it into planes it compresses. A
// scaled export's copy refused memory is no file at the canvas's size.
TEST(ExportFailureReason, JPEGWebPPDFAndScaledExportsShortOfMemorySaySo)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        ImageEditorExportFormat format;
        double scale;
        rlim_t largestSpare;
    };
    const Case cases[] = {
        {ImageEditorExportFormat::jpeg, 1, 1600},
        {ImageEditorExportFormat::webp, 1, 1600},
        {ImageEditorExportFormat::pdf, 1, 1600},
        {ImageEditorExportFormat::png, 1.5, 480},
    };
    for (const Case& c : cases) {
        for (rlim_t spare = 0; spare <= c.largestSpare; spare += 32) {
            SCOPED_TRACE(testing::Message()
                         << int(c.format) << " at " << c.scale << " with " << spare << " MB to spare");
            EXPECT_EXIT(exportUnderACap(c.format, spare, c.scale), testing::ExitedWithCode(0), "");
        }
    }
}

// A slice, the selection or the selected layer whose picture memory
// refused was said to be no image the format can hold, or, for the layer
// and the selection, written as the whole composite in its place; a slice of
// a refused composite was written clear.
TEST(ExportFailureReason, AScopesExportShortOfMemorySaysSoAndIsNeverAnotherPicture)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (const ImageEditorExportScope scope :
         {ImageEditorExportScope::slice, ImageEditorExportScope::selection, ImageEditorExportScope::selectedLayer}) {
        for (rlim_t spare = 0; spare <= 160; spare += 16) {
            SCOPED_TRACE(testing::Message() << int(scope) << " with " << spare << " MB to spare");
            EXPECT_EXIT(exportUnderACap(ImageEditorExportFormat::png, spare, 1, scope), testing::ExitedWithCode(0), "");
        }
    }
}

} // namespace
} // namespace nilt
