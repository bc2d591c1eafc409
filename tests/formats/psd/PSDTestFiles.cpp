/*
 * Turns the plain structs of the header into PSD bytes. `build` writes the file's sections in
 * order and calls `layerSection` for the layers, which writes every layer record before the first
 * channel's data. Lengths are taken from the bytes really written, so a file is consistent unless
 * a caller puts damage in through an override, an encoded channel or raw block data. The last two
 * functions use this to make a file that is sound in structure but has channels that fail to
 * decode.
 */
#include "PSDTestFiles.h"

namespace nilt::test::psd {

using namespace PSDByteWriting;

// The stated length is that of the data alone. Three bytes of data give a length of 3 and then 4
// bytes, the last a pad, so a reader must round up to find the next block.
QByteArray resource(std::uint16_t id, const QByteArray& data, const QString& name, const QString& signature)
{
    QByteArray out;
    appendFourCharacterCode(out, signature);
    appendUInt16(out, id);
    appendPascalString(out, name, 2);
    // An empty name takes two bytes, a zero length and its pad; both are written here as zeros.
    if (name.isEmpty()) {
        out.chop(2);
        out.append(QByteArray(2, '\0'));
    }
    appendUInt32(out, std::uint32_t(data.size()));
    out.append(data);
    if (data.size() % 2)
        out.append('\0');
    return out;
}

QByteArray plane(int count, std::uint8_t value) { return QByteArray(count, char(value)); }

// The data is 4 bytes without a blend key and 12 with one, as the key comes with a signature of
// its own.
Block sectionBlock(std::uint32_t type, const QString& blendKey)
{
    QByteArray data;
    appendUInt32(data, type);
    if (!blendKey.isEmpty()) {
        data.append("8BIM", 4);
        appendFourCharacterCode(data, blendKey);
    }
    return {QStringLiteral("lsct"), data};
}

Block unicodeNameBlock(const QString& name)
{
    QByteArray data;
    appendUnicodeString(data, name);
    return {QStringLiteral("luni"), data};
}

namespace {

// Raw planes get the 2-byte compression code 0 in front, so 64 bytes become 66. Encoded data
// passes unchanged, which lets a test supply any code and any damage. The records and the data
// after them both use this, so lengths and bytes agree.
QByteArray channelData(const Channel& channel)
{
    if (channel.encoded)
        return channel.plane;
    QByteArray out;
    appendUInt16(out, 0);
    out.append(channel.plane);
    return out;
}

} // namespace

QByteArray layerSection(const File& file)
{
    // The override replaces the whole section and `layers` is then ignored; `build` still writes
    // the length of what it gets.
    if (file.layerSectionOverride)
        return *file.layerSectionOverride;
    QByteArray info;
    if (file.layers) {
        const auto count = std::int16_t(file.layers->size());
        // The format uses a negative count to say that the first alpha channel holds the merged
        // image's transparency; its absolute value is the number of layers. Two layers then give
        // 0xFFFE.
        appendUInt16(info, std::uint16_t(file.negativeCount ? -count : count));
        for (const Layer& layer : *file.layers) {
            appendInt32(info, layer.top);
            appendInt32(info, layer.left);
            appendInt32(info, layer.bottom);
            appendInt32(info, layer.right);
            appendUInt16(info, std::uint16_t(layer.channels.size()));
            for (const Channel& channel : layer.channels) {
                appendUInt16(info, std::uint16_t(channel.id));
                // The channel length includes the compression code.
                appendUInt32(info, std::uint32_t(channelData(channel).size()));
            }
            appendFourCharacterCode(info, layer.blendSignature);
            appendFourCharacterCode(info, layer.blendKey);
            appendUInt8(info, layer.opacity);
            appendUInt8(info, layer.clipping);
            appendUInt8(info, layer.flags);
            appendUInt8(info, 0);
            QByteArray extra;
            appendUInt32(extra, std::uint32_t(layer.maskData.size()));
            extra.append(layer.maskData);
            // No blending ranges, but their length field must be there or the name would be read
            // in its place.
            appendUInt32(extra, 0);
            appendPascalString(extra, layer.name, 4);
            for (const Block& block : layer.blocks) {
                appendFourCharacterCode(extra, block.signature);
                appendFourCharacterCode(extra, block.key);
                appendUInt32(extra, std::uint32_t(block.data.size()));
                extra.append(block.data);
                // The pad is left out of the block's own length but counted in the length of the
                // extra data around it.
                if (block.data.size() % 2)
                    extra.append('\0');
            }
            appendUInt32(info, std::uint32_t(extra.size()));
            info.append(extra);
        }
        // The data follows in the order of the records. It carries no ids or offsets, so a reader
        // finds a plane only by adding up the lengths before it.
        for (const Layer& layer : *file.layers) {
            for (const Channel& channel : layer.channels)
                info.append(channelData(channel));
        }
        // Padded before the length is written, so here the stated length includes the pad.
        if (info.size() % 2)
            info.append('\0');
    }
    QByteArray section;
    if (file.layers) {
        appendUInt32(section, std::uint32_t(info.size()));
        section.append(info);
        // The global layer mask data, empty.
        appendUInt32(section, 0);
    }
    return section;
}

QByteArray build(const File& file)
{
    QByteArray out("8BPS");
    appendUInt16(out, std::uint16_t(file.version));
    out.append(QByteArray(6, '\0'));
    appendUInt16(out, std::uint16_t(file.channels));
    appendUInt32(out, file.height);
    appendUInt32(out, file.width);
    appendUInt16(out, std::uint16_t(file.depth));
    appendUInt16(out, std::uint16_t(file.mode));
    // The colour mode data, empty.
    appendUInt32(out, 0);
    appendUInt32(out, std::uint32_t(file.resources.size()));
    out.append(file.resources);
    const QByteArray section = layerSection(file);
    appendUInt32(out, std::uint32_t(section.size()));
    out.append(section);
    if (file.imageData) {
        out.append(*file.imageData);
    } else {
        appendUInt16(out, 0);
        // One byte a sample, all zero: 3 × 4 × 4 = 48 with the defaults. The conversion comes
        // first so that the product is worked out in the wide type.
        out.append(QByteArray(qsizetype(file.channels) * file.width * file.height, '\0'));
    }
    return out;
}

QByteArray damagedZipChannelData(int count)
{
    QByteArray ramp;
    for (int i = 0; i < count; ++i)
        ramp.append(char(i * 4));
    // qCompress leads with 4 bytes of length before the zlib stream.
    QByteArray stream = qCompress(ramp).mid(4);
    // Bytes 0 and 1 are the zlib header. Byte 2 starts the first block, with the final-block flag
    // in bit 0 and the type in bits 1 and 2; setting both makes type 3, and the flag is kept.
    stream[2] = char(stream[2] | 0x06);
    // Compression code 2 is zip without prediction.
    return QByteArray("\0\x02", 2) + stream;
}

File masksThatCannotBeReadFile()
{
    // Transparency (-1) comes first and red second, an order that "Damaged" relies on below. Each
    // plane is 8 × 8 = 64 bytes.
    const auto pixels = [](const QString& name, std::uint8_t red) {
        Layer layer;
        layer.name = name;
        layer.bottom = layer.right = 8;
        layer.channels = {{-1, plane(64, 255)}, {0, plane(64, red)}, {1, plane(64, 0)}, {2, plane(64, 0)}};
        return layer;
    };
    // The user mask over the whole canvas, default colour 0.
    QByteArray userMask;
    for (const std::int32_t edge : {0, 0, 8, 8})
        appendInt32(userMask, edge);
    userMask.append(QByteArray(4, '\0'));
    // The same, then the real mask's flags, colour and a rectangle of its own.
    QByteArray bothMasks = userMask.left(18);
    // The first 18 bytes are the user mask's rectangle, colour and flags; two more bytes and a
    // second rectangle of 16 bring the data to 36.
    appendUInt8(bothMasks, 0);
    appendUInt8(bothMasks, 255);
    for (const std::int32_t edge : {2, 2, 6, 6})
        appendInt32(bothMasks, edge);
    bothMasks.append(QByteArray(36 - bothMasks.size(), '\0'));

    Layer divider;
    divider.name = QStringLiteral("</Layer group>");
    // Records run bottom-up, so this divider opens the group's range and the folder record, above
    // "Inside", closes it.
    divider.blocks = {sectionBlock(3)};
    Layer group;
    group.name = QStringLiteral("Masked group");
    group.blocks = {sectionBlock(1, QStringLiteral("pass"))};
    group.maskData = userMask;
    // The folder has no pixels, only empty planes, but its mask covers 64 pixels.
    group.channels = {{-1, {}}, {0, {}}, {1, {}}, {2, {}}, {-2, damagedZipChannelData(64), true}};
    Layer maskedLayer = pixels(QStringLiteral("Masked layer"), 30);
    maskedLayer.maskData = userMask;
    maskedLayer.channels.push_back({-2, damagedZipChannelData(64), true});
    Layer userMaskKept = pixels(QStringLiteral("User mask kept"), 40);
    userMaskKept.maskData = bothMasks;
    userMaskKept.channels.push_back({-2, plane(64, 200)});
    // The real mask's rectangle runs from 2 to 6 both ways, so its plane is 4 × 4 = 16 bytes.
    userMaskKept.channels.push_back({-3, damagedZipChannelData(16), true});
    Layer damaged = pixels(QStringLiteral("Damaged"), 50);
    damaged.channels[1] = {0, damagedZipChannelData(64), true};

    File file;
    file.width = file.height = 8;
    file.layers = std::vector<Layer>{pixels(QStringLiteral("Below"), 10), divider, pixels(QStringLiteral("Inside"), 20),
                                     group, maskedLayer, userMaskKept, damaged};
    return file;
}

} // namespace nilt::test::psd
