/*
 * Builds small PSD files in memory from editable File and Layer descriptions and checks what the
 * reader makes of them. Bytes from build() go through PSDReader::parse, then
 * PSDDocumentBuilder::makeLayers and makeDocument, or through openDocument, which goes from bytes
 * to document in one call. Later tests drive the PackBits, inflate and vector mask decoders
 * directly with hand-made bytes. The tests share no state: each one starts from its own File,
 * changes a few fields and builds again. Failures come back as error values from the reader and
 * builder, while the channel decoders throw PSDCodecFailure.
 */
#include "PSDTestFiles.h"
#include "support/HeldThreadPool.h"

#include "document/ImageEditorLayerNesting.h"
#include "formats/psd/ImageEditorPSDCodec.h"
#include "formats/psd/PSDChannelDecoding.h"
#include "formats/psd/PSDDocumentBuilder.h"
#include "formats/psd/PSDReader.h"
#include "formats/psd/PSDVectorMask.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"

#include <QImage>
#include <QThreadPool>

#include <gtest/gtest.h>

#include <limits>

#include <zlib.h>

namespace nilt {
namespace {

using namespace test::psd;
using namespace PSDByteWriting;
using Error = ImageEditorPSDCodecError;

// Converting to unpremultiplied RGBA lets callers compare straight colour whatever format the
// bitmap is kept in. The coordinates are the bitmap's own, not the canvas's, so (0, 0) is the top
// left of the layer's frame. The whole image is converted on every call, which suits the tiny
// images here.
QRgb pixel(const ImageEditorLayer& layer, int x, int y)
{
    return layer.image.bitmap.convertToFormat(QImage::Format_RGBA8888).pixel(x, y);
}

// The first match wins when names repeat. The result refers into the document, which has to
// outlive it.
const ImageEditorLayer& layerNamed(const ImageEditorDocument& document, const QString& name)
{
    for (const auto& layer : document.layers) {
        if (layer.name == name)
            return layer;
    }
    // Records a failure without stopping the test, so something must still be returned. That is
    // the front layer, which means the document must hold at least one.
    ADD_FAILURE() << "no layer named " << name.toStdString();
    return document.layers.front();
}

// A 2 × 2 layer whose red plane counts 1, 2 / 3, 4 in reading order.
Layer countingLayer(const QString& name, std::int32_t top, std::int32_t left)
{
    Layer layer;
    layer.name = name;
    layer.top = top;
    layer.left = left;
    layer.bottom = top + 2;
    layer.right = left + 2;
    // Channel -1 is transparency and 0, 1, 2 are red, green and blue, each a plane of 2 × 2 = 4
    // bytes. The order matters to the tests below that replace channels[1]: it has to stay the red
    // plane.
    layer.channels = {{-1, plane(4, 255)}, {0, QByteArray("\x01\x02\x03\x04", 4)}, {1, plane(4, 0)}, {2, plane(4, 0)}};
    return layer;
}

// Two kinds of refusal are told apart: invalidFile for bytes that are not a PSD of the known
// version, unsupportedDocument for a well-formed header that asks for something the editor does
// not open.
TEST(PSDReader, HeaderChecks)
{
    struct Case {
        const char* what;
        std::function<void(File&)> change;
        // Empty when the file is expected to parse.
        std::optional<Error> error;
    };
    const std::vector<Case> cases{
        {"RGB", [](File&) {}, std::nullopt},
        {"version 2", [](File& f) { f.version = 2; }, Error::invalidFile},
        {"16 bits", [](File& f) { f.depth = 16; }, Error::unsupportedDocument},
        {"CMYK",
         [](File& f) {
             f.mode = 4;
             f.channels = 4;
         },
         Error::unsupportedDocument},
        {"57 channels", [](File& f) { f.channels = 57; }, Error::unsupportedDocument},
        {"RGB with 2 channels", [](File& f) { f.channels = 2; }, Error::unsupportedDocument},
        {"gray with 1 channel",
         [](File& f) {
             f.mode = 1;
             f.channels = 1;
         },
         std::nullopt},
        {"zero width", [](File& f) { f.width = 0; }, Error::unsupportedDocument},
        {"beyond the side limit",
         [](File& f) {
             // One more than the 30000 pixels a PSD side may have, with a height of 1 so that the
             // pixel count stays small and only the side is out of range.
             f.width = 30001;
             f.height = 1;
             // Just the two-byte compression word, with no pixel data behind it.
             f.imageData = QByteArray(2, '\0');
         },
         Error::unsupportedDocument},
    };
    for (const Case& c : cases) {
        // A fresh File for each case, so one case's change does not carry into the next.
        File file;
        c.change(file);
        const auto parsed = PSDReader::parse(build(file));
        if (c.error) {
            // Asserted before error() is read, because an expected that holds a value has no error
            // to give.
            ASSERT_FALSE(parsed) << c.what;
            EXPECT_EQ(parsed.error(), *c.error) << c.what;
        } else {
            EXPECT_TRUE(parsed) << c.what;
        }
    }
    EXPECT_EQ(PSDReader::parse(QByteArray("8BP")).error(), Error::invalidFile);
    // These 44 bytes are longer than the 26-byte header, so here the content is refused, while the
    // three bytes above are refused for being too short.
    EXPECT_EQ(PSDReader::parse(QByteArray("8BPX").append(QByteArray(40, '\0'))).error(), Error::invalidFile);
}

TEST(PSDReader, RecordsBottomUpBuildGroupsTopDown)
{
    // The format's order: bottom-most first; a group is its divider, its
    // members, then its folder record.
    Layer c = countingLayer(QStringLiteral("C"), 0, 0);
    Layer divider;
    divider.name = QStringLiteral("</Layer group>");
    // Section type 3 marks the hidden divider that closes a group at its bottom end. Types 1 and 2
    // are the folder itself, open and closed.
    divider.blocks = {sectionBlock(3)};
    Layer b = countingLayer(QStringLiteral("B"), 0, 0);
    Layer a = countingLayer(QStringLiteral("A"), 0, 0);
    Layer folder;
    folder.name = QStringLiteral("G");
    folder.blendKey = QStringLiteral("norm");
    // The section's own blend key wins over the record's: the record says "norm", yet the group is
    // expected to be passThrough. Type 2 is what makes it open collapsed.
    folder.blocks = {sectionBlock(2, QStringLiteral("pass"))};
    File file;
    file.layers = std::vector<Layer>{c, divider, b, a, folder};

    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("groups.psd"));
    ASSERT_TRUE(document);
    // Five records make four layers, since the divider only bounds the group and becomes no layer
    // of its own.
    ASSERT_EQ(document->layers.size(), 4u);
    EXPECT_EQ(document->layers[0].name, QStringLiteral("C"));
    EXPECT_EQ(document->layers[1].name, QStringLiteral("B"));
    EXPECT_EQ(document->layers[2].name, QStringLiteral("A"));
    // A group follows its members in the document's list, just as its folder record follows them
    // in the file.
    const ImageEditorLayer& group = document->layers[3];
    ASSERT_TRUE(group.isGroup());
    EXPECT_FALSE(group.isGroupExpanded);
    EXPECT_EQ(group.blendMode, ImageEditorBlendMode::passThrough);
    EXPECT_EQ(document->layers[1].groupID, group.id);
    EXPECT_EQ(document->layers[2].groupID, group.id);
    EXPECT_FALSE(document->layers[0].groupID);
    // The last record in the file, the topmost layer, is the one selected on opening.
    EXPECT_EQ(document->selectedLayerID, group.id);
    EXPECT_EQ(document->history.size(), 1u);
}

TEST(PSDReader, NestedGroupsBuildToTheDepthLimitAndDeeperFilesAreRefused)
{
    // Folders inside each other, as a hostile file may claim thousands of:
    // every divider first (bottom-up), then the innermost layer, then the
    // folders from the innermost out.
    const auto nested = [](int depth) {
        Layer divider;
        divider.name = QStringLiteral("</Layer group>");
        divider.blocks = {sectionBlock(3)};
        Layer folder;
        folder.name = QStringLiteral("G");
        folder.blocks = {sectionBlock(1)};
        // For a depth of 2 the records run divider, divider, "deep", folder, folder. The first
        // folder after the leaf closes the innermost group, so groups come out from the inside
        // outwards.
        std::vector<Layer> records(std::size_t(depth), divider);
        records.push_back(countingLayer(QStringLiteral("deep"), 0, 0));
        records.insert(records.end(), std::size_t(depth), folder);
        File file;
        file.layers = records;
        return build(file);
    };
    constexpr int limit = int(ImageEditorLayerNesting::maximumDepth);
    const auto document = PSDDocumentBuilder::openDocument(nested(limit), QStringLiteral("deep.psd"));
    ASSERT_TRUE(document);
    // One layer per folder plus the leaf. The dividers add nothing.
    ASSERT_EQ(document->layers.size(), size_t(limit) + 1);
    // The leaf sits in the innermost group, whose parent is the next out.
    EXPECT_EQ(document->layers.front().name, QStringLiteral("deep"));
    EXPECT_EQ(document->layers.front().groupID, document->layers[1].id);
    EXPECT_EQ(document->layers[1].groupID, document->layers[2].id);
    EXPECT_FALSE(document->layers.back().groupID);
    EXPECT_EQ(ImageEditorLayerNesting::deepest(document->layers), limit);

    // One step past the limit pins the exact boundary, and 5000 shows that a depth far beyond it
    // gets the same orderly error.
    for (const int depth : {limit + 1, 5000}) {
        const auto refused = PSDDocumentBuilder::openDocument(nested(depth), QStringLiteral("deeper.psd"));
        ASSERT_FALSE(refused) << depth;
        EXPECT_EQ(refused.error(), Error::nestingTooDeep) << depth;
    }
    // The message has to state the real limit, so it is compared with the text formatted from the
    // same constant.
    EXPECT_EQ(errorDescription(Error::nestingTooDeep),
              L10n::format(QStringLiteral("imageEditor.psd.error.nestingTooDeep"), qint64(limit)));
}

TEST(PSDReader, LayerPropertiesPlacementAndPixels)
{
    Layer placed = countingLayer(QStringLiteral("placed"), 1, 2);
    placed.opacity = 128;
    placed.clipping = 1;
    // Bit 1 of the record flags hides the layer, and bit 0, used for the next layer, protects its
    // transparency.
    placed.flags = 0x02;
    // Blend keys are four characters long, so the trailing space is part of the key.
    placed.blendKey = QStringLiteral("mul ");
    QByteArray locks;
    // The three low bits lock transparency, pixels and position. With all of them set the layer
    // also counts as locked as a whole.
    appendUInt32(locks, 7);
    // The first byte of the block is the fill opacity, 0x80 = 128, and the rest is filler. The
    // length is passed explicitly because the bytes contain zeros, at which a plain C string would
    // end.
    placed.blocks = {{QStringLiteral("lspf"), locks}, {QStringLiteral("iOpa"), QByteArray("\x80\0\0\0", 4)}};

    Layer offCanvas = countingLayer(QStringLiteral("off canvas"), 0, -1);
    offCanvas.flags = 0x01;
    offCanvas.blendKey = QStringLiteral("nrcs"); // "scrn" byte-reversed
    Layer unnamed = countingLayer(QStringLiteral("ignored"), 2, 0);
    // The Unicode name block replaces the record's own name, "ignored", which cannot hold every
    // character.
    unnamed.blocks = {unicodeNameBlock(QStringLiteral("Ünïcode"))};

    File file;
    file.layers = std::vector<Layer>{placed, offCanvas, unnamed};
    const auto parsed = PSDReader::parse(build(file));
    ASSERT_TRUE(parsed);
    // Only "off canvas" has a reversed key. The parser still resolves it, and counts it.
    EXPECT_EQ(parsed->reversedBlendKeyCount, 1);
    auto layers = PSDDocumentBuilder::makeLayers(*parsed);
    ASSERT_TRUE(layers);
    // The layers are moved into the document, so the local value must not be read after this call.
    const auto document = PSDDocumentBuilder::makeDocument(*parsed, std::move(*layers), QStringLiteral("x.psd"));
    ASSERT_TRUE(document);

    const auto& first = layerNamed(*document, QStringLiteral("placed"));
    // Rows top first, the record's top at the frame's minY.
    EXPECT_EQ(first.frame, QRectF(2, 1, 2, 2));
    EXPECT_EQ(qRed(pixel(first, 0, 0)), 1);
    EXPECT_EQ(qRed(pixel(first, 1, 1)), 4);
    EXPECT_DOUBLE_EQ(first.opacity, 128.0 / 255.0);
    EXPECT_DOUBLE_EQ(first.fillOpacity, 128.0 / 255.0);
    EXPECT_TRUE(first.isClippingMask);
    EXPECT_FALSE(first.isVisible);
    EXPECT_TRUE(first.isLocked && first.locksPixels && first.locksPosition && first.locksTransparentPixels);
    EXPECT_EQ(first.blendMode, ImageEditorBlendMode::multiply);

    const auto& offCanvasLayer = layerNamed(*document, QStringLiteral("off canvas"));
    // Whole, its column left of the canvas kept.
    EXPECT_EQ(offCanvasLayer.frame, QRectF(-1, 0, 2, 2));
    EXPECT_EQ(qRed(pixel(offCanvasLayer, 0, 0)), 1);
    EXPECT_EQ(qRed(pixel(offCanvasLayer, 1, 1)), 4);
    EXPECT_TRUE(offCanvasLayer.locksTransparentPixels);
    // Protected transparency alone does not make a layer locked as a whole.
    EXPECT_FALSE(offCanvasLayer.isLocked);
    EXPECT_EQ(offCanvasLayer.blendMode, ImageEditorBlendMode::screen);

    EXPECT_EQ(layerNamed(*document, QStringLiteral("Ünïcode")).frame, QRectF(0, 2, 2, 2));
}

// A 50 × 16 record from (-10, -10) on a 32 × 16 canvas, its red plane
// counting columns and its green rows, with a user mask over the same
// rectangle: 200, but 9 at its top left corner (off the canvas).
File offCanvasFile()
{
    Layer layer;
    layer.name = QStringLiteral("past");
    layer.top = -10;
    layer.left = -10;
    layer.bottom = 6;
    layer.right = 40;
    QByteArray red;
    QByteArray green;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 50; ++x) {
            // Columns 0 to 49 and rows 0 to 15 each fit in a byte, so any pixel's colour tells
            // which source position it came from.
            red.append(char(x));
            green.append(char(y));
        }
    }
    QByteArray maskPlane = plane(50 * 16, 200);
    maskPlane[0] = char(9);
    layer.channels = {{-1, plane(50 * 16, 255)}, {0, red}, {1, green}, {2, plane(50 * 16, 0)}, {-2, maskPlane}};
    // A mask rectangle is stored as top, left, bottom, right, the same order as the record's own.
    // With the four bytes below it makes the 20-byte form of the mask data.
    for (const std::int32_t edge : {-10, -10, 6, 40})
        appendInt32(layer.maskData, edge);
    layer.maskData.append(QByteArray(4, '\0')); // default colour 0, flags
    File file;
    file.width = 32;
    file.height = 16;
    file.layers = std::vector<Layer>{layer};
    return file;
}

