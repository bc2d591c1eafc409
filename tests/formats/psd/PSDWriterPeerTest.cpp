/*
 * Writes documents with ImageEditorPSDCodec and has other programs read the bytes: psd-tools, run
 * by Python scripts in a child process, and ImageMagick's convert. The bytes reach them through a
 * file in a temporary directory, and their answers come back as JSON, a PNG or raw pixels. Those
 * are checked against the values the document was built from or against our own rendering of it.
 * Tests skip when the program they need is absent, whereas a script that fails is recorded as a
 * test failure and yields an empty result, which the callers then assert on. The document is
 * listed bottom first but read back top first, so expected indexes run in reverse.
 */
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "formats/psd/ImageEditorPSDWriter.h"
#include "PSDWrittenLayers.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "support/EventLoopSupport.h"
#include "support/SourcePaths.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

namespace nilt {
namespace {

using test::psd::solidPixelLayer;

// Shared by the probe and by both script runners, so the interpreter found to have psd_tools is
// the one that later runs the scripts.
const QString peerPython = QStringLiteral("/usr/bin/python3");

// Tries the import in a child process and takes a clean exit as yes. waitForFinished gives false
// both when Python cannot be started and when it runs out of time, so either leads to a skip. The
// exit status is checked before the exit code, because the code means nothing after a crash.
bool hasPSDTools()
{
    QProcess probe;
    probe.start(peerPython, {QStringLiteral("-c"), QStringLiteral("import psd_tools")});
    return probe.waitForFinished(test::eventTimeoutMs) && probe.exitStatus() == QProcess::NormalExit
           && probe.exitCode() == 0;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    // True only if the whole array was taken, so a short write counts as failure. The destructor
    // closes the file on return, which flushes it before another process opens the path.
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// What psd-tools reads from the bytes.
QJsonObject readWithPSDTools(const QByteArray& bytes)
{
    // Deleted with its contents when this function returns, so the child process has to finish in
    // here.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written.psd"));
    // No failure is recorded at this point: the caller sees an empty object and has to assert on
    // it.
    if (!writeFile(path, bytes))
        return {};
    QProcess process;
    process.start(peerPython, {test::sourcePath(QStringLiteral("tests/formats/psd/psd_tools_dump.py")), path});
    // ADD_FAILURE does not leave the function, hence the explicit return. The script's standard
    // error becomes the failure message, so a Python traceback shows up in the test log.
    if (!process.waitForFinished(test::eventTimeoutMs) || process.exitCode() != 0) {
        ADD_FAILURE() << process.readAllStandardError().toStdString();
        return {};
    }
    // Output that is not valid JSON, or is not an object, also ends as an empty object, so callers
    // have one sign of failure to check.
    return QJsonDocument::fromJson(process.readAllStandardOutput()).object();
}

// Turns a JSON array of channels into a vector that compares with a literal. A missing key gives
// an empty vector, so the comparison fails with a readable message instead of reading out of
// bounds.
std::vector<int> pixel(const QJsonValue& value)
{
    std::vector<int> out;
    for (const QJsonValue& channel : value.toArray())
        out.push_back(channel.toInt());
    return out;
}

// Background, a hidden solid and gradient fill layer, a collapsed group holding
// a masked multiply layer and a layer half off the canvas, a stroked
// rectangle, a text layer running past the canvas and a hidden screen layer
// on top.
ImageEditorDocument peerDocument()
{
    // Two tests with different readers rely on this document: its size, its order and the red at
    // pixel (0, 0) are all expected values there, so a change here has to be carried into both.
    ImageEditorDocument document;
    document.canvasSize = QSizeF(40, 30);
    ImageEditorLayer background = solidPixelLayer(QStringLiteral("Background"), {0, 0, 40, 30}, QColor(255, 0, 0));

    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(40, 30));
    group.frame = QRectF(0, 0, 40, 30);
    group.isGroupExpanded = false;

    // The frame spans x 4 to 14 and y 6 to 14, which is the box expected from the reader. Opacity
    // 0.5 is 127.5 of 255 and is expected back as 128.
    ImageEditorLayer inner = solidPixelLayer(QStringLiteral("Inner"), {4, 6, 10, 8}, QColor(0, 0, 255));
    inner.opacity = 0.5;
    inner.blendMode = ImageEditorBlendMode::multiply;
    inner.groupID = group.id;
    // Mask values are alpha: clear hides.
    QImage maskBitmap(10, 8, QImage::Format_RGBA8888_Premultiplied);
    // Same size as the layer, 10 × 8. Columns 0 to 4 are cleared, so the mask's top left value is
    // 0 while the layer's own pixel there stays opaque blue.
    maskBitmap.fill(Qt::white);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 5; ++x)
            maskBitmap.setPixelColor(x, y, Qt::transparent);
    }
    inner.setMask(PlatformImage(maskBitmap));

