/*
 * Checks the bytes the PSD writer produces and the pixel planes behind them. Most tests build a
 * small document, pass it to ImageEditorPSDCodec::write, read the bytes back with parse and
 * compare the collected fields with values worked out by hand. parse reads front to back through a
 * single cursor, so its statements have to follow the order of the file. The PSDPixelCapture tests
 * skip the file and compare the planes with their formulas. The last two tests save in child
 * processes short of memory, where the exit code is the only result.
 */
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorLayer.h"
#include "formats/psd/ImageEditorPSDWriter.h"
#include "formats/psd/PSDBlendKeys.h"
#include "formats/psd/PSDByteWriting.h"
#include "formats/psd/PSDLayerPixelCapture.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "support/AddressSpaceCap.h"
#include "support/RefusedBesideTheWindowsShare.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <malloc.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <new>
#include <random>

namespace nilt {
namespace {

// A small walker over the bytes the writer produced, enough to check its
// layout; the codec's own reader is tested elsewhere.
struct Walker {
    QByteArray bytes;
    // Offset of the next unread byte. The reads below move it on, so the order of the calls is the
    // order of the fields in the file.
    qsizetype at = 0;

    // PSD stores its integers big-endian, so they are converted here whatever the host's byte
    // order. Signed fields are read the same way and cast by the caller.
    quint32 u32()
    {
        const quint32 v = qFromBigEndian<quint32>(bytes.constData() + at);
        at += 4;
        return v;
    }
    quint16 u16()
    {
        const quint16 v = qFromBigEndian<quint16>(bytes.constData() + at);
        at += 2;
        return v;
    }
    quint8 u8() { return quint8(bytes[at++]); }
    // mid() stops at the end of the array while the cursor still moves by the full n. A wrong
    // length in the file therefore shows up as a short array or as a mismatch further on.
    QByteArray take(qsizetype n)
    {
        const QByteArray v = bytes.mid(at, n);
        at += n;
        return v;
    }
};

// One image resource block. Name and data are held without the pad bytes that keep each of them
// even in the file.
struct Resource {
    quint16 id = 0;
    QByteArray name;
    QByteArray data;
};

struct Record {
    qint32 top = 0, left = 0, bottom = 0, right = 0;
    // Channel ID and byte length in stored order. The length includes the two-byte compression
    // code, so a channel without pixels has length 2.
    std::vector<std::pair<qint16, quint32>> channels;
    QByteArray blendKey;
    quint8 opacity = 0, clipping = 0, flags = 0;
    QByteArray maskData;
    QByteArray rawName; // the padded Pascal string as stored
    // Tagged blocks by four-letter key, without signature and length. Were a key to appear twice,
    // the later block would replace the earlier one.
    std::map<QByteArray, QByteArray> blocks;
};

struct WrittenLayoutFile {
    quint16 channelCount = 0;
    quint32 height = 0, width = 0;
    std::vector<Resource> resources;
    // Kept with its sign: the number of records is the absolute value, and a negative count marks
    // the composite's transparency plane.
    qint16 layerCount = 0;
    std::vector<Record> records; // file order: bottom first
    std::vector<quint16> channelCodes; // every layer channel's compression, file order
    // Both lengths are kept as stored, so they do not count their own four bytes.
    quint32 sectionLength = 0;
    quint32 layerInfoLength = 0;
    quint16 compositeCode = 0;
};

// Mismatches in here are EXPECTs, since ASSERT needs a function returning void. Parsing goes on
// after one, so the first failure reported is the one to look at; those after it may only follow
// from a misplaced cursor.
WrittenLayoutFile parse(const QByteArray& bytes)
{
    Walker w{bytes};
    WrittenLayoutFile file;
    EXPECT_EQ(w.take(4), QByteArray("8BPS"));
    // Version 1, the format whose section lengths are all four bytes, followed by six reserved
    // bytes.
    EXPECT_EQ(w.u16(), 1);
    w.take(6);
    file.channelCount = w.u16();
    file.height = w.u32();
    file.width = w.u32();
    // Eight bits a channel, then colour mode 3, which is RGB.
    EXPECT_EQ(w.u16(), 8);
    EXPECT_EQ(w.u16(), 3);
    // The colour mode data is skipped. The argument is evaluated before take() runs, so the length
    // has been read by the time the cursor is used; the same form serves the mask data and
    // blending ranges below.
    w.take(w.u32());
    // Done in two statements because the end counts from after the length field. In a single sum
    // of w.at and w.u32() the order of evaluation would be unspecified.
    const qsizetype resourcesEnd = [&] {
        const quint32 n = w.u32();
        return w.at + qsizetype(n);
    }();
    while (w.at < resourcesEnd) {
        Resource resource;
        EXPECT_EQ(w.take(4), QByteArray("8BIM"));
        resource.id = w.u16();
        const quint8 nameLength = w.u8();
        resource.name = w.take(nameLength);
        // The length byte and the name together are padded to an even size: "Triangle" takes 1 + 8
        // = 9 bytes and one pad byte, an empty name 1 and one pad byte.
        if ((nameLength + 1) % 2 != 0)
            w.take(1);
        // The stored size leaves out the pad byte that follows odd data, so it is skipped
        // separately.
        const quint32 size = w.u32();
        resource.data = w.take(size);
        if (size % 2 != 0)
            w.take(1);
        file.resources.push_back(resource);
    }
    const quint32 sectionLength = w.u32();
    file.sectionLength = sectionLength;
    // Kept for the jump at the end, which passes over whatever the section holds after the layer
    // info.
    const qsizetype sectionEnd = w.at + qsizetype(sectionLength);
    const quint32 infoLength = w.u32();
    file.layerInfoLength = infoLength;
    if (infoLength > 0) {
        file.layerCount = qint16(w.u16());
        for (int i = 0; i < std::abs(file.layerCount); ++i) {
            Record record;
            record.top = qint32(w.u32());
            record.left = qint32(w.u32());
            record.bottom = qint32(w.u32());
            record.right = qint32(w.u32());
            const quint16 count = w.u16();
            for (int c = 0; c < count; ++c) {
                const qint16 id = qint16(w.u16());
                // The ID is read in a statement of its own so that it is sure to come before the
                // length.
                record.channels.emplace_back(id, w.u32());
            }
            EXPECT_EQ(w.take(4), QByteArray("8BIM"));
            record.blendKey = w.take(4);
            record.opacity = w.u8();
            record.clipping = w.u8();
            record.flags = w.u8();
            // A filler byte that rounds off the four single-byte fields.
            w.u8();
            // The extra data spans the mask data, the blending ranges, the name and the tagged
            // blocks, so its end is what bounds the loop over the blocks.
            const qsizetype extraEnd = [&] {
                const quint32 n = w.u32();
                return w.at + qsizetype(n);
            }();
            record.maskData = w.take(w.u32());
            w.take(w.u32());
            // Looks at the length byte without moving the cursor, so that rawName still starts
            // with it.
            const quint8 nameLength = quint8(w.bytes[w.at]);
            // Length byte and name are rounded up to a multiple of 4: 3 name bytes give 4, 4 give
            // 8 and 255 give 256.
            record.rawName = w.take(((nameLength + 1 + 3) / 4) * 4);
            // Twelve bytes are a block's signature, key and length. A shorter rest is left unread
            // and then fails the check after the loop.
            while (w.at + 12 <= extraEnd) {
                EXPECT_EQ(w.take(4), QByteArray("8BIM"));
                const QByteArray key = w.take(4);
                const quint32 length = w.u32();
                EXPECT_EQ(length % 2, 0u) << "block " << key.toStdString() << " keeps the file even";
                record.blocks[key] = w.take(length);
            }
            // The blocks have to fill the extra data exactly. A length off by even one byte would
            // put the next record in the wrong place.
            EXPECT_EQ(w.at, extraEnd);
            file.records.push_back(record);
        }
        // Pixel data comes after the last record, in the same order of layers and channels, so it
        // takes a second pass once all the records are known.
        for (const Record& record : file.records) {
            for (const auto& [id, length] : record.channels) {
                const QByteArray data = w.take(length);
                // Each channel begins with its own compression code. 0xffff stands for a channel
                // too short to hold one, a value the tests' range check rejects.
                file.channelCodes.push_back(data.size() >= 2 ? qFromBigEndian<quint16>(data.constData()) : 0xffff);
            }
        }
    }
    // Goes by the stated section length rather than by where the reads stopped, so a wrong length
    // would misplace the composite's code read next.
    w.at = sectionEnd;
    file.compositeCode = w.u16();
    return file;
}

// Cuts the name out by its length byte, leaving the padding behind. The cast keeps lengths above
// 127 from turning negative where char is signed.
QString nameOf(const Record& record) { return QString::fromLatin1(record.rawName.mid(1, quint8(record.rawName[0]))); }

// The bitmap has whole pixels while the frame keeps its fractions: a frame 20.2 wide gets a
// 20-pixel bitmap and stays 20.2 wide.
ImageEditorLayer solidLayer(const QString& name, QRectF frame, QColor color = Qt::gray)
{
    ImageEditorLayer layer = ImageEditorLayer::make(name, frame.size());
    QImage bitmap(frame.size().toSize(), QImage::Format_RGBA8888_Premultiplied);
    bitmap.fill(color);
    layer.image = PlatformImage(bitmap);
    // make() is given just the size, so the position comes in with the frame here.
    layer.frame = frame;
    return layer;
}

ImageEditorDocument canvas(QSizeF size)
{
    ImageEditorDocument document;
    document.canvasSize = size;
    return document;
}

// Ten of the document's traits meet in one stack here; the names list is the quickest way to see
// which record a later index refers to.
TEST(PSDWriterLayout, RecordsRunBottomUpWithGroupsAsDividerMembersFolder)
{
    ImageEditorDocument document = canvas(QSizeF(20, 10));
    const ImageEditorLayer background = solidLayer(QStringLiteral("bg"), {0, 0, 20, 10});
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), QSizeF(20, 10));
    group.frame = QRectF(0, 0, 20, 10);
    ImageEditorLayer low = solidLayer(QStringLiteral("low"), {1, 1, 4, 4});
    low.groupID = group.id;
    // Gets no record of its own: the expected names go straight from "low" to "high".
    ImageEditorLayer adjustment = ImageEditorLayer::adjustmentLayer(
        QStringLiteral("adj"), ImageEditorAdjustment::brightness, {}, QSizeF(20, 10), 1);
    adjustment.groupID = group.id;
    ImageEditorLayer high = solidLayer(QStringLiteral("high"), {2, 2, 4, 4});
    high.groupID = group.id;
    // Starts at x = 30 on a canvas 20 wide, so no part of it can show, and the expected names
    // leave it out.
    const ImageEditorLayer outside = solidLayer(QStringLiteral("outside"), {30, 0, 5, 5});
    const ImageEditorLayer parent = solidLayer(QStringLiteral("parent"), {0, 0, 3, 3});
    ImageEditorLayer orphan = solidLayer(QStringLiteral("orphan"), {0, 0, 3, 3});
    orphan.groupID = parent.id; // names a layer that is no group: written after all others
    document.layers = {background, group, low, adjustment, high, outside, parent, orphan};

    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const WrittenLayoutFile file = parse(*bytes);
    EXPECT_EQ(file.layerCount, -7) << "negative: the composite's fourth plane is its transparency";
    std::vector<QString> names;
    for (const Record& record : file.records)
        names.push_back(nameOf(record));
    // Eight layers give seven records: "adj" and "outside" drop out and the group adds a divider.
    // Read from the bottom, the divider opens the group, its members follow and the folder record
    // with the group's name closes it.
    EXPECT_EQ(names, (std::vector<QString>{"orphan", "bg", "</Layer group>", "low", "high", "Group", "parent"}));