TEST(PSDReader, ALayerPartlyOffTheCanvasOpensWhole)
{
    const QByteArray bytes = build(offCanvasFile());
    const auto parsed = PSDReader::parse(bytes);
    ASSERT_TRUE(parsed);
    auto whole = PSDDocumentBuilder::makeLayers(*parsed);
    ASSERT_TRUE(whole);
    const auto document = PSDDocumentBuilder::makeDocument(*parsed, std::move(*whole), QStringLiteral("p.psd"));
    ASSERT_TRUE(document);
    const ImageEditorLayer& layer = document->layers.front();
    EXPECT_EQ(layer.frame, QRectF(-10, -10, 50, 16));
    ASSERT_EQ(layer.image.bitmap.size(), QSize(50, 16));
    EXPECT_EQ(pixel(layer, 0, 0), qRgba(0, 0, 0, 255)) << "the corner off the canvas";
    // The frame starts at -10, so bitmap pixel (49, 15) lies at canvas (39, 5), beyond the canvas
    // width of 32.
    EXPECT_EQ(pixel(layer, 49, 15), qRgba(49, 15, 0, 255)) << "the corner past the right edge";
    ASSERT_TRUE(layer.mask);
    const QImage mask = layer.mask->bitmap.convertToFormat(QImage::Format_RGBA8888);
    ASSERT_EQ(mask.size(), QSize(50, 16));
    EXPECT_EQ(qAlpha(mask.pixel(0, 0)), 9);
    // Mask pixel (10, 10) falls on the canvas origin.
    EXPECT_EQ(qAlpha(mask.pixel(10, 10)), 200);

    // The canvas shows what it showed with the layer cut to it.
    auto cut = PSDDocumentBuilder::makeLayers(*parsed, 50 * 16 * 4 - 1);
    ASSERT_TRUE(cut);
    ASSERT_EQ(cut->size(), 1u);
    // The budget of 3199 bytes is one short of the 3200 that 50 × 16 pixels take at four bytes
    // each. The cut frame is the overlap of columns -10 to 40 and rows -10 to 6 with the 32 × 16
    // canvas, which leaves 32 × 6.
    EXPECT_EQ(cut->front().frame, QRectF(0, 0, 32, 6)) << "over the budget whole, cut to the canvas";
    const auto cutDocument = PSDDocumentBuilder::makeDocument(*parsed, std::move(*cut), QStringLiteral("p.psd"));
    ASSERT_TRUE(cutDocument);
    const QImage shown = renderedImage(*document).bitmap;
    EXPECT_EQ(shown.size(), QSize(32, 16));
    EXPECT_EQ(shown, renderedImage(*cutDocument).bitmap);

    // Saved, the record is cut to the canvas, as the writer cuts every
    // layer but text: what the canvas shows is what is written.
    const auto written = ImageEditorPSDCodec::write(*document);
    ASSERT_TRUE(written);
    const auto reparsed = PSDReader::parse(*written);
    ASSERT_TRUE(reparsed);
    ASSERT_EQ(reparsed->layers.size(), 1u);
    const PSDLayerRecord& record = reparsed->layers.front().record;
    EXPECT_EQ(std::tuple(record.left, record.top, record.right, record.bottom), std::tuple(0, 0, 32, 6));
    const auto reopened = PSDDocumentBuilder::openDocument(*written, QStringLiteral("p.psd"));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(renderedImage(*reopened).bitmap, shown);

    // A record wider than a layer may be (one without planes: a plane so
    // wide is refused) is cut to the canvas.
    Layer wide;
    // From -40000 to 4 the record is 40004 pixels wide, but only its last four columns reach the
    // canvas.
    wide.left = -40000;
    wide.right = 4;
    wide.bottom = 2;
    File file;
    file.layers = std::vector<Layer>{wide};
    const auto cutToCanvas = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("wide.psd"));
    ASSERT_TRUE(cutToCanvas);
    EXPECT_EQ(cutToCanvas->layers.front().frame, QRectF(0, 0, 4, 2));
}

