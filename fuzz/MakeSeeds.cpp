// Writes the seed inputs of every fuzz target into a corpus folder (one
// subfolder per target), made with our own writers where we have one
// (projects, layer records, images, the single-instance message) and built
// byte by byte where we only read the format. Not part of the build; run
// `ninja fuzz_make_seeds && build/release/fuzz/fuzz_make_seeds fuzz/corpus`
// after changing it, and commit what it writes.

#include "FuzzSupport.h"

#include "app/NiltSingleInstance.h"
#include "document/ImageEditorDocument.h"
#include "document/ImageEditorGuide.h"
#include "document/ImageEditorLayer.h"
#include "document/ImageEditorSelection.h"
#include "formats/project/ImageEditorProjectDocument.h"
#include "formats/project/ImageEditorProjectDocumentWriting.h"
#include "formats/project/ImageEditorProjectLayer.h"
#include "layers/NiltLayerClipboardArchive.h"
#include "platform/ImageCodecs.h"
#include "platform/PlatformImage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <utility>
#include <vector>

namespace nilt {
namespace {

// Shared by all the writers through write(). main sets it before the first of them runs; a default
// QDir would mean the current directory.
QDir corpusRoot;

// Stores one seed as corpusRoot/target/name, replacing a file of that name. A failed open or a
// short write ends the process with status 1, and seeds stored before it stay on disk. Nothing
// here deletes files, so a renamed seed leaves its old file behind.
void write(const char* target, const char* name, const QByteArray& bytes)
{
    // The result can be ignored: if the folder is missing, the open below fails and reports it.
    corpusRoot.mkpath(QString::fromLatin1(target));
    QFile file(corpusRoot.filePath(QStringLiteral("%1/%2").arg(QLatin1String(target), QLatin1String(name))));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s/%s\n", target, name);
        std::exit(1);
    }
}

// Takes the result by value so that its content can be moved out to the caller. It only fits
// errors that are a QString; the project and layer records have error types of their own, so their
// callers test them by hand.
template <typename T>
T checked(std::expected<T, QString> value, const char* what)
{
    if (!value) {
        std::fprintf(stderr, "%s: %s\n", what, qPrintable(value.error()));
        std::exit(1);
    }
    return std::move(*value);
}

// A 3 × 2 working bitmap with opaque, translucent and clear pixels.
QImage sampleBitmap(bool opaque)
{
    // The format has straight alpha, so the bytes below are plain colour values; toWorkingFormat
    // converts them only at the end.
    QImage image(3, 2, QImage::Format_RGBA8888);
    const uchar pixels[] = {255, 0,   0,   255, 0,  255, 0,  255, 0, 0, 255, 255,
                            255, 255, 255, 128, 20, 40,  60, 64,  0, 0, 0,   0};
    // Each row is 3 pixels of 4 bytes, 12 in all. Going through scanLine leaves the distance
    // between rows to QImage.
    for (int y = 0; y < 2; ++y)
        std::copy_n(pixels + y * 12, 12, image.scanLine(y));
    // Only the alpha byte, the fourth of each pixel, changes. The clear pixel 0, 0, 0, 0 thus
    // becomes solid black, and the half-transparent white one solid white.
    if (opaque) {
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x)
                image.scanLine(y)[x * 4 + 3] = 255;
        }
    }
    return toWorkingFormat(image);
}

// --- images -------------------------------------------------------------------