    // Reaches from (30, 20) to (50, 40) on a 40 × 30 canvas, so a 10 × 10 corner is left once it
    // is cropped.
    ImageEditorLayer offCanvas = solidPixelLayer(QStringLiteral("Off canvas"), {30, 20, 20, 20}, QColor(0, 255, 0));
    offCanvas.groupID = group.id;

    // Each setting comes back in the engine data in another form, so these values are tied to the
    // expectations in the psd-tools test. The parentheses matter too: engine data delimits its
    // strings with them, so the writer has to escape those in the text.
    ImageEditorTextContent text;
    text.text = QStringLiteral("Hello (PSD)");
    text.fontSize = 12;
    text.fontFamilyName = QStringLiteral("DejaVu Sans");
    text.color = RGBAColor{1, 0, 0, 1};
    text.lineSpacing = 2;
    text.alignment = ImageEditorTextAlignment::right;
    ImageEditorLayer title = ImageEditorLayer::textLayer(QStringLiteral("Title"), text, QSizeF(50, 16));
    // Ends at x = 52, past the canvas width of 40. Unlike the pixel layer above, a text layer is
    // expected to keep its whole frame in the file.
    title.frame = QRectF(2, 2, 50, 16);

    ImageEditorLayer solid = ImageEditorLayer::solidColorFillLayer(QStringLiteral("Solid"), QSizeF(40, 30), 0, 1, 0);
    ImageEditorGradientFillContent gradient;
    gradient.preset = ImageEditorGradientFillPreset::custom;
    ImageEditorLayer gradientFill =
        ImageEditorLayer::gradientFillLayer(QStringLiteral("Gradient"), gradient, QSizeF(40, 30));
    // Hidden, so that the composite stays the background's.
    solid.isVisible = false;
    gradientFill.isVisible = false;

    // The name has a letter outside ASCII, to check how names are encoded. The layer covers pixel
    // (0, 0), so it must stay invisible: white screened over the red background would turn that
    // pixel white.
    ImageEditorLayer hidden = solidPixelLayer(QStringLiteral("Hidden \u00e9"), {0, 0, 5, 5}, QColor(255, 255, 255));
    hidden.isVisible = false;
    hidden.blendMode = ImageEditorBlendMode::screen;

    // The stroke position is left at its default, which the psd-tools test expects to read back as
    // an inside stroke.
    ImageEditorShapeContent rectangle;
    rectangle.kind = ImageEditorShapeKind::rectangle;
    rectangle.fillColor = RGBAColor{1, 1, 0, 1};
    rectangle.strokeOpacity = 1;
    rectangle.strokeWidth = 2;
    rectangle.strokeColor = RGBAColor{0, 0, 0, 1};
    ImageEditorLayer box = ImageEditorLayer::shape(QStringLiteral("Box"), rectangle, QRectF(20, 2, 10, 6));

    // Groups sit above their members in the stack.
    document.layers = {background, solid, gradientFill, inner, offCanvas, group, box, title, hidden};
    return document;
}