TEST(PSDReader, UserMaskIsPlacedAtItsRectangleWithTheDefaultColourAround)
{
    Layer layer = countingLayer(QStringLiteral("masked"), 1, 1);
    // A 2 × 1 mask one row above the layer's top and one column left of it:
    // only its right pixel on the layer's first row... lies above, so none
    // of it lands; the second mask row covers the layer's first row.
    QByteArray mask;
    appendInt32(mask, 0); // top
    appendInt32(mask, 0); // left
    appendInt32(mask, 2); // bottom
    appendInt32(mask, 2); // right
    mask.append(char(255)); // default colour
    mask.append(char(0x02)); // disabled
    mask.append(QByteArray(2, '\0'));
    layer.maskData = mask;
    // The mask covers canvas rows and columns 0 to 1 and the layer 1 to 2, so they share just
    // canvas pixel (1, 1). That is mask byte 1 × 2 + 1 = 3, the value 0x40.
    layer.channels.push_back({-2, QByteArray("\x10\x20\x30\x40", 4)});
    File file;
    file.layers = std::vector<Layer>{layer};
    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("m.psd"));
    ASSERT_TRUE(document);
    const auto& built = document->layers.front();
    ASSERT_TRUE(built.mask);
    // A disabled mask is still built and kept, and only its enabled flag is off.
    EXPECT_FALSE(built.isMaskEnabled);
    const QImage image = built.mask->bitmap.convertToFormat(QImage::Format_RGBA8888);
    // Layer pixel (0, 0) is mask pixel (1, 1); everything else takes 255.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0x40);
    // Canvas pixel (2, 1) lies right of the mask's rectangle, so it takes the default colour.
    EXPECT_EQ(qAlpha(image.pixel(1, 0)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 1)), 255);
}

