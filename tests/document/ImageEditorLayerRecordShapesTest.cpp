// Shapes kept by record serials: a write is seen whether it copied the
// record or, unshared, would have written it in place.
#include "document/ImageEditorLayerRecordShapes.h"

#include <gtest/gtest.h>

namespace nilt {
namespace {

bool visibleOf(const ImageEditorLayer& layer) { return layer.isVisible; }

TEST(ImageEditorLayerRecordShapes, SeeEveryWriteAndOnlyLookAtTheWrittenRecords)
{
    ImageEditorDocumentLayers layers{ImageEditorLayer::make(QStringLiteral("A"), QSizeF(1, 1)),
                                     ImageEditorLayer::make(QStringLiteral("B"), QSizeF(1, 1))};
    std::vector<std::uint64_t> serials = frozenLayerRecordSerials(layers);
    const std::vector<bool> shapes{true, true};
    EXPECT_TRUE(keepsLayerShapes(serials, shapes, layers, visibleOf));

    // No other list holds the records: a write would go in place.
    layers.edit(1).name = QStringLiteral("Renamed");
    int looked = 0;
    const auto counted = [&](const ImageEditorLayer& layer) {
        ++looked;
        return layer.isVisible;
    };
    EXPECT_TRUE(keepsLayerShapes(serials, shapes, layers, counted));
    EXPECT_EQ(looked, 1) << "only the written record";
    EXPECT_TRUE(keepsLayerShapes(serials, shapes, layers, counted));
    EXPECT_EQ(looked, 1) << "noted as looked at";

    layers.edit(0).isVisible = false;
    EXPECT_FALSE(keepsLayerShapes(serials, shapes, layers, visibleOf));
    layers.pop_back();
    EXPECT_FALSE(keepsLayerShapes(serials, shapes, layers, visibleOf)) << "a layer fewer";
}

} // namespace
} // namespace nilt