TEST(PSDWriterPeer, PSDToolsReadsOrderNamesGroupsMasksAndPixels)
{
    if (!hasPSDTools())
        GTEST_SKIP() << "python3-psd-tools is not installed";
    const auto bytes = ImageEditorPSDCodec::write(peerDocument());
    ASSERT_TRUE(bytes) << int(bytes.error());
    const QJsonObject psd = readWithPSDTools(*bytes);
    // An empty object means the file could not be written, the script failed or its output did not
    // parse. Stopping here avoids a long list of follow-on mismatches.
    ASSERT_FALSE(psd.isEmpty());
    EXPECT_EQ(psd[QStringLiteral("size")].toArray(), (QJsonArray{40, 30}));

    const QJsonArray layers = psd[QStringLiteral("layers")].toArray();
    // Nine layers went in, but the group's two members are listed under it as children, which
    // leaves seven at the top level. Index 0 is the topmost, the last entry of the document's
    // list.
    ASSERT_EQ(layers.size(), 7);
    const QJsonObject hidden = layers[0].toObject();
    EXPECT_EQ(hidden[QStringLiteral("name")].toString(), QStringLiteral("Hidden \u00e9"));
    EXPECT_FALSE(hidden[QStringLiteral("visible")].toBool());
    EXPECT_EQ(hidden[QStringLiteral("blend")].toString(), QStringLiteral("SCREEN"));

    const QJsonObject title = layers[1].toObject();
    EXPECT_EQ(title[QStringLiteral("name")].toString(), QStringLiteral("Title"));
    EXPECT_EQ(title[QStringLiteral("kind")].toString(), QStringLiteral("type"));
    EXPECT_EQ(title[QStringLiteral("text")].toString(), QStringLiteral("Hello (PSD)"));
    // Left, top, right and bottom: 2 + 50 = 52 and 2 + 16 = 18.
    EXPECT_EQ(title[QStringLiteral("bbox")].toArray(), (QJsonArray{2, 2, 52, 18})) << "the whole frame";
    // The engine data parses, and its runs and resources hold the layer's
    // own settings.
    const QJsonObject engine = title[QStringLiteral("engine")].toObject();
    // The engine data ends the paragraph with a carriage return that the layer's own text does not
    // have.
    EXPECT_EQ(engine[QStringLiteral("editorText")].toString(), QStringLiteral("Hello (PSD)\r"));
    EXPECT_EQ(engine[QStringLiteral("font")].toString(), QStringLiteral("DejaVu Sans"));
    EXPECT_EQ(engine[QStringLiteral("fontSize")].toDouble(), 12);
    EXPECT_EQ(engine[QStringLiteral("leading")].toDouble(), 16) << "baselines 14 px apart and 2 px between lines";
    // Alpha comes first: opaque red is 1, then 1, 0, 0.
    EXPECT_EQ(engine[QStringLiteral("fillColor")].toArray(), (QJsonArray{1.0, 1.0, 0.0, 0.0}));
    // The value for right alignment, as set on the text.
    EXPECT_EQ(engine[QStringLiteral("justification")].toInt(), 1);
    // The whole text has one style and one alignment, so a single sheet of each kind is enough.
    EXPECT_EQ(engine[QStringLiteral("styleSheets")].toInt(), 1);
    EXPECT_EQ(engine[QStringLiteral("paragraphSheets")].toInt(), 1);

    const QJsonObject box = layers[2].toObject();
    EXPECT_EQ(box[QStringLiteral("name")].toString(), QStringLiteral("Box"));
    // A shape: its outline, fill and stroke ride along with its pixels,
    // which the record says readers may draw from them instead.
    EXPECT_EQ(box[QStringLiteral("kind")].toString(), QStringLiteral("shape"));
    EXPECT_TRUE(box[QStringLiteral("hasVectorMask")].toBool());
    const QJsonArray blocks = box[QStringLiteral("blocks")].toArray();
    for (const char* key : {"vmsk", "vscg", "vstk"})
        EXPECT_TRUE(blocks.contains(QString::fromLatin1(key))) << key;
    EXPECT_FALSE(blocks.contains(QStringLiteral("SoCo"))) << "SoCo would make it a fill layer";
    // The stroke descriptor names its class, the kind of paint it holds and its alignment. Inside
    // is what the shape has by default, since peerDocument sets no position.
    const QJsonObject stroke = box[QStringLiteral("stroke")].toObject();
    EXPECT_EQ(stroke[QStringLiteral("classID")].toString(), QStringLiteral("strokeStyle"));
    EXPECT_EQ(stroke[QStringLiteral("contentClassID")].toString(), QStringLiteral("solidColorLayer"));
    EXPECT_EQ(stroke[QStringLiteral("alignment")].toString(), QStringLiteral("strokeStyleAlignInside"));

    const QJsonObject group = layers[3].toObject();
    EXPECT_EQ(group[QStringLiteral("name")].toString(), QStringLiteral("Group"));
    EXPECT_EQ(group[QStringLiteral("kind")].toString(), QStringLiteral("group"));
    // Children are listed top first as well, so the layer added after `inner` comes before it.
    const QJsonArray members = group[QStringLiteral("children")].toArray();
    ASSERT_EQ(members.size(), 2);
    const QJsonObject offCanvas = members[0].toObject();
    EXPECT_EQ(offCanvas[QStringLiteral("name")].toString(), QStringLiteral("Off canvas"));
    // The frame's right and bottom edges, 50 and 40, are cut to the canvas's 40 and 30.
    EXPECT_EQ(offCanvas[QStringLiteral("bbox")].toArray(), (QJsonArray{30, 20, 40, 30})) << "cropped, top at minY";
    EXPECT_EQ(pixel(offCanvas[QStringLiteral("topLeft")]), (std::vector<int>{0, 255, 0, 255}));

    const QJsonObject inner = members[1].toObject();
    EXPECT_EQ(inner[QStringLiteral("name")].toString(), QStringLiteral("Inner"));
    EXPECT_EQ(inner[QStringLiteral("blend")].toString(), QStringLiteral("MULTIPLY"));
    EXPECT_EQ(inner[QStringLiteral("opacity")].toInt(), 128);
    EXPECT_EQ(inner[QStringLiteral("bbox")].toArray(), (QJsonArray{4, 6, 14, 14}));
    EXPECT_TRUE(inner[QStringLiteral("hasMask")].toBool());
    EXPECT_EQ(inner[QStringLiteral("maskTopLeft")].toInt(), 0) << "the mask's hidden left half";
    // Opaque although the mask hides this pixel: without an effect on the layer, the mask is
    // written beside the pixels and must not be multiplied into them as well.
    EXPECT_EQ(pixel(inner[QStringLiteral("topLeft")]), (std::vector<int>{0, 0, 255, 255}));

    const QJsonObject gradientFill = layers[4].toObject();
    EXPECT_EQ(gradientFill[QStringLiteral("kind")].toString(), QStringLiteral("gradientfill"));
    const QJsonObject solid = layers[5].toObject();
    EXPECT_EQ(solid[QStringLiteral("kind")].toString(), QStringLiteral("solidcolorfill"));

    const QJsonObject background = layers[6].toObject();
    EXPECT_EQ(background[QStringLiteral("name")].toString(), QStringLiteral("Background"));
    EXPECT_EQ(pixel(background[QStringLiteral("topLeft")]), (std::vector<int>{255, 0, 0, 255}));

    // Every channel PackBits or zip, which psd-tools takes.
    const std::function<void(const QJsonArray&)> checkCompressions = [&](const QJsonArray& list) {
        // The function calls itself for group children, which is why it is a named std::function
        // captured by reference and not a plain lambda. A layer that lists no codes or no children
        // passes through with empty loops.
        for (const QJsonValue& value : list) {
            const QJsonObject layer = value.toObject();
            for (const QJsonValue& code : layer[QStringLiteral("compressions")].toArray())
                EXPECT_TRUE(code.toInt() >= 1 && code.toInt() <= 3)
                    << layer[QStringLiteral("name")].toString().toStdString();
            checkCompressions(layer[QStringLiteral("children")].toArray());
        }
    };
    checkCompressions(layers);

    EXPECT_EQ(psd[QStringLiteral("compositeMode")].toString(), QStringLiteral("RGBA"));
}

