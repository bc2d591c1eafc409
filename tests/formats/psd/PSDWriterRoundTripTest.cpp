/*
 * Builds small documents in memory, writes them to PSD bytes with ImageEditorPSDCodec and checks
 * what comes back, without a file on disk. Round-trip tests reopen the bytes through
 * PSDDocumentBuilder and compare the layers with those written. Where the stored pixels themselves
 * matter, PSDReader and PSDChannelDecoding decode the layer records directly, so the check does
 * not depend on a layer being rebuilt and redrawn. The type tool tests work on a single text
 * block, passing the bytes of typeToolObjectData to readTypeToolObject. Process-wide or
 * thread-wide state is touched only by the tests that hold Qt's global pool or set the fill
 * colours, each within a scope.
 */
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "document/adjustments/ImageEditorFillLayerColors.h"
#include "document/vector/ImageEditorRoundedRectanglePath.h"
#include "formats/psd/ImageEditorPSDCodec.h"
#include "formats/psd/ImageEditorPSDWriter.h"
#include "formats/psd/PSDAdditionalLayerInfo.h"
#include "formats/psd/PSDDescriptor.h"
#include "formats/psd/PSDChannelDecoding.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "formats/psd/PSDLayerPixelCapture.h"
#include "formats/psd/PSDReader.h"
#include "formats/psd/PSDTextEngineData.h"
#include "PSDWrittenLayers.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "support/HeldThreadPool.h"

#include <QDataStream>
#include <QPainter>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace nilt {
namespace {

using test::psd::differingPixels;
using test::psd::largestDifference;
using test::psd::solidPixelLayer;

// Gives the first layer with this name, or null when there is none, so callers assert on the
// result before using it. A repeated name would hide the later layers, which is why tests that
// look layers up this way number their names. The pointer goes into document.layers and is good
// only while that document lives and its layers are not moved.
const ImageEditorLayer* named(const ImageEditorDocument& document, const QString& name)
{
    for (const ImageEditorLayer& layer : document.layers) {
        if (layer.name == name)
            return &layer;
    }
    return nullptr;
}

TEST(PSDTypeToolObject, TextAndParagraphBoxReadBack)
{
    ImageEditorTextContent content;
    // Parentheses and a backslash delimit and escape strings in the engine data, so this text
    // comes back whole only if the writer escapes them and the reader undoes it. The newline
    // checks the line ending conversion in both directions.
    content.text = QStringLiteral("Box (a\\b)\nline");
    content.boxWidth = 200;
    content.boxHeight = 80;
    content.alignment = ImageEditorTextAlignment::right;
    const std::optional<QByteArray> data = ImageEditorPSDCodec::typeToolObjectData(content, 33, 44);
    ASSERT_TRUE(data);
    const std::optional<PSDTextLayerInfo> info = ImageEditorPSDCodec::readTypeToolObject(*data);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->text, content.text);
    EXPECT_EQ(info->alignment, ImageEditorTextAlignment::right);
    EXPECT_TRUE(info->isParagraph);
    EXPECT_EQ(info->paragraphBoxSize, QSizeF(200, 80));

    // A box of zero by zero makes point text: the reader then has to report no paragraph and leave
    // the box size unset, rather than give an empty size.
    content.boxWidth = 0;
    content.boxHeight = 0;
    const std::optional<PSDTextLayerInfo> point =
        ImageEditorPSDCodec::readTypeToolObject(*ImageEditorPSDCodec::typeToolObjectData(content, 33, 44));
    ASSERT_TRUE(point);
    EXPECT_FALSE(point->isParagraph);
    EXPECT_FALSE(point->paragraphBoxSize);

    // Clearing the text does not affect data, which was made above from the full content and
    // serves the two damaged-input checks that follow.
    content.text.clear();
    EXPECT_FALSE(ImageEditorPSDCodec::typeToolObjectData(content, 33, 44)) << "empty text writes no block";
    // Sixty bytes keep the 2-byte version, the six 8-byte transform values and the 6 bytes of
    // numbers after them, 56 in all. The cut therefore falls four bytes into the text descriptor,
    // past the fixed part, so it is the descriptor reading that has to notice the missing data.
    EXPECT_FALSE(ImageEditorPSDCodec::readTypeToolObject(data->left(60))) << "truncated";
    QByteArray wrongVersion = *data;
    // The version is a big-endian 16-bit number, so index 1 is its low byte. Changing only that
    // makes the version 2 and leaves the rest of the block valid, so a refusal can only come from
    // the version.
    wrongVersion[1] = 2;
    EXPECT_FALSE(ImageEditorPSDCodec::readTypeToolObject(wrongVersion));
}

