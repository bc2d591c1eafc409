// What a restore matches of the live document it gives layers back over.

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorRetainedDocument.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

// Thousands of layers given back over a live list of a few (Flatten's,
// undone): each retained layer is looked for among those few, not through
// the list's id table, and the one still live is given back as it is.
TEST(RetainedDocument, ARestoreOverAFewLiveLayersLooksThroughThemWithoutTheirTable)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(64, 64);
    for (int i = 0; i < 300; ++i) {
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("layer %1").arg(i), QSizeF(1, 1));
        QImage pixel(1, 1, workingFormat);
        pixel.fill(QColor::fromHsv(i, 200, 200));
        layer.image = PlatformImage(pixel);
        document.layers.push_back(std::move(layer));
    }
    const ImageEditorRetainedDocument retained(document);
    ImageEditorDocument flat = document;
    flat.layers = {};
    flat.layers.push_back(document.layers.record(0));
    flat.layers.push_back(ImageEditorLayer::make(QStringLiteral("Flattened"), QSizeF(64, 64)));
    const std::int64_t searched = ImageEditorDocumentLayers::entriesSearched();
    const ImageEditorDocument restored = retained.document(flat);
    EXPECT_LE(ImageEditorDocumentLayers::entriesSearched() - searched, 30);
    ASSERT_EQ(restored.layers.size(), document.layers.size());
    EXPECT_EQ(restored.layers.record(0), document.layers.record(0));
    for (std::size_t i = 0; i < restored.layers.size(); ++i) {
        ASSERT_EQ(restored.layers[i].id, document.layers[i].id) << i;
        EXPECT_EQ(restored.layers[i].image.bitmap, document.layers[i].image.bitmap) << i;
    }
}

} // namespace
} // namespace nilt