// A rectangle with a centre stroke and an ellipse with an outside one: the
// outline is the shape's own edge, the live shape beside it names its kind
// and bounds, and the stroke its alignment.
TEST(PSDWriterPeer, PSDToolsReadsLiveShapesWithTheirOutlineAndStrokeAlignment)
{
    if (!hasPSDTools())
        GTEST_SKIP() << "python3-psd-tools is not installed";
    ImageEditorDocument document;
    document.canvasSize = QSizeF(40, 20);
    ImageEditorShapeContent shape;
    shape.fillColor = RGBAColor{1, 1, 0, 1};
    shape.strokeOpacity = 1;
    shape.strokeWidth = 2;
    shape.strokePosition = ImageEditorStrokePosition::center;
    // Each layer holds its stroke around the outline: half the width
    // outside it for the centre stroke, the whole width for the outside one.
    const ImageEditorLayer rectangle =
        ImageEditorLayer::shape(QStringLiteral("Rectangle"), shape, QRectF(3, 1, 14, 10));
    // The fill and the stroke width carry over from the rectangle; kind and position are what
    // change for the second layer.
    shape.kind = ImageEditorShapeKind::ellipse;
    shape.strokePosition = ImageEditorStrokePosition::outside;
    const ImageEditorLayer ellipse = ImageEditorLayer::shape(QStringLiteral("Ellipse"), shape, QRectF(18, 2, 20, 14));
    document.layers = {rectangle, ellipse};

    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes) << int(bytes.error());
    // A failed read gives an empty array here, so the size check below is also the check that the
    // script ran.
    const QJsonArray layers = readWithPSDTools(*bytes)[QStringLiteral("layers")].toArray();
    ASSERT_EQ(layers.size(), 2);
    // What the reader should report for one shape. `bbox` holds left, top, right and bottom of the
    // outline without its stroke, in canvas pixels.
    struct Expected {
        const char* name;
        int originType;
        QJsonArray bbox;
        const char* alignment;
    };
    // Top first, so the ellipse leads. Its frame, 18 to 38 by 2 to 16, shrinks by the full stroke
    // width of 2 to 20, 4, 36, 14. The rectangle's, 3 to 17 by 1 to 11, shrinks by half of that to
    // 4, 2, 16, 10.
    const Expected expected[] = {
        {"Ellipse", 5, {20, 4, 36, 14}, "strokeStyleAlignOutside"},
        {"Rectangle", 1, {4, 2, 16, 10}, "strokeStyleAlignCenter"},
    };
    for (int i = 0; i < 2; ++i) {
        const QJsonObject layer = layers[i].toObject();
        const std::string name = expected[i].name;
        EXPECT_EQ(layer[QStringLiteral("name")].toString().toStdString(), name);
        const QJsonArray origination = layer[QStringLiteral("origination")].toArray();
        ASSERT_EQ(origination.size(), 1) << name;
        EXPECT_EQ(origination[0][QStringLiteral("type")].toInt(), expected[i].originType) << name;
        EXPECT_EQ(origination[0][QStringLiteral("bbox")].toArray(), expected[i].bbox) << name;
        // The vector mask spans the same bounds, as fractions of the canvas.
        const QJsonArray mask = layer[QStringLiteral("vectorMaskBBox")].toArray();
        ASSERT_EQ(mask.size(), 4) << name;
        for (int edge = 0; edge < 4; ++edge) {
            // Even indexes are x positions and scale by the canvas width, odd ones are y positions
            // and scale by its height: the ellipse's left edge is 0.5 * 40 = 20. The fractions are
            // stored in fixed point, so they are compared with a tolerance.
            const double size = edge % 2 == 0 ? 40 : 20;
            EXPECT_NEAR(mask[edge].toDouble() * size, expected[i].bbox[edge].toDouble(), 1e-4) << name << edge;
        }
        EXPECT_EQ(layer[QStringLiteral("stroke")][QStringLiteral("alignment")].toString().toStdString(),
                  expected[i].alignment);
    }
}

