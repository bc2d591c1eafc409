// Which documents can be written as SVG, the SVG export and the copy of the
// selected layers, read back by Qt's SVG renderer (and rsvg-convert when it
// is installed) and compared with our own composite.
#include "support/ViewModelTestSupport.h"
#include "support/EventLoopSupport.h"
#include "support/PeerSVGRendering.h"

#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "editor/ImageEditorViewModel.h"
#include "export/ImageEditorExportOperations.h"
#include "export/ImageEditorExportSource.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QSvgRenderer>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace nilt {
namespace {

using Format = ImageEditorExportFormat;

// Checks which documents may be written as SVG and whether the written file looks like the
// editor's own composite. VectorDocument and StrokeTable build the documents, exportData turns the
// model into bytes, and rendered or rsvg-convert turns the bytes back into pixels, which
// differingPixels compares with renderedImage. The remaining tests follow the export sheet's
// choice of format and the clipboard copy of the selected layers. filledRect and caption make the
// shape and text contents that VectorDocument places.
ImageEditorShapeContent filledRect(RGBAColor color)
{
    ImageEditorShapeContent content;
    content.fillColor = color;
    // Hides the stroke whatever its width and colour are, so the shape is its fill alone.
    content.strokeOpacity = 0;
    return content;
}

ImageEditorTextContent caption(const QString& value)
{
    ImageEditorTextContent content;
    content.text = value;
    // A named family keeps the text from following the default font of the machine.
    content.fontFamilyName = QStringLiteral("DejaVu Sans");
    return content;
}

// A 120 × 80 document: its starter layer left empty, a red rectangle, a
// blue ellipse at half opacity inside a group, and a caption on top.
struct VectorDocument {
    // The transparent fill leaves the starter layer without painted pixels, so it does not stand
    // in the way of SVG. The name is where the copy's "Flyer-selected.svg" comes from.
    test::ViewModelFixture fixture{QStringLiteral("Flyer.svg"), 120, 80, Qt::transparent};
    // Let a test name a layer without relying on its place in the list.
    QUuid groupID, redID, blueID, textID;

    VectorDocument()
    {
        ImageEditorLayer red =
            ImageEditorLayer::shape(QStringLiteral("Red"), filledRect({1, 0, 0, 1}), QRectF(10, 10, 40, 30));
        ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(120, 80));
        // The group's own blend mode counts towards what can be written: with multiply here, the
        // document would be refused.
        group.blendMode = ImageEditorBlendMode::passThrough;
        ImageEditorShapeContent oval = filledRect({0, 0, 1, 1});
        oval.kind = ImageEditorShapeKind::ellipse;
        ImageEditorLayer blue = ImageEditorLayer::shape(QStringLiteral("Blue"), oval, QRectF(60, 20, 50, 50));
        blue.opacity = 0.5;
        // Groups do not contain their layers. Blue is an entry of the same flat list and belongs
        // to the group by this id alone.
        blue.groupID = group.id;
        ImageEditorLayer text =
            ImageEditorLayer::text(QStringLiteral("Caption & <more>"), caption(QStringLiteral("Hello")), 10, 50);
        groupID = group.id;
        redID = red.id;
        blueID = blue.id;
        textID = text.id;
        fixture.editDocument([&](ImageEditorDocument& d) {
            d.layers.push_back(red);
            d.layers.push_back(group);
            d.layers.push_back(blue);
            d.layers.push_back(text);
            // Red is the main selection, and the set holds red and blue. The copy test works with
            // these two frames.
            d.selectedLayerID = redID;
            d.selectedLayerIDs = {redID, blueID};
        });
    }
    ImageEditorViewModel& model() { return fixture.model(); }
    void edit(const QUuid& id, const std::function<void(ImageEditorLayer&)>& change)
    {
        // Goes through all layers and changes the one with this id. An id that matches none
        // changes nothing and raises no error.
        fixture.editDocument([&](ImageEditorDocument& d) {
            for (ImageEditorLayer& layer : d.layers.editAll())
                if (layer.id == id)
                    change(layer);
        });
    }
};