TEST(PSDReader, NegativeCountMarksTheCompositeTransparency)
{
    File file;
    // Three colour planes and two extra ones. Whether the first extra plane is the merged image's
    // transparency or an ordinary alpha channel depends on the sign of the layer count.
    file.channels = 5;
    file.layers = std::vector<Layer>{countingLayer(QStringLiteral("L"), 0, 0)};
    // Resource 1006 lists alpha channel names as Pascal strings. Here the length byte 2 is
    // followed by a space and "x", and the name is expected without the space.
    file.resources = resource(1006, QByteArray("\x02 x\0", 4));
    file.negativeCount = true;
    auto parsed = PSDReader::parse(build(file));
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->alphaChannels.size(), 1u);
    EXPECT_EQ(parsed->alphaChannels[0].name, QStringLiteral("x"));

    file.negativeCount = false;
    parsed = PSDReader::parse(build(file));
    ASSERT_TRUE(parsed);
    ASSERT_EQ(parsed->alphaChannels.size(), 2u);
    // A channel without a usable name is numbered by its position, counting from one.
    EXPECT_EQ(parsed->alphaChannels[1].name, QStringLiteral("Alpha 2"));
}

TEST(PSDReader, FlatFileOpensAsOneBackgroundWithItsChannels)
{
    File file;
    file.channels = 5;
    QByteArray display;
    // The display resource starts with its version, 1, then has 13 bytes for each channel: a
    // colour space, four colour components, an opacity and a kind. Kind 2 is a spot channel.
    appendUInt32(display, 1);
    appendUInt16(display, 0);
    for (int i = 0; i < 4; ++i)
        appendUInt16(display, std::uint16_t(i + 1));
    appendUInt16(display, 100);
    display.append(char(2));
    // A vendor block before the profile-free resources is stepped over.
    file.resources = resource(1, QByteArray("data"), {}, QStringLiteral("MeSa")) + resource(1077, display);
    QByteArray data;
    // Compression 0: the planes follow raw, one after another, 16 bytes each for the 4 × 4 canvas.
    appendUInt16(data, 0);
    // The colour of (200, 100, 50) at alpha 128 matted with white, as
    // writers store the merged image.
    data.append(plane(16, 227) + plane(16, 177) + plane(16, 152) + plane(16, 128) + plane(16, 7));
    file.imageData = data;
    const auto document = PSDDocumentBuilder::openDocument(build(file), QStringLiteral("flat.psd"));
    ASSERT_TRUE(document);
    ASSERT_EQ(document->layers.size(), 1u);
    const QImage image = document->layers[0].image.bitmap.convertToFormat(QImage::Format_RGBA8888);
    // Straight colour through the premultiplied working format: within 1.
    const QRgb corner = image.pixel(3, 3);
    EXPECT_EQ(qAlpha(corner), 128);
    // The stored red is 200 × 128 / 255 + 127 = 227. Taking the white out again gives (227 - 127)
    // × 255 / 128 = 199.2, hence the tolerance.
    EXPECT_NEAR(qRed(corner), 200, 1);
    EXPECT_NEAR(qGreen(corner), 100, 1);
    EXPECT_NEAR(qBlue(corner), 50, 1);
    // The fourth plane became the background's transparency, so only the fifth is left as a
    // channel, and the single display entry describes it.
    ASSERT_EQ(document->alphaChannels.size(), 1u);
    EXPECT_EQ(document->alphaChannels[0].kind, ImageEditorAlphaChannelKind::spot);
    EXPECT_EQ(document->alphaChannels[0].name, QStringLiteral("Alpha 1"));
    EXPECT_EQ(document->alphaChannels[0].mask.alpha[0], 7);
}