// Readers of the format refuse text whose descriptors lack the gridding,
// orientation and anti-aliasing, or a warp without its style and rotation.
TEST(PSDTypeToolObject, DescriptorsCarryTheKeysFilesWrittenElsewhereHold)
{
    ImageEditorTextContent content;
    content.text = QStringLiteral("Two\nlines");
    content.boxWidth = 120;
    content.boxHeight = 50;
    content.point = QPointF(4, 4);
    const QByteArray data = *ImageEditorPSDCodec::typeToolObjectData(content, 128, 58, QPointF(10, 20));
    // The cursor only moves forward, so the block is read strictly in the order it is stored:
    // version, six transform values, two numbers and the text descriptor, then two numbers and the
    // warp descriptor. Leaving out or reordering a read would make each later one start at the
    // wrong byte.
    PSDReadCursor cursor(data);
    cursor.readUInt16();
    for (int i = 0; i < 6; ++i)
        cursor.readDouble();
    EXPECT_EQ(cursor.readUInt16(), 50);
    EXPECT_EQ(cursor.readUInt32(), 16u);
    const PSDDescriptor text = PSDDescriptors::readDescriptor(cursor);
    EXPECT_EQ(cursor.readUInt16(), 1);
    EXPECT_EQ(cursor.readUInt32(), 16u);
    const PSDDescriptor warp = PSDDescriptors::readDescriptor(cursor);

    // Joins an enumeration's type and value, as in "Ornt.Hrzn", so one comparison covers both and
    // a failure prints what was found. A missing key and a value that is not an enumeration both
    // give "absent".
    const auto enumeration = [](const PSDDescriptor& items, const QString& key) {
        const auto found = items.find(key);
        const auto* value = found == items.end() ? nullptr : found->second.enumeration();
        return value ? (value->type + u'.' + value->value).toStdString() : std::string("absent");
    };
    EXPECT_EQ(enumeration(text, QStringLiteral("textGridding")), "textGridding.None");
    EXPECT_EQ(enumeration(text, QStringLiteral("Ornt")), "Ornt.Hrzn");
    // The key and the enumeration's type differ here: the item is stored under AntA, while its
    // type is Annt. The same holds for warpRotate below, whose type is Ornt.
    EXPECT_EQ(enumeration(text, QStringLiteral("AntA")), "Annt.AnSm");
    EXPECT_EQ(enumeration(warp, QStringLiteral("warpStyle")), "warpStyle.warpNone");
    EXPECT_EQ(enumeration(warp, QStringLiteral("warpRotate")), "Ornt.Hrzn");
    for (const char* key : {"warpValue", "warpPerspective", "warpPerspectiveOther"})
        EXPECT_EQ(warp.at(QString::fromLatin1(key)).number(), 0.0) << key;
    // Lines are separated by a carriage return in the stored text, not by the newline the editor
    // uses. TextAndParagraphBoxReadBack covers the way back to a newline.
    EXPECT_EQ(*text.at(QStringLiteral("Txt ")).string(), QStringLiteral("Two\rlines"));
    EXPECT_EQ(text.at(QStringLiteral("TextIndex")).number(), 0.0);
    EXPECT_TRUE(std::holds_alternative<PSDDescriptorValue::Raw>(text.at(QStringLiteral("EngineData")).value));
    // The box, from the block's corner, in points.
    for (const char* key : {"bounds", "boundingBox"}) {
        // A value that is not an object gives null here, so the assertion has to come before the
        // items are read.
        const PSDDescriptorValue::Object* box = text.at(QString::fromLatin1(key)).object();
        ASSERT_TRUE(box) << key;
        EXPECT_EQ(box->items.at(QStringLiteral("Left")).number(), 0.0) << key;
        EXPECT_EQ(box->items.at(QStringLiteral("Top ")).number(), 0.0) << key;
        EXPECT_EQ(box->items.at(QStringLiteral("Rght")).number(), 120.0) << key;
        EXPECT_EQ(box->items.at(QStringLiteral("Btom")).number(), 50.0) << key;
    }
    // The transform moves to the block's corner: the frame's, and the
    // padding before the block.
    const std::optional<PSDTextLayerInfo> info = ImageEditorPSDCodec::readTypeToolObject(data);
    ASSERT_TRUE(info);
    // The corner is the frame's origin plus the content's point: 10 + 4 across and 20 + 4 down.
    // The sizes agree with that, as the 128 by 58 frame is the 120 by 50 box with 4 on every side.
    EXPECT_EQ(info->blockCorner, QPointF(14, 24));
    EXPECT_EQ(info->paragraphBoxSize, QSizeF(120, 50));
}