QImage rendered(const QByteArray& svg, QSize size)
{
    QSvgRenderer renderer(svg);
    EXPECT_TRUE(renderer.isValid());
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared first. Otherwise leftovers would show
    // through wherever the SVG draws nothing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Stretches the view box over the whole image, so the size passed in has to have the same
    // proportions.
    renderer.render(&painter);
    return image;
}

using test::differingPixels;

TEST(VectorExportSource, WhatSVGCanSay)
{
    // Each row changes one thing in a fresh document and says whether the whole of it can still be
    // written. A single unfit layer is enough to refuse the document.
    const struct {
        const char* name;
        std::function<void(VectorDocument&)> change;
        bool exportable;
    } cases[] = {
        {"as built", [](VectorDocument&) {}, true},
        {"a painted pixel layer",
         [](VectorDocument& d) {
             d.edit(d.model().document.get().layers.front().id, [](ImageEditorLayer& l) {
                 QImage bitmap(l.image.pixelSize(), workingFormat);
                 bitmap.fill(Qt::transparent);
                 // One black pixel on an otherwise clear bitmap already counts as painted. The
                 // bitmap keeps its size, so the pixel is the only difference.
                 bitmap.setPixelColor(3, 3, Qt::black);
                 l.image = PlatformImage(l.image.size, bitmap);
             });
         },
         false},
        {"a hidden multiply layer",
         [](VectorDocument& d) {
             // A hidden layer is not drawn, so its blend mode does not matter. The next case has
             // the same mode on a visible layer and is refused.
             d.edit(d.redID, [](ImageEditorLayer& l) {
                 l.blendMode = ImageEditorBlendMode::multiply;
                 l.isVisible = false;
             });
         },
         true},
        {"multiply",
         [](VectorDocument& d) {
             d.edit(d.redID, [](ImageEditorLayer& l) { l.blendMode = ImageEditorBlendMode::multiply; });
         },
         false},
        {"fill opacity", [](VectorDocument& d) { d.edit(d.redID, [](ImageEditorLayer& l) { l.fillOpacity = 0.5; }); },
         false},
        {"zero opacity", [](VectorDocument& d) { d.edit(d.redID, [](ImageEditorLayer& l) { l.opacity = 0; }); }, false},
        {"a drop shadow",
         [](VectorDocument& d) { d.edit(d.redID, [](ImageEditorLayer& l) { l.style.edit().shadowEnabled = true; }); },
         false},
        {"clipping", [](VectorDocument& d) { d.edit(d.redID, [](ImageEditorLayer& l) { l.isClippingMask = true; }); },
         false},
        {"blend-if",
         [](VectorDocument& d) { d.edit(d.redID, [](ImageEditorLayer& l) { l.blendIfSourceBlack = 0.1; }); }, false},
        {"a multiply group",
         [](VectorDocument& d) {
             d.edit(d.groupID, [](ImageEditorLayer& l) { l.blendMode = ImageEditorBlendMode::multiply; });
         },
         false},
        {"a half pass-through group",
         [](VectorDocument& d) { d.edit(d.groupID, [](ImageEditorLayer& l) { l.opacity = 0.5; }); }, true},
        {"a broken group link",
         [](VectorDocument& d) { d.edit(d.blueID, [](ImageEditorLayer& l) { l.groupID = QUuid::createUuid(); }); },
         false},
        {"a dithered gradient",
         [](VectorDocument& d) {
             d.edit(d.redID, [](ImageEditorLayer& l) {
                 // The content is copied out, changed and set back as a new kind.
                 ImageEditorShapeContent s = *l.shapeContent();
                 s.fillGradient = ImageEditorGradientFillContent{};
                 s.fillGradient->dither = true;
                 l.kind = ImageEditorLayerKind::Shape{s};
             });
         },
         false},
        {"a dithered gradient at fill opacity 0",
         [](VectorDocument& d) {
             d.edit(d.redID, [](ImageEditorLayer& l) {
                 ImageEditorShapeContent s = *l.shapeContent();
                 s.fillGradient = ImageEditorGradientFillContent{};
                 s.fillGradient->dither = true;
                 // The gradient does not show at this opacity, so its dithering is no obstacle.
                 // The case above differs in this line alone.
                 s.fillOpacity = 0;
                 l.kind = ImageEditorLayerKind::Shape{s};
             });
         },
         true},
        {"an adjustment layer",
         [](VectorDocument& d) {
             d.fixture.editDocument([](ImageEditorDocument& doc) {
                 doc.layers.push_back(
                     ImageEditorLayer::solidColorFillLayer(QStringLiteral("Fill"), doc.canvasSize, 1, 1, 1));
             });
         },
         false},
    };
    // A new document for each case, so that changes do not add up.
    for (const auto& c : cases) {
        VectorDocument d;
        c.change(d);
        EXPECT_EQ(canExportSVG(d.model()), c.exportable) << c.name;
    }

    VectorDocument d;
    const auto source = vectorExportSource(d.model());
    ASSERT_TRUE(source);
    ASSERT_EQ(source->vectorLayers.size(), 3U); // the empty pixel layer is left out
    // The list holds red, blue and the caption. The group is not an entry in it and is reported
    // through groupIDs, which is why blue comes second.
    EXPECT_EQ(source->vectorLayers[1].id, d.blueID);
    EXPECT_EQ(source->groupIDs, std::set<QUuid>{d.groupID});
    // Selecting the group selects what it holds; an empty pixel layer alone
    // gives nothing to copy.
    const auto group = vectorExportSource(d.model(), std::set<QUuid>{d.groupID});
    ASSERT_TRUE(group);
    // The group's id stands for blue, the one layer that belongs to it.
    ASSERT_EQ(group->vectorLayers.size(), 1U);
    EXPECT_FALSE(vectorExportSource(d.model(), std::set{d.model().document.get().layers.front().id}));
}