TEST(PSDReader, TaggedBlocksStepOverPaddingAndStopAtTheExtraDataEnd)
{
    Layer layer = countingLayer(QStringLiteral("pascal"), 0, 0);
    // The payload has an odd length, so the reader must skip the padding after it to find the name
    // block. Otherwise the layer would stay named "pascal".
    layer.blocks = {{QStringLiteral("abcd"), QByteArray("odd", 3)}, unicodeNameBlock(QStringLiteral("after pad"))};
    Layer overrun = countingLayer(QStringLiteral("overrun"), 0, 0);
    overrun.blocks = {unicodeNameBlock(QStringLiteral("kept"))};
    File file;
    file.layers = std::vector<Layer>{layer, overrun};
    QByteArray bytes = build(file);
    // Make the second record's luni block claim more than its extra data.
    const qsizetype at = bytes.lastIndexOf("luni");
    // The four bytes after the key are its big-endian length, so this sets the highest one and the
    // block claims about 2 GB. Searching from the end finds the second record's block, as the
    // records are written in order.
    bytes[at + 4] = char(0x7F);
    const auto parsed = PSDReader::parse(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->layers[0].record.name, QStringLiteral("after pad"));
    // The overrunning block is not read for a name, so the record's own name stands, though its
    // key is still listed.
    EXPECT_EQ(parsed->layers[1].record.name, QStringLiteral("overrun"));
    EXPECT_TRUE(parsed->layers[1].record.additionalKeys.contains(QStringLiteral("luni")));
}