TEST(PSDWriterRoundTrip, OurReaderOpensWhatTheWriterWrote)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(40, 30);
    ImageEditorLayer background = solidPixelLayer(QStringLiteral("Background"), {0, 0, 40, 30}, QColor(255, 0, 0));
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(40, 30));
    group.frame = QRectF(0, 0, 40, 30);
    group.isGroupExpanded = false;
    // The three strengths differ on purpose: pixel alpha 128, opacity 0.6 and fill opacity 0.4.
    // Were two of them swapped, or one multiplied into another, at least one of the checks below
    // would fail.
    ImageEditorLayer inner = solidPixelLayer(QStringLiteral("Inner"), {4, 6, 10, 8}, QColor(0, 0, 255, 128));
    inner.groupID = group.id;
    inner.blendMode = ImageEditorBlendMode::overlay;
    inner.opacity = 0.6;
    inner.fillOpacity = 0.4;
    inner.isClippingMask = true;
    inner.locksPosition = true;
    ImageEditorLayer fill =
        ImageEditorLayer::solidColorFillLayer(QStringLiteral("Fill"), QSizeF(40, 30), 0.2, 0.4, 0.6);
    fill.isVisible = false;
    ImageEditorTextContent text;
    text.text = QStringLiteral("Hi");
    text.fontSize = 14;
    text.color = RGBAColor{0, 0.5, 1, 1};
    ImageEditorLayer title = ImageEditorLayer::textLayer(QStringLiteral("Title"), text, QSizeF(20, 16));
    title.frame = QRectF(2, 2, 20, 16);
    // Groups sit above their members in the stack.
    document.layers = {background, inner, group, fill, title};

    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const auto opened = PSDDocumentBuilder::openDocument(*bytes, QStringLiteral("round.psd"));
    // The streamed message is evaluated only when the assertion fails, so error() is asked only of
    // a result that holds an error. The same pattern is used after the other opens.
    ASSERT_TRUE(opened) << int(opened.error());
    std::vector<QString> names;
    for (const ImageEditorLayer& layer : opened->layers)
        names.push_back(layer.name);
    // Comparing the joined names checks the order and the number of layers at once. An extra
    // layer, such as one made from the record that closes a group, would show up here as well.
    EXPECT_EQ(QStringList(names.begin(), names.end()).join(u',').toStdString(), "Background,Inner,Group,Fill,Title");

    const ImageEditorLayer* openedGroup = named(*opened, QStringLiteral("Group"));
    const ImageEditorLayer* openedInner = named(*opened, QStringLiteral("Inner"));
    ASSERT_TRUE(openedGroup && openedInner);
    EXPECT_TRUE(openedGroup->isGroup());
    EXPECT_FALSE(openedGroup->isGroupExpanded);
    // Membership is compared with the id of the reopened group, not with group.id from before the
    // write. What has to survive is the link between the two layers, not the id's value.
    EXPECT_EQ(openedInner->groupID, openedGroup->id);
    EXPECT_EQ(openedInner->blendMode, ImageEditorBlendMode::overlay);
    // An opacity held in one byte has steps of 1/255, so rounding to the nearest step can move it
    // by at most half a step, which is the tolerance here.
    EXPECT_NEAR(openedInner->opacity, 0.6, 0.5 / 255);
    EXPECT_NEAR(openedInner->fillOpacity, 0.4, 0.5 / 255);
    EXPECT_TRUE(openedInner->isClippingMask);
    EXPECT_TRUE(openedInner->locksPosition);
    EXPECT_EQ(openedInner->frame, QRectF(4, 6, 10, 8));
    ASSERT_TRUE(openedInner->image.hasBitmap());
    // The pixel's alpha has to be the 128 it was painted with. Fill opacity multiplied into the
    // pixels would give about 51 (128 x 0.4), and layer opacity about 77 (128 x 0.6), and each
    // would then be applied a second time when the reopened document is drawn.
    const QColor pixel = openedInner->image.bitmap.pixelColor(0, 0);
    EXPECT_EQ(pixel.blue(), 255);
    EXPECT_EQ(pixel.alpha(), 128) << "fill opacity is the record's, not baked in as well";

    const ImageEditorLayer* openedFill = named(*opened, QStringLiteral("Fill"));
    ASSERT_TRUE(openedFill);
    EXPECT_FALSE(openedFill->isVisible);
    ASSERT_TRUE(openedFill->solidColorFill()) << "SoCo keeps the fill editable";
    EXPECT_NEAR(openedFill->solidColorFill()->green, 0.4, 1e-6);

    const ImageEditorLayer* openedTitle = named(*opened, QStringLiteral("Title"));
    ASSERT_TRUE(openedTitle);
    ASSERT_TRUE(openedTitle->textContent()) << "TySh keeps the text editable";
    EXPECT_EQ(openedTitle->textContent()->text, QStringLiteral("Hi"));
    EXPECT_EQ(openedTitle->textContent()->fontSize, 14);
}

// A save takes no thread of Qt's global pool, which the window's thread
// waits on (see HeldThreadPool): with every one of them held, a file of
// layers is still written, and reads back.
TEST(PSDWriterRoundTrip, AWriteTakesNoThreadOfQtsGlobalPool)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(40, 30);
    document.layers = {solidPixelLayer(QStringLiteral("Background"), {0, 0, 40, 30}, QColor(255, 0, 0)),
                       solidPixelLayer(QStringLiteral("Inner"), {4, 6, 10, 8}, QColor(0, 0, 255, 128))};
    // Starts as an error so that a write that does not deliver its result fails the assertion
    // after the block. A default-constructed std::expected would hold an empty byte array and
    // count as success.
    std::expected<QByteArray, ImageEditorPSDCodecError> written =
        std::unexpected(ImageEditorPSDCodecError::invalidFile);
    {
        // The inner scope limits the hold to the write. The file is reopened after held is gone,
        // so the test makes no demand on which threads the reader uses.
        test::HeldThreadPool held(*QThreadPool::globalInstance());
        // If even one thread of the pool were free, a write that relied on the pool could still
        // finish and the test would pass without proving anything.
        ASSERT_TRUE(held.holdsEveryThread());
        EXPECT_TRUE(held.endsWhileHeld([&document] { return ImageEditorPSDCodec::write(document); }, written))
            << "the write waited for Qt's global pool";
    }
    ASSERT_TRUE(written);
    const auto reread = PSDDocumentBuilder::openDocument(*written, QStringLiteral("held.psd"));
    ASSERT_TRUE(reread);
    ASSERT_EQ(reread->layers.size(), 2u);
    EXPECT_EQ(reread->layers[1].name, QStringLiteral("Inner"));
}