    const Record& divider = file.records[2];
    // Peers expect the colour and transparency channels on every record;
    // the divider's are empty, raw.
    EXPECT_EQ(divider.channels, (std::vector<std::pair<qint16, quint32>>{{-1, 2}, {0, 2}, {1, 2}, {2, 2}}));
    // Section type 3 marks the hidden divider that bounds a group from below.
    EXPECT_EQ(divider.blocks.at("lsct").toHex(), QByteArray("00000003"));
    EXPECT_EQ(divider.flags & 2, 2) << "hidden";
    const Record& folder = file.records[5];
    // The explicit size is needed because the data starts with zero bytes. The literal is split
    // because a hex escape takes in all hex digits after it, and "8B" would become part of \x01.
    EXPECT_EQ(folder.blocks.at("lsct"), QByteArray("\0\0\0\x01"
                                                   "8BIMpass",
                                                   12))
        << "open: type 1";
    ASSERT_EQ(folder.channels.size(), 4u) << "clear channels, no mask channel without a mask";
    EXPECT_EQ(folder.channels[0].first, -1);
    // Compressed lengths are not fixed by the layout, so each is compared with itself; what this
    // pins down is the number, IDs and order of the channels.
    EXPECT_EQ(file.records[1].channels,
              (std::vector<std::pair<qint16, quint32>>{{-1, file.records[1].channels[0].second},
                                                       {0, file.records[1].channels[1].second},
                                                       {1, file.records[1].channels[2].second},
                                                       {2, file.records[1].channels[3].second}}));
    // Frames are y down: a layer's top is its frame's minY.
    EXPECT_EQ(std::tuple(file.records[3].top, file.records[3].left, file.records[3].bottom, file.records[3].right),
              std::tuple(1, 1, 5, 5));
}

