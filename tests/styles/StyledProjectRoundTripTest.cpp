/*
 * Checks that a layer with several effects survives saving and reopening, both in its style values
 * and in its rendered pixels. A drawn layer goes into a view model's document, which is turned
 * into a project, encoded to bytes, decoded and made into an editor document again. Both documents
 * are then rendered and compared exactly, with no tolerance.
 */
#include "document/ImageEditorDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/project/ImageEditorProjectDocumentFromEditor.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "styles/ImageEditorLayerStyleTargets.h"
#include "support/ViewModelTestSupport.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QPainter>

namespace nilt {
namespace {

// A layer of dark glyph-like strokes on clear pixels, as text leaves them.
ImageEditorLayer textLikeLayer(QSize size)
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    // A new QImage holds undefined pixels, so the clear background has to be filled in before
    // drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 60, 160), 6, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 4; ++i) {
        const int x = 20 + i * 40;
        painter.drawLine(x, 20, x + 20, size.height() - 20);
        // Qt counts arc angles in sixteenths of a degree, so this draws 300 degrees and leaves a
        // gap of 60. With i = 3, x is 140 and the arc's box begins at 145.
        painter.drawArc(QRect(x + 5, 30, 25, 30), 0, 16 * 300);
    }
    painter.end();
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Title"), QSizeF(size));
    layer.image = PlatformImage(image);
    layer.style.edit().shadowEnabled = true;
    layer.style.edit().strokeEnabled = true;
    layer.style.edit().strokeColor = RGBAColor{1, 0.9, 0.2, 1};
    layer.style.edit().outerGlowEnabled = true;
    layer.style.edit().outerGlowTechnique = ImageEditorGlowTechnique::precise;
    layer.style.edit().bevelEnabled = true;
    layer.style.edit().bevelSoften = 1.5;
    return layer;
}

TEST(StyledProjectRoundTrip, ASavedAndReopenedStyledDocumentRendersTheSameBytes)
{
    test::ViewModelFixture fixture(QStringLiteral("Styled"), 200, 100);
    fixture.addSelectedLayer(textLikeLayer(QSize(200, 100)));
    // The light angle belongs to the document, not to the layer's style, so the style comparison
    // below says nothing about it.
    fixture.editDocument([](ImageEditorDocument& d) { d.globalLightAngle = 120; });
    const ImageEditorDocument& original = fixture.model().document.get();

    const auto project = makeProjectDocument(fixture.model());
    ASSERT_TRUE(project.has_value());
    const auto bytes = project->encodedData();
    ASSERT_TRUE(bytes.has_value()) << bytes.error().toStdString();
    const auto decoded = ImageEditorProjectDocument::decoded(*bytes);
    ASSERT_TRUE(decoded.has_value()) << decoded.error().toStdString();
    const auto reopened = documentFromProject(*decoded);
    ASSERT_TRUE(reopened.has_value());

    EXPECT_TRUE(sameLayerStyle(reopened->layers.back().style, original.layers.back().style));
    const QImage before = renderedImage(original).bitmap;
    const QImage after = renderedImage(*reopened).bitmap;
    // Two null images compare equal, so without this check two failed renderings would pass as a
    // match.
    ASSERT_FALSE(before.isNull());
    EXPECT_EQ(after, before);
}

} // namespace
} // namespace nilt