TEST(PSDWriterRoundTrip, TextPastTheCanvasKeepsItsFrameAndSettings)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(40, 20);
    ImageEditorTextContent text;
    text.text = QStringLiteral("A long line\nand one more");
    text.fontFamilyName = QStringLiteral("DejaVu Serif");
    text.fontSize = 12;
    text.color = RGBAColor{1, 0, 0.5, 1};
    text.lineSpacing = 3;
    text.characterSpacing = 1.5;
    text.alignment = ImageEditorTextAlignment::center;
    text.leftIndent = 2;
    text.rightIndent = 4;
    text.firstLineIndent = -1;
    text.boxWidth = 76;
    text.boxHeight = 40;
    ImageEditorLayer title = ImageEditorLayer::textLayer(QStringLiteral("Title"), text, QSizeF(76, 40));
    // On a 40 by 20 canvas this frame runs from 10 to 86 across and from -6 to 34 down, so it
    // passes the top, right and bottom edges. A frame cut to the canvas would come back as 30 by
    // 20 at (10, 0).
    title.frame = QRectF(10, -6, 76, 40);
    document.layers = {title};

    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const auto opened = PSDDocumentBuilder::openDocument(*bytes, QStringLiteral("text.psd"));
    ASSERT_TRUE(opened) << int(opened.error());
    const ImageEditorLayer* reopened = named(*opened, QStringLiteral("Title"));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->frame, QRectF(10, -6, 76, 40)) << "not cut to the canvas";
    ASSERT_TRUE(reopened->textContent());
    // Copies: the accessors return optionals by value.
    const ImageEditorTextContent back = *reopened->textContent();
    EXPECT_EQ(back.text, text.text);
    EXPECT_EQ(back.fontFamilyName, text.fontFamilyName);
    EXPECT_EQ(back.fontSize, 12);
    EXPECT_EQ(back.color, text.color);
    EXPECT_DOUBLE_EQ(back.lineSpacing, 3);
    EXPECT_DOUBLE_EQ(back.characterSpacing, 1.5);
    EXPECT_EQ(back.alignment, ImageEditorTextAlignment::center);
    // The negative first line indent checks that the sign survives, and the three different values
    // would show indents stored in each other's place.
    EXPECT_EQ(std::tuple(back.leftIndent, back.rightIndent, back.firstLineIndent), std::tuple(2.0, 4.0, -1.0));
    EXPECT_EQ(std::tuple(back.boxWidth, back.boxHeight), std::tuple(76.0, 40.0));
}

TEST(PSDWriterRoundTrip, LocksStrokeAlignmentAndMaskSettingsComeBack)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(40, 40);
    ImageEditorLayer masked = solidPixelLayer(QStringLiteral("Masked"), {0, 0, 20, 20}, QColor(0, 255, 0));
    // The mask has the layer's own 20 by 20 size and is white throughout, so this test is about
    // the settings stored beside a mask. Masks that change the picture are compared by pixels in
    // EveryKindOfLayerComesBackDrawingTheSamePixels.
    QImage maskBitmap(20, 20, QImage::Format_RGBA8888_Premultiplied);
    maskBitmap.fill(Qt::white);
    masked.setMask(PlatformImage(maskBitmap));
    masked.maskDensity = 0.6;
    masked.maskFeather = 3.5;
    masked.isLocked = true;

    ImageEditorShapeContent path;
    path.kind = ImageEditorShapeKind::path;
    // A triangle in the layer's own coordinates: its anchors reach 20 across and 10 down, exactly
    // the size of the frame given to the shape below.
    path.pathAnchors = {{QPointF(0, 0), {}, {}}, {QPointF(20, 0), {}, {}}, {QPointF(20, 10), {}, {}}};
    path.isPathClosed = true;
    path.fillColor = RGBAColor{1, 0, 0, 1};
    path.strokeColor = RGBAColor{0, 0, 1, 1};
    path.strokeOpacity = 1;
    path.strokeWidth = 3;
    std::vector<ImageEditorLayer> shapes;
    for (const ImageEditorStrokePosition position :
         {ImageEditorStrokePosition::inside, ImageEditorStrokePosition::center, ImageEditorStrokePosition::outside}) {
        path.strokePosition = position;
        // The enumerator's number makes each name distinct, so the lookup by name after reopening
        // finds the layer for that stroke position and not simply the first shape.
        shapes.push_back(
            ImageEditorLayer::shape(QStringLiteral("Shape %1").arg(int(position)), path, QRectF(10, 20, 20, 10)));
    }
    document.layers = {masked, shapes[0], shapes[1], shapes[2]};

    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const auto opened = PSDDocumentBuilder::openDocument(*bytes, QStringLiteral("settings.psd"));
    ASSERT_TRUE(opened) << int(opened.error());
    const ImageEditorLayer* reopened = named(*opened, QStringLiteral("Masked"));
    ASSERT_TRUE(reopened && reopened->mask);
    EXPECT_NEAR(reopened->maskDensity, 0.6, 0.5 / 255);
    EXPECT_EQ(reopened->maskFeather, 3.5);
    EXPECT_TRUE(reopened->isLocked);
    // Each reopened shape is compared with the layer it was written from. The variable path cannot
    // serve for this, as it still holds the last position of the loop above.
    for (const ImageEditorLayer& shape : shapes) {
        const ImageEditorLayer* back = named(*opened, shape.name);
        ASSERT_TRUE(back && back->shapeContent()) << shape.name.toStdString();
        EXPECT_EQ(back->shapeContent()->strokePosition, shape.shapeContent()->strokePosition)
            << shape.name.toStdString();
        EXPECT_EQ(back->shapeContent()->strokeWidth, 3);
    }
}