TEST(SVGExport, TheFileParsesShowsEveryLayerAndLooksLikeTheComposite)
{
    VectorDocument d;
    // Text is drawn by two different font engines: compare the shapes.
    d.edit(d.textID, [](ImageEditorLayer& l) { l.isVisible = false; });
    ImageEditorExportSettings settings;
    settings.format = Format::svg;
    // Scope and scale get values that would show if they were used: the two selected layers, or an
    // image three times as large.
    settings.scope = ImageEditorExportScope::selection;
    settings.scale = 3;
    const auto data = exportData(d.model(), settings);
    ASSERT_TRUE(data);
    // Collects the data-name of each g element in document order. A g without that attribute would
    // add an empty string, so the comparison below also rules out unnamed groups.
    QXmlStreamReader reader(*data);
    QStringList names;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == u"g")
            names.append(reader.attributes().value(QLatin1String("data-name")).toString());
    // atEnd is true after a parse error as well, so the loop ends either way and the error has to
    // be asked for here.
    ASSERT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // Group comes before Blue because it encloses it. The caption was hidden above and does not
    // appear.
    EXPECT_EQ(names, (QStringList{QStringLiteral("Red"), QStringLiteral("Group"), QStringLiteral("Blue")}));
    // Scope and scale do not apply: the canvas at its own size.
    EXPECT_TRUE(data->contains("viewBox=\"0 0 120 80\""));

    const QImage composite = renderedImage(d.model().document.get()).bitmap;
    const QImage svg = rendered(*data, composite.size());
    // Edges are antialiased differently; the areas agree.
    EXPECT_LT(differingPixels(svg, composite, 3), composite.width() * composite.height() / 50);
    // Well inside the red rectangle, which spans 10...50 by 10...40, so antialiasing plays no
    // part.
    EXPECT_EQ(QColor(svg.pixel(30, 25)), QColor(255, 0, 0));
    // The centre of the ellipse. Half opacity is 127.5 of 255, so one step either way is allowed
    // for rounding.
    EXPECT_NEAR(qAlpha(svg.pixel(85, 45)), 128, 1);

    // What another SVG reader makes of the same file.
    if (!test::hasPeerSVGRenderer())
        GTEST_SKIP() << "rsvg-convert is not installed";
    // Reached only with rsvg-convert installed; the comparisons above have run by then in any
    // case.
    const QImage peer = test::peerRenderedSVG(*data);
    ASSERT_EQ(peer.size(), composite.size());
    EXPECT_LT(differingPixels(peer, composite, 3), composite.width() * composite.height() / 50);
}

