// Paths of vector masks and shapes as the format places and fills them:
// against the document, reaching past a layer's pixels, each subpath with
// its own fill rule.
#include "PSDTestFiles.h"
#include "PSDWrittenLayers.h"

#include "document/ImageEditorDocument.h"
#include "formats/psd/ImageEditorPSDWriter.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nilt {
namespace {

using test::psd::largestDifference;
using test::psd::solidPixelLayer;

void expectSameAnchors(const ImageEditorSubpath& actual, const ImageEditorSubpath& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    const auto near = [](QPointF a, QPointF b) {
        return std::abs(a.x() - b.x()) < 1e-4 && std::abs(a.y() - b.y()) < 1e-4;
    };
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(near(actual[i].point, expected[i].point))
            << i << ": " << actual[i].point.x() << ", " << actual[i].point.y();
    }
}

TEST(PSDVectorPaths, AVectorMaskPastItsLayerKeepsItsAnchorsWrittenAndReopened)
{
    // The layer is the canvas, so the diamond's knots are fractions below
    // 0 and past 1; pulled onto the layer's border its edges would move in.
    ImageEditorDocument document;
    document.canvasSize = QSizeF(80, 60);
    ImageEditorLayer layer = solidPixelLayer(QStringLiteral("masked"), {0, 0, 80, 60}, QColor(200, 40, 20));
    ImageEditorShapeContent diamond;
    diamond.kind = ImageEditorShapeKind::path;
    diamond.isPathClosed = true;
    diamond.fillColor = RGBAColor::white();
    diamond.pathAnchors = {
        {QPointF(40, -4), {}, {}}, {QPointF(86, 30), {}, {}}, {QPointF(40, 64), {}, {}}, {QPointF(-6, 30), {}, {}}};
    layer.vectorMask = diamond;
    document.layers = {solidPixelLayer(QStringLiteral("paper"), {0, 0, 80, 60}, Qt::white), layer};

    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const auto opened = PSDDocumentBuilder::openDocument(*bytes, QStringLiteral("diamond.psd"));
    ASSERT_TRUE(opened);
    ASSERT_EQ(opened->layers.size(), 2u);
    ASSERT_TRUE(opened->layers[1].vectorMask);
    expectSameAnchors(opened->layers[1].vectorMask->pathAnchors, diamond.pathAnchors);
    EXPECT_LE(largestDifference(renderedImage(document).bitmap, renderedImage(*opened).bitmap), 1);
}

} // namespace
} // namespace nilt