TEST(PSDReader, BrokenChannelDataFails)
{
    // Channel data that cannot be decoded costs its layer: with no other
    // layer, the layered open fails (and the merged image is opened).
    Layer bad = countingLayer(QStringLiteral("bad"), 0, 0);
    // The third member marks the bytes as already starting with their compression word. Here that
    // word is 9, and the format defines only 0 to 3.
    bad.channels[1] = {0, QByteArray("\0\x09xxxx", 6), true};
    Layer shortRle = countingLayer(QStringLiteral("rle"), 0, 0);
    // Compression 1 with two row lengths of 2. The first row is 01 05: its control byte promises
    // two literal bytes, but only one is left in the row.
    shortRle.channels[1] = {0, QByteArray("\0\x01\0\x02\0\x02\x01\x05\x06\xFF", 10), true};
    File file;
    for (const Layer& broken : {bad, shortRle}) {
        file.layers = std::vector<Layer>{broken};
        const auto parsed = PSDReader::parse(build(file));
        // Parsing itself succeeds and flags the layer. The error appears only when the document is
        // built and no readable layer is left.
        ASSERT_TRUE(parsed);
        ASSERT_EQ(parsed->layers.size(), 1u);
        EXPECT_TRUE(parsed->layers[0].isUnreadable) << broken.name.toStdString();
        EXPECT_TRUE(parsed->layers[0].channels.red.isEmpty()) << "no plane of a broken layer is kept";
        EXPECT_EQ(PSDDocumentBuilder::openDocument(build(file), QStringLiteral("b.psd")).error(), Error::invalidFile);
    }

    // A layer claiming a huge rectangle with real channel data is refused
    // before any plane is made; one wider than 32 bits can state (left at
    // INT_MIN) is a broken file.
    Layer huge = countingLayer(QStringLiteral("huge"), 0, 0);
    huge.right = 40000;
    file.layers = std::vector<Layer>{huge};
    EXPECT_EQ(PSDReader::parse(build(file)).error(), Error::unsupportedDocument);
    // The width from INT_MIN to 0 is 2147483648, one more than a signed 32-bit integer can hold,
    // so it has to be worked out in a wider type. The height below goes one further.
    huge.left = std::numeric_limits<std::int32_t>::min();
    huge.right = 0;
    file.layers = std::vector<Layer>{huge};
    EXPECT_EQ(PSDReader::parse(build(file)).error(), Error::invalidFile);
    huge.left = 0;
    huge.top = std::numeric_limits<std::int32_t>::min();
    huge.bottom = 1;
    file.layers = std::vector<Layer>{huge};
    EXPECT_EQ(PSDReader::parse(build(file)).error(), Error::invalidFile);

    // Every plane size the file states meets the editor's pixel limit, not
    // only the format's side limit: a ZIP colour plane or a mask decoding to
    // 20000 x 20000 from a few bytes.
    Layer zip = countingLayer(QStringLiteral("zip"), 0, 0);
    // Each side is within the format's 30000, but together they make 400 million pixels.
    zip.bottom = zip.right = 20000;
    zip.channels[1] = {0, QByteArray("\0\x02xxxx", 6), true};
    Layer mask = countingLayer(QStringLiteral("mask"), 0, 0);
    // The layer itself stays 2 × 2. Only its mask claims the large rectangle, so the limit has to
    // be applied to the mask separately.
    for (const std::int32_t edge : {0, 0, 20000, 20000})
        appendInt32(mask.maskData, edge);
    mask.maskData.append(QByteArray(4, '\0'));
    mask.channels.push_back({-2, QByteArray("\0\x02xxxx", 6), true});
    for (const Layer& oversized : {zip, mask}) {
        file.layers = std::vector<Layer>{oversized};
        EXPECT_EQ(PSDReader::parse(build(file)).error(), Error::unsupportedDocument) << oversized.name.toStdString();
    }

    // Layers without channels cost pixels only when built: the budget holds.
    Layer empty;
    empty.bottom = 4;
    empty.right = 4;
    file.layers = std::vector<Layer>(10, empty);
    const auto parsed = PSDReader::parse(build(file));
    ASSERT_TRUE(parsed);
    // Each 4 × 4 layer takes 64 bytes. Ten need 640, so a budget of 576 fails and one of exactly
    // 640 passes. Cutting to the canvas saves nothing, as the layers already fit it.
    EXPECT_EQ(PSDDocumentBuilder::makeLayers(*parsed, 4 * 4 * 4 * 9).error(), Error::unsupportedDocument);
    EXPECT_TRUE(PSDDocumentBuilder::makeLayers(*parsed, 4 * 4 * 4 * 10));
}