// What psd-tools composites of the bytes from their layers, shapes drawn
// from their vector data, and the layers' names and kinds, top first.
struct PSDToolsComposite {
    // Null when the run failed or the PNG could not be loaded, which the callers assert on before
    // they compare pixels.
    QImage image;
    QJsonArray layers;
};

// The script gets two paths: it reads the PSD from the first, writes its picture to the second and
// prints the layer list to standard output, so one run answers both questions.
PSDToolsComposite compositeWithPSDTools(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written.psd"));
    const QString png = dir.filePath(QStringLiteral("composite.png"));
    if (!writeFile(path, bytes))
        return {};
    QProcess process;
    process.start(peerPython,
                  {test::sourcePath(QStringLiteral("tests/formats/psd/psd_tools_composite.py")), path, png});
    if (!process.waitForFinished(test::eventTimeoutMs) || process.exitCode() != 0) {
        ADD_FAILURE() << process.readAllStandardError().toStdString();
        return {};
    }
    // The PNG is loaded while the return value is built, before `dir` goes out of scope and
    // removes the file.
    return {QImage(png), QJsonDocument::fromJson(process.readAllStandardOutput()).array()};
}

// Our text (point and box, two lines each), shapes, a vector mask and a
// group: psd-tools composites them as we do, drawing the shapes from their
// outline, fill and stroke. It strokes every outline on its centre, so the
// strokes here are centred; the other alignments are pinned by the round
// trip and by the stroke descriptors psd-tools reads.
TEST(PSDWriterPeer, PSDToolsCompositesOurTextShapesVectorMasksAndGroupsAsWeDo)
{
    if (!hasPSDTools())
        GTEST_SKIP() << "python3-psd-tools is not installed";
    using namespace test::psd;
    using Position = ImageEditorStrokePosition;
    ImageEditorDocument document;
    document.canvasSize = QSizeF(320, 200);
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(320, 200));
    group.frame = QRectF(0, 0, 320, 200);
    // Stroked on its centre like the other strokes in this test, whatever the variable is called:
    // the comparison below would not hold for an inside stroke.
    ImageEditorLayer inside =
        strokedShape(QStringLiteral("Rectangle"), ImageEditorShapeKind::rectangle, Position::center, {10, 10, 90, 50});
    ImageEditorLayer ellipse =
        ImageEditorLayer::shape(QStringLiteral("Ellipse"), ImageEditorShapeContent(), {110, 10, 90, 50});
    {
        // Takes the content a default shape layer holds, changes kind and fill, and builds the
        // layer again from it, so the remaining settings, the stroke among them, stay at their
        // defaults.
        ImageEditorShapeContent shape = *ellipse.shapeContent();
        shape.kind = ImageEditorShapeKind::ellipse;
        shape.fillColor = RGBAColor{0.2, 0.6, 0.9, 1};
        ellipse = ImageEditorLayer::shape(QStringLiteral("Ellipse"), shape, {110, 10, 90, 50});
    }
    // Must follow the rebuilding of `ellipse` above, since that assignment replaces the whole
    // layer and would drop a group id set earlier.
    inside.groupID = group.id;
    ellipse.groupID = group.id;
    ImageEditorLayer masked = solidPixelLayer(QStringLiteral("Masked"), {220, 10, 90, 60}, QColor(200, 0, 90));
    masked.vectorMask = triangle(QSizeF(90, 60));
    document.layers = {
        solidPixelLayer(QStringLiteral("Background"), {0, 0, 320, 200}, QColor(255, 255, 255)),
        inside,
        ellipse,
        group,
        strokedShape(QStringLiteral("Centre"), ImageEditorShapeKind::path, Position::center, {20, 80, 70, 50}),
        strokedShape(QStringLiteral("Stroked ellipse"), ImageEditorShapeKind::ellipse, Position::center,
                     {110, 80, 70, 40}),
        masked,
        twoLinePointText(QStringLiteral("Point"), {10, 135}),
        twoLineBoxText(QStringLiteral("Box"), {170, 120}, {140, 66}),
    };

    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const PSDToolsComposite peer = compositeWithPSDTools(*bytes);
    ASSERT_FALSE(peer.image.isNull());
    // Shapes are listed as shapes, text as text.
    const auto kind = [&](const QJsonArray& list, int index) {
        return list[index][QStringLiteral("kind")].toString().toStdString();
    };
    // Nine layers less the group's two members. From the top they are the box text, the point
    // text, the masked layer, the stroked ellipse, the centred path, the group and the background.
    ASSERT_EQ(peer.layers.size(), 7);
    EXPECT_EQ(kind(peer.layers, 0), "type");
    EXPECT_EQ(kind(peer.layers, 1), "type");
    EXPECT_EQ(kind(peer.layers, 2), "pixel") << "a pixel layer under its vector mask";
    EXPECT_EQ(kind(peer.layers, 3), "shape");
    EXPECT_EQ(kind(peer.layers, 4), "shape");
    EXPECT_EQ(kind(peer.layers, 5), "group");
    const QJsonArray members = peer.layers[5][QStringLiteral("children")].toArray();
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(kind(members, 0), "shape");
    EXPECT_EQ(kind(members, 1), "shape");

    // Edges and thin strokes are drawn by another rasteriser: the pixels
    // compared are those whose 5 × 5 neighbourhood is of one colour in ours.
    const QImage ours = renderedImage(document).bitmap.convertToFormat(QImage::Format_RGBA8888);
    // Both images go to the same format without premultiplied alpha, so that their channel values
    // can be compared directly.
    const QImage theirs = peer.image.convertToFormat(QImage::Format_RGBA8888);
    // The loop reads both images at the same coordinates, so a smaller picture from the reader has
    // to stop the test here.
    ASSERT_EQ(theirs.size(), ours.size());
    int compared = 0;
    int differing = 0;
    // Starting at 2 and stopping 2 short of the end keeps the 5 × 5 neighbourhood inside the
    // image.
    for (int y = 2; y < ours.height() - 2; ++y) {
        for (int x = 2; x < ours.width() - 2; ++x) {
            const QRgb pixel = ours.pixel(x, y);
            bool uniform = true;
            for (int dy = -2; dy <= 2 && uniform; ++dy) {
                for (int dx = -2; dx <= 2 && uniform; ++dx)
                    uniform = ours.pixel(x + dx, y + dy) == pixel;
            }
            if (!uniform)
                continue;
            ++compared;
            const QRgb other = theirs.pixel(x, y);
            // The widest gap among the four channels decides: a gap of 8 still passes, one of 9
            // counts as a difference.
            if (std::max({std::abs(qRed(pixel) - qRed(other)), std::abs(qGreen(pixel) - qGreen(other)),
                          std::abs(qBlue(pixel) - qBlue(other)), std::abs(qAlpha(pixel) - qAlpha(other))})
                > 8)
                ++differing;
        }
    }
    // Guards the check that follows: if few pixels had a uniform neighbourhood, zero differences
    // would say little. More than half of the canvas, 32000 pixels, has to take part.
    EXPECT_GT(compared, 320 * 200 / 2);
    EXPECT_EQ(differing, 0);
}