TEST(PSDWriterLayout, HeaderResourcesAndChannelsFollowTheDocument)
{
    ImageEditorDocument document = canvas(QSizeF(8, 4));
    document.layers = {solidLayer(QStringLiteral("only"), {0, 0, 8, 4})};
    // More than a file can hold: of its 56 channels four go to the colours and transparency, which
    // leaves 52 of these 60.
    for (int i = 0; i < 60; ++i) {
        ImageEditorAlphaChannel channel;
        channel.name = QStringLiteral("Alpha %1").arg(i);
        // One byte a pixel: 8 × 4 = 32.
        channel.mask = ImageEditorSelectionMask{8, 4, SharedBytes(32, 7)};
        // A single spot channel among plain ones shows that each display entry follows its own
        // channel.
        if (i == 1) {
            channel.kind = ImageEditorAlphaChannelKind::spot;
            const std::uint16_t components[] = {10, 20, 30};
            channel.spotColor = ImageEditorPSDSpotColor(5, components, 100);
        }
        document.alphaChannels.push_back(channel);
    }
    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const WrittenLayoutFile file = parse(*bytes);
    EXPECT_EQ(file.channelCount, 56);
    EXPECT_EQ(file.width, 8u);
    EXPECT_EQ(file.height, 4u);

    std::map<quint16, QByteArray> resources;
    for (const Resource& resource : file.resources)
        resources[resource.id] = resource.data;
    ASSERT_TRUE(resources.contains(1039)) << "the sRGB profile";
    // Names one after another without padding: "Alpha 0" is 1 + 7 bytes.
    const QByteArray names = resources.at(1006);
    // Split after the length byte because the A of "Alpha" is a hex digit and would be read as
    // part of the escape.
    EXPECT_EQ(names.left(16), QByteArray("\x07"
                                         "Alpha 0"
                                         "\x07"
                                         "Alpha 1"));
    // The 52 names kept are "Alpha 0" to "Alpha 51": ten of 1 + 7 bytes and 42 of 1 + 8, together
    // 458.
    EXPECT_EQ(names.size(), 10 * 8 + 42 * 9);
    const QByteArray display = resources.at(1077);
    // Four bytes of header, then 13 for each of the 52 channels that were written.
    ASSERT_EQ(display.size(), 4 + 52 * 13);
    EXPECT_EQ(display.mid(4, 13).toHex(), QByteArray("00000000000000000000ffff00"));
    // The second entry, at 4 + 13 = 17, is the spot channel: colour space 5, components 10, 20 and
    // 30, zero for the fourth one not given, 100 as 0x64, and kind 2.
    EXPECT_EQ(display.mid(17, 13).toHex(), QByteArray("0005000a0014001e0000006402"));
}

