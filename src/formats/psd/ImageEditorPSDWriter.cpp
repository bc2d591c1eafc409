#include "formats/psd/ImageEditorPSDWriter.h"

#include "formats/psd/PSDByteWriting.h"
#include "formats/psd/PSDChannelCompression.h"
#include "formats/psd/PSDExportLayers.h"
#include "formats/psd/PSDFileLayout.h"
#include "formats/psd/PSDImageResourceWriting.h"
#include "formats/psd/PSDLayerPixelCapture.h"
#include "formats/psd/PSDLayerRecordWriting.h"
#include "platform/MemoryHeadroom.h"
#include "platform/ParallelRows.h"
#include "render/AskingThreadRendering.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace nilt::ImageEditorPSDCodec {

namespace {

using namespace PSDByteWriting;

// One channel plane to compress, and where its result goes.
struct ChannelJob {
    const QByteArray* plane = nullptr;
    qint64 width = 0;
    qint64 height = 0;
};

std::optional<int> canvasSide(double value)
{
    const double rounded = std::round(value);
    // A version 1 file holds at most 30,000 pixels a side; larger canvases
    // need the large document format, which this writer does not speak.
    if (!std::isfinite(rounded) || rounded < 1 || rounded > double(PSDFileLayout::maximumSide))
        return std::nullopt;
    return int(rounded);
}

} // namespace