// A masked block, with and without effects: psd-tools composites the
// file's pixels under the file's mask as the canvas draws the layer. A
// layer's own mask is written as it is, and where an effect is baked in
// the mask goes with those pixels, density and feather drawn in. (A plain
// mask's density and feather are stated as settings, which psd-tools does
// not apply.)
TEST(PSDWriterPeer, PSDToolsDrawsMaskedLayersAsTheCanvasDoes)
{
    if (!hasPSDTools())
        GTEST_SKIP() << "python3-psd-tools is not installed";
    using namespace test::psd;
    // Must equal what is left of a 160 × 100 cell after the margins taken off below: 160 - 2 * 50
    // = 60 and 100 - 2 * 30 = 40.
    const QSize size(60, 40);
    const auto rasterMask = [&](const std::function<int(int, int)>& value) {
        QImage mask(size, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < size.height(); ++y) {
            for (int x = 0; x < size.width(); ++x) {
                const int v = value(x, y);
                mask.setPixel(x, y, qRgba(v, v, v, v));
            }
        }
        return PlatformImage(mask);
    };
    // Shared by several cases, which add a stroke or other settings on top of the same hard edge
    // at column 30.
    const auto halfMask = [&](ImageEditorLayer& layer) {
        layer.setMask(rasterMask([](int x, int) { return x < 30 ? 0 : 255; }));
    };
    const auto stroke = [](ImageEditorLayer& layer) {
        ImageEditorLayerStyle& style = layer.style.edit();
        style.strokeEnabled = true;
        style.strokeWidth = 4;
        style.strokePosition = ImageEditorStrokePosition::outside;
        style.strokeColor = RGBAColor{0.1, 0.2, 0.9, 1};
    };
    struct Case {
        const char* what;
        std::function<void(ImageEditorLayer&)> apply;
    };
    const Case cases[] = {
        {"raster mask hiding the left half", halfMask},
        {"ramp mask",
         [&](ImageEditorLayer& layer) { layer.setMask(rasterMask([](int x, int) { return x * 255 / 59; })); }},
        {"disabled mask",
         [&](ImageEditorLayer& layer) {
             // The mask stays on the layer but is switched off, so the whole block should show on
             // both sides.
             halfMask(layer);
             layer.isMaskEnabled = false;
         }},
        {"raster mask and outside stroke",
         [&](ImageEditorLayer& layer) {
             halfMask(layer);
             stroke(layer);
         }},
        {"raster mask of density 0.5 and feather 4, and outside stroke",
         [&](ImageEditorLayer& layer) {
             // The hidden half now keeps part of its coverage and the edge at column 30 is
             // softened. The stroke is what makes this case comparable, as it has both settings
             // drawn into the written mask.
             halfMask(layer);
             layer.maskDensity = 0.5;
             layer.maskFeather = 4;
             stroke(layer);
         }},
        {"vector mask and outside stroke",
         [&](ImageEditorLayer& layer) {
             layer.vectorMask = triangle(QSizeF(size));
             stroke(layer);
         }},
        {"cut-out mask and drop shadow",
         [&](ImageEditorLayer& layer) {
             layer.postFilterCutoutMask = rasterMask([](int x, int y) { return x + y < 50 ? 0 : 255; });
             layer.style.edit().shadowEnabled = true;
         }},
    };
    // One cell of 160 × 100 a case, two to a row, composited in one run.
    const int count = int(std::size(cases));
    // Rounds the number of rows up: seven cases need (7 + 1) / 2 = 4 rows, so the canvas is 320 ×
    // 400 and the last cell stays blank paper.
    const QSize canvas(320, 100 * ((count + 1) / 2));
    ImageEditorDocument document;
    document.canvasSize = QSizeF(canvas);
    document.layers = {solidPixelLayer(QStringLiteral("paper"), QRect(QPoint(), canvas), Qt::white)};
    // Fills the rows from left to right: index 3 gives column 1 of row 1, at (160, 100).
    const auto cell = [](int index) { return QRect(160 * (index % 2), 100 * (index / 2), 160, 100); };
    // The block sits 50 px from the cell's sides and 30 px from its top and bottom, so a 4 px
    // outside stroke stays in its own cell and cannot disturb a neighbour. The case is applied
    // before the layer is copied into the document.
    for (int i = 0; i < count; ++i) {
        ImageEditorLayer block =
            solidPixelLayer(QString::fromLatin1(cases[i].what), cell(i).adjusted(50, 30, -50, -30), QColor(0, 160, 60));
        cases[i].apply(block);
        document.layers.push_back(block);
    }
    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const PSDToolsComposite peer = compositeWithPSDTools(*bytes);
    ASSERT_FALSE(peer.image.isNull());
    const QImage ours = renderedImage(document).bitmap.convertToFormat(QImage::Format_RGBA8888);
    const QImage theirs = peer.image.convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(theirs.size(), ours.size());
    // Compared cell by cell, so a mismatch is reported with the name of its case and the other
    // cases are still checked.
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(differingPixels(ours.copy(cell(i)), theirs.copy(cell(i)), 1), 0) << cases[i].what;
}