// None of these layers is grouped, so record i belongs to layer i of the list.
TEST(PSDWriterLayout, RecordFieldsCarryLocksNamesAndBounds)
{
    ImageEditorDocument document = canvas(QSizeF(40, 40));
    ImageEditorLayer locked = solidLayer(QStringLiteral("abc"), {0, 0, 4, 4});
    locked.isLocked = true;
    ImageEditorLayer hiddenProtected = solidLayer(QStringLiteral("abcd"), {0, 0, 4, 4});
    hiddenProtected.isVisible = false;
    hiddenProtected.locksTransparentPixels = true;
    ImageEditorLayer positioned = solidLayer(QStringLiteral("long"), {0, 0, 4, 4});
    // Set past the factories' length limit: whatever a layer holds, only the
    // legacy name is cut.
    positioned.name = QString(300, QChar(u'x'));
    positioned.locksPosition = true;
    positioned.opacity = 0.5;
    ImageEditorLayer plain = solidLayer(QStringLiteral("plain"), {10.4, 3, 20.2, 5});
    // Reaches from 30 to 50 across and from 35 to 45 down, past two edges of the 40 × 40 canvas.
    ImageEditorLayer offCanvas = solidLayer(QStringLiteral("half"), {30, 35, 20, 10});
    document.layers = {locked, hiddenProtected, positioned, plain, offCanvas};
    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const WrittenLayoutFile file = parse(*bytes);
    ASSERT_EQ(file.records.size(), 5u);

    // The low bits are 1 for transparency, 2 for pixels and 4 for position. The layers below set
    // one of them at a time.
    EXPECT_EQ(file.records[0].blocks.at("lspf").toHex(), QByteArray("80000007")) << "lock all and the three locks";
    // In the flags byte, 1 is protected transparency and 2 is hidden, so a visible, locked layer
    // has 1 and a hidden, protected one 1 + 2 = 3.
    EXPECT_EQ(file.records[0].flags, 1) << "visible, fully locked";
    EXPECT_EQ(file.records[0].rawName.size(), 4) << "3 name bytes need no padding";
    EXPECT_EQ(file.records[1].flags, 3) << "hidden, transparency locked";
    EXPECT_EQ(file.records[1].blocks.at("lspf").toHex(), QByteArray("00000001"));
    EXPECT_EQ(file.records[1].rawName.size(), 8);
    EXPECT_EQ(file.records[2].blocks.at("lspf").toHex(), QByteArray("00000004"));
    // The legacy name is cut to 255 bytes, the most its length byte can state, and with that byte
    // the field is already a multiple of 4.
    EXPECT_EQ(file.records[2].rawName.size(), 256);
    // 0.5 × 255 = 127.5, rounded up.
    EXPECT_EQ(file.records[2].opacity, 128);
    // A four-byte count of UTF-16 units, then 300 units of two bytes.
    EXPECT_EQ(file.records[2].blocks.at("luni").size(), 4 + 600) << "the whole name as UTF-16";
    EXPECT_FALSE(file.records[3].blocks.contains("lspf"));
    EXPECT_EQ(file.records[3].blocks.at("iOpa").toHex(), QByteArray("ff000000"));
    // The frame runs from 10.4 to 10.4 + 20.2 = 30.6, so the left edge goes down to 10 and the
    // right edge up to 31.
    EXPECT_EQ(std::tuple(file.records[3].left, file.records[3].right), std::tuple(10, 31)) << "rounded outwards";
    EXPECT_EQ(std::tuple(file.records[4].top, file.records[4].left, file.records[4].bottom, file.records[4].right),
              std::tuple(35, 30, 40, 40))
        << "cropped to the canvas";
}

TEST(PSDWriterLayout, CanvasesAFileCannotHoldAreRefused)
{
    // A width that rounds to no pixel at all, one pixel more than the 30000 the format allows, and
    // a size that is not a number.
    for (const QSizeF size : {QSizeF(0.4, 100), QSizeF(30001, 10), QSizeF(qQNaN(), 5)}) {
        const auto bytes = ImageEditorPSDCodec::write(canvas(size));
        // Has to be an ASSERT: error() may only be called on a result that holds no value.
        ASSERT_FALSE(bytes) << size.width() << " x " << size.height();
        EXPECT_EQ(bytes.error(), ImageEditorPSDCodecError::unsupportedDocument);
    }
}

TEST(PSDWriterLayout, ShapeOutlinesAreVectorMasksInCanvasFractions)
{
    ImageEditorDocument document = canvas(QSizeF(200, 100));
    ImageEditorShapeContent rectangle;
    rectangle.kind = ImageEditorShapeKind::rectangle;
    rectangle.fillColor = RGBAColor{1, 0, 0, 1};
    // The box spans 50 to 150 of 200 across and 25 to 75 of 100 down, so its edges lie at 0.25 and
    // 0.75 both ways.
    document.layers = {ImageEditorLayer::shape(QStringLiteral("box"), rectangle, QRectF(50, 25, 100, 50))};
    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const WrittenLayoutFile file = parse(*bytes);
    ASSERT_EQ(file.records.size(), 1u);
    const QByteArray vmsk = file.records[0].blocks.at("vmsk");
    // Eight bytes of version and flags, then path records of 26 bytes each. Three is the least
    // that lets the offsets below be read.
    ASSERT_GE(vmsk.size(), 8 + 26 * 3);
    EXPECT_EQ(vmsk.left(8).toHex(), QByteArray("0000000300000000"));
    EXPECT_EQ(vmsk.mid(8, 2).toHex(), QByteArray("0006")) << "the path fill rule record first";
    EXPECT_EQ(vmsk.mid(8 + 26, 4).toHex(), QByteArray("00080000")) << "then the initial fill rule: no pixels";
    // Every knot lies on the box's edges: vertical 0.25 or 0.75, horizontal
    // 0.25 or 0.75 of the canvas.
    const auto fraction = [&](qsizetype at) {
        // Path coordinates are signed fixed point with 24 fraction bits, so 0x00400000 is 0.25.
        // The cast to a signed type keeps points above or left of the canvas negative.
        return double(qint32(qFromBigEndian<quint32>(vmsk.constData() + at))) / 16777216.0;
    };
    int knots = 0;
    // Starts after the two fill rule records checked above.
    for (qsizetype at = 8 + 26 * 2; at + 26 <= vmsk.size(); at += 26) {
        const quint16 selector = qFromBigEndian<quint16>(vmsk.constData() + at);
        // Selectors 1 and 2 are the knots of a closed path. Others, such as the record stating the
        // subpath's length, hold no points.
        if (selector != 1 && selector != 2)
            continue;
        ++knots;
        // After the two-byte selector come three points of eight bytes: incoming handle, anchor,
        // outgoing handle. Each stores its vertical part first, so the anchor is at 8 and 12.
        const double vertical = fraction(at + 2 + 8);
        const double horizontal = fraction(at + 2 + 12);
        EXPECT_TRUE(std::abs(vertical - 0.25) < 1e-6 || std::abs(vertical - 0.75) < 1e-6) << vertical;
        EXPECT_TRUE(std::abs(horizontal - 0.25) < 1e-6 || std::abs(horizontal - 0.75) < 1e-6) << horizontal;
    }
    EXPECT_GE(knots, 4);
}