// A file being read takes no thread of Qt's global pool, which the window's
// thread waits on (see HeldThreadPool): with every one of them held, a
// layered file still opens.
TEST(PSDReader, AReadTakesNoThreadOfQtsGlobalPool)
{
    // The pool has to be full before the read starts and stay so until it ends, so this object is
    // created first and outlives the call.
    test::HeldThreadPool held(*QThreadPool::globalInstance());
    ASSERT_TRUE(held.holdsEveryThread());
    File file;
    file.layers = std::vector<Layer>{countingLayer(QStringLiteral("A"), 0, 0), countingLayer(QStringLiteral("B"), 2, 2),
                                     countingLayer(QStringLiteral("C"), 1, 1)};
    const QByteArray bytes = build(file);
    // Starts out as an error, so a read that delivers no result cannot be taken for an opened
    // document.
    std::expected<ImageEditorDocument, Error> document = std::unexpected(Error::invalidFile);
    EXPECT_TRUE(held.endsWhileHeld(
        [&bytes] { return PSDDocumentBuilder::openDocument(bytes, QStringLiteral("held.psd")); }, document))
        << "the read waited for Qt's global pool";
    ASSERT_TRUE(document);
    EXPECT_EQ(document->layers.size(), 3u);
    EXPECT_EQ(qRed(pixel(layerNamed(*document, QStringLiteral("B")), 1, 1)), 4);
}

TEST(PSDChannelDecoding, PackBitsAndZip)
{
    // Turns the decoder's exception into an empty optional so each case fits on one line. The
    // decoder writes through a raw pointer, so the buffer is made exactly as long as the length
    // passed along.
    const auto unpack = [](QByteArray in, qint64 length) -> std::optional<QByteArray> {
        QByteArray out(length, '\0');
        try {
            PSDChannelDecoding::unpackBits(in, reinterpret_cast<uchar*>(out.data()), length);
        } catch (const PSDCodecFailure&) {
            return std::nullopt;
        }
        return out;
    };
    // A control byte above 0x80 repeats the next byte 257 minus its value times: 0xFE gives 3
    // copies.
    EXPECT_EQ(unpack(QByteArray("\xFE\xAA", 2), 3), QByteArray("\xAA\xAA\xAA"));
    // 0x80 does nothing and is skipped. The 0x00 after it means one literal byte, "A".
    EXPECT_EQ(unpack(QByteArray("\x80\x00\x41", 3), 1), QByteArray("A"));
    EXPECT_EQ(unpack(QByteArray("\xF5\x01", 2), 10), QByteArray(10, '\x01')); // 12 made, 10 kept
    EXPECT_FALSE(unpack(QByteArray("\xF8\x01", 2), 10)); // 9 made
    // A control byte of 5 announces six literal bytes, and just one follows.
    EXPECT_FALSE(unpack(QByteArray("\x05\x01", 2), 2)); // literal runs out

    const QByteArray plain("0123456789abcdef");
    QByteArray zlibStream(compressBound(uLong(plain.size())), '\0');
    // Goes in as the buffer's capacity and comes back from compress() as the real length, to which
    // the stream is then cut.
    uLongf zlibSize = uLongf(zlibStream.size());
    compress(reinterpret_cast<Bytef*>(zlibStream.data()), &zlibSize, reinterpret_cast<const Bytef*>(plain.constData()),
             uLong(plain.size()));
    zlibStream.resize(qsizetype(zlibSize));
    // Raw deflate: the zlib stream without its 2-byte header and checksum.
    const QByteArray raw = zlibStream.mid(2, zlibStream.size() - 6);
    for (const QByteArray& stream : {zlibStream, raw}) {
        QByteArray out(plain.size(), '\0');
        PSDChannelDecoding::inflate(stream, reinterpret_cast<uchar*>(out.data()), out.size());
        EXPECT_EQ(out, plain);
    }
    // The stream holds only 16 bytes of output. Running short must throw, not leave the rest of
    // the plane at zero.
    QByteArray tooMuch(100000, '\0');
    EXPECT_THROW(PSDChannelDecoding::inflate(raw, reinterpret_cast<uchar*>(tooMuch.data()), tooMuch.size()),
                 PSDCodecFailure);
}

// A path record is always 26 bytes: a two-byte selector and a 24-byte body, zero-filled here after
// the given words. At most six words fit, and more would shift every record after it.
QByteArray pathRecord(std::uint16_t selector, std::vector<std::int32_t> words = {})
{
    QByteArray out;
    appendUInt16(out, selector);
    QByteArray body;
    for (const std::int32_t word : words)
        appendInt32(body, word);
    body.append(QByteArray(24 - body.size(), '\0'));
    return out + body;
}

// Selector 0 opens a closed subpath and states how many knots follow. The operation is a signed
// 16-bit value, so -1 is written as 0xFFFF. Three 16-bit fields and 20 zero bytes make up the 26.
QByteArray lengthRecord(std::uint16_t count, std::int16_t operation)
{
    QByteArray out;
    appendUInt16(out, 0);
    appendUInt16(out, count);
    appendUInt16(out, std::uint16_t(operation));
    return out + QByteArray(20, '\0');
}