void writeImages()
{
    // One image to encode. The name is also the file name under which the seed is stored, the same
    // in both image targets.
    struct Seed {
        const char* name;
        ImageFileFormat format;
        double quality;
        bool opaque;
    };
    // JPEG gets the opaque bitmap because it cannot hold alpha. The two WebP rows differ only in
    // quality, where 1 asks for the lossless form.
    const Seed seeds[] = {
        {"translucent.png", ImageFileFormat::png, ImageCodecs::defaultQuality, false},
        {"opaque.png", ImageFileFormat::png, ImageCodecs::defaultQuality, true},
        {"opaque.jpg", ImageFileFormat::jpeg, ImageCodecs::defaultQuality, true},
        {"translucent.tiff", ImageFileFormat::tiff, ImageCodecs::defaultQuality, false},
        {"lossy.webp", ImageFileFormat::webp, ImageCodecs::defaultQuality, false},
        {"lossless.webp", ImageFileFormat::webp, 1, false},
        {"translucent.heic", ImageFileFormat::heic, 0.5, false},
    };
    for (const Seed& seed : seeds) {
        // An encoder missing on this machine only skips its seed, and a file stored by an earlier
        // run stays as it was. An encoder that is there but fails stops the run below.
        if (!ImageCodecs::canEncode(seed.format)) {
            std::fprintf(stderr, "no encoder for %s here; seed skipped\n", seed.name);
            continue;
        }
        const auto bytes = ImageCodecs::encode(sampleBitmap(seed.opaque), seed.format, seed.quality);
        if (!bytes) {
            std::fprintf(stderr, "%s: %s\n", seed.name, qPrintable(bytes.error().description));
            std::exit(1);
        }
        write("image_codecs", seed.name, *bytes);
        write("image_file_integrity", seed.name, *bytes);
        // A chunk after the pixel data sends the PNG reader down its libpng
        // road instead of the whole-buffer one.
        if (seed.format == ImageFileFormat::png && !seed.opaque) {
            // The chunk's four type letters and 7 bytes of data, 11 in all. They are kept apart
            // from the length because the checksum covers exactly this part.
            const QByteArray body = QByteArray("tIME\x07\xea\x0c\x12\x05\x06\x07", 11);
            QByteArray chunk(4, '\0');
            // A PNG chunk's length counts its data only, without the type: 11 - 4 = 7.
            qToBigEndian<quint32>(quint32(body.size() - 4), chunk.data());
            chunk += body + QByteArray(4, '\0');
            // Fills the four zero bytes just appended. The chunk is 4 + 11 + 4 = 19 bytes long, so
            // the checksum lands at offset 15.
            qToBigEndian<quint32>(
                quint32(crc32(0, reinterpret_cast<const Bytef*>(body.constData()), uInt(body.size()))),
                chunk.data() + chunk.size() - 4);
            // The last 12 bytes of a PNG are its empty end chunk: length, type and checksum of 4
            // bytes each. The new chunk must go in front of it, since nothing may follow the end
            // chunk.
            write("image_codecs", "chunk-after-data.png", bytes->left(bytes->size() - 12) + chunk + bytes->right(12));
        }
    }
}

// --- projects and layer records -----------------------------------------------

QByteArray projectBytes(const ImageEditorDocument& document)
{
    // Builds the record with fixed editor settings, so the seeds differ only in their documents. A
    // document that cannot be turned into a record ends the run.
    auto project = makeProjectDocument(
        document, NiltComponentTheme::native, std::nullopt, {}, ImageEditorColorSamplerReadoutMode::rgb,
        ImageEditorColorSamplerSampleSize::threeByThree, ImageEditorColorSamplerSource::composite, false);
    if (!project) {
        std::fprintf(stderr, "project: %s\n", qPrintable(project.error().errorDescription()));
        std::exit(1);
    }
    // Compact: every layer record carries all its settings, and the
    // fuzzer's mutations are wasted on indentation.
    const QByteArray pretty = checked(project->encodedData(), "project encoding");
    // The text is parsed and written again only to drop the whitespace; the values stay as the
    // project writer gave them.
    return QJsonDocument::fromJson(pretty).toJson(QJsonDocument::Compact);
}

// Turns a layer into the same record that a project holds for it, which is what the clipboard
// seeds are made of. A failure ends the run, so the result is always a usable record.
ImageEditorProjectLayer layerRecord(const ImageEditorLayer& layer)
{
    auto record = makeProjectLayer(layer);
    if (!record) {
        std::fprintf(stderr, "layer: %s\n", qPrintable(record.error().errorDescription()));
        std::exit(1);
    }
    return *record;
}

