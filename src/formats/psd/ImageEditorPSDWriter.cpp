#include "formats/psd/ImageEditorPSDWriter.h"

#include "formats/psd/PSDByteWriting.h"
#include "formats/psd/PSDChannelCompression.h"
#include "formats/psd/PSDExportLayers.h"
#include "formats/psd/PSDFileLayout.h"
#include "formats/psd/PSDImageResourceWriting.h"
#include "formats/psd/PSDLayerPixelCapture.h"
#include "formats/psd/PSDLayerRecordWriting.h"
#include "platform/ParallelRows.h"
#include "render/AskingThreadRendering.h"

#include <algorithm>
#include <cmath>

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

    QByteArray layerInfo;
    if (!layers.empty()) {
        // A negative count tells readers the composite's fourth plane is
        // its transparency.
        appendUInt16(layerInfo, std::uint16_t(-std::int16_t(layers.size())));
        qsizetype next = 0;
        for (const PSDExportLayer& layer : layers) {
            const std::vector<QByteArray> lengths(compressed.begin() + next,
                                                  compressed.begin() + next + qsizetype(layer.channels.size()));
            layerInfo.append(layerRecord(layer, lengths));
            next += qsizetype(layer.channels.size());
        }
        for (const QByteArray& data : compressed)
            layerInfo.append(data);
        // Readers of the format step by the length, which files written
        // elsewhere keep a multiple of 4; some refuse anything else.
        layerInfo.append(qsizetype((4 - layerInfo.size() % 4) % 4), '\0');
    }

    const QByteArray resources = imageResources(document);
    const QByteArray& compositeBytes = *compositeData;
    // Section lengths are 32-bit in a version 1 file.
    constexpr qint64 maximumSection = 0xffffffffLL - 8;
    if (qint64(layerInfo.size()) > maximumSection || qint64(resources.size()) > maximumSection)
        return std::unexpected(ImageEditorPSDCodecError::unsupportedDocument);

    QByteArray out;
    out.reserve(qsizetype(64 + resources.size() + layerInfo.size() + compositeBytes.size()));
    out.append("8BPS", 4);
    appendUInt16(out, PSDFileLayout::version);
    out.append(6, '\0');
    appendUInt16(out, std::uint16_t(4 + alphaCount));
    appendUInt32(out, std::uint32_t(canvas.height()));
    appendUInt32(out, std::uint32_t(canvas.width()));
    appendUInt16(out, PSDFileLayout::depth);
    appendUInt16(out, std::uint16_t(PSDFileLayout::ColorMode::rgb));
    appendUInt32(out, 0); // no colour mode data

    appendUInt32(out, std::uint32_t(resources.size()));
    out.append(resources);

    appendUInt32(out, std::uint32_t(4 + layerInfo.size() + 4));
    appendUInt32(out, std::uint32_t(layerInfo.size()));
    out.append(layerInfo);
    appendUInt32(out, 0); // no global layer mask info

    out.append(compositeBytes);
    return out;
}

} // namespace nilt::ImageEditorPSDCodec