// Selector 1 is a knot of a closed subpath. Coordinates are 8.24 fixed point, so 0.5 is stored as
// 8388608, and y comes before x. The two control points and the anchor coincide, which gives
// straight edges.
QByteArray knot(double x, double y)
{
    const auto fixed = [](double v) { return std::int32_t(v * 16777216.0); };
    return pathRecord(1, {fixed(y), fixed(x), fixed(y), fixed(x), fixed(y), fixed(x)});
}

// The block starts with its version, 3, and a flags word. The 26-byte records follow directly.
QByteArray vmsk(std::uint32_t flags, const QByteArray& records)
{
    QByteArray out;
    appendUInt32(out, 3);
    appendUInt32(out, flags);
    return out + records;
}

TEST(PSDVectorMask, RecordRules)
{
    const QByteArray square = lengthRecord(4, 1) + knot(0.25, 0.5) + knot(0.75, 0.5) + knot(0.75, 1) + knot(0.25, 1);
    struct Case {
        const char* what;
        QByteArray block;
        bool readable;
    };
    // Shifting by 16 puts a value into the first two bytes of the record's body, where selector 8
    // keeps its initial fill and selector 3 its knot count. Cutting the square to 26 × 3 bytes
    // leaves the length record and two of its four knots. Ten trailing bytes are less than a
    // record and are ignored.
    const std::vector<Case> cases{
        {"initial fill and one subpath", vmsk(0, pathRecord(8, {1 << 16}) + square), true},
        {"two knots", vmsk(0, lengthRecord(2, 1) + knot(0, 0) + knot(1, 1)), false},
        {"first subpath continues", vmsk(0, lengthRecord(3, -1) + knot(0, 0) + knot(1, 0) + knot(1, 1)), true},
        {"second subpath continues", vmsk(0, square + lengthRecord(3, -1) + knot(0, 0) + knot(1, 0) + knot(1, 1)),
         true},
        {"knot before length", vmsk(0, knot(0, 0) + square), false},
        {"fifth knot", vmsk(0, square + knot(0, 0)), false},
        {"ends inside a subpath", vmsk(0, square.left(26 * 3)), false},
        {"trailing bytes", vmsk(0, square + QByteArray(10, '\0')), true},
        {"open subpath", vmsk(0, pathRecord(3, {3 << 16}) + square), false},
        {"only the initial fill", vmsk(0, pathRecord(8, {1 << 16})), true},
        {"version 2", QByteArray("\0\0\0\x02\0\0\0\0", 8) + square, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PSDVectorMask::readVectorMaskPath(c.block).has_value(), c.readable) << c.what;

    // Nothing precedes the first subpath: its -1 combines.
    const auto continued =
        PSDVectorMask::readVectorMaskPath(vmsk(0, lengthRecord(3, -1) + knot(0, 0) + knot(1, 0) + knot(1, 1)
                                                      + lengthRecord(3, -1) + knot(0, 0) + knot(1, 0) + knot(0, 1)));
    ASSERT_TRUE(continued);
    EXPECT_EQ(continued->operations, (std::vector{ImageEditorPathComponentOperation::combine,
                                                  ImageEditorPathComponentOperation::continuePrevious}));

    // Flags 5 sets bit 0, inverted, and bit 2, disabled. Bit 1 would unlink the mask and is clear,
    // so it stays linked.
    const auto info = PSDVectorMask::readVectorMaskPath(vmsk(5, pathRecord(8, {1 << 16}) + square));
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->isInverted);
    EXPECT_FALSE(info->isEnabled);
    EXPECT_TRUE(info->isLinked);
    EXPECT_EQ(info->initialFillStartsWithAllPixels, true);
    EXPECT_EQ(info->operations, std::vector{ImageEditorPathComponentOperation::combine});

    // Knots are canvas fractions: on a 200 × 100 canvas, (0.25, 0.5) is
    // (50, 50), which a layer framed at (40, 20) holds at (10, 30).
    const auto shape = PSDVectorMask::shapeContent(&*info, QSizeF(200, 100), QRectF(40, 20, 120, 80));
    ASSERT_TRUE(shape);
    EXPECT_EQ(shape->pathAnchors.front().point, QPointF(10, 30));
    // With a single subpath the anchors alone describe the shape, and the list of subpaths stays
    // empty.
    EXPECT_TRUE(shape->pathSubpaths.empty());
    EXPECT_TRUE(shape->pathStartsWithAllPixels);

    const auto onlyFill = PSDVectorMask::readVectorMaskPath(vmsk(0, pathRecord(8, {1 << 16})));
    // A path with no knots still has to give a shape, so the frame's own rectangle stands in for
    // it. Its third anchor is the corner opposite the first, at (30, 20).
    const auto rect = PSDVectorMask::shapeContent(&*onlyFill, QSizeF(200, 100), QRectF(0, 0, 30, 20));
    ASSERT_TRUE(rect);
    EXPECT_EQ(rect->pathAnchors.size(), 4u);
    EXPECT_EQ(rect->pathAnchors[2].point, QPointF(30, 20));
}

} // namespace
} // namespace nilt