// The bitmap and the mask are both 3 × 2, so they match pixel for pixel. Callers may still change
// the returned layer, as writeProjects does when it puts one in a group.
ImageEditorLayer maskedPixelLayer(QSizeF size)
{
    ImageEditorLayer layer = ImageEditorLayer::make(QStringLiteral("Masked"), size);
    layer.image = PlatformImage(sampleBitmap(false));
    QImage mask(3, 2, QImage::Format_RGBA8888_Premultiplied);
    mask.fill(Qt::white);
    // One black corner in a white mask makes it uneven, so a mask that is lost or flipped can be
    // told from this one.
    mask.setPixelColor(0, 0, Qt::black);
    layer.setMask(PlatformImage(mask));
    layer.opacity = 0.5;
    layer.blendMode = ImageEditorBlendMode::multiply;
    return layer;
}

// Making a text layer measures fonts, so the GUI application must be running by then; main starts
// it before any writer.
ImageEditorLayer textLayer(QSizeF size)
{
    ImageEditorTextContent text;
    text.text = QStringLiteral("Hi");
    text.fontSize = 12;
    return ImageEditorLayer::textLayer(QStringLiteral("Text"), text, size);
}

// The frame is the whole 3 × 2 canvas, given here by hand and not through a size argument as for
// the other layers.
ImageEditorLayer shapeLayer()
{
    ImageEditorShapeContent shape;
    shape.kind = ImageEditorShapeKind::ellipse;
    shape.strokeOpacity = 1;
    shape.strokeWidth = 2;
    return ImageEditorLayer::shape(QStringLiteral("Shape"), shape, QRectF(0, 0, 3, 2));
}

void writeProjects()
{
    // Equal to the size of sampleBitmap, so the layers made with it cover the canvas.
    const QSizeF size(3, 2);
    write("project_file", "starter.niltproject",
          projectBytes(ImageEditorDocument::make(QStringLiteral("seed"), PlatformImage(sampleBitmap(true)))));

    // Vector kinds, a guide and a selection.
    ImageEditorDocument vector = ImageEditorDocument::make(QStringLiteral("vector"), PlatformImage(sampleBitmap(true)));
    // This replaces whatever layers make() put in, so an id selected before would point at a layer
    // that is gone. The selection is therefore set again right after.
    vector.layers = {textLayer(size), shapeLayer()};
    // The single selected id and the set of ids are kept in step: both name the shape, the last
    // layer.
    vector.selectedLayerID = vector.layers.back().id;
    vector.selectedLayerIDs = {vector.layers.back().id};
    // Halfway across a canvas 3 wide, so the position is not a whole number and must survive as a
    // fraction.
    vector.guides = {ImageEditorGuide{.orientation = ImageEditorGuideOrientation::vertical, .position = 1.5}};
    vector.selection = ImageEditorSelection::fromRect(QRectF(0, 0, 2, 1));
    write("project_file", "vector.niltproject", projectBytes(vector));

    // A group holding a masked layer, an adjustment layer and a smart object
    // whose image is stored once as a shared source.
    ImageEditorDocument grouped =
        ImageEditorDocument::make(QStringLiteral("grouped"), PlatformImage(sampleBitmap(true)));
    // A group does not contain its members. They lie beside it in the same flat list and name it
    // through groupID, which is why its id is needed below.
    ImageEditorLayer group = ImageEditorLayer::group(QStringLiteral("Group"), size);
    ImageEditorLayer masked = maskedPixelLayer(size);
    masked.groupID = group.id;
    ImageEditorLayer adjustment = ImageEditorLayer::adjustmentLayer(
        QStringLiteral("Levels"), ImageEditorAdjustment::brightness, ImageEditorAdjustmentSettings(), size, 0.25);
    adjustment.groupID = group.id;
    ImageEditorLayer smart = ImageEditorLayer::smartObjectLayer(
        QStringLiteral("Smart"), PlatformImage(sampleBitmap(false)), QStringLiteral("placed.png"));
    // The copy carries the same placed image as the first smart object, which gives the project a
    // source used by two layers.
    ImageEditorLayer smartCopy = smart;
    // Copying a layer copies its id too. Without a new one, two layers in the document would
    // answer to the same id.
    smartCopy.id = QUuid::createUuid();
    grouped.layers = {group, masked, adjustment, smart, smartCopy};
    grouped.selectedLayerID = masked.id;
    grouped.selectedLayerIDs = {masked.id};
    write("project_file", "grouped.niltproject", projectBytes(grouped));

    // The clipboard's layer records: one alone, and several as an array.
    write("clipboard_layer", "masked.json",
          QJsonDocument(toJson(layerRecord(maskedPixelLayer(size)))).toJson(QJsonDocument::Compact));
    write("clipboard_layer", "smart_object.json",
          QJsonDocument(toJson(layerRecord(smart))).toJson(QJsonDocument::Compact));
    // The group goes in without its members, so this array has a group record that no other record
    // refers to. The archive below is the one that holds them together.
    QJsonArray several;
    for (const ImageEditorLayer& layer : {textLayer(size), shapeLayer(), group})
        several.append(toJson(layerRecord(layer)));
    write("clipboard_layer", "several.json", QJsonDocument(several).toJson(QJsonDocument::Compact));
    // A whole archive: a group with its members and a smart object beside it.
    if (const std::optional<QByteArray> archive =
            NiltLayerClipboardArchive::write(grouped.layers, {group.id, smart.id}, masked.id))
        write("clipboard_layer", "archive.json", *archive);
}