// Rectangles and ellipses go out as their outline with the live shape it
// was drawn from, so they come back as the same kind of shape, whatever the
// stroke's alignment, with corners and the whole frame (past the canvas
// too).
TEST(PSDWriterRoundTrip, LiveRectanglesAndEllipsesComeBackAsTheirKindWithEveryStrokeAlignment)
{
    struct Case {
        ImageEditorShapeKind kind;
        ImageEditorStrokePosition position;
        std::optional<ImageEditorRectangleCornerRadii> radii;
        QRectF frame;
    };
    // Two of the frames leave the 40 by 40 canvas: the rectangle at x = -6 starts left of it, and
    // the last ellipse ends at (46, 50). The four corner radii are all different, so corners
    // written or read in the wrong order would not compare equal.
    const Case cases[] = {
        {ImageEditorShapeKind::rectangle, ImageEditorStrokePosition::inside, {}, {4, 4, 20, 12}},
        {ImageEditorShapeKind::rectangle, ImageEditorStrokePosition::center, {}, {4, 4, 20, 12}},
        {ImageEditorShapeKind::rectangle, ImageEditorStrokePosition::outside, {}, {-6, 20, 20, 12}},
        {ImageEditorShapeKind::rectangle,
         ImageEditorStrokePosition::outside,
         ImageEditorRectangleCornerRadii{1, 2, 3, 4},
         {10, 10, 24, 16}},
        {ImageEditorShapeKind::ellipse, ImageEditorStrokePosition::inside, {}, {2, 2, 16, 10}},
        {ImageEditorShapeKind::ellipse, ImageEditorStrokePosition::center, {}, {2, 2, 16, 10}},
        {ImageEditorShapeKind::ellipse, ImageEditorStrokePosition::outside, {}, {30, 30, 16, 20}},
    };
    ImageEditorDocument document;
    document.canvasSize = QSizeF(40, 40);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        ImageEditorShapeContent shape;
        shape.kind = cases[i].kind;
        shape.fillColor = RGBAColor{1, 0.5, 0, 1};
        shape.strokeColor = RGBAColor{0, 0, 1, 1};
        shape.strokeOpacity = 1;
        shape.strokeWidth = 3;
        shape.strokePosition = cases[i].position;
        shape.cornerRadii = cases[i].radii;
        document.layers.push_back(ImageEditorLayer::shape(QStringLiteral("Shape %1").arg(i), shape, cases[i].frame));
    }

    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const auto opened = PSDDocumentBuilder::openDocument(*bytes, QStringLiteral("live.psd"));
    ASSERT_TRUE(opened) << int(opened.error());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const ImageEditorLayer* back = named(*opened, QStringLiteral("Shape %1").arg(i));
        ASSERT_TRUE(back && back->shapeContent()) << i;
        const ImageEditorShapeContent shape = *back->shapeContent();
        EXPECT_EQ(shape.kind, cases[i].kind) << i;
        EXPECT_EQ(shape.strokePosition, cases[i].position) << i;
        EXPECT_EQ(shape.strokeWidth, 3) << i;
        EXPECT_EQ(shape.strokeColor, (RGBAColor{0, 0, 1, 1})) << i;
        EXPECT_EQ(shape.fillColor, (RGBAColor{1, 0.5, 0, 1})) << i;
        // The frame is that of the shape without its stroke. For the first outside rectangle, a
        // frame that took in the 3 wide stroke would start at (-9, 17) and measure 26 by 18
        // instead of starting at (-6, 20) and measuring 20 by 12.
        EXPECT_EQ(back->frame, cases[i].frame) << i;
        // Radii are compared through effectiveCornerRadii, since what matters is the corners the
        // shape ends up with and not which of its fields the reader filled. Cases that set no
        // radii are compared with default-constructed ones.
        EXPECT_EQ(effectiveCornerRadii(shape), cases[i].radii.value_or(ImageEditorRectangleCornerRadii{})) << i;
    }
}

// The counterpart of the live shapes test: once corner smoothing is set, the shape is expected
// back as a path and not as its former kind. The frame and the stroke alignment still have to
// survive that change.
TEST(PSDWriterRoundTrip, SmoothedCornersStayAPathOfTheirOutline)
{
    ImageEditorDocument document;
    document.canvasSize = QSizeF(40, 40);
    ImageEditorShapeContent shape;
    shape.cornerRadius = 6;
    shape.cornerSmoothing = 0.6;
    shape.strokeOpacity = 1;
    shape.strokeWidth = 2;
    shape.strokePosition = ImageEditorStrokePosition::outside;
    document.layers = {ImageEditorLayer::shape(QStringLiteral("Smooth"), shape, QRectF(5, 5, 20, 20))};

    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const auto opened = PSDDocumentBuilder::openDocument(*bytes, QStringLiteral("smooth.psd"));
    ASSERT_TRUE(opened) << int(opened.error());
    const ImageEditorLayer* back = named(*opened, QStringLiteral("Smooth"));
    ASSERT_TRUE(back && back->shapeContent());
    EXPECT_EQ(back->shapeContent()->kind, ImageEditorShapeKind::path);
    EXPECT_EQ(back->shapeContent()->strokePosition, ImageEditorStrokePosition::outside);
    EXPECT_EQ(back->frame, QRectF(5, 5, 20, 20));
}

TEST(PSDWriterRoundTrip, TurnedTextCarriesItsTurnInTheTypeToolTransform)
{
    // Reads the start of a block: the version, which is only stepped over, and then the six
    // transform values. The byte order and the 8-byte precision are spelled out because they are
    // the block's layout; a 4-byte read would put every value after the version out of place.
    const auto header = [](const QByteArray& data) {
        QDataStream stream(data);
        stream.setByteOrder(QDataStream::BigEndian);
        stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
        quint16 version = 0;
        stream >> version;
        std::array<double, 6> matrix{};
        for (double& value : matrix)
            stream >> value;
        return matrix;
    };
    // Takes the last 16 bytes of the block as four 32-bit integers in the order left, top, right,
    // bottom. Reading from the end avoids having to parse the two descriptors in between, but
    // depends on nothing following these four. QDataStream is big-endian by default, so no byte
    // order is set.
    const auto bounds = [](const QByteArray& data) {
        QDataStream stream(data.right(16));
        std::array<qint32, 4> sides{};
        for (qint32& side : sides)
            stream >> side;
        return sides;
    };
    ImageEditorTextContent content;
    content.text = QStringLiteral("Hello wide text");
    const QByteArray upright = *ImageEditorPSDCodec::typeToolObjectData(content, 200, 40, QPointF(10, 20));
    EXPECT_EQ(header(upright), (std::array{1.0, 0.0, 0.0, 1.0, 10.0, 20.0}));

    // A quarter turn clockwise: the layer is 40 wide and 200 tall, the
    // text's own bounds stay those of the upright line.
    content.quarterTurns = 1;
    const QByteArray turned = *ImageEditorPSDCodec::typeToolObjectData(content, 40, 200, QPointF(10, 20));
    // With these values a text point (x, y) lands at (50 - y, 20 + x). The text's origin therefore
    // goes to (50, 20), the top right corner of a layer that starts at x = 10 and is 40 wide, and
    // the line runs downwards from there.
    EXPECT_EQ(header(turned), (std::array{0.0, 1.0, -1.0, 0.0, 50.0, 20.0}));
    EXPECT_EQ(bounds(turned), (std::array<qint32, 4>{0, 0, 196, 36})) << "the block, less the padding";
    // Our reader takes the turn back, and places the text by its turned
    // bounds.
    const std::optional<PSDTextLayerInfo> read = ImageEditorPSDCodec::readTypeToolObject(turned);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->text, content.text);
    EXPECT_EQ(read->quarterTurns, 1);
    EXPECT_FALSE(read->isMirrored);
    // Put through the transform, the bounds corner (196, 36) lands at (14, 216), so the turned
    // block covers 14 to 50 across and 20 to 216 down. The 4 of padding past the line's end and
    // bottom lies below and to the left after the turn, which widens this to 10 to 50 and 20 to
    // 220, the whole layer.
    EXPECT_EQ(read->canvasBounds, QRectF(10, 20, 40, 200)) << "the turned block and the padding after it";
    EXPECT_EQ(ImageEditorPSDCodec::readTypeToolObject(upright)->quarterTurns, 0);
}