TEST(PSDWriterPeer, ImageMagickReadsTheCompositeAndTheLayers)
{
    // Looked up by its fixed path; when there is nothing at that path the test skips instead of
    // failing.
    const QString convert = QStringLiteral("/usr/bin/convert");
    if (!QFile::exists(convert))
        GTEST_SKIP() << "ImageMagick is not installed";
    const auto bytes = ImageEditorPSDCodec::write(peerDocument());
    ASSERT_TRUE(bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("written.psd"));
    ASSERT_TRUE(writeFile(path, *bytes));
    QProcess process;
    // Frame 0 is the composite; one line per further frame follows it.
    process.start(
        convert, {path, QStringLiteral("-format"), QStringLiteral("%[pixel:p{0,0}] %w %h\n"), QStringLiteral("info:")});
    ASSERT_TRUE(process.waitForFinished(test::eventTimeoutMs));
    // Each line ends with a line break, so splitting leaves an empty string at the end that must
    // not count as a frame.
    const QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    const QByteArray warnings = process.readAllStandardError();
    // The composite's line and at least one for a layer; fewer would mean that the layers were not
    // read as frames.
    ASSERT_GE(lines.size(), 2) << warnings.toStdString();
    // Anything on standard error fails the test, even when the pixels come out right, so a
    // complaint about the file's structure does not go unnoticed.
    EXPECT_TRUE(warnings.isEmpty()) << warnings.toStdString();
    // The same red can be printed as a function or by its colour name, so both spellings are
    // accepted. It is the background's: the layers above it are hidden or do not reach pixel (0,
    // 0).
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("srgba(255,0,0,1)")) || lines[0].startsWith(QStringLiteral("red")))
        << lines[0].toStdString();
    // The leading space keeps a width such as 140 from matching.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" 40 30"))) << lines[0].toStdString();
}

