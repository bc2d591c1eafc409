/*
 * Builds the section's bytes by appending one block after another. Each saved path is fitted to
 * the canvas, turned into path records and framed as a block; the profile and the two channel
 * blocks follow through the same framing helper. One loop fills the channel names and display
 * records together, so entry i of both belongs to the same channel.
 */
#include "formats/psd/PSDImageResourceWriting.h"

#include "formats/psd/PSDByteWriting.h"
#include "formats/psd/PSDFileLayout.h"

#include <QColorSpace>

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorPSDCodec {

namespace {

using namespace PSDByteWriting;

void appendResource(QByteArray& out, std::uint16_t id, const QString& name, const QByteArray& data)
{
    out.append("8BIM", 4);
    appendUInt16(out, id);
    appendPascalString(out, name, 2);
    // The length counts the data alone: 5 bytes are stored with length 5 and then one pad byte.
    appendUInt32(out, std::uint32_t(data.size()));
    out.append(data);
    if (data.size() % 2 != 0)
        out.append('\0');
}

// Scales a coordinate to a fraction of the canvas side: 50 on a side of 200 becomes a quarter of
// fixedPointOne. The second clamp keeps the cast within 32 bits.
std::int32_t fixedFraction(double value, double extent)
{
    if (!(extent > 0))
        return 0;
    // Fitted paths lie on the canvas, so the fraction is within 0...1.
    const double scaled = std::round(std::clamp(value / extent, -128.0, 127.0) * PSDFileLayout::fixedPointOne);
    return std::int32_t(std::clamp(scaled, -2147483648.0, 2147483647.0));
}

QByteArray pathData(const ImageEditorSavedPath& path, QSizeF canvas)
{
    QByteArray out;
    const auto appendPoint = [&](QPointF point) {
        appendInt32(out, fixedFraction(point.y(), canvas.height()));
        appendInt32(out, fixedFraction(point.x(), canvas.width()));
    };
    for (const std::vector<ImageEditorPathAnchor>& subpath : path.subpaths) {
        // The knot count is a 16-bit field, so a longer subpath is left out. If no subpath
        // remains, the data is empty and pathResources writes no block.
        if (subpath.empty() || subpath.size() > 65535)
            continue;
        appendUInt16(out, path.isClosed ? PSDFileLayout::pathClosedLength : PSDFileLayout::pathOpenLength);
        appendUInt16(out, std::uint16_t(subpath.size()));
        // Two bytes of selector, two of count and 22 zeros make 26, as long as a knot's selector
        // and six 4-byte numbers.
        out.append(22, '\0');
        for (size_t k = 0; k < subpath.size(); ++k) {
            const ImageEditorPathAnchor& anchor = subpath[k];
            if (path.isClosed)
                appendUInt16(out, k == 0 ? PSDFileLayout::pathClosedKnotLinked : PSDFileLayout::pathClosedKnotUnlinked);
            else
                appendUInt16(out, k == 0 ? PSDFileLayout::pathOpenKnotLinked : PSDFileLayout::pathOpenKnotUnlinked);
            appendPoint(anchor.inControl.value_or(anchor.point));
            appendPoint(anchor.point);
            appendPoint(anchor.outControl.value_or(anchor.point));
        }
    }
    return out;
}

} // namespace

QByteArray pathResources(const std::vector<ImageEditorSavedPath>& paths, QSizeF canvas)
{
    QByteArray out;
    const size_t count = std::min(paths.size(), size_t(ImageEditorSavedPath::maximumCount));
    for (size_t i = 0; i < count; ++i) {
        const std::optional<ImageEditorSavedPath> fitted = paths[i].sanitized(canvas);
        if (!fitted)
            continue;
        const QByteArray data = pathData(*fitted, canvas);
        if (data.isEmpty())
            continue;
        // The ID follows the index in the list, not the number written: if the second of three
        // paths drops out, the third still gets resourceFirstPath + 2.
        appendResource(out, std::uint16_t(PSDFileLayout::resourceFirstPath + i), fitted->name, data);
    }
    return out;
}

QByteArray imageResources(const ImageEditorDocument& document)
{
    QByteArray out = pathResources(document.savedPaths, document.canvasSize);

    const QByteArray profile = QColorSpace(QColorSpace::SRgb).iccProfile();
    if (!profile.isEmpty())
        appendResource(out, PSDFileLayout::resourceICCProfile, QString(), profile);

    const size_t channelCount =
        std::min(document.alphaChannels.size(), size_t(PSDFileLayout::maximumWrittenAlphaChannels));
    if (channelCount == 0)
        return out;
    // Channel names one after another, unpadded: readers of the format step
    // by the length byte alone.
    QByteArray names;
    QByteArray display;
    // Four leading bytes, then 13 per channel: 2 for the colour space, 8 for the components, 2 for
    // the opacity, 1 for the kind.
    appendUInt32(display, 1);
    for (size_t i = 0; i < channelCount; ++i) {
        const ImageEditorAlphaChannel& channel = document.alphaChannels[i];
        appendPascalString(names, channel.name, 1);
        const ImageEditorPSDSpotColor spot = channel.spotColor.value_or(ImageEditorPSDSpotColor());
        appendUInt16(display, spot.colorSpace);
        for (int k = 0; k < 4; ++k)
            appendUInt16(display, spot.components[size_t(k)]);
        appendUInt16(display, spot.opacity);
        appendUInt8(display, channel.kind == ImageEditorAlphaChannelKind::spot ? 2 : 0);
    }
    appendResource(out, PSDFileLayout::resourceAlphaNames, QString(), names);
    appendResource(out, PSDFileLayout::resourceAlphaDisplayInfo, QString(), display);
    return out;
}

} // namespace nilt::ImageEditorPSDCodec