// Writers store the merged image's colour matted with white where it is
// not opaque, and readers take the white back out: ours writes it so and
// reads it back to the canvas's own pixels.
TEST(PSDWriterRoundTrip, TheMergedImageIsMattedWithWhiteAndReadBackWithoutIt)
{
    // One pixel for each case: clear, half transparent and opaque. The matte formula treats them
    // alike, but they show its two ends and a value between.
    QImage bitmap(3, 1, QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(Qt::transparent);
    bitmap.setPixelColor(1, 0, QColor(200, 100, 50, 128));
    bitmap.setPixelColor(2, 0, QColor(10, 20, 30));
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("l"), QSizeF(3, 1));
    layer.image = PlatformImage(bitmap);
    ImageEditorDocument document;
    document.canvasSize = QSizeF(3, 1);
    document.layers = {layer};

    const auto planes = ImageEditorPSDCodec::compositePlanes(document, QSize(3, 1));
    ASSERT_TRUE(planes);
    const uchar* premultiplied = bitmap.constScanLine(0);
    // White matting adds 255 - a to each premultiplied value. For the middle pixel a is 128 and
    // red is about 100 (200 x 128 / 255), so about 227 is stored. A premultiplied value is at most
    // a, so the sum stays within 255, and subtracting 255 - a gives back the exact value.
    for (int x = 0; x < 3; ++x) {
        const int a = premultiplied[4 * x + 3];
        // QByteArray holds char, which is signed on many platforms. Without the cast, stored
        // values above 127 would compare as negative numbers.
        EXPECT_EQ(uchar(planes->alpha[x]), a);
        for (const auto& [plane, c] :
             {std::pair(&planes->red, 0), std::pair(&planes->green, 1), std::pair(&planes->blue, 2)})
            EXPECT_EQ(uchar((*plane)[x]), premultiplied[4 * x + c] + 255 - a) << x << " " << c;
    }
    EXPECT_EQ(planes->red.left(1), QByteArray(1, char(255))) << "a clear pixel is white";

    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const auto merged = ImageEditorPSDCodec::compositeImage(*bytes);
    ASSERT_TRUE(merged);
    // QImage's == is false for images of different formats even when they look the same, so both
    // sides are brought to one format first.
    EXPECT_EQ(merged->bitmap.convertToFormat(QImage::Format_RGBA8888_Premultiplied),
              renderedImage(document).bitmap.convertToFormat(QImage::Format_RGBA8888_Premultiplied));
}

// Layers and the merged image are drawn on several threads at once, each
// in the fill colours of the thread that writes: a window's own, not the
// ones another window published.
TEST(PSDWriterRoundTrip, EveryPartIsDrawnInTheFillColoursOfTheWritingThread)
{
    ImageEditorGradientFillContent gradient;
    gradient.preset = ImageEditorGradientFillPreset::foregroundBackground;
    ImageEditorDocument document;
    document.canvasSize = QSizeF(64, 48);
    // Twenty-four strips, each 2 high, cover the 48 high canvas exactly and without overlap. Each
    // strip therefore shows in the merged image as well, and there are enough layers for several
    // threads to draw at once.
    for (int i = 0; i < 24; ++i) {
        ImageEditorLayer fill =
            ImageEditorLayer::gradientFillLayer(QStringLiteral("fill %1").arg(i), gradient, QSizeF(64, 2));
        fill.frame = QRectF(0, 2 * i, 64, 2);
        document.layers.push_back(fill);
    }
    // The preset takes its two colours from here, red for the start and blue for the end. The
    // object has to be in place before the write and to live until renderedImage at the end of the
    // test, which draws the expected canvas in the same colours.
    const ScopedFillLayerColors held({RGBAColor{1, 0, 0, 1}, RGBAColor{0, 0, 1, 1}});
    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    // Parsing gives the records and their channels without building a document, so the pixels
    // checked below are the ones the writer stored, not a gradient drawn afresh on opening.
    const auto parsed = PSDReader::parse(*bytes);
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->layers.size(), document.layers.size());
    for (const PSDParsedLayer& layer : parsed->layers) {
        const auto pixels =
            PSDChannelDecoding::image(layer.channels, layer.record.width(), layer.record.height(),
                                      QRect(0, 0, int(layer.record.width()), int(layer.record.height())), std::nullopt);
        ASSERT_TRUE(pixels);
        const QColor start = pixels->bitmap.pixelColor(0, 0);
        const QColor end = pixels->bitmap.pixelColor(pixels->bitmap.width() - 1, 0);
        // The limits leave room for the end pixels lying slightly inside the gradient. On an even
        // ramp 64 wide, the centre of the first pixel is 1/128 of the way along, which gives a red
        // of about 253 and a blue of about 2.
        EXPECT_TRUE(start.red() > 240 && start.blue() < 16 && end.blue() > 240 && end.red() < 16)
            << layer.record.name.toStdString() << " runs from " << start.name().toStdString() << " to "
            << end.name().toStdString();
    }
    const auto merged = ImageEditorPSDCodec::compositeImage(*bytes);
    ASSERT_TRUE(merged);
    EXPECT_TRUE(merged->bitmap.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                == renderedImage(document).bitmap.convertToFormat(QImage::Format_RGBA8888_Premultiplied))
        << "the merged image is the canvas";
}