// A table of strokes: each position on rectangles and ellipses, caps and
// joins on paths, dashes on a rectangle, an ellipse and a rounded rectangle.
// Strokes are translucent over opaque fills, so where the fill lies under the
// stroke shows. The last row: layers at part opacity whose opaque stroke
// lies over their fill, and layers placed between pixels. Each cell is
// 100 × 80 on a 400 × 400 canvas.
struct StrokeTable {
    // Sets the canvas height, 80 * 5 = 400, and bounds the loop that compares the cells, so a new
    // row of shapes has to raise it.
    static constexpr int rows = 5;
    test::ViewModelFixture fixture{QStringLiteral("Strokes.svg"), 400, 80 * rows, Qt::transparent};

    static ImageEditorShapeContent stroked(ImageEditorShapeKind kind, double width, ImageEditorStrokePosition position)
    {
        ImageEditorShapeContent content;
        content.kind = kind;
        content.fillColor = {0.9, 0.2, 0.1, 1};
        content.strokeColor = {0.1, 0.2, 0.9, 1};
        content.strokeOpacity = 0.6;
        content.strokeWidth = width;
        content.strokePosition = position;
        return content;
    }

    static ImageEditorShapeContent path(std::vector<QPointF> points, bool closed, double width)
    {
        // Starts from the common colours with a centred stroke; a caller may change the position
        // afterwards, as the triangle does.
        ImageEditorShapeContent content = stroked(ImageEditorShapeKind::path, width, ImageEditorStrokePosition::center);
        // The points are relative to the layer's frame. The two empty handles make each segment a
        // straight line.
        for (const QPointF& point : points)
            content.pathAnchors.push_back({point, {}, {}});
        content.isPathClosed = closed;
        // An open path is stroke only, so the caps and joins are compared without a fill behind
        // them.
        if (!closed)
            content.fillOpacity = 0;
        return content;
    }