// --- PSD ----------------------------------------------------------------------

class BigEndian {
public:
    // Returns the object itself, as the other writers do, so a file can be written as one chain in
    // the order of its bytes.
    BigEndian& u8(quint8 value)
    {
        bytes.append(char(value));
        return *this;
    }
    // High byte first; the casts drop the bits that do not fit. 0x1234 gives 0x12, then 0x34. u32
    // splits its value into halves in the same way and so keeps the order.
    BigEndian& u16(quint16 value) { return u8(quint8(value >> 8)).u8(quint8(value)); }
    BigEndian& u32(quint32 value) { return u16(quint16(value >> 16)).u16(quint16(value)); }
    // For text such as "8BPS": the view of a literal ends at its first NUL, so the terminator is
    // not written. Bytes that may be zero go through the list overload below.
    BigEndian& raw(QByteArrayView data)
    {
        bytes.append(data);
        return *this;
    }
    BigEndian& raw(std::initializer_list<quint8> data)
    {
        for (quint8 value : data)
            u8(value);
        return *this;
    }
    QByteArray bytes;
};

// Header, empty colour mode data, image resources and layer section.
BigEndian psdStart(quint16 version, quint16 channels, quint32 width, quint32 height, quint16 mode)
{
    // The caller adds the image data, starting with its 16-bit compression code. Note the order:
    // the parameters take width before height, while the file stores height first.
    BigEndian psd;
    psd.raw("8BPS").u16(version).raw({0, 0, 0, 0, 0, 0}).u16(channels).u32(height).u32(width).u16(8).u16(mode);
    psd.u32(0).u32(0);
    // The length of the layer section is 8 bytes wide in version 2 and 4 in version 1. With the
    // wrong width, all the image data after it would be read from a shifted place.
    if (version == 2)
        psd.u32(0).u32(0);
    else
        psd.u32(0);
    return psd;
}

// Used for both zip seeds, with all planes compressed as one stream.
QByteArray zlibCompressed(const QByteArray& data)
{
    // The worst-case size first; compress() then replaces length with the number of bytes it
    // really wrote, and the buffer is cut to that.
    uLongf length = compressBound(uLong(data.size()));
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    if (compress(reinterpret_cast<Bytef*>(out.data()), &length, reinterpret_cast<const Bytef*>(data.data()),
                 uLong(data.size()))
        != Z_OK)
        std::exit(1);
    out.resize(qsizetype(length));
    return out;
}