// Other readers composite a file from its layers' pixels: a title placed
// between pixels must be written where the canvas draws it, not rounded to
// whole pixels.
TEST(PSDWriterRoundTrip, TextBetweenPixelsIsWrittenWhereTheCanvasDrawsIt)
{
    ImageEditorTextContent content;
    content.text = QStringLiteral("Ag");
    content.fontSize = 110;
    content.color = RGBAColor{0.1, 0.1, 0.4, 1};
    // The offsets cover a half pixel on both axes, a quarter on y alone and three quarters on x
    // alone, so rounding along either axis shows up separately.
    for (const QPointF at : {QPointF(10.5, 6.5), QPointF(10, 6.25), QPointF(10.75, 6)}) {
        SCOPED_TRACE(testing::Message() << at.x() << ", " << at.y());
        ImageEditorDocument document;
        document.canvasSize = QSizeF(260, 200);
        document.layers = {ImageEditorLayer::text(QStringLiteral("title"), content, at.x(), at.y())};
        const auto bytes = ImageEditorPSDCodec::write(document);
        ASSERT_TRUE(bytes);
        const auto parsed = PSDReader::parse(*bytes);
        ASSERT_TRUE(parsed);
        ASSERT_EQ(parsed->layers.size(), 1u);
        const PSDParsedLayer& layer = parsed->layers.front();
        const auto pixels =
            PSDChannelDecoding::image(layer.channels, layer.record.width(), layer.record.height(),
                                      QRect(0, 0, int(layer.record.width()), int(layer.record.height())), std::nullopt);
        ASSERT_TRUE(pixels);
        // A new QImage of a given size has undefined contents, so it is cleared before drawing.
        // Painted over clear pixels, the layer's own values pass through unchanged.
        QImage fromLayers(document.canvasSize.toSize(), QImage::Format_RGBA8888_Premultiplied);
        fromLayers.fill(Qt::transparent);
        {
            // The painter sits in its own block so that it is finished before the image is
            // compared.
            QPainter painter(&fromLayers);
            // A record's left and top are whole numbers, so the fraction of the title's position
            // can only be held in the antialiased edges of the stored pixels. This rebuilds the
            // canvas as a reader that ignores the text data would.
            painter.drawImage(QPoint(layer.record.left, layer.record.top), pixels->bitmap);
        }
        EXPECT_LE(largestDifference(fromLayers, renderedImage(document).bitmap), 1);
    }
}