    StrokeTable()
    {
        std::vector<ImageEditorLayer> layers;
        // An 80 x 60 frame with a margin of 10 inside its cell: cell(2, 3) is (210, 250, 80, 60).
        // The margin leaves room for the widest outside stroke, 8, so shapes stay out of
        // neighbouring cells.
        const auto cell = [](int column, int row) { return QRectF(column * 100 + 10, row * 80 + 10, 80, 60); };
        const ImageEditorStrokePosition positions[] = {
            ImageEditorStrokePosition::inside, ImageEditorStrokePosition::center, ImageEditorStrokePosition::outside};
        // One column for each stroke position, with rectangles in row 0 and ellipses in row 1.
        for (int i = 0; i < 3; ++i) {
            layers.push_back(ImageEditorLayer::shape(
                QStringLiteral("Rect"), stroked(ImageEditorShapeKind::rectangle, 8, positions[i]), cell(i, 0)));
            layers.push_back(ImageEditorLayer::shape(
                QStringLiteral("Oval"), stroked(ImageEditorShapeKind::ellipse, 6, positions[i]), cell(i, 1)));
        }
        // A star with sharp miters, well inside its frame so the tips fit.
        std::vector<QPointF> star;
        // Ten corners, 36 degrees apart, alternate between radius 26 and 11. k = 0 points straight
        // up, to (40, 32 - 26) = (40, 6).
        for (int k = 0; k < 10; ++k) {
            const double a = -M_PI / 2 + k * M_PI / 5;
            const double r = k % 2 == 0 ? 26 : 11;
            star.emplace_back(40 + r * std::cos(a), 32 + r * std::sin(a));
        }
        ImageEditorShapeContent starContent = path(star, true, 3);
        // The tips need a miter of about 2.8 times the stroke width, so a limit of 10 leaves them
        // pointed in both renderers.
        starContent.strokeMiterLimit = 10;
        layers.push_back(ImageEditorLayer::shape(QStringLiteral("Star"), starContent, cell(3, 0)));
        ImageEditorShapeContent triangle = path({{10, 50}, {40, 8}, {70, 50}}, true, 6);
        triangle.strokePosition = ImageEditorStrokePosition::inside;
        triangle.strokeJoin = ImageEditorStrokeJoin::round;
        layers.push_back(ImageEditorLayer::shape(QStringLiteral("Triangle"), triangle, cell(3, 1)));
        const ImageEditorStrokeCap caps[] = {ImageEditorStrokeCap::butt, ImageEditorStrokeCap::round,
                                             ImageEditorStrokeCap::square};
        const ImageEditorStrokeJoin joins[] = {ImageEditorStrokeJoin::miter, ImageEditorStrokeJoin::round,
                                               ImageEditorStrokeJoin::bevel};
        // Caps and joins change together: butt with miter, round with round, square with bevel.
        // Three cells cover all six.
        for (int i = 0; i < 3; ++i) {
            ImageEditorShapeContent zigzag = path({{12, 45}, {30, 15}, {50, 45}, {68, 15}}, false, 7);
            zigzag.strokeCap = caps[i];
            zigzag.strokeJoin = joins[i];
            layers.push_back(ImageEditorLayer::shape(QStringLiteral("Zigzag"), zigzag, cell(i, 2)));
        }
        ImageEditorShapeContent dashedRect =
            stroked(ImageEditorShapeKind::rectangle, 4, ImageEditorStrokePosition::center);
        dashedRect.strokeDashPattern = {12, 6};
        // Begins 3 units into the pattern, so the first dash shows 9 of its 12 units. An offset
        // lost on export would move the dashes all the way round.
        dashedRect.strokeDashOffset = 3;
        layers.push_back(ImageEditorLayer::shape(QStringLiteral("Dashed"), dashedRect, cell(3, 2)));
        ImageEditorShapeContent dashedOval =
            stroked(ImageEditorShapeKind::ellipse, 4, ImageEditorStrokePosition::center);
        dashedOval.strokeDashPattern = {20, 10};
        layers.push_back(ImageEditorLayer::shape(QStringLiteral("Dashed oval"), dashedOval, cell(0, 3)));
        ImageEditorShapeContent rounded =
            stroked(ImageEditorShapeKind::rectangle, 6, ImageEditorStrokePosition::outside);
        rounded.cornerRadius = 14;
        layers.push_back(ImageEditorLayer::shape(QStringLiteral("Rounded"), rounded, cell(1, 3)));
        ImageEditorShapeContent dashedInside =
            stroked(ImageEditorShapeKind::rectangle, 6, ImageEditorStrokePosition::inside);
        dashedInside.strokeDashPattern = {10, 5};
        layers.push_back(ImageEditorLayer::shape(QStringLiteral("Dashed inside"), dashedInside, cell(2, 3)));

        ImageEditorShapeContent opaqueStar = starContent;
        opaqueStar.strokeOpacity = 1;
        layers.push_back(ImageEditorLayer::shape(QStringLiteral("Faded star"), opaqueStar, cell(0, 4)));
        // Set on the stored layer after push_back. Layer opacity has to fade fill and stroke as
        // one picture; fading each by itself would let the fill show through under the opaque
        // stroke.
        layers.back().opacity = 0.6;
        ImageEditorShapeContent fadedRect =
            stroked(ImageEditorShapeKind::rectangle, 8, ImageEditorStrokePosition::center);
        fadedRect.strokeOpacity = 1;
        layers.push_back(ImageEditorLayer::shape(QStringLiteral("Faded rect"), fadedRect, cell(1, 4)));
        layers.back().opacity = 0.5;
        // Half a pixel puts edges between pixels, where they are partly covered and a difference
        // in rounding shows.
        const QPointF half(0.5, 0.5);
        ImageEditorShapeContent roundedHalf =
            stroked(ImageEditorShapeKind::rectangle, 4, ImageEditorStrokePosition::center);
        roundedHalf.cornerRadius = 12;
        layers.push_back(ImageEditorLayer::shape(QStringLiteral("Rounded between pixels"), roundedHalf,
                                                 cell(2, 4).translated(half)));
        // A 1-pixel stroke whose outline lies on whole pixels straddles two.
        ImageEditorShapeContent hairline =
            stroked(ImageEditorShapeKind::rectangle, 1, ImageEditorStrokePosition::center);
        hairline.strokeOpacity = 1;
        hairline.fillOpacity = 0;
        // The last cell is shared. The hairline takes its upper left 40 x 30, starting at (310.5,
        // 330.5).
        layers.push_back(ImageEditorLayer::shape(QStringLiteral("Hairline"), hairline,
                                                 cell(3, 4).adjusted(0, 0, -40, -30).translated(half)));
        ImageEditorShapeContent ovalHalf = stroked(ImageEditorShapeKind::ellipse, 3, ImageEditorStrokePosition::center);
        // Takes the lower right 40 x 30 and moves it the other way, to (349.5, 359.5).
        layers.push_back(ImageEditorLayer::shape(QStringLiteral("Oval between pixels"), ovalHalf,
                                                 cell(3, 4).adjusted(40, 30, 0, 0).translated(-half)));
        // All layers go in with one edit. They are moved out of the local vector, which is not
        // used again.
        fixture.editDocument([&](ImageEditorDocument& d) {
            for (ImageEditorLayer& layer : layers)
                d.layers.push_back(std::move(layer));
        });
    }
};