std::expected<QByteArray, ImageEditorPSDCodecError> write(const ImageEditorDocument& document)
{
    const std::optional<int> width = canvasSide(document.canvasSize.width());
    const std::optional<int> height = canvasSide(document.canvasSize.height());
    if (!width || !height)
        return std::unexpected(ImageEditorPSDCodecError::unsupportedDocument);
    const QSize canvas(*width, *height);

    auto exported = exportLayers(document, canvas);
    if (!exported)
        return std::unexpected(exported.error());
    // The file lists records from the bottom up: a group reads as its
    // divider, its members, then its folder record.
    std::vector<PSDExportLayer> layers = std::move(*exported);
    std::reverse(layers.begin(), layers.end());

    // The composite is rendered and compressed as one item, first, as the
    // largest, and each layer channel is compressed as one, on the row
    // helpers rather than on Qt's global pool: the window's thread waits
    // there for the parts of its own large fills and image draws, which
    // would queue behind a save taking every thread.
    std::vector<ChannelJob> jobs;
    for (const PSDExportLayer& layer : layers) {
        for (const PSDExportChannel& channel : layer.channels)
            jobs.push_back(
                {&channel.data, qint64(std::lround(layer.frame.width())), qint64(std::lround(layer.frame.height()))});
    }
    const size_t alphaCount =
        std::min(document.alphaChannels.size(), size_t(PSDFileLayout::maximumWrittenAlphaChannels));
    std::vector<QByteArray> compressed(jobs.size());
    std::optional<QByteArray> compositeData;
    const AskingThreadRendering asked;
    parallelItems(int(jobs.size()) + 1, [&](int item) {
        if (item > 0) {
            const ChannelJob& job = jobs[size_t(item - 1)];
            // The window paints meanwhile: the many small planes of a
            // document of thousands of layers leave it its share.
            MemoryHeadroom::requireRoomBesideTheWindowFor(std::size_t(item), std::size_t(job.plane->size()));
            compressed[size_t(item - 1)] = compressedChannelData(*job.plane, job.width, job.height);
            return;
        }
        const AskingThreadRendering::InPlace inPlace(asked);
        std::optional<PSDChannels> composite = compositePlanes(document, canvas);
        if (!composite)
            return;
        std::vector<QByteArray> compositeList{composite->red, composite->green, composite->blue, composite->alpha};
        composite.reset();
        for (size_t i = 0; i < alphaCount; ++i)
            compositeList.push_back(alphaChannelPlane(document.alphaChannels[i], canvas));
        // The composite is one stream of all planes.
        compositeData = compositeImageData(compositeList, canvas.width(), canvas.height());
    });
    if (!compositeData)
        return std::unexpected(ImageEditorPSDCodecError::imageEncodingFailed);

    // The layer records, small, are laid out first; the channels' data
    // follow them in the section.
    QByteArray records;
    qint64 channelBytes = 0;
    if (!layers.empty()) {
        // A negative count tells readers the composite's fourth plane is
        // its transparency.
        appendUInt16(records, std::uint16_t(-std::int16_t(layers.size())));
        qsizetype next = 0;
        std::size_t laidOut = 0;
        for (const PSDExportLayer& layer : layers) {
            MemoryHeadroom::requireRoomBesideTheWindowFor(laidOut++, 0, MemoryHeadroom::tinyItemsBetweenAsks);
            const std::vector<QByteArray> lengths(compressed.begin() + next,
                                                  compressed.begin() + next + qsizetype(layer.channels.size()));
            records.append(layerRecord(layer, lengths));
            next += qsizetype(layer.channels.size());
        }
        for (const QByteArray& data : compressed)
            channelBytes += data.size();
    }
    // Readers of the format step by the length, which files written
    // elsewhere keep a multiple of 4; some refuse anything else.
    const qint64 unpadded = qint64(records.size()) + channelBytes;
    const qint64 padding = (4 - unpadded % 4) % 4;
    const qint64 layerInfoSize = unpadded + padding;

    const QByteArray resources = imageResources(document);
    const QByteArray& compositeBytes = *compositeData;
    // Section lengths are 32-bit in a version 1 file.
    constexpr qint64 maximumSection = 0xffffffffLL - 8;
    if (layerInfoSize > maximumSection || qint64(resources.size()) > maximumSection)
        return std::unexpected(ImageEditorPSDCodecError::unsupportedDocument);

    QByteArray head;
    head.append("8BPS", 4);
    appendUInt16(head, PSDFileLayout::version);
    head.append(6, '\0');
    appendUInt16(head, std::uint16_t(4 + alphaCount));
    appendUInt32(head, std::uint32_t(canvas.height()));
    appendUInt32(head, std::uint32_t(canvas.width()));
    appendUInt16(head, PSDFileLayout::depth);
    appendUInt16(head, std::uint16_t(PSDFileLayout::ColorMode::rgb));
    appendUInt32(head, 0); // no colour mode data

    appendUInt32(head, std::uint32_t(resources.size()));
    head.append(resources);

    appendUInt32(head, std::uint32_t(4 + layerInfoSize + 4));
    appendUInt32(head, std::uint32_t(layerInfoSize));
    head.append(records);

    // The channels' data and the merged image, most of a file of large
    // layers, are copied into it side by side in pieces: on one thread
    // their copy into fresh pages was a fifth of a large photograph's save.
    constexpr qint64 globalMaskBytes = 4;
    QByteArray out(qsizetype(qint64(head.size()) + layerInfoSize - qint64(records.size()) + globalMaskBytes
                             + qint64(compositeBytes.size())),
                   Qt::Uninitialized);
    char* at = out.data();
    std::memcpy(at, head.constData(), std::size_t(head.size()));
    at += head.size();
    struct Copy {
        char* to;
        const char* from;
        qsizetype size;
    };
    constexpr qsizetype copyPiece = qsizetype(4) << 20;
    std::vector<Copy> copies;
    const auto copied = [&](const QByteArray& from) {
        for (qsizetype done = 0; done < from.size(); done += copyPiece)
            copies.push_back({at + done, from.constData() + done, std::min(copyPiece, from.size() - done)});
        at += from.size();
    };
    for (const QByteArray& data : compressed)
        copied(data);
    std::memset(at, 0, std::size_t(padding + globalMaskBytes)); // no global layer mask info
    at += padding + globalMaskBytes;
    copied(compositeBytes);
    parallelItems(int(copies.size()), [&](int k) {
        const Copy& copy = copies[std::size_t(k)];
        std::memcpy(copy.to, copy.from, std::size_t(copy.size));
    });
    return out;
}

} // namespace nilt::ImageEditorPSDCodec