void writePSDs()
{
    // 3 × 2 RGB, raw planes.
    BigEndian raw = psdStart(1, 3, 3, 2, 3);
    // Compression code 0, then one list per plane: two rows of 3 bytes, with red, green and blue
    // in turn and not interleaved.
    raw.u16(0).raw({255, 0, 0, 10, 20, 30}).raw({0, 255, 0, 40, 50, 60}).raw({0, 0, 255, 70, 80, 90});
    write("psd", "rgb_raw.psd", raw.bytes);

    // 3 × 2 RGB with transparency, PackBits: a literal row and a run row per
    // plane, the row byte counts first.
    BigEndian packed = psdStart(1, 4, 3, 2, 3);
    packed.u16(1);
    // 4 planes of 2 rows make 8 counts. The first row of a plane takes 4 bytes and the second 2,
    // so the counts alternate and must change with the rows below.
    for (int i = 0; i < 4 * 2; ++i)
        packed.u16(i % 2 == 0 ? 4 : 2);
    // In the first row, 2 announces 2 + 1 = 3 literal bytes. In the second, 0xFE is -2 as a signed
    // byte and repeats the next byte 1 + 2 = 3 times. Both unpack to 3 pixels.
    for (quint8 plane = 0; plane < 4; ++plane)
        packed.raw({2, quint8(plane * 60), 128, 255}).raw({0xFE, quint8(255 - plane * 60)});
    write("psd", "rgba_packbits.psd", packed.bytes);

    // 3 × 2 grayscale, zip.
    BigEndian gray = psdStart(1, 1, 3, 2, 1);
    // The length 6 must be given because the first pixel is a zero byte, where a plain C string
    // would end.
    gray.u16(2).raw(zlibCompressed(QByteArray("\x00\x40\x80\xc0\xff\x10", 6)));
    write("psd", "gray_zip.psd", gray.bytes);

    // 3 × 2 RGB, zip with prediction (each byte the difference to its left).
    BigEndian predicted = psdStart(1, 3, 3, 2, 3);
    // 3 planes × 2 rows × 3 pixels make 18 bytes. Each is a difference of 16, so every row unpacks
    // to 16, 32, 48.
    predicted.u16(3).raw(zlibCompressed(QByteArray(18, '\x10')));
    write("psd", "rgb_zip_prediction.psd", predicted.bytes);

    // A large-document (PSB) grayscale file, PackBits with 4-byte counts.
    BigEndian psb = psdStart(2, 1, 3, 2, 1);
    // Both counts are 4: the literal header 2 and its 3 pixels. Version 2 needs them as u32, where
    // the version 1 seed above uses u16.
    psb.u16(1).u32(4).u32(4).raw({2, 1, 2, 3}).raw({2, 4, 5, 6});
    write("psd", "gray_psb_packbits.psd", psb.bytes);
}

// --- property lists and internet locations ------------------------------------

// A binary property list writer for the seeds: objects are appended in
// order and referred to by index; references are one byte.
class BinaryPropertyList {
public:
    // Returns the index by which arrays and dictionaries refer to the string. Text that is all
    // ASCII takes one byte a character; a single other character moves the whole string to UTF-16.
    int string(const QString& text)
    {
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            return add(marker(0x50, text.size()) + text.toLatin1());
        QByteArray utf16;
        for (QChar c : text)
            utf16.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
        // The count is in UTF-16 units, not bytes: "café" is marked with 4 and followed by 8
        // bytes.
        return add(marker(0x60, text.size()) + utf16);
    }
    int integer(qint64 value)
    {
        QByteArray bytes(9, 0);
        // The high nibble is the type, and the low one gives the size as a power of two: 2^3 = 8
        // bytes follow. real() and date() use the same 3 for their doubles.
        bytes[0] = char(0x13);
        qToBigEndian(value, bytes.data() + 1);
        return add(bytes);
    }
    int real(double value)
    {
        QByteArray bytes(9, 0);
        bytes[0] = char(0x23);
        qToBigEndian(value, bytes.data() + 1);
        return add(bytes);
    }
    int boolean(bool value) { return add(QByteArray(1, char(value ? 0x09 : 0x08))); }
    int date(double secondsSince2001)
    {
        QByteArray bytes(9, 0);
        bytes[0] = char(0x33);
        qToBigEndian(secondsSince2001, bytes.data() + 1);
        return add(bytes);
    }
    int data(const QByteArray& value) { return add(marker(0x40, value.size()) + value); }
    // The items are indexes returned by earlier calls. Each is cut to one byte, so a list must
    // stay within 256 objects.
    int array(const std::vector<int>& items)
    {
        QByteArray bytes = marker(0xA0, qsizetype(items.size()));
        for (int item : items)
            bytes.append(char(item));
        return add(bytes);
    }
    // Takes pairs of key and value index, but writes all the keys before all the values. The one
    // entry {0, 1} becomes 0xD1, 0x00, 0x01.
    int dictionary(const std::vector<std::pair<int, int>>& entries)
    {
        QByteArray bytes = marker(0xD0, qsizetype(entries.size()));
        for (const auto& entry : entries)
            bytes.append(char(entry.first));
        for (const auto& entry : entries)
            bytes.append(char(entry.second));
        return add(bytes);
    }

