/*
 * Checks how a picture, an SVG or a flattened PSD turns into an editor document or a compatibility
 * report. The image and SVG factories are held to one layout: a locked, transparent background at
 * index 0 and the selected content at index 1, on a canvas of the imported size. SVG data may be
 * refused, by the importer or for its size, and then no document comes back. The PSD part compares
 * whole reports, so a field that changes unexpectedly fails the test as well.
 */
#include "app/NiltExternalDocumentFactories.h"
#include "platform/L10n.h"

#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

PlatformImage opaque(int width, int height, QColor color = Qt::red)
{
    // A QImage built from a size holds uninitialised pixels, so the fill is needed before anything
    // is read from it.
    QImage image(width, height, workingFormat);
    image.fill(color);
    return PlatformImage(image);
}

bool isFullyTransparent(const PlatformImage& image)
{
    // An image without a bitmap has nothing to show and counts as transparent. Callers that care
    // about its size must check that separately.
    if (!image.hasBitmap())
        return true;
    // The byte loop below counts four bytes to a pixel, so the bitmap is first brought to the one
    // format that assumption is made for.
    const QImage bitmap = image.bitmap.convertToFormat(workingFormat);
    for (int y = 0; y < bitmap.height(); ++y) {
        // Rows are fetched one at a time because a QImage may pad the end of a row; only the width
        // * 4 bytes that belong to pixels are looked at.
        const uchar* row = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.width() * 4; ++x) {
            if (row[x] != 0)
                return false;
        }
    }
    return true;
}

TEST(ExternalDocumentFactories, ImportedLayerNameDropsTheExtensionAndWhiteSpace)
{
    const QString fallback = L10n::string(QStringLiteral("imageEditor.layer.importedFallbackName"));
    // If the lookup gave back the key itself, the blank-name rows would be compared with a key
    // instead of a readable name, so the test stops here.
    ASSERT_NE(fallback, QStringLiteral("imageEditor.layer.importedFallbackName"));
    // White space goes from the ends and again from before the extension: "Poster .png" leaves
    // "Poster " and then "Poster". Only the last extension is dropped. A name that starts with its
    // only dot is kept whole, which is why " .png" ends as ".png" and not as the fallback.
    const struct {
        QString fileName;
        QString name;
    } cases[] = {
        {QStringLiteral("Poster.final.png"), QStringLiteral("Poster.final")},
        {QStringLiteral("  Poster.png \n"), QStringLiteral("Poster")},
        {QStringLiteral("Poster .png"), QStringLiteral("Poster")},
        {QStringLiteral("Plain"), QStringLiteral("Plain")},
        {QStringLiteral(".hidden"), QStringLiteral(".hidden")},
        {QStringLiteral(" \t\n "), fallback},
        {QString(), fallback},
        {QStringLiteral(" .png"), QStringLiteral(".png")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(importedLayerName(c.fileName), c.name) << c.fileName.toStdString();
}

TEST(ExternalDocumentFactories, AnOpenedImageSitsSelectedAboveATransparentLockedBackground)
{
    const ImageEditorDocument document =
        NiltExternalImageDocumentFactory::makeDocument(QStringLiteral("Poster.final.png"), opaque(5, 3));

    EXPECT_EQ(document.sourceName, QStringLiteral("Poster.final.png"));
    EXPECT_EQ(document.canvasSize, QSizeF(5, 3));
    // Fatal, because the next lines index both layers.
    ASSERT_EQ(document.layers.size(), 2u);
    const ImageEditorLayer& background = document.layers[0];
    const ImageEditorLayer& content = document.layers[1];
    EXPECT_TRUE(background.isLocked);
    EXPECT_EQ(background.name, L10n::string(QStringLiteral("imageEditor.layer.background")));
    EXPECT_TRUE(isFullyTransparent(background.image));
    // Needed beside the transparency check, which would also accept an image with no bitmap at
    // all.
    EXPECT_EQ(background.image.pixelSize(), QSize(5, 3));

    EXPECT_FALSE(content.isLocked);
    EXPECT_EQ(content.name, QStringLiteral("Poster.final"));
    EXPECT_EQ(content.frame, QRectF(0, 0, 5, 3));
    ASSERT_TRUE(content.image.hasBitmap());
    EXPECT_EQ(content.image.bitmap.size(), QSize(5, 3));
    EXPECT_EQ(content.image.bitmap.format(), workingFormat);
    // (4, 2) is the last pixel of a 5 by 3 image, so a copy that was shifted or cut short would
    // show here.
    EXPECT_EQ(content.image.bitmap.pixelColor(4, 2), QColor(Qt::red));

    EXPECT_EQ(document.selectedLayerID, content.id);
    // The selection is held twice, as a single ID and as a set, and both must name the same layer.
    EXPECT_EQ(document.selectedLayerIDs, std::set<QUuid>{content.id});
    // A freshly opened document already has one history entry.
    EXPECT_EQ(document.history.size(), 1u);
}

TEST(ExternalDocumentFactories, AnSVGImportBecomesAShapeLayerOnACanvasOfItsSize)
{
    // Only the size is set; the shape layer must be made even though no content was added to the
    // import.
    NiltEditableSVGImport imported;
    imported.size = QSizeF(120, 80);
    const auto document = NiltExternalSVGDocumentFactory::makeDocument(QStringLiteral("Badge.svg"), imported);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->sourceName, QStringLiteral("Badge.svg"));
    EXPECT_EQ(document->canvasSize, QSizeF(120, 80));
    ASSERT_EQ(document->layers.size(), 2u);
    EXPECT_TRUE(document->layers[0].isLocked);
    EXPECT_TRUE(isFullyTransparent(document->layers[0].image));
    const ImageEditorLayer& shape = document->layers[1];
    EXPECT_EQ(shape.name, QStringLiteral("Badge"));
    EXPECT_TRUE(shape.shapeContent().has_value());
    EXPECT_EQ(shape.frame, QRectF(0, 0, 120, 80));
    EXPECT_EQ(document->selectedLayerID, shape.id);
    EXPECT_EQ(document->selectedLayerIDs, std::set<QUuid>{shape.id});
}

TEST(ExternalDocumentFactories, AnSVGWhoseDeclaredSizeCannotBeACanvasIsRefused)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // NaN compares false with everything, so a plain "not above zero" test would let it through.
    // 20000 x 20000 has sides shorter than 30001 but covers 400,000,000 pixels, and 1e300 squared
    // overflows a double to infinity.
    for (const QSizeF size : {QSizeF(nan, 10), QSizeF(10, inf), QSizeF(0, 10), QSizeF(10, -1), QSizeF(30001, 10),
                              QSizeF(20000, 20000), QSizeF(1e300, 1e300)}) {
        NiltEditableSVGImport imported;
        imported.size = size;
        EXPECT_FALSE(NiltExternalSVGDocumentFactory::makeDocument(QStringLiteral("a.svg"), imported))
            << size.width() << " x " << size.height();
    }
}