// A shape drawn from its outline and fill says its pixels are irrelevant
// (bits 3 and 4), so readers list it as a shape; a layer whose look its
// pixels hold does not. The initial fill rule says where the path starts.
TEST(PSDWriterLayout, ShapesDrawnFromTheirOutlineSayTheirPixelsAreIrrelevant)
{
    ImageEditorShapeContent filled;
    filled.kind = ImageEditorShapeKind::rectangle;
    filled.fillColor = RGBAColor{1, 0, 0, 1};
    ImageEditorShapeContent halfFilled = filled;
    // With partial fill opacity the look is carried by the pixels, so the table below expects
    // neither a vector mask nor the flags for irrelevant pixels.
    halfFilled.fillOpacity = 0.5;
    ImageEditorShapeContent inverted;
    inverted.pathAnchors = {{QPointF(2, 2), {}, {}}, {QPointF(8, 2), {}, {}}, {QPointF(8, 8), {}, {}}};
    inverted.isPathClosed = true;
    inverted.pathStartsWithAllPixels = true;
    // A vector mask starting with all pixels cuts its path out of them.
    ImageEditorLayer masked = solidLayer(QStringLiteral("masked"), QRectF(0, 0, 10, 10));
    masked.vectorMask = inverted;
    ImageEditorLayer hidden = ImageEditorLayer::shape(QStringLiteral("hidden"), filled, QRectF(0, 0, 10, 10));
    hidden.isVisible = false;
    struct Case {
        const char* what;
        ImageEditorLayer layer;
        quint8 flags;
        // Empty means that the record must have no vector mask block at all.
        std::optional<quint16> initialFill;
    };
    // 0x18 is bits 3 and 4; a hidden layer adds 2 and gives 0x1a.
    const Case cases[] = {
        {"a filled rectangle", ImageEditorLayer::shape(QStringLiteral("s"), filled, QRectF(0, 0, 10, 10)), 0x18, 0},
        {"a hidden one", hidden, 0x1a, 0},
        {"a half filled rectangle, its pixels alone",
         ImageEditorLayer::shape(QStringLiteral("s"), halfFilled, QRectF(0, 0, 10, 10)), 0x00, std::nullopt},
        {"pixels under a vector mask", masked, 0x00, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ImageEditorDocument document = canvas(QSizeF(10, 10));
        document.layers = {c.layer};
        const auto bytes = ImageEditorPSDCodec::write(document);
        ASSERT_TRUE(bytes);
        const WrittenLayoutFile file = parse(*bytes);
        ASSERT_EQ(file.records.size(), 1u);
        EXPECT_EQ(file.records[0].flags, c.flags);
        const auto vmsk = file.records[0].blocks.find("vmsk");
        // Presence is asserted before the iterator is used, as it may be dereferenced only if the
        // block was found.
        ASSERT_EQ(vmsk != file.records[0].blocks.end(), c.initialFill.has_value());
        if (c.initialFill) {
            // The initial fill rule is the second path record. Its value follows the two-byte
            // selector, hence 28 rather than 26 in the next check.
            EXPECT_EQ(vmsk->second.mid(8 + 26, 2).toHex(), QByteArray("0008"));
            EXPECT_EQ(qFromBigEndian<quint16>(vmsk->second.constData() + 8 + 28), *c.initialFill);
        }
    }
}

TEST(PSDWriterLayout, ChannelsArePackBitsOrZipAndTheLayerSectionKeepsFourByteSteps)
{
    // Odd sizes, a one-pixel layer and a name whose record length is odd:
    // every layer channel is PackBits or, where shorter, zip, the composite
    // is PackBits, and the padding keeps both lengths multiples of 4.
    for (const QSizeF size : {QSizeF(7, 5), QSizeF(1, 1), QSizeF(33, 3)}) {
        ImageEditorDocument document = canvas(size);
        ImageEditorLayer masked = solidLayer(QStringLiteral("m"), {0, 0, 1, 1});
        QImage maskBitmap(1, 1, QImage::Format_RGBA8888_Premultiplied);
        maskBitmap.fill(Qt::white);
        masked.setMask(PlatformImage(maskBitmap));
        document.layers = {solidLayer(QStringLiteral("abcde"), QRectF(QPointF(0, 0), size)), masked};
        const auto bytes = ImageEditorPSDCodec::write(document);
        ASSERT_TRUE(bytes);
        const WrittenLayoutFile file = parse(*bytes);
        SCOPED_TRACE(size.width());
        // Four channels for the full layer and five for the masked one, whose mask is a channel
        // too.
        ASSERT_EQ(file.channelCodes.size(), 9u);
        // 1 is PackBits, 2 zip and 3 zip with prediction. 0 would be raw data, and 0xffff a
        // channel with no code.
        for (const quint16 code : file.channelCodes)
            EXPECT_TRUE(code >= 1 && code <= 3) << code;
        EXPECT_EQ(file.compositeCode, 1);
        EXPECT_EQ(file.layerInfoLength % 4, 0u);
        EXPECT_EQ(file.sectionLength % 4, 0u);
    }
}

TEST(PSDWriterLayout, StrokesAreStrokeStyleDescriptorsWithTheColourInASolidColourLayer)
{
    ImageEditorDocument document = canvas(QSizeF(40, 40));
    ImageEditorShapeContent shape;
    shape.kind = ImageEditorShapeKind::rectangle;
    shape.fillColor = RGBAColor{1, 1, 0, 1};
    shape.strokeColor = RGBAColor{0, 0, 1, 1};
    shape.strokeOpacity = 1;
    shape.strokeWidth = 2;
    document.layers = {ImageEditorLayer::shape(QStringLiteral("box"), shape, QRectF(4, 4, 20, 10))};
    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const WrittenLayoutFile file = parse(*bytes);
    ASSERT_EQ(file.records.size(), 1u);
    const QByteArray vstk = file.records[0].blocks.at("vstk");
    // Version 16, an empty name, then the class ID with its length.
    EXPECT_EQ(vstk.mid(8, 15), QByteArray("\0\0\0\x0bstrokeStyle", 15));
    // The checks that follow count from here. The key is 18 characters long, the type tag after it
    // 4, and the object's empty name another 4 for its zero length.
    const qsizetype content = vstk.indexOf("strokeStyleContent");
    ASSERT_GE(content, 0);
    EXPECT_EQ(vstk.mid(content + 18, 4), QByteArray("Objc"));
    EXPECT_EQ(vstk.mid(content + 22 + 4, 19), QByteArray("\0\0\0\x0fsolidColorLayer", 19))
        << "an object with an empty name and the solid colour layer class";
    EXPECT_GT(vstk.indexOf("RGBC"), content) << "the colour inside it";
}

TEST(PSDWriterLayout, TextPastTheCanvasKeepsItsWholeFrame)
{
    ImageEditorDocument document = canvas(QSizeF(40, 20));
    ImageEditorTextContent text;
    text.text = QStringLiteral("A long line of text");
    text.fontSize = 12;
    ImageEditorLayer title = ImageEditorLayer::textLayer(QStringLiteral("Title"), text, QSizeF(76, 16));
    title.frame = QRectF(10, 2, 76, 16);
    document.layers = {title};
    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    const WrittenLayoutFile file = parse(*bytes);
    ASSERT_EQ(file.records.size(), 1u);
    // The right edge is 10 + 76 = 86 although the canvas ends at 40. Unlike the bitmap layer
    // tested above, a text layer is not cropped.
    EXPECT_EQ(std::tuple(file.records[0].top, file.records[0].left, file.records[0].bottom, file.records[0].right),
              std::tuple(2, 10, 18, 86));
    // The bounds at the block's end: left, top, right, bottom as integers,
    // the text block's: the line, which point text never wraps, whole, and
    // the frame's height less the padding after the block, or the line's
    // where that is less: point text is not cut below either. They follow
    // the warp descriptor, whose last item is its rotation.
    const QByteArray type = file.records[0].blocks.at("TySh");
    // The search for the value starts at warpRotate, as the same four letters could stand earlier
    // in the block. Adding 4 steps over them to the first of the bounds.
    const qsizetype warpEnd = type.indexOf("Hrzn", type.indexOf("warpRotate")) + 4;
    const int lineWidth = int(std::ceil(AttributedString(text.text, text.attributes()).size().width()));
    QByteArray bounds;
    const int lineHeight = int(text.measuredSize().height() - 2 * ImageEditorTextContent::layerPadding);
    for (const int side : {0, 0, lineWidth, std::max(12, lineHeight)})
        PSDByteWriting::appendInt32(bounds, side);
    EXPECT_EQ(type.mid(warpEnd, 16).toHex(), bounds.toHex());
    // The four bounds take 16 bytes, so 17 leaves room for the one byte that makes the block's
    // length even.
    EXPECT_LE(type.size() - warpEnd, 17) << "at most a pad byte after them";
}

// A layer's own mask is written as it is, with its density and feather
// for readers to apply. Where the plane also holds baked effects, or the
// mask only in part (cut to the canvas, so a reader would feather another
// edge), they are drawn into the plane and none are stated: a reader would
// apply them a second time.
TEST(PSDWriterLayout, MaskDensityAndFeatherRideInTheMaskDataWhereThePlaneIsTheMask)
{
    ImageEditorDocument document = canvas(QSizeF(8, 8));
    QImage maskBitmap(8, 8, QImage::Format_RGBA8888_Premultiplied);
    maskBitmap.fill(Qt::white);
    // In the flags byte 0x10 says that parameters follow. The byte after it names them: 1 for
    // density, stored as one byte (0.5 becomes 0x80), and 2 for feather, stored as a big-endian
    // double (2.5 is 40 04 and six zeros).
    const QByteArray none("\x01\0\0", 3);
    const QByteArray halfDensity("\x11\x01\x80", 3);
    const QByteArray feather("\x11\x02"
                             "\x40\x04\0\0\0\0\0\0"
                             "\0",
                             11);
    struct Case {
        const char* what;
        QRectF frame;
        bool stroked;
        double density;
        double feather;
        QByteArray tail; // the bytes after the rectangle and colour
    };
    // The frames at x = -4 lose their left half to the canvas. Density scales each mask value by
    // itself, so it can still be stated; feather depends on neighbouring pixels and is drawn in.
    // With a stroke both are drawn in.
    const Case cases[] = {
        {"plain", {0, 0, 8, 8}, false, 1, 0, none},
        {"density", {0, 0, 8, 8}, false, 0.5, 0, halfDensity},
        {"feather", {0, 0, 8, 8}, false, 1, 2.5, feather},
        {"density past the canvas", {-4, 0, 8, 8}, false, 0.5, 0, halfDensity},
        {"feather past the canvas", {-4, 0, 8, 8}, false, 1, 2.5, none},
        {"stroked, density", {0, 0, 8, 8}, true, 0.5, 0, none},
        {"stroked, feather", {0, 0, 8, 8}, true, 1, 2.5, none},
    };
    for (const Case& c : cases) {
        ImageEditorLayer layer = solidLayer(QStringLiteral("m"), c.frame);
        layer.setMask(PlatformImage(maskBitmap));
        layer.maskDensity = c.density;
        layer.maskFeather = c.feather;
        if (c.stroked) {
            ImageEditorLayerStyle& style = layer.style.edit();
            style.strokeEnabled = true;
            style.strokeWidth = 2;
        }
        document.layers = {layer};
        const auto bytes = ImageEditorPSDCodec::write(document);
        ASSERT_TRUE(bytes);
        const WrittenLayoutFile file = parse(*bytes);
        ASSERT_EQ(file.records.size(), 1u);
        // The first 17 bytes are the rectangle's four integers and the default colour. The tails
        // bring the data to 20 or 28 bytes, both multiples of 4.
        EXPECT_EQ(file.records[0].maskData.mid(17).toHex(' '), c.tail.toHex(' ')) << c.what;
        EXPECT_EQ(file.records[0].maskData.size() % 4, 0) << c.what;
    }
}

TEST(PSDWriterLayout, SavedPathsKeepTheirIndexAndOpenness)
{
    ImageEditorDocument document = canvas(QSizeF(200, 100));
    const auto path = [](const QString& name, bool closed, std::vector<QPointF> points) {
        ImageEditorSavedPath saved;
        saved.name = name;
        saved.isClosed = closed;
        std::vector<ImageEditorPathAnchor> anchors;
        for (QPointF point : points)
            anchors.push_back({point, std::nullopt, std::nullopt});
        saved.subpaths = {anchors};
        return saved;
    };
    // The position in this list sets the resource ID, counting from 2000. The second path, whose
    // name is blank, is not written, yet "Line" keeps 2002 and does not move down to 2001.
    document.savedPaths = {path(QStringLiteral("Triangle"), true, {{50, 25}, {100, 25}, {75, 75}}),
                           path(QStringLiteral("   "), true, {{0, 0}, {1, 1}, {2, 2}}),
                           path(QStringLiteral("Line"), false, {{0, 0}, {200, 100}})};
    const auto bytes = ImageEditorPSDCodec::write(document);
    ASSERT_TRUE(bytes);
    std::map<quint16, Resource> resources;
    // Iterating over a member of the returned temporary is sound: the range binding keeps the
    // whole parsed file alive until the loop ends.
    for (const Resource& resource : parse(*bytes).resources)
        resources[resource.id] = resource;
    EXPECT_FALSE(resources.contains(2001)) << "a path that fits to nothing leaves its ID free";
    ASSERT_TRUE(resources.contains(2000));
    ASSERT_TRUE(resources.contains(2002));
    const QByteArray triangle = resources.at(2000).data;
    EXPECT_EQ(resources.at(2000).name, QByteArray("Triangle"));
    // Four records of 26 bytes: one stating the subpath's length and one for each of the three
    // knots. Unlike a vector mask block, the data starts with the subpath directly.
    ASSERT_EQ(triangle.size(), 104);
    // Selector 0, a closed subpath, then its count of three knots.
    EXPECT_EQ(triangle.left(4).toHex(), QByteArray("00000003"));
    EXPECT_EQ(triangle.mid(26, 2).toHex(), QByteArray("0001"));
    // The anchor (50, 25) of a 200 × 100 canvas: 0.25 both ways.
    EXPECT_EQ(triangle.mid(26 + 2 + 8, 8).toHex(), QByteArray("0040000000400000"));
    EXPECT_EQ(triangle.mid(52, 2).toHex(), QByteArray("0002"));
    const QByteArray line = resources.at(2002).data;
    // An open subpath uses selectors 3, 4 and 5 where a closed one uses 0, 1 and 2; here 3 is
    // followed by the count of two knots.
    EXPECT_EQ(line.left(4).toHex(), QByteArray("00030002"));
    EXPECT_EQ(line.mid(26, 2).toHex(), QByteArray("0004"));
    EXPECT_EQ(line.mid(52, 2).toHex(), QByteArray("0005"));
}

TEST(PSDPixelCapture, PlanesAreStraightTopRowFirst)
{
    QImage bitmap(2, 2, QImage::Format_RGBA8888_Premultiplied);
    uchar* top = bitmap.scanLine(0);
    // Premultiplied bytes written directly: red 128 at alpha 128 is full red, 128 × 255 / 128 =
    // 255. The second pixel has colour but no alpha, and that colour must not reach the planes.
    const uchar topRow[] = {128, 0, 0, 128, 9, 9, 9, 0};
    std::copy(std::begin(topRow), std::end(topRow), top);
    bitmap.setPixelColor(0, 1, QColor(1, 2, 3));
    bitmap.setPixelColor(1, 1, QColor(4, 5, 6));
    const auto planes = ImageEditorPSDCodec::straightPlanes(bitmap, 2, 2);
    ASSERT_TRUE(planes);
    EXPECT_EQ(planes->red.toHex(' '), QByteArray("ff 00 01 04")) << "un-premultiplied; clear pixels are 0";
    EXPECT_EQ(planes->alpha.toHex(' '), QByteArray("80 00 ff ff"));
    // The stated size has to be the bitmap's own, so asking for three columns of a two-column
    // image gives no planes.
    EXPECT_FALSE(ImageEditorPSDCodec::straightPlanes(bitmap, 3, 2));
}

// Both the layers' planes and the merged image's follow their formulas over
// rows of every length about the sixteen pixels taken at once, with runs of
// sixteen opaque, clear and mixed pixels starting anywhere in a row, and
// colour above alpha (which the straight planes clamp).
TEST(PSDPixelCapture, PlanesFollowTheirFormulasOverEveryRowLength)
{
    // A fixed seed, so a failure comes back with the same pixels.
    std::mt19937 random(29);
    for (const int width : {1, 15, 16, 17, 31, 33, 64, 101}) {
        QImage bitmap(width, 6, QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < bitmap.height(); ++y) {
            uchar* row = bitmap.scanLine(y);
            for (int x = 0; x < width; ++x) {
                // Runs of 16 opaque, clear and mixed pixels, starting five pixels earlier on each
                // row. Row 0 turns clear at x = 16, row 1 at x = 11, so the changes fall at
                // different places within a group of sixteen.
                const int run = (x + 5 * y) / 16 % 3;
                const uchar a = run == 0 ? 255 : run == 1 ? 0 : uchar(random());
                // Clear pixels are zero on odd rows and keep random colour on even ones. Mixed
                // pixels draw colour and alpha independently, which is how colour above alpha
                // comes about.
                for (int c = 0; c < 3; ++c)
                    row[4 * x + c] = a == 0 && y % 2 ? 0 : uchar(random());
                row[4 * x + 3] = a;
            }
        }
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("l"), QSizeF(width, 6));
        layer.image = PlatformImage(bitmap);
        ImageEditorDocument document;
        document.canvasSize = QSizeF(width, 6);
        document.layers = {layer};
        const auto straight = ImageEditorPSDCodec::straightPlanes(bitmap, width, 6);
        const auto matted = ImageEditorPSDCodec::compositePlanes(document, QSize(width, 6));
        ASSERT_TRUE(straight && matted) << width;
        // The expected merged planes come from the compositor's own rendering of the same
        // document, so this compares the conversion alone.
        const QImage composite = renderedImage(document).bitmap.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        for (int y = 0; y < 6; ++y) {
            const uchar* pixel = bitmap.constScanLine(y);
            const uchar* shown = composite.constScanLine(y);
            for (int x = 0; x < width; ++x, pixel += 4, shown += 4) {
                // The planes are packed row after row without gaps, while the images are read
                // through their scan lines.
                const qsizetype i = qsizetype(y) * width + x;
                const unsigned a = pixel[3];
                const QByteArray* planes[] = {&straight->red, &straight->green, &straight->blue};
                const QByteArray* mattedPlanes[] = {&matted->red, &matted->green, &matted->blue};
                for (int c = 0; c < 3; ++c) {
                    // Un-premultiplies with rounding: 50 at alpha 128 gives (12750 + 64) / 128 =
                    // 100. 200 at alpha 128 would give 398 and is clamped to 255.
                    const unsigned expected = a == 0     ? 0
                                              : a == 255 ? pixel[c]
                                                         : std::min(255u, (pixel[c] * 255u + a / 2) / a);
                    ASSERT_EQ(uchar(planes[c]->at(i)), expected) << width << " at " << x << "," << y << " c" << c;
                    // The merged colours are laid over white: 100 at alpha 128 becomes 100 + 127 =
                    // 227, and a clear pixel becomes 255.
                    ASSERT_EQ(uchar(mattedPlanes[c]->at(i)), std::min(255u, shown[c] + 255u - shown[3]))
                        << width << " at " << x << "," << y << " c" << c;
                }
                ASSERT_EQ(uchar(straight->alpha.at(i)), a);
                ASSERT_EQ(uchar(matted->alpha.at(i)), shown[3]);
            }
        }
    }
}

