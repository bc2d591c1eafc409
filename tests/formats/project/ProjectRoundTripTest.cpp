// A project saved and opened again draws the same pixels and holds the same
// layer records, for layers whose bitmaps stand for fractional sizes at
// fractional places.

#include "ProjectConversionSupport.h"

#include "document/ImageEditorShapeContent.h"
#include "document/ImageEditorTextContent.h"
#include "formats/project/ImageEditorProjectDocumentReading.h"
#include "formats/project/ImageEditorProjectLayer.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QJsonArray>
#include <QJsonObject>

namespace nilt {
namespace {

// Fill and stroke differ in colour, so a stroke drawn at a slightly different place or width
// changes pixels.
ImageEditorShapeContent strokedShape(ImageEditorShapeKind kind, ImageEditorStrokePosition position)
{
    ImageEditorShapeContent content;
    content.kind = kind;
    content.fillColor = RGBAColor(0.2, 0.4, 0.9, 1);
    content.strokeColor = RGBAColor(0.9, 0.1, 0.1, 1);
    content.strokeOpacity = 1;
    content.strokeWidth = 14;
    content.strokePosition = position;
    return content;
}

// A mask of the image's point size, clear in its left third.
PlatformImage maskFor(const PlatformImage& image)
{
    // Only the point size is passed in, fractions included; the loop takes its whole pixel counts
    // from the bitmap that comes back.
    PlatformImage mask = *makeWorkingImage(image.size);
    mask.bitmap.fill(Qt::white);
    // Clear here means opaque black, not transparent. Pixels are written as 32-bit words, so the
    // bitmap needs four bytes per pixel, and the division rounds down: a row of 40 pixels gets 13
    // black ones.
    for (int y = 0; y < mask.bitmap.height(); ++y)
        std::fill_n(reinterpret_cast<quint32*>(mask.bitmap.scanLine(y)), mask.bitmap.width() / 3, 0xff000000u);
    return mask;
}

// A failed conversion is recorded without ending the test, since a fatal assertion cannot be used
// in a function that returns a value. The empty record just lets the caller's comparison go on.
ImageEditorProjectLayer recordOf(const ImageEditorLayer& layer)
{
    const auto record = makeProjectLayer(layer);
    EXPECT_TRUE(record.has_value());
    return record ? *record : ImageEditorProjectLayer{};
}

// The document goes through encoded bytes and not just the in-memory project, so what the text
// form does to fractional numbers is tested too. Errors from building the project or the document
// go back to the caller.
std::expected<ImageEditorDocument, ImageEditorProjectDocumentError> reopened(const ImageEditorDocument& document)
{
    const auto project = test::projectOf(document);
    if (!project)
        return std::unexpected(project.error());
    const auto bytes = project->encodedData();
    EXPECT_TRUE(bytes.has_value());
    const auto decoded = ImageEditorProjectDocument::decoded(*bytes);
    EXPECT_TRUE(decoded.has_value());
    return documentFromProject(*decoded);
}

// Counts exact mismatches, with no tolerance. Images of different sizes give -1, so a caller
// expecting 0 fails on those as well.
int differingPixels(const PlatformImage& a, const PlatformImage& b)
{
    const QImage x = toWorkingFormat(a.bitmap), y = toWorkingFormat(b.bitmap);
    if (x.size() != y.size())
        return -1;
    int count = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int column = 0; column < x.width(); ++column)
            count += x.pixel(column, row) != y.pixel(column, row);
    return count;
}

TEST(ProjectRoundTrip, LayersAtFractionalSizesComeBackExact)
{
    // The far corner is at (220.9, 299.85), so no edge of the frame falls on a whole point.
    const QRectF frame(20.5, 30.25, 200.4, 269.6);
    std::vector<std::pair<std::string, ImageEditorLayer>> cases;
    for (const auto position :
         {ImageEditorStrokePosition::inside, ImageEditorStrokePosition::center, ImageEditorStrokePosition::outside}) {
        // The enum's value is the index into its names, so the two must keep the same order.
        const std::string name(EnumNames<ImageEditorStrokePosition>::names[std::size_t(position)]);
        cases.emplace_back("rectangle, stroke " + name,
                           ImageEditorLayer::shape(QStringLiteral("Rectangle"),
                                                   strokedShape(ImageEditorShapeKind::rectangle, position), frame));
        cases.emplace_back("ellipse, stroke " + name,
                           ImageEditorLayer::shape(QStringLiteral("Ellipse"),
                                                   strokedShape(ImageEditorShapeKind::ellipse, position), frame));
    }
    ImageEditorLayer masked = ImageEditorLayer::shape(
        QStringLiteral("Masked"), strokedShape(ImageEditorShapeKind::rectangle, ImageEditorStrokePosition::inside),
        frame);
    // The mask takes its size from the layer's image, so the shape has to be made first.
    masked.setMask(maskFor(masked.image));
    cases.emplace_back("stroked rectangle with a mask", masked);
    ImageEditorLayer vectorMasked = ImageEditorLayer::shape(
        QStringLiteral("Vector masked"),
        strokedShape(ImageEditorShapeKind::rectangle, ImageEditorStrokePosition::center), frame);
    vectorMasked.vectorMask = strokedShape(ImageEditorShapeKind::ellipse, ImageEditorStrokePosition::inside);
    cases.emplace_back("stroked rectangle with a vector mask", vectorMasked);
    ImageEditorTextContent text;
    text.text = QStringLiteral("Round\ntrip");
    text.fontSize = 37.5;
    cases.emplace_back("text", ImageEditorLayer::text(QStringLiteral("Text"), text, 40.75, 60.5));
    ImageEditorLayer paper = ImageEditorLayer::make(QStringLiteral("Paper"), QSizeF(150.5, 90.25));
    paper.image.bitmap.fill(QColor(30, 160, 90));
    // Moving the corner keeps the size, so the frame ends at (160.75, 391).
    paper.frame.moveTopLeft(QPointF(10.25, 300.75));
    paper.setMask(maskFor(paper.image));
    cases.emplace_back("pixels with a mask", paper);

    for (const auto& [name, layer] : cases) {
        SCOPED_TRACE(name);
        ImageEditorDocument document = test::documentOf({layer});
        // Large enough for every frame: a 14-point stroke wholly outside the shapes' frame reaches
        // (234.9, 313.85), and the paper ends at y = 391. Nothing is cut off before the pixels are
        // compared.
        document.canvasSize = QSizeF(300, 420);
        const auto back = reopened(document);
        // A failure here ends the whole test, so the cases after it do not run.
        ASSERT_TRUE(back.has_value()) << back.error().errorDescription().toStdString();
        const ImageEditorLayer& opened = back->layers.front();
        EXPECT_EQ(opened.image.size, layer.image.size);
        // Compared before the sizes, as the guarded check below would pass over a mask that was
        // lost.
        EXPECT_EQ(opened.mask.has_value(), layer.mask.has_value());
        if (opened.mask && layer.mask) {
            EXPECT_EQ(opened.mask->size, layer.mask->size);
        }
        // QSizeF equality allows a small tolerance; comparing the records' JSON holds the stored
        // numbers to exact equality.
        EXPECT_EQ(toJson(recordOf(opened)), toJson(recordOf(layer)));
        EXPECT_EQ(differingPixels(renderedImage(*back), renderedImage(document)), 0);
    }
}

// A point size beside a payload that its pixels cannot stand for is a
// damaged value: the layer opens at its pixel size. Whole sizes are not
// written at all, so files stay as they were.
TEST(ProjectRoundTrip, StoredPointSizesAreWrittenOnlyWhenNeededAndCheckedOnReading)
{
    // The place is fractional but the size is whole, and only the size decides whether the key is
    // written.
    const ImageEditorLayer whole = ImageEditorLayer::shape(
        QStringLiteral("Whole"), strokedShape(ImageEditorShapeKind::rectangle, ImageEditorStrokePosition::inside),
        QRectF(2.5, 3.5, 40, 30));
    EXPECT_FALSE(toJson(recordOf(whole)).contains(QStringLiteral("imageSize")));

    const ImageEditorLayer fractional = ImageEditorLayer::shape(
        QStringLiteral("Fractional"), strokedShape(ImageEditorShapeKind::rectangle, ImageEditorStrokePosition::inside),
        QRectF(0, 0, 40.4, 29.6));
    QJsonObject stored = toJson(recordOf(fractional));
    EXPECT_EQ(stored.value(QStringLiteral("imageSize")), (QJsonArray{40.4, 29.6}));
    // The bitmap is 40 by 30 pixels. 42.0 is too far from 40, and zero or negative lengths fit no
    // bitmap. Each pair has one good side.
    for (const QJsonArray& damaged : {QJsonArray{42.0, 29.6}, QJsonArray{40.4, 0.0}, QJsonArray{-40.4, 29.6}}) {
        stored.insert(QStringLiteral("imageSize"), damaged);
        const auto record = fromJson<ImageEditorProjectLayer>(stored);
        // A damaged size does not make the record unreadable; the layer is still built from it.
        ASSERT_TRUE(record.has_value());
        const auto layer = layerFromProject(*record);
        ASSERT_TRUE(layer.has_value());
        // The pair is dropped as a whole: with 42.0 by 29.6 the height fits its 30 pixels, yet it
        // comes back as 30, not 29.6.
        EXPECT_EQ(layer->image.size, QSizeF(40, 30));
    }
}

} // namespace
} // namespace nilt