TEST(SVGExport, AStrokeTableLooksTheSameOnTheCanvasAndInAnotherRenderer)
{
    if (!test::hasPeerSVGRenderer())
        GTEST_SKIP() << "rsvg-convert is not installed";
    StrokeTable table;
    ImageEditorExportSettings settings;
    settings.format = Format::svg;
    const auto data = exportData(table.fixture.model(), settings);
    ASSERT_TRUE(data);
    const QImage peer = test::peerRenderedSVG(*data);
    const QImage composite = renderedImage(table.fixture.model().document.get()).bitmap;
    // Must hold before the cells are cut out, because both images are cut with the same
    // rectangles.
    ASSERT_EQ(peer.size(), composite.size());
    // Anti-aliasing tolerance: a channel may differ by up to 40 of 255 on an
    // edge pixel, and at most 1% of each cell's pixels (about one edge
    // pixel in six) may differ by more. A stroke at half its width, on the
    // wrong side or with its dashes elsewhere changes several times that.
    for (int row = 0; row < StrokeTable::rows; ++row) {
        for (int column = 0; column < 4; ++column) {
            // Each cell is judged alone: 1% of its 8000 pixels is 80. Over the whole canvas 1%
            // would be 1600 pixels, enough to hide one badly drawn shape among good ones.
            const QRect cell(column * 100, row * 80, 100, 80);
            EXPECT_LE(differingPixels(peer.copy(cell), composite.copy(cell), 40), 80)
                << "cell " << column << ", " << row;
        }
    }
}