    // Lays out the header, the objects, the table of their offsets and the trailer. top is the
    // index of the outermost object. Offsets are 16 bits wide, so every object must start below
    // 65536.
    QByteArray encoded(int top) const
    {
        QByteArray out("bplist00");
        std::vector<quint16> offsets;
        for (const QByteArray& object : objects_) {
            // Taken before the object is appended, so it is where the object starts; the first one
            // starts at 8, right after the header.
            offsets.push_back(quint16(out.size()));
            out.append(object);
        }
        // Must be read here, between the last object and the first table entry.
        const quint64 tableOffset = quint64(out.size());
        for (quint16 offset : offsets)
            out.append(char(offset >> 8)).append(char(offset & 0xFF));
        // The two widths must match what was written: 2-byte offsets above and 1-byte references
        // in array() and dictionary(). The three 8-byte numbers fill the end of the trailer.
        QByteArray trailer(32, 0);
        trailer[6] = 2; // offset size
        trailer[7] = 1; // reference size
        qToBigEndian(quint64(objects_.size()), trailer.data() + 8);
        qToBigEndian(quint64(top), trailer.data() + 16);
        qToBigEndian(tableOffset, trailer.data() + 24);
        return out + trailer;
    }

private:
    // A type nibble and a count: in the low nibble below 15, else 0xF and an
    // integer object after it.
    static QByteArray marker(quint8 type, qsizetype count)
    {
        // A count of 3 with type 0x50 gives 0x53. 15 itself needs the long form, since a low
        // nibble of 0xF announces it: 20 becomes 0x5F, 0x11, 0x00, 0x14.
        if (count < 15)
            return QByteArray(1, char(type | count));
        QByteArray bytes(1, char(type | 0x0F));
        bytes.append(char(0x11)).append(char(count >> 8)).append(char(count & 0xFF));
        return bytes;
    }
    // Equal objects are not merged: each call takes a new index. An object is shared by using its
    // index twice.
    int add(const QByteArray& object)
    {
        objects_.push_back(object);
        return int(objects_.size()) - 1;
    }
    // The position in this list is the object's reference, so objects are only ever appended;
    // removing or moving one would break the indexes already handed out.
    std::vector<QByteArray> objects_;
};

// Its & needs escaping in XML and none in the binary form, so the two writers below store the same
// link differently.
const QString figmaLink = QStringLiteral("https://www.figma.com/design/AbCdEf123456/Landing-Page?node-id=12-34&t=x");

QByteArray xmlWebLocation(const QString& url)
{
    return QStringLiteral(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>URL</key>
	<string>%1</string>
</dict>
</plist>
)")
        .arg(url.toHtmlEscaped())
        .toUtf8();
}

// The key gets index 0, the value 1 and the dictionary 2. The dictionary is added before encoded()
// runs, so it is part of the output and its index is the top one.
QByteArray binaryWebLocation(const QString& url)
{
    BinaryPropertyList list;
    const int key = list.string(QStringLiteral("URL"));
    const int value = list.string(url);
    return list.encoded(list.dictionary({{key, value}}));
}

