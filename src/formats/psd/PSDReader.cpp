#include "formats/psd/PSDReader.h"

#include "formats/psd/PSDBlendKeys.h"
#include "formats/psd/PSDChannelDecoding.h"
#include "formats/psd/PSDDescriptor.h"
#include "formats/psd/PSDFileLayout.h"
#include "formats/psd/PSDFillDescriptors.h"
#include "formats/psd/PSDImageResources.h"
#include "formats/psd/PSDTextEngineData.h"
#include "formats/psd/PSDVectorMask.h"
#include "formats/psd/PSDVectorOrigination.h"
#include "platform/ImageLimits.h"
#include "platform/MemoryHeadroom.h"
#include "platform/ParallelRows.h"
#include "platform/TextRules.h"

#include <QColorSpace>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <limits>
#include <optional>

namespace nilt::PSDReader {

namespace {

using namespace PSDFileLayout;

bool codeIs(const QString& code, std::string_view expected)
{
    return code == QLatin1String(expected.data(), qsizetype(expected.size()));
}

// What the blocks of one record leave for after the last of them.
struct BlockState {
    std::optional<QString> sectionBlendKey;
    // The fill a vscg block stood in with, and whether a SoCo or GdFl
    // block gave none.
    bool solidFromVectorContent = false;
    bool gradientFromVectorContent = false;
    bool hasUnreadableFill = false;
};

void handleTaggedBlock(PSDLayerRecord& record, const QString& signature, const QString& key, QByteArrayView block,
                       BlockState& state)
{
    std::optional<QString>& sectionBlendKey = state.sectionBlendKey;
    if (key == u"luni") {
        if ((codeIs(signature, "8BIM") || codeIs(signature, "8B64")) && block.size() >= 4) {
            const qint64 count = qFromBigEndian<quint32>(block.data());
            const qint64 units = std::min<qint64>((block.size() - 4) / 2, count);
            QString name(qsizetype(units), Qt::Uninitialized);
            for (qint64 i = 0; i < units; ++i)
                name[qsizetype(i)] = QChar(qFromBigEndian<quint16>(block.data() + 4 + 2 * i));
            // Some writers end the name with a zero code unit.
            while (name.endsWith(QChar(0)))
                name.chop(1);
            record.name = name;
        }
    } else if (key == u"lsct" || key == u"lsdk") {
        if (block.size() >= 4) {
            record.sectionType = qFromBigEndian<quint32>(block.data());
            if (block.size() >= 12)
                sectionBlendKey = QString::fromLatin1(block.sliced(8, 4));
        }
    } else if (key == u"lspf") {
        if (block.size() >= 4)
            record.protectionFlags = qFromBigEndian<quint32>(block.data());
    } else if (key == u"iOpa") {
        if (block.size() >= 1)
            record.fillOpacity = static_cast<uchar>(block[0]);
    } else if (key == u"vmsk" || key == u"vsms") {
        record.vectorMaskInfo = PSDVectorMask::readVectorMaskPath(block);
    } else if (key == u"vstk") {
        if (auto stroke = PSDDescriptors::readVectorStroke(block))
            record.vectorStrokeInfo = std::move(stroke);
    } else if (key == u"vogk") {
        record.vectorOrigin = PSDVectorOrigination::read(block);
    } else if (key == u"vscg") {
        const auto content = PSDFillDescriptors::readVectorStrokeContent(block);
        const bool hasFill = record.solidFillContent || record.gradientFillContent;
        if (content.solid && !hasFill) {
            record.solidFillContent = content.solid;
            state.solidFromVectorContent = true;
        }
        if (content.gradient && !hasFill) {
            record.gradientFillContent = content.gradient->content;
            record.gradientFillCenter = content.gradient->center;
            state.gradientFromVectorContent = true;
        }
    } else if (key == u"SoCo") {
        record.solidFillContent = PSDFillDescriptors::readSolidColor(block);
        state.solidFromVectorContent = false;
        if (!record.solidFillContent)
            state.hasUnreadableFill = true;
    } else if (key == u"GdFl") {
        if (const auto gradient = PSDFillDescriptors::readGradientFill(block)) {
            record.gradientFillContent = gradient->content;
            record.gradientFillCenter = gradient->center;
            state.gradientFromVectorContent = false;
        } else {
            state.hasUnreadableFill = true;
        }
    } else if (key == u"TySh") {
        if (auto text = ImageEditorPSDCodec::readTypeToolObject(block))
            record.textInfo = std::move(text);
    } else if (key == u"Txt2") {
        if (!record.textInfo)
            record.textInfo = ImageEditorPSDCodec::readTextEngineBlock(block);
    }
}

// The colour planes of a merged image back from their white matte: the
// premultiplied component is the stored one less what the alpha leaves.
void unmatteFromWhite(std::vector<QByteArray>& planes, int colorPlanes, qint64 planeSize)
{
    const auto* alpha = reinterpret_cast<const uchar*>(planes[size_t(colorPlanes)].constData());
    for (int c = 0; c < colorPlanes; ++c) {
        QByteArray& plane = planes[size_t(c)];
        if (plane.size() < planeSize)
            continue;
        auto* color = reinterpret_cast<uchar*>(plane.data());
        for (qint64 i = 0; i < planeSize; ++i) {
            const unsigned a = alpha[i];
            if (a == 255)
                continue;
            const int premultiplied = std::clamp(int(color[i]) - int(255 - a), 0, int(a));
            color[i] = a == 0 ? 0 : uchar(std::min(255u, (unsigned(premultiplied) * 255u + a / 2) / a));
        }
    }
}

// One channel of one layer waiting to be decoded.
struct ChannelJob {
    size_t layer = 0;
    std::int16_t id = 0;
    QByteArrayView data;
    qint64 width = 0;
    qint64 height = 0;
    QByteArray plane;
    std::optional<ImageEditorPSDCodecError> error;
};

void decode(ChannelJob& job)
{
    try {
        job.plane = PSDChannelDecoding::decodeChannel(job.data, job.width, job.height);
    } catch (const PSDCodecFailure& failure) {
        job.error = failure.error;
    }
}

} // namespace

PSDLayerRecord readLayerRecord(PSDReadCursor& cursor)
{
    PSDLayerRecord record;
    record.top = cursor.readInt32();
    record.left = cursor.readInt32();
    record.bottom = cursor.readInt32();
    record.right = cursor.readInt32();
    // The format stores sides as 32-bit numbers: a rectangle wider or higher
    // than one can hold (left at INT_MIN, right at 0) is a broken record,
    // not a document too large to open.
    constexpr qint64 widestSide = std::numeric_limits<std::int32_t>::max();
    if (qint64(record.right) - record.left > widestSide || qint64(record.bottom) - record.top > widestSide)
        PSDReadCursor::fail();
    const qint64 channelCount = cursor.readUInt16();
    if (channelCount * 6 > cursor.remaining())
        PSDReadCursor::fail();
    record.channels.reserve(size_t(channelCount));
    for (qint64 i = 0; i < channelCount; ++i) {
        PSDChannelInfo info;
        info.id = cursor.readInt16();
        info.length = cursor.readUInt32();
        record.channels.push_back(info);
    }
    const QString signature = cursor.readFourCharacterCode();
    // ImageMagick 6 writes the signature byte-reversed along with its keys.
    if (!codeIs(signature, blendSignature) && !codeIs(signature, "MIB8"))
        PSDReadCursor::fail();
    record.blendKey = cursor.readFourCharacterCode();
    record.opacity = cursor.readUInt8();
    record.clipping = cursor.readUInt8();
    record.flags = cursor.readUInt8();
    cursor.skip(1);
    const qint64 extraLength = cursor.readUInt32();
    const qint64 extraEnd = cursor.checkedEnd(extraLength);
    PSDReadCursor extra(cursor.bytes().first(extraEnd), cursor.offset());
    record.mask = PSDChannelDecoding::readLayerMaskRecord(extra);
    extra.skip(extra.readUInt32()); // blending ranges, not kept
    record.name = extra.readPascalString(4);

    BlockState state;
    while (extraEnd - extra.offset() >= 12) {
        const QString blockSignature = extra.readFourCharacterCode();
        const QString key = extra.readFourCharacterCode();
        const qint64 length = extra.readUInt32();
        record.additionalKeys.insert(key);
        // A block that claims more than the extra data holds ends the list.
        if (length > extra.remaining())
            break;
        const QByteArrayView block = extra.readBytes(length);
        handleTaggedBlock(record, blockSignature, key, block, state);
        if (length % 2 != 0 && extra.remaining() > 0)
            extra.skip(1);
    }
    cursor.seek(extraEnd);
    if (state.sectionBlendKey)
        record.blendKey = *state.sectionBlendKey;
    // A fill block the reader could not follow leaves the fill unknown: the
    // vector content block need not hold the same paint, and a fill from it
    // would stand in with another look, unreported. The layer opens as its
    // pixels instead, which the report names.
    if (state.hasUnreadableFill) {
        if (state.solidFromVectorContent)
            record.solidFillContent.reset();
        if (state.gradientFromVectorContent) {
            record.gradientFillContent.reset();
            record.gradientFillCenter.reset();
        }
    }
    return record;
}

PSDCompositeChannels readCompositeImage(PSDReadCursor& cursor, qint64 width, qint64 height, int channelCount,
                                        int colorMode, bool hasTransparency, const std::vector<QString>& names,
                                        const std::vector<PSDAlphaChannelDisplayInfo>& displayInfos,
                                        bool keepsImagePlanes, int rowCountBytes)
{
    const int firstExtraPlane = (colorMode == int(ColorMode::grayscale) ? 1 : 3) + (hasTransparency ? 1 : 0);
    const qint64 planeSize = width * height;
    const qint64 total = planeSize * channelCount;
    const auto compression = cursor.readUInt16();
    std::vector<QByteArray> planes;
    planes.reserve(size_t(channelCount));
    switch (compression) {
    case 0:
        if (total > cursor.remaining())
            PSDReadCursor::fail();
        // Raw planes nobody will show are only stepped over, not copied.
        for (int c = 0; c < channelCount; ++c) {
            const QByteArrayView plane = cursor.readBytes(planeSize);
            planes.push_back(keepsImagePlanes || c >= firstExtraPlane ? plane.toByteArray() : QByteArray());
        }
        break;
    case 1: {
        const QByteArrayView counts = cursor.readBytes(qint64(channelCount) * height * rowCountBytes);
        const auto countAt = [&](qint64 row) -> qint64 {
            return rowCountBytes == 4 ? qint64(qFromBigEndian<quint32>(counts.data() + 4 * row))
                                      : qint64(qFromBigEndian<quint16>(counts.data() + 2 * row));
        };
        qint64 packedTotal = 0;
        for (qint64 row = 0; row < qint64(channelCount) * height; ++row) {
            const qint64 count = countAt(row);
            if (count * 64 < width)
                PSDReadCursor::fail();
            packedTotal += count;
        }
        if (packedTotal > cursor.remaining())
            PSDReadCursor::fail();
        for (int c = 0; c < channelCount; ++c) {
            // Packed planes nobody will show are stepped over by their row
            // counts instead of unpacked.
            if (!keepsImagePlanes && c < firstExtraPlane) {
                for (qint64 row = 0; row < height; ++row)
                    cursor.skip(countAt(c * height + row));
                planes.emplace_back();
                continue;
            }
            QByteArray plane = PSDChannelDecoding::newPlane(planeSize);
            auto* out = reinterpret_cast<uchar*>(plane.data());
            for (qint64 row = 0; row < height; ++row) {
                const qint64 count = countAt(c * height + row);
                PSDChannelDecoding::unpackBits(cursor.readBytes(count), out + row * width, width);
            }
            planes.push_back(std::move(plane));
        }
        break;
    }
    case 2:
    case 3: {
        const QByteArrayView packed = cursor.readBytes(cursor.remaining());
        // One stream holds every plane; without extra planes to keep there
        // is nothing in it worth inflating.
        if (!keepsImagePlanes && channelCount <= firstExtraPlane) {
            planes.resize(size_t(channelCount));
            break;
        }
        if (packed.size() * 1032 < total)
            PSDReadCursor::fail();
        QByteArray all = PSDChannelDecoding::newPlane(total);
        auto* out = reinterpret_cast<uchar*>(all.data());
        PSDChannelDecoding::inflate(packed, out, total);
        if (compression == 3)
            PSDChannelDecoding::undoPrediction(out, width, height, channelCount);
        for (int c = 0; c < channelCount; ++c)
            planes.push_back(all.mid(qsizetype(c * planeSize), qsizetype(planeSize)));
        break;
    }
    default:
        PSDReadCursor::fail(ImageEditorPSDCodecError::unsupportedCompression);
    }

    // Writers store the merged image's colour matted with white where it
    // has transparency, c·a + 255·(1 − a), as readers expect it: the white
    // is taken out again.
    if (hasTransparency) {
        const int colorPlanesStored = colorMode == int(ColorMode::grayscale) ? 1 : 3;
        if (colorPlanesStored < int(planes.size()) && !planes[size_t(colorPlanesStored)].isEmpty())
            unmatteFromWhite(planes, colorPlanesStored, planeSize);
    }

    PSDCompositeChannels result;
    result.hasTransparency = hasTransparency;
    const bool gray = colorMode == int(ColorMode::grayscale);
    const int colorPlanes = gray ? 1 : 3;
    const auto planeAt = [&](int index) { return index < int(planes.size()) ? planes[size_t(index)] : QByteArray(); };
    result.channels.red = planeAt(0);
    result.channels.green = gray ? planeAt(0) : planeAt(1);
    result.channels.blue = gray ? planeAt(0) : planeAt(2);
    int next = colorPlanes;
    if (hasTransparency && next < int(planes.size()))
        result.channels.alpha = planes[size_t(next++)];
    for (int k = 0; next < int(planes.size()); ++next, ++k) {
        ImageEditorAlphaChannel channel;
        channel.id = QUuid::createUuid();
        const QString name = size_t(k) < names.size() ? TextRules::limitedName(names[size_t(k)].trimmed()) : QString();
        channel.name = name.isEmpty() ? QStringLiteral("Alpha %1").arg(k + 1) : name;
        if (size_t(k) < displayInfos.size()) {
            const auto& info = displayInfos[size_t(k)];
            if (info.mode == 2) {
                channel.kind = ImageEditorAlphaChannelKind::spot;
                channel.spotColor = ImageEditorPSDSpotColor(info.colorSpace, info.components, info.opacity);
            }
        }
        const QByteArray& plane = planes[size_t(next)];
        channel.mask.width = width;
        channel.mask.height = height;
        channel.mask.alpha = SharedBytes(reinterpret_cast<const std::uint8_t*>(plane.constData()),
                                         reinterpret_cast<const std::uint8_t*>(plane.constData()) + plane.size());
        result.alphaChannels.push_back(std::move(channel));
    }
    return result;
}

std::expected<PSDParsedDocument, ImageEditorPSDCodecError> parse(QByteArrayView bytes)
{
    try {
        if (bytes.size() < 4)
            return std::unexpected(ImageEditorPSDCodecError::invalidFile);
        PSDReadCursor cursor(bytes);
        if (!codeIs(cursor.readFourCharacterCode(), fileSignature))
            return std::unexpected(ImageEditorPSDCodecError::invalidFile);
        if (cursor.readUInt16() != version)
            return std::unexpected(ImageEditorPSDCodecError::invalidFile);
        cursor.skip(6);
        const int channels = cursor.readUInt16();
        const qint64 height = cursor.readUInt32();
        const qint64 width = cursor.readUInt32();
        const int fileDepth = cursor.readUInt16();
        const int mode = cursor.readUInt16();
        const bool gray = mode == int(ColorMode::grayscale);
        if (channels > maximumChannelCount || channels < (gray ? 1 : 3) || width == 0 || height == 0
            || fileDepth != depth || (mode != int(ColorMode::grayscale) && mode != int(ColorMode::rgb)))
            return std::unexpected(ImageEditorPSDCodecError::unsupportedDocument);
        // The canvas must be one the editor can hold; a larger header would
        // cost gigabytes before a single plane is checked.
        if (!ImageLimits::allows(width, height))
            return std::unexpected(ImageEditorPSDCodecError::unsupportedDocument);

        PSDParsedDocument document;
        document.width = width;
        document.height = height;
        document.colorMode = mode;

        cursor.skip(cursor.readUInt32()); // colour mode data

        const qint64 resourcesLength = cursor.readUInt32();
        const QByteArrayView resources = cursor.readBytes(resourcesLength);
        if (const auto profile = PSDImageResources::iccProfileData(resources)) {
            // Only RGB profiles make a colour space here; a grayscale file's
            // profile, one of another model than the file's, like a broken
            // one, is ignored and noted, as the compatibility report says.
            const QColorSpace space = QColorSpace::fromIccProfile(*profile);
            if (!gray && PSDImageResources::profileFitsColorMode(*profile, mode) && space.isValid())
                document.colorSpace = space;
            else
                document.ignoredColorProfile = true;
        }
        const auto names = PSDImageResources::alphaChannelNames(resources);
        const auto displayInfos = PSDImageResources::alphaChannelDisplayInfos(resources);
        document.savedPaths = PSDImageResources::readSavedPaths(resources, double(width), double(height));

        const qint64 layerSectionLength = cursor.readUInt32();
        const qint64 layerSectionEnd = cursor.checkedEnd(layerSectionLength);
        bool compositeHasTransparency = true;
        std::vector<ChannelJob> jobs;
        qint64 decodedBytes = 0;
        if (layerSectionLength >= 4) {
            const qint64 layerInfoLength = cursor.readUInt32();
            (void)cursor.checkedEnd(layerInfoLength);
            if (layerInfoLength >= 2) {
                const std::int16_t count = cursor.readInt16();
                // The format marks a merged image with transparency by a
                // negative count; with a positive one the plane after the
                // colours is an ordinary extra channel.
                compositeHasTransparency = count < 0;
                const qint64 recordCount = std::abs(qint64(count));
                document.layers.reserve(size_t(recordCount));
                // Read on a worker while the window paints: thousands of
                // small records leave it its share.
                for (qint64 i = 0; i < recordCount; ++i) {
                    MemoryHeadroom::requireRoomBesideTheWindowFor(std::size_t(i), 0,
                                                                  MemoryHeadroom::tinyItemsBetweenAsks);
                    document.layers.push_back({readLayerRecord(cursor), {}});
                }
                for (size_t i = 0; i < document.layers.size(); ++i) {
                    const PSDLayerRecord& record = document.layers[i].record;
                    for (const PSDChannelInfo& channel : record.channels) {
                        const QByteArrayView data = cursor.readBytes(channel.length);
                        const QSize size = PSDChannelDecoding::planeSize(record, channel.id);
                        if (size.isEmpty())
                            continue;
                        const bool kept = (channel.id >= channelTransparency && channel.id <= channelBlue)
                                          || channel.id == channelUserMask || channel.id == channelRealUserMask;
                        if (!kept)
                            continue;
                        // A plane is a bitmap made from stored sizes: the same
                        // limits as any decoded image, whatever the compression.
                        if (!ImageLimits::allows(size.width(), size.height()))
                            return std::unexpected(ImageEditorPSDCodecError::unsupportedDocument);
                        decodedBytes += qint64(size.width()) * size.height();
                        if (decodedBytes > decodedBytesBudget)
                            return std::unexpected(ImageEditorPSDCodecError::unsupportedDocument);
                        jobs.push_back({i, channel.id, data, size.width(), size.height(), {}, {}});
                    }
                }
            }
        }
        cursor.seek(layerSectionEnd);
        // The composite's planes count against the same budget.
        const qint64 compositeBytes = width * height * channels;
        if (decodedBytes + compositeBytes > decodedBytesBudget)
            return std::unexpected(ImageEditorPSDCodecError::unsupportedDocument);

        // The merged image decodes beside the layers' channels, first, as
        // the largest item. None of it runs on Qt's global pool: the window's
        // thread waits there for the parts of a large fill, a scaling or a
        // conversion, which would queue behind a decode taking every thread.
        const bool flat = document.layers.empty();
        const qint64 compositeOffset = cursor.offset();
        std::expected<PSDCompositeChannels, ImageEditorPSDCodecError> compositeResult =
            std::unexpected(ImageEditorPSDCodecError::invalidFile);
        parallelItems(int(jobs.size()) + 1, [&](int item) {
            if (item > 0) {
                ChannelJob& job = jobs[size_t(item - 1)];
                MemoryHeadroom::requireRoomBesideTheWindowFor(std::size_t(item),
                                                              std::size_t(job.width) * std::size_t(job.height));
                decode(job);
                return;
            }
            try {
                PSDReadCursor compositeCursor(bytes, compositeOffset);
                compositeResult = readCompositeImage(compositeCursor, width, height, channels, mode,
                                                     compositeHasTransparency || flat, names, displayInfos, flat);
            } catch (const PSDCodecFailure& failure) {
                compositeResult = std::unexpected(failure.error);
            }
        });

        // A channel that cannot be decoded costs its own layer only: every
        // other reader keeps the file's other layers, and so does this one.
        // A mask's channel costs the mask only: its group or layer opens
        // without it.
        for (const ChannelJob& job : jobs) {
            PSDParsedLayer& layer = document.layers[job.layer];
            if (!job.error)
                PSDChannelDecoding::storePlane(layer.channels, job.id, job.plane, mode);
            else if (job.id == channelUserMask || job.id == channelRealUserMask)
                layer.undecodedMaskChannels.push_back(job.id);
            else
                layer.isUnreadable = true;
        }
        if (!compositeResult)
            return std::unexpected(compositeResult.error());
        document.alphaChannels = std::move(compositeResult->alphaChannels);
        if (document.layers.empty())
            document.composite = std::move(compositeResult->channels);
        for (const auto& layer : document.layers) {
            if (!PSDBlendKeys::modeForKey(layer.record.blendKey)
                && PSDBlendKeys::modeForReversedKey(layer.record.blendKey))
                ++document.reversedBlendKeyCount;
        }
        return document;
    } catch (const PSDCodecFailure& failure) {
        return std::unexpected(failure.error);
    }
}

} // namespace nilt::PSDReader