TEST(SVGExport, PaintedDocumentsGiveNoSVGAndTheSheetFallsBackToPNG)
{
    VectorDocument d;
    d.model().documentLevel.exportSettings.modify([](ImageEditorExportSettings& s) {
        s.format = Format::svg;
        s.scope = ImageEditorExportScope::selection;
        s.scale = 2;
    });
    // The document can be written, so SVG stays. Scope and scale have no effect on SVG and go back
    // to the composite at scale 1.
    presentExportSheet(d.model());
    EXPECT_EQ(d.model().documentLevel.exportSettings.get().format, Format::svg);
    EXPECT_EQ(d.model().documentLevel.exportSettings.get().scope, ImageEditorExportScope::composited);
    EXPECT_EQ(d.model().documentLevel.exportSettings.get().scale, 1.0);

    d.edit(d.redID, [](ImageEditorLayer& l) { l.style.edit().shadowEnabled = true; });
    // Separate from the model's own settings, which still ask for SVG when the sheet is presented
    // again below.
    ImageEditorExportSettings settings;
    settings.format = Format::svg;
    // A drop shadow cannot be written as SVG, and exportData gives nothing instead of a file that
    // lacks it.
    EXPECT_FALSE(exportData(d.model(), settings));
    presentExportSheet(d.model());
    EXPECT_EQ(d.model().documentLevel.exportSettings.get().format, Format::png);
}

TEST(SVGCopy, TheSelectedLayersGoToTheClipboardOverTheirFrames)
{
    VectorDocument d;
    ASSERT_TRUE(canCopySelectedLayersAsSVG(d.model()));
    const auto data = selectedLayersSVGData(d.model());
    ASSERT_TRUE(data);
    // The union of the red (10, 10, 40, 30) and blue (60, 20, 50, 50) frames.
    EXPECT_TRUE(data->contains("width=\"100\" height=\"60\" viewBox=\"10 10 100 60\"")) << data->constData();
    EXPECT_FALSE(data->contains("Caption"));
    // The document's own suffix is dropped before "-selected.svg" is added.
    EXPECT_EQ(selectedLayersSVGFilename(d.model()), QStringLiteral("Flyer-selected.svg"));

    QClipboard* clipboard = QApplication::clipboard();
    ASSERT_TRUE(copySelectedLayersAsSVG(d.model(), clipboard));
    const QMimeData* mime = clipboard->mimeData();
    ASSERT_NE(mime, nullptr);
    // The same bytes are offered twice, as SVG and as plain text, so a program that takes only
    // text can paste the source.
    EXPECT_EQ(mime->data(QStringLiteral("image/svg+xml")), *data);
    EXPECT_EQ(mime->text(), QString::fromUtf8(*data));
    EXPECT_EQ(d.model().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.copySelectedLayersAsSVG")));

    // An empty pixel layer alone has nothing to copy: the clipboard keeps
    // what it held.
    d.fixture.editDocument([](ImageEditorDocument& doc) {
        // Both fields have to change, because the set would otherwise still name red and blue.
        doc.selectedLayerID = doc.layers.front().id;
        doc.selectedLayerIDs = {doc.layers.front().id};
    });
    EXPECT_FALSE(canCopySelectedLayersAsSVG(d.model()));
    EXPECT_FALSE(copySelectedLayersAsSVG(d.model(), clipboard));
    EXPECT_EQ(d.model().workspace.statusText.get(),
              L10n::string(QStringLiteral("imageEditor.status.copySelectedLayersAsSVGFailed")));
    // Asked from the clipboard afresh and not through the earlier pointer, since the clipboard
    // owns its mime data and may replace it.
    EXPECT_EQ(clipboard->mimeData()->data(QStringLiteral("image/svg+xml")), *data);

    // Without a source name, "image" takes its place.
    d.fixture.editDocument([](ImageEditorDocument& doc) { doc.sourceName.clear(); });
    EXPECT_EQ(selectedLayersSVGFilename(d.model()), QStringLiteral("image-selected.svg"));
}

} // namespace
} // namespace nilt