// A photograph's planes, large enough to be deflated in pieces, read back
// by ImageMagick to the byte.
TEST(PSDWriterPeer, ImageMagickReadsLargeLayersDeflatedInPieces)
{
    const QString convert = QStringLiteral("/usr/bin/convert");
    if (!QFile::exists(convert))
        GTEST_SKIP() << "ImageMagick is not installed";
    constexpr int width = 1600;
    constexpr int height = 1400;
    QImage bitmap(width, height, QImage::Format_RGBA8888_Premultiplied);
    // A fixed start value makes the noise, and with it the file, the same on every run. The
    // unsigned arithmetic below wraps by definition.
    quint32 state = 17;
    for (int y = 0; y < height; ++y) {
        uchar* row = bitmap.scanLine(y);
        for (int x = 0; x < width; ++x) {
            state = state * 1664525u + 1013904223u;
            // The top three bits give 0 to 7, so the noise runs from -3 to 4.
            const int noise = int(state >> 29) - 3;
            // The clamp is needed at both ends: column 0 with noise -3 would be -3, and column
            // 1599 gives 254, which with 4 added is 258. Cast straight to a byte, either would
            // wrap round to the other end of the range.
            row[4 * x] = uchar(std::clamp(x * 255 / width + noise, 0, 255));
            row[4 * x + 1] = uchar(std::clamp(y * 255 / height + noise, 0, 255));
            row[4 * x + 2] = uchar((x ^ y) & 0xff);
            // Opaque throughout, so premultiplied and plain colour are the same bytes and the
            // reader's RGBA output can be compared with the bitmap unconverted.
            row[4 * x + 3] = 255;
        }
    }
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Photo"), QSizeF(width, height));
    layer.image = PlatformImage(bitmap);
    ImageEditorDocument document;
    document.canvasSize = QSizeF(width, height);
    document.layers = {layer};
    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.psd"));
    ASSERT_TRUE(writeFile(path, *bytes));
    QProcess process;
    // Frame 0 is the composite, so [1] picks the layer. The output is headerless RGBA at one byte
    // a channel on standard output, which is the byte order of the bitmap's rows.
    process.start(convert, {path + QStringLiteral("[1]"), QStringLiteral("-depth"), QStringLiteral("8"),
                            QStringLiteral("rgba:-")});
    ASSERT_TRUE(process.waitForFinished(test::eventTimeoutMs));
    const QByteArray pixels = process.readAllStandardOutput();
    const QByteArray warnings = process.readAllStandardError();
    EXPECT_TRUE(warnings.isEmpty()) << warnings.toStdString();
    // 1600 * 1400 * 4 = 8960000 bytes. This has to hold before the loop, because memcmp reads a
    // full row at each offset without checking the array's length.
    ASSERT_EQ(pixels.size(), qsizetype(width) * height * 4) << warnings.toStdString();
    for (int y = 0; y < height; ++y) {
        // Row y starts at y * 6400 in the output. Going row by row lets the failure say where the
        // first difference lies, and the ASSERT stops there.
        ASSERT_EQ(std::memcmp(pixels.constData() + qsizetype(y) * width * 4, bitmap.constScanLine(y), width * 4), 0)
            << "row " << y;
    }
}

} // namespace
} // namespace nilt
