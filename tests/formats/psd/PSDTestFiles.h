#pragma once

#include "formats/psd/PSDByteWriting.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Small PSD files built byte by byte, in the format's standard layout:
// records bottom-up, planes top row first, raw channels.
namespace nilt::test::psd {

struct Channel {
    std::int16_t id = 0;
    QByteArray plane; // raw bytes, or the whole data when `encoded`
    bool encoded = false; // plane already starts with its compression code
};

struct Block {
    QString key;
    QByteArray data;
    QString signature = QStringLiteral("8BIM");
};

struct Layer {
    QString name = QStringLiteral("Layer");
    std::int32_t top = 0, left = 0, bottom = 0, right = 0;
    std::vector<Channel> channels;
    QString blendKey = QStringLiteral("norm");
    QString blendSignature = QStringLiteral("8BIM");
    std::uint8_t opacity = 255;
    std::uint8_t clipping = 0;
    std::uint8_t flags = 0;
    QByteArray maskData; // the layer mask data after its length
    std::vector<Block> blocks;
};

struct File {
    int channels = 3;
    std::uint32_t width = 4, height = 4;
    int depth = 8;
    int mode = 3;
    int version = 1;
    QByteArray resources;
    std::optional<std::vector<Layer>> layers; // bottom-most first
    bool negativeCount = false;
    std::optional<QByteArray> layerSectionOverride;
    // Composite: compression code 0 and the planes; empty gives zero planes.
    std::optional<QByteArray> imageData;
};

// One resource block.
QByteArray resource(std::uint16_t id, const QByteArray& data, const QString& name = {},
                    const QString& signature = QStringLiteral("8BIM"));
QByteArray layerSection(const File& file);
QByteArray build(const File& file);

// A plane of `count` bytes of one value.
QByteArray plane(int count, std::uint8_t value);

// A section divider block (lsct) of a type, with a blend key for folders.
Block sectionBlock(std::uint32_t type, const QString& blendKey = {});
Block unicodeNameBlock(const QString& name);

// A channel's whole data, zip coded: a complete zlib stream of a ramp of
// `count` bytes whose first block then claims the reserved block type, so
// it passes every check made before inflating and fails only in inflating.
QByteArray damagedZipChannelData(int count);

// An 8 × 8 file whose masks, and one layer's pixels, cannot be decoded,
// bottom-up: "Below"; a group "Masked group" whose mask fails, holding
// "Inside"; "Masked layer", whose user mask fails; "User mask kept", whose
// real user mask fails beside a user mask of 200 that decodes; "Damaged",
// whose red channel fails. fuzz/corpus/psd holds it as
// masks-that-cannot-be-read.psd.
File masksThatCannotBeReadFile();

} // namespace nilt::test::psd
