// A batch of slices renders the document once and cuts every file from it:
// the files must be the very bytes each slice gives when exported alone.
#include "support/ViewModelTestSupport.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSlice.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorExportOperations.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Exports the slices of a small document as a batch and then one by one, and compares the encoded
// bytes. The variants list drives both ways, so each batch file is held against a single export
// made with the same settings. This is done for PNG and again for JPEG.
TEST(SliceBatch, EveryFileEqualsItsSliceExportedAlone)
{
    test::ViewModelFixture fixture(QStringLiteral("Tiles"), 60, 40, QColor(240, 240, 240));
    QImage bitmap(30, 30, workingFormat);
    bitmap.fill(QColor(200, 40, 40, 180));
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Red"), QSizeF(30, 30));
    layer.image = PlatformImage(bitmap);
    // The layer spans x 15 to 45, so the right edge of the first slice at x 30 cuts through it and
    // its shadow.
    layer.frame = QRectF(15, 5, 30, 30);
    layer.style.edit().shadowEnabled = true;
    fixture.editDocument([&](ImageEditorDocument& d) {
        d.layers.push_back(layer);
        d.slices.push_back(
            ImageEditorSlice(QUuid::createUuid(), QStringLiteral("Left"), QRectF(0, 0, 30, 40), std::nullopt));
        // This slice reaches from 50, 30 to 70, 50 on a 60 × 40 canvas, so only a 10 × 10 corner
        // of it lies inside.
        d.slices.push_back(
            ImageEditorSlice(QUuid::createUuid(), QStringLiteral("Edge"), QRectF(50, 30, 20, 20), std::nullopt));
    });
    for (const ImageEditorExportFormat format : {ImageEditorExportFormat::png, ImageEditorExportFormat::jpeg}) {
        ImageEditorExportSettings base;
        base.format = format;
        // Two slices at two scales make the four variants expected below.
        base.batchScales = {1, 2};
        const auto variants = allSliceExportVariants(fixture.model(), base);
        ASSERT_EQ(variants.size(), 4U);
        const auto artifacts = sliceExportArtifacts(fixture.model(), variants);
        ASSERT_TRUE(artifacts);
        ASSERT_EQ(artifacts->size(), variants.size());
        // Artifacts are matched to variants by index, so the batch must keep the order of its
        // input.
        for (std::size_t i = 0; i < variants.size(); ++i) {
            const auto alone = exportData(fixture.model(), variants[i].settings);
            ASSERT_TRUE(alone);
            EXPECT_EQ((*artifacts)[i].data, *alone) << variants[i].filename.toStdString();
        }
    }
}

} // namespace
} // namespace nilt