// Everything our writer writes comes back as the same layers drawing the
// same pixels: text where it was laid out, with its spacings exact, shapes
// of every stroke alignment, masks and groups.
TEST(PSDWriterRoundTrip, EveryKindOfLayerComesBackDrawingTheSamePixels)
{
    using namespace test::psd;
    using Position = ImageEditorStrokePosition;
    // The mask is clear in its left 30 columns and white in the other 50. Because the two parts
    // are unequal, a mask that is lost, inverted or mirrored changes the picture.
    const auto masked = [] {
        ImageEditorLayer layer = solidPixelLayer(QStringLiteral("masked"), {20, 10, 80, 60}, QColor(0, 160, 60));
        QImage mask(80, 60, QImage::Format_RGBA8888_Premultiplied);
        mask.fill(Qt::white);
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 30; ++x)
                mask.setPixelColor(x, y, Qt::transparent);
        }
        layer.setMask(PlatformImage(mask));
        return layer;
    };
    struct Case {
        const char* what;
        // A function rather than ready layers, so that each case builds its layers inside the
        // loop, under its own trace message.
        std::function<std::vector<ImageEditorLayer>()> layers;
    };
    const Case cases[] = {
        {"point text, two lines",
         [] {
             return std::vector{twoLinePointText(QStringLiteral("t"), {12, 9})};
         }},
        {"box text, two lines",
         [] {
             return std::vector{twoLineBoxText(QStringLiteral("t"), {30, 20}, {150, 70})};
         }},
        {"box text of a fractional width, its height following the text",
         [] {
             return std::vector{twoLineBoxText(QStringLiteral("t"), {30, 20}, {120.5, 0})};
         }},
        {"point text between pixels",
         [] {
             return std::vector{twoLinePointText(QStringLiteral("t"), {20.5, 10.5})};
         }},
        {"centred and right-aligned text between pixels",
         [] {
             std::vector<ImageEditorLayer> layers;
             for (const auto alignment : {ImageEditorTextAlignment::center, ImageEditorTextAlignment::right}) {
                 // Only the text settings of this layer are used. The size, wording and alignment
                 // are then changed and a new layer is made from the result, since the old frame
                 // would not fit.
                 ImageEditorTextContent content = *twoLinePointText(QStringLiteral("t"), {}).textContent();
                 content.fontSize = 40;
                 content.text = QStringLiteral("Mid\nlonger");
                 content.alignment = alignment;
                 // The current number of layers shifts each one: the centred text goes to (30.25,
                 // 20.75) and the right-aligned one to (10.25, 22.75). Both keep their
                 // quarter-pixel fractions, and the arguments are worked out before the layer is
                 // added.
                 layers.push_back(ImageEditorLayer::text(QStringLiteral("t"), content, 30.25 - 20 * layers.size(),
                                                         20.75 + 2 * layers.size()));
             }
             return layers;
         }},
        {"box text between pixels",
         [] {
             return std::vector{twoLineBoxText(QStringLiteral("t"), {12.5, 8.25}, {130, 0})};
         }},
        {"turned point text",
         [] {
             ImageEditorLayer layer = twoLinePointText(QStringLiteral("t"), {20, 5});
             ImageEditorTextContent content = *layer.textContent();
             content.quarterTurns = 1;
             // ImageEditorLayer::text is given a position but no size, so making the layer anew
             // lets its frame follow from the turned content. Setting the turn on the existing
             // layer would leave the upright frame in place.
             return std::vector{ImageEditorLayer::text(QStringLiteral("t"), content, 20, 5)};
         }},
        {"rectangle, inside stroke",
         [] {
             return std::vector{strokedShape(QStringLiteral("s"), ImageEditorShapeKind::rectangle, Position::inside,
                                             {10, 10, 90, 50})};
         }},
        {"rectangle, centre stroke",
         [] {
             return std::vector{strokedShape(QStringLiteral("s"), ImageEditorShapeKind::rectangle, Position::center,
                                             {10, 10, 90, 50})};
         }},
        {"rectangle, outside stroke",
         [] {
             return std::vector{strokedShape(QStringLiteral("s"), ImageEditorShapeKind::rectangle, Position::outside,
                                             {10, 10, 90, 50})};
         }},
        {"ellipse, outside stroke",
         [] {
             return std::vector{
                 strokedShape(QStringLiteral("s"), ImageEditorShapeKind::ellipse, Position::outside, {20, 15, 70, 40})};
         }},
        {"path, inside stroke",
         [] {
             return std::vector{
                 strokedShape(QStringLiteral("s"), ImageEditorShapeKind::path, Position::inside, {10, 5, 80, 60})};
         }},
        {"path, centre stroke",
         [] {
             return std::vector{
                 strokedShape(QStringLiteral("s"), ImageEditorShapeKind::path, Position::center, {10, 5, 80, 60})};
         }},
        {"path, outside stroke",
         [] {
             return std::vector{
                 strokedShape(QStringLiteral("s"), ImageEditorShapeKind::path, Position::outside, {10, 5, 80, 60})};
         }},
        {"raster mask", [&] { return std::vector{masked()}; }},
        {"vector mask",
         [] {
             ImageEditorLayer layer = solidPixelLayer(QStringLiteral("v"), {20, 10, 80, 60}, QColor(200, 0, 90));
             // The outline is given the size of the layer, 80 by 60, not that of the canvas.
             layer.vectorMask = triangle(QSizeF(80, 60));
             return std::vector{layer};
         }},
        {"group with a masked member",
         [&] {
             ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("g"), QSizeF(160, 100));
             group.frame = QRectF(0, 0, 160, 100);
             // The opacity is on the group and the mask on its member, so the picture matches only
             // if both levels come back and are combined as before.
             group.opacity = 0.6;
             ImageEditorLayer member = masked();
             member.groupID = group.id;
             return std::vector{member, group};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageEditorDocument document;
        document.canvasSize = QSizeF(160, 100);
        document.layers = c.layers();
        const auto bytes = ImageEditorPSDCodec::write(document);
        ASSERT_TRUE(bytes);
        const auto opened = PSDDocumentBuilder::openDocument(*bytes, QStringLiteral("round.psd"));
        ASSERT_TRUE(opened) << int(opened.error());
        // Has to be an assertion and come before the loop below, which indexes both lists
        // together. Layers are paired by position because some cases use the same name twice.
        ASSERT_EQ(opened->layers.size(), document.layers.size());
        // Both documents go through the same compositor, so a difference comes from what was lost
        // or altered between writing and opening. This also covers properties that the field
        // checks below do not name.
        EXPECT_EQ(differingPixels(renderedImage(document).bitmap, renderedImage(*opened).bitmap, 8), 0);
        for (std::size_t i = 0; i < document.layers.size(); ++i) {
            const ImageEditorLayer& written = document.layers[i];
            const ImageEditorLayer& read = opened->layers[i];
            EXPECT_EQ(read.frame, written.frame);
            // What the written layer holds decides which checks run. A text or shape that came
            // back as plain pixels would pass the picture comparison, but fails the assertion here
            // that its content is still editable.
            if (const auto text = written.textContent()) {
                ASSERT_TRUE(read.textContent());
                const ImageEditorTextContent back = *read.textContent();
                EXPECT_EQ(back.point, text->point);
                EXPECT_EQ(back.characterSpacing, text->characterSpacing);
                EXPECT_EQ(back.lineSpacing, text->lineSpacing);
                EXPECT_EQ(std::tuple(back.boxWidth, back.boxHeight), std::tuple(text->boxWidth, text->boxHeight));
                EXPECT_EQ(back.quarterTurns, text->quarterTurns);
            }
            if (const auto shape = written.shapeContent()) {
                ASSERT_TRUE(read.shapeContent());
                EXPECT_EQ(read.shapeContent()->strokePosition, shape->strokePosition);
            }
        }
    }
}

} // namespace
} // namespace nilt