TEST(ExternalDocumentFactories, TheBytesGoThroughTheImporterAndARefusalGivesNothing)
{
    // Counts the importer's calls: a refusal must be final, with no second attempt.
    int calls = 0;
    const auto refuse = [&](QByteArrayView) -> std::optional<NiltEditableSVGImport> {
        ++calls;
        return std::nullopt;
    };
    EXPECT_FALSE(
        NiltExternalSVGDocumentFactory::makeDocument(QStringLiteral("a.svg"), QByteArrayView("<svg/>"), refuse));
    EXPECT_EQ(calls, 1);

    // Ignores the bytes and reports 4 by 2. As "<svg/>" declares no size, a canvas of 4 by 2 can
    // only come from the importer's result.
    const auto accept = [](QByteArrayView) -> std::optional<NiltEditableSVGImport> {
        NiltEditableSVGImport imported;
        imported.size = QSizeF(4, 2);
        return imported;
    };
    const auto document =
        NiltExternalSVGDocumentFactory::makeDocument(QStringLiteral("a.svg"), QByteArrayView("<svg/>"), accept);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->canvasSize, QSizeF(4, 2));
}

TEST(ExternalDocumentFactories, FlattenedReportAddsOneFallbackIssueOrIsMadeUpFromTheComposite)
{
    using Kind = ImageEditorPSDCompatibilityIssueKind;
    ImageEditorPSDCompatibilityReport read;
    read.width = 640;
    read.height = 480;
    read.bitDepth = 16;
    read.colorMode = 4;
    read.layerCount = 7;
    read.compressions = {ImageEditorPSDCompression::rle};
    read.issues = {{Kind::textRasterized, 2}};

    // The composite is 2 by 2 while the report says 640 by 480, so equality with expected shows
    // that the values read from the file win over the composite.
    const auto once = NiltExternalPSDDocumentFactory::flattenedFallbackReport(read, opaque(2, 2));
    ImageEditorPSDCompatibilityReport expected = read;
    expected.issues.push_back({Kind::flattenedFallback, 1});
    EXPECT_EQ(once, expected);
    // Feeding the result back in must change nothing: the fallback issue is already listed and is
    // not added or counted again.
    EXPECT_EQ(NiltExternalPSDDocumentFactory::flattenedFallbackReport(once, opaque(2, 2)), expected);

    // With no report to start from, width and height come from the composite, here 33 and 21.
    const auto madeUp = NiltExternalPSDDocumentFactory::flattenedFallbackReport(std::nullopt, opaque(33, 21));
    ImageEditorPSDCompatibilityReport made;
    made.width = 33;
    made.height = 21;
    made.bitDepth = 8;
    made.colorMode = 3;
    made.layerCount = 1;
    made.issues = {{Kind::flattenedFallback, 1}};
    made.metadataSource = ImageEditorPSDCompatibilityMetadataSource::flattenedWorkingCopy;
    EXPECT_EQ(madeUp, made);

    // There is no bitmap and 0.4 would round to 0, so this pins the lower limit of one pixel a
    // side.
    const PlatformImage tiny(QSizeF(0.4, 0.4), QImage());
    const auto small = NiltExternalPSDDocumentFactory::flattenedFallbackReport(std::nullopt, tiny);
    EXPECT_EQ(small.width, 1);
    EXPECT_EQ(small.height, 1);
}

} // namespace
} // namespace nilt