// In the test's own process: each outcome its exit code.
[[noreturn]] void writeManyLayersBesideTheWindowsShare()
{
    // Many small layers, whose planes and records together take a few MB.
    QImage background(256, 256, workingFormat);
    background.fill(Qt::white);
    ImageEditorDocument document = ImageEditorDocument::make(QStringLiteral("Many"), PlatformImage(background));
    for (int i = 0; i < 600; ++i) {
        QImage pixels(16, 16, workingFormat);
        pixels.fill(QColor::fromHsv((i * 37) % 360, 200, 220));
        ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Layer %1").arg(i), QSizeF(16, 16));
        layer.image = PlatformImage(pixels);
        // Positions reach at most 239, so a 16-pixel layer ends by 255 and stays whole on the
        // 256-pixel canvas.
        layer.frame = QRectF((i * 7) % 240, (i * 13) % 240, 16, 16);
        document.layers.push_back(std::move(layer));
    }
    // Once with room, so that the helper threads and their heaps are made.
    if (!ImageEditorPSDCodec::write(document))
        std::_Exit(3);
    // The result is dropped because the helper ends the process, and its exit code is what the
    // test sees.
    test::exitRefusedBesideTheWindowsShare([&] { (void)ImageEditorPSDCodec::write(document); });
}

// A save made on a worker leaves the window its share: the planes and
// records of many small layers took the memory a little at a time, and the
// window's next paint, refused, ended the program.
TEST(PSDWriterLayout, ManyLayersAreRefusedBeforeTheyTakeTheWindowsShare)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    // Runs the test's binary afresh for the child instead of only forking, so the child does not
    // inherit a process whose other threads are gone.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(writeManyLayersBesideTheWindowsShare(), testing::ExitedWithCode(0), "");
}