void writePropertyLists()
{
    write("property_list", "weblocation.xml.plist", xmlWebLocation(figmaLink));
    write("property_list", "weblocation.bplist", binaryWebLocation(figmaLink));

    // Every value type, nested, with a shared object referred to twice.
    write("property_list", "every_type.xml.plist", QByteArray(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>string</key><string>caf&#233; &amp; more</string>
	<key>integer</key><integer>-42</integer>
	<key>real</key><real>2.5e-3</real>
	<key>true</key><true/>
	<key>false</key><false/>
	<key>date</key><date>2024-02-29T12:34:56Z</date>
	<key>data</key><data>AAEC/w==</data>
	<key>array</key><array><string>a</string><array/><dict/></array>
</dict>
</plist>
)"));
    BinaryPropertyList list;
    // Index 0, used by the array and again as the value of "again".
    const int shared = list.string(QStringLiteral("shared"));
    // A braced list is evaluated from left to right, so its new objects get the indexes 1 to 5 and
    // the array itself 6. The data needs its length of 4 because it starts with a zero byte.
    const int nested = list.array({shared, list.integer(-42), list.real(2.5e-3), list.boolean(true),
                                   list.date(730'000'000), list.data(QByteArray("\x00\x01\x02\xff", 4))});
    const int unicode = list.string(QStringLiteral("café"));
    const int top = list.dictionary({{list.string(QStringLiteral("list")), nested},
                                     {list.string(QStringLiteral("again")), shared},
                                     {list.string(QStringLiteral("text")), unicode}});
    write("property_list", "every_type.bplist", list.encoded(top));

    write("figma_web_location", "design.xml.webloc", xmlWebLocation(figmaLink));
    write("figma_web_location", "design.binary.webloc", binaryWebLocation(figmaLink));
    write("figma_web_location", "embed.binary.webloc",
          binaryWebLocation(QStringLiteral(
              "https://embed.figma.com/proto/AbCdEf123456/Flow?node-id=1-2&starting-point-node-id=3%3A4")));
}

// --- texts --------------------------------------------------------------------

void writeTexts()
{
    write("figma_link", "design", "https://www.figma.com/design/AbCdEf123456/Landing-Page?node-id=12-34&t=abc");
    write("figma_link", "branch", "https://figma.com/design/AbCdEf123456/branch/XyZ987/Name?version-id=55");
    // The inner link is percent-encoded, so its own ? and = stay part of the url value.
    write("figma_link", "embed",
          "https://www.figma.com/"
          "embed?embed_host=share&url=https%3A%2F%2Fwww.figma.com%2Fproto%2FAbCdEf123456%2FFlow%3Fnode-id%3D1-2");
    write("figma_link", "sentence", "Have a look at (https://www.figma.com/board/AbCdEf123456/Ideas), thanks!");
    write("figma_link", "select_node",
          "7:8\nhttps://www.figma.com/proto/AbCdEf123456/Flow?starting-point-node-id=1%3A2");

    write("color_lookup_cube", "identity2.cube", R"(# identity
TITLE "Identity"
LUT_3D_SIZE 2
DOMAIN_MIN 0 0 0
DOMAIN_MAX 1 1 1
0 0 0
1 0 0
0 1 0
1 1 0
0 0 1
1 0 1
0 1 1
1 1 1
)");
    // Unlike the cube above: lower-case keywords, CRLF line ends, no domain lines, and a tab and
    // an exponent in the rows.
    QByteArray warm = "title warm\r\nlut_3d_size 3\r\n";
    // Blue is the outer loop and red the inner one, so red changes fastest, as in the identity
    // cube. Size 3 needs 3 × 3 × 3 = 27 rows. The largest red is 2 × 0.55 = 1.1, above the usual
    // 1.
    for (int b = 0; b < 3; ++b) {
        for (int g = 0; g < 3; ++g) {
            for (int r = 0; r < 3; ++r)
                warm += QByteArray::number(r * 0.55, 'f', 6) + ' ' + QByteArray::number(g * 0.5, 'f', 6) + '\t'
                        + QByteArray::number(b * 0.45, 'e', 3) + "\r\n";
        }
    }
    write("color_lookup_cube", "warm3.cube", warm);

    write(
        "editable_svg", "rect.svg",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="80"><rect x="5" y="5" width="110" height="70" rx="8" ry="8" fill="#f80" stroke="blue" stroke-width="3px" fill-opacity="0.5"/></svg>)svg");
    // The view box of 100 × 50 is shown at 200 × 100, a scale of 2, and the colours come from a
    // style attribute and not from attributes of their own.
    write("editable_svg", "circle.svg",
          R"(<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 50" width="200px" height="100">
  <g>
    <circle cx="50" cy="25" r="20" style="fill: NAVY; stroke: rebeccapurple; stroke-width: 2; opacity: 0.8"/>
  </g>
</svg>
)");
    write("editable_svg", "ellipse.svg",
          R"(<SVG><ellipse cx="10" cy="10" rx="10" ry="5" fill="none" stroke="#123"/></SVG>)");

    // The items differ in where the version stands: in child elements for the first two, on the
    // enclosure for the last. One is for another system, one is a pre-release, and one names no
    // system at all.
    write("update_feed", "appcast.xml", R"(<?xml version="1.0" encoding="utf-8"?>
<rss version="2.0" xmlns:sparkle="http://www.andymatuschak.org/xml-namespaces/sparkle">
<channel>
  <title>Nilt</title>
  <item>
    <title>3.0</title>
    <sparkle:shortVersionString>3.0.0</sparkle:shortVersionString>
    <link>https://example.com/other</link>
    <enclosure url="https://example.com/3.0.pkg" sparkle:os="other"/>
  </item>
  <item>
    <title>2.13</title>
    <sparkle:version>2130</sparkle:version>
    <sparkle:shortVersionString>2.13.0-rc2</sparkle:shortVersionString>
    <sparkle:releaseNotesLink>https://example.com/notes/2.13</sparkle:releaseNotesLink>
    <enclosure url="https://example.com/2.13.tar.gz" sparkle:os="linux"/>
  </item>
  <item>
    <title>2.12.9</title>
    <enclosure url="https://example.com/2.12.9.tar.gz" sparkle:shortVersionString="2.12.9"/>
  </item>
</channel>
</rss>
)");
    write("update_feed", "empty_channel.xml", R"(<rss version="2.0"><channel><title>Nilt</title></channel></rss>)");

    write("single_instance_message", "two_files",
          NiltSingleInstance::encodeMessage({QUrl::fromLocalFile(QStringLiteral("/tmp/a picture.png")),
                                             QUrl::fromLocalFile(QStringLiteral("/home/u/Ü/design.niltproject"))}));
    // An empty list of files is a message too.
    write("single_instance_message", "no_files", NiltSingleInstance::encodeMessage({}));
    write("single_instance_message", "not_a_file",
          NiltSingleInstance::encodeMessage(
              {QUrl(QStringLiteral("https://example.com/x.png")), QUrl::fromLocalFile(QStringLiteral("/tmp/b.psd"))}));

    // Flags byte, HTML, NUL, RTF (see RichLinkDropFuzz.cpp).
    const QByteArray html = R"(<meta charset="utf-8"><a href="https://www.figma.com/design/AbCdEf123456/X">X</a>)";
    const QByteArray rtf =
        R"({\rtf1\ansi{\field{\*\fldinst{HYPERLINK "https://www.figma.com/design/AbCdEf123456/X"}}{\fldrslt X}}})";
    // The HTML holds no NUL, so the first one after the flags byte marks where the RTF starts.
    write("rich_link_drop", "html_and_rtf", QByteArray(1, char(0x01 | 0x02)) + html + '\0' + rtf);
    // The HTML part is empty here: the NUL comes straight after the flags byte.
    write("rich_link_drop", "rtf_aliases", QByteArray(1, char(0x04 | 0x08)) + '\0' + rtf);
    // No NUL at all, so the input ends with the HTML.
    write("rich_link_drop", "two_items", QByteArray(1, char(0x01 | 0x10)) + html);
}

} // namespace
} // namespace nilt

int main(int argc, char** argv)
{
    // Wrong usage returns 2, while a seed that cannot be made or written ends with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_FOLDER\n", argv[0]);
        return 2;
    }
    // Has to come before the writers, because text layers need the GUI application's fonts.
    nilt::fuzz::startGuiApplication();
    nilt::corpusRoot = QDir(QString::fromLocal8Bit(argv[1]));
    // The writers share nothing but corpusRoot, so their order is free; a failure in one ends the
    // process before the later ones run.
    nilt::writeImages();
    nilt::writeProjects();
    nilt::writePSDs();
    nilt::writePropertyLists();
    nilt::writeTexts();
    return 0;
}
