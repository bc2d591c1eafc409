// Small SVG files opened as documents and drawn as another renderer draws
// them: element opacity over a stroked fill, strokes between pixels,
// rounded corners, arc flags run together and drawings as large as their
// paint.
#include "app/NiltExternalDocumentFactories.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "support/PeerSVGRendering.h"

#include <QImage>

#include <gtest/gtest.h>

namespace nilt {
namespace {

TEST(EditableSVGPeerRendering, OpenedFilesLookAsAnotherRendererDrawsThem)
{
    if (!test::hasPeerSVGRenderer())
        GTEST_SKIP() << "rsvg-convert is not installed";
    const struct {
        const char* name;
        const char* body;
        QRect drawing; // where the opened canvas lies in the file's pixels
    } cases[] = {
        {"opacity over a stroked fill",
         "<rect x='10' y='10' width='40' height='40' fill='#2050c0' stroke='#e02020' stroke-width='8' opacity='0.5'/>",
         QRect(6, 6, 48, 48)},
        {"a group's opacity over a stroked circle",
         "<g opacity='0.6'><circle cx='30' cy='30' r='20' fill='gold' stroke='navy' stroke-width='5'/></g>",
         QRect(7, 7, 46, 46)},
        {"a 1-unit stroke on whole coordinates",
         "<rect x='10' y='10' width='20' height='20' fill='none' stroke='black'/>", QRect(9, 9, 22, 22)},
        {"a rounded rectangle between pixels",
         "<rect x='5.5' y='5' width='50' height='30' rx='8' fill='teal' stroke='orange' stroke-width='3' "
         "stroke-opacity='0.7'/>",
         QRect(4, 3, 53, 34)},
        {"arc flags run together",
         "<path fill-rule='evenodd' fill='#333' d='M30 10a20 20 0 100 40 20 20 0 000-40zm0 8a12 12 0 110 24A12 12 0 "
         "0130 18z'/>",
         QRect(10, 10, 40, 40)},
        // Sides a rounding error past whole pixels, and handles reaching past
        // the curves: the drawing is the paint's size, no empty rows.
        {"a hairline whose sides add up a rounding error past whole pixels",
         "<rect x='5.1' y='5.1' width='39.8' height='19.8' fill='none' stroke='black' stroke-width='0.2'/>",
         QRect(5, 5, 40, 20)},
        {"a lens whose handles reach past it",
         "<path d='M10 18C14 11.33333 22 11.33333 26 18C22 24.66667 14 24.66667 10 18Z' fill='#2050c0'/>",
         QRect(10, 13, 16, 10)},
    };
    for (const auto& c : cases) {
        const QByteArray file =
            QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='60' height='60'>") + c.body + "</svg>";
        const auto document = NiltExternalSVGDocumentFactory::makeDocument(QStringLiteral("peer.svg"), file);
        ASSERT_TRUE(document) << c.name;
        const QImage ours = renderedImage(*document).bitmap;
        ASSERT_EQ(ours.size(), c.drawing.size()) << c.name;
        const QImage peer = test::peerRenderedSVG(file).copy(c.drawing);
        // Edge pixels may differ by up to 40 of 255 in their anti-aliasing (as
        // in the export's stroke table); a stroke faded apart from its fill
        // or drawn a half pixel off differs by more, all along an outline.
        EXPECT_LE(test::differingPixels(ours, peer, 40), ours.width() * ours.height() / 100) << c.name;
    }
}

} // namespace
} // namespace nilt