// In a process of its own: a save of a 4200 x 4000 canvas with the address
// space capped at what the process holds and `spareMegabytes` more. It is the
// file, or the shortage thrown for the caller to report as one, never that
// the image could not be encoded.
[[noreturn]] void writeLargeCanvasUnderACap(rlim_t spareMegabytes)
{
    // A save that hangs is ended by the signal, which the test sees as a failure since the child
    // did not exit with 0.
    alarm(60);
    // Large blocks mapped and unmapped as they come and go: freed ones kept
    // in the heap would give the save the room the cap takes away.
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    // The layers' planes are small; the composite's are the canvas's.
    QImage corner(64, 64, workingFormat);
    corner.fill(QColor(40, 90, 200, 160));
    ImageEditorDocument document = ImageEditorDocument::make(QStringLiteral("Large"), PlatformImage(corner));
    // Enlarged after the document is made, so the layer stays 64 × 64 while the composite needs
    // 4200 × 4000 × 4 bytes, about 67 MB.
    document.canvasSize = QSizeF(4200, 4000);
    // Stays empty if the save throws, which keeps a shortage apart from an error the codec
    // returned.
    std::optional<std::expected<QByteArray, ImageEditorPSDCodecError>> data;
    rlimit uncapped{};
    // The cap is set after the document is built, so that only the save runs short.
    if (getrlimit(RLIMIT_AS, &uncapped) != 0 || !test::capAddressSpace(spareMegabytes << 20))
        std::_Exit(10);
    try {
        data = ImageEditorPSDCodec::write(document);
    } catch (const std::bad_alloc&) {}
    // The old limit is put back before the result is judged, so the steps after the save do not
    // run under the cap.
    if (setrlimit(RLIMIT_AS, &uncapped) != 0)
        std::_Exit(11);
    // Reads as (!data || *data) ? 0 : 2. Exit code 0 covers a thrown shortage and a written file;
    // 2 means that the codec returned an error instead.
    std::_Exit(!data || *data ? 0 : 2);
}

TEST(PSDWriterLayout, ASaveShortOfMemoryThrowsTheShortage)
{
    if (!test::addressSpaceCapShowsAnything)
        GTEST_SKIP() << "the address space cannot be capped under AddressSanitizer";
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The composite is 67 MB, its planes as much again.
    for (rlim_t spare = 0; spare <= 960; spare += 32) {
        // Each step is a child process of its own, 31 in all. Moving the cap by 32 MB at a time
        // makes memory run out at different points of the save, and the trace names the step that
        // failed.
        SCOPED_TRACE(testing::Message() << spare << " MB to spare");
        EXPECT_EXIT(writeLargeCanvasUnderACap(spare), testing::ExitedWithCode(0), "");
    }
}

} // namespace
} // namespace nilt
