/*
 * Serialises one layer into the bytes of its PSD layer record, which come ahead of the layers'
 * pixel data, so only the channels' lengths are written here. The fixed part (edges, channel list,
 * blend key, opacity, flags) goes straight into the result. The variable part (mask data, blending
 * ranges, name, tagged blocks) is gathered in a second buffer, because its length has to stand in
 * front of it.
 */
#include "formats/psd/PSDLayerRecordWriting.h"

#include "formats/psd/PSDAdditionalLayerInfo.h"
#include "formats/psd/PSDBlendKeys.h"
#include "formats/psd/PSDByteWriting.h"
#include "formats/psd/PSDDescriptor.h"
#include "formats/psd/PSDFileLayout.h"
#include "formats/psd/PSDVectorOrigination.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorPSDCodec {

using namespace PSDByteWriting;

// The two channel lists run in parallel: entry i of `compressedChannels` holds the data of
// `layer.channels[i]`, so it needs at least as many entries, in the same order.
QByteArray layerRecord(const PSDExportLayer& layer, const std::vector<QByteArray>& compressedChannels)
{
    // Frames are whole canvas pixels, y down, as the file's rows.
    const std::int32_t top = std::int32_t(std::lround(layer.frame.top()));
    const std::int32_t left = std::int32_t(std::lround(layer.frame.left()));
    // The far edges are rounded from the sum, not from a rounded size: a left of 10.4 and a width
    // of 5.3 give 10 and 16.
    const std::int32_t bottom = std::int32_t(std::lround(layer.frame.top() + layer.frame.height()));
    const std::int32_t right = std::int32_t(std::lround(layer.frame.left() + layer.frame.width()));

    QByteArray out;
    for (const std::int32_t edge : {top, left, bottom, right})
        appendInt32(out, edge);
    appendUInt16(out, std::uint16_t(layer.channels.size()));
    for (size_t i = 0; i < layer.channels.size(); ++i) {
        // A negative channel ID wraps to its two's complement form: -3 is stored as 65533.
        appendUInt16(out, std::uint16_t(layer.channels[i].identifier));
        // The length counts the 2-byte compression code, so the compressed data must already begin
        // with it.
        appendUInt32(out, std::uint32_t(compressedChannels[i].size()));
    }
    out.append("8BIM", 4);
    appendFourCharacterCode(out, PSDBlendKeys::key(layer.blendMode));
    appendUInt8(out, opacityByte(layer.opacity));
    appendUInt8(out, layer.isClippingMask ? 1 : 0);
    std::uint8_t flags = 0;
    // A full lock sets this bit too; the protection block below tells the separate locks apart.
    if (layer.locksTransparentPixels || layer.isLocked)
        flags |= PSDFileLayout::flagTransparencyProtected;
    if (!layer.isVisible)
        flags |= PSDFileLayout::flagHidden;
    // The first bit says that the second one carries meaning, so the two are set together.
    if (layer.isDrawnFromVectorData)
        flags |= PSDFileLayout::flagHasPixelDataIrrelevance | PSDFileLayout::flagPixelDataIrrelevant;
    appendUInt8(out, flags);
    appendUInt8(out, 0);

    QByteArray extra;
    if (layer.mask) {
        QByteArray mask;
        // The mask takes the layer's own rectangle, so its plane must cover exactly the layer's
        // frame.
        for (const std::int32_t edge : {top, left, bottom, right})
            appendInt32(mask, edge);
        appendUInt8(mask, 0);
        std::uint8_t maskFlags = 0;
        if (layer.mask->isLinked)
            maskFlags |= PSDFileLayout::maskFlagLinked;
        if (!layer.mask->isEnabled)
            maskFlags |= PSDFileLayout::maskFlagDisabled;
        // A density of 1 or more, a feather of 0 or less and non-finite values count as no
        // parameter and are left out.
        const bool hasDensity = std::isfinite(layer.mask->density) && layer.mask->density < 1;
        const bool hasFeather = std::isfinite(layer.mask->feather) && layer.mask->feather > 0;
        if (hasDensity || hasFeather)
            maskFlags |= PSDFileLayout::maskFlagHasParameters;
        appendUInt8(mask, maskFlags);
        if (hasDensity || hasFeather) {
            // This byte announces which values follow, density before feather. A density of 0.5 is
            // stored as 128.
            appendUInt8(mask, (hasDensity ? PSDFileLayout::maskParameterUserDensity : 0)
                                  | (hasFeather ? PSDFileLayout::maskParameterUserFeather : 0));
            if (hasDensity)
                appendUInt8(mask, std::uint8_t(std::lround(std::max(layer.mask->density, 0.0) * 255)));
            if (hasFeather)
                appendDouble(mask, layer.mask->feather);
        }
        // Padded to a multiple of 4, at least 20 bytes, as peers write it.
        mask.append(qsizetype(std::max<qsizetype>(20 - mask.size(), (4 - mask.size() % 4) % 4)), '\0');
        // With no parameters 18 bytes are padded to 20; density alone makes 20, feather alone 27
        // padded to 28, both 28.
        appendUInt32(extra, std::uint32_t(mask.size()));
        extra.append(mask);
    } else {
        appendUInt32(extra, 0);
    }
    appendUInt32(extra, 0); // no blending ranges: blend-if is in the pixels
    appendPascalString(extra, layer.name, 4);

    appendUnicodeNameBlock(extra, layer.name);
    appendFillOpacityBlock(extra, layer.fillOpacity);
    appendProtectionBlock(extra, layer.isLocked, layer.locksTransparentPixels, layer.locksPixels, layer.locksPosition);
    if (layer.sectionType)
        appendSectionDividerBlock(extra, *layer.sectionType, layer.blendMode);
    std::optional<QByteArray> fill;
    QStringView fillKey;
    // A gradient wins when both kinds of fill are set.
    if (layer.gradientFillContent) {
        fill = PSDDescriptors::gradientFillDescriptor(*layer.gradientFillContent, layer.gradientFillCenter);
        fillKey = u"GdFl";
    } else if (layer.solidFillContent) {
        fill = PSDDescriptors::solidColorDescriptor(layer.solidFillContent->red, layer.solidFillContent->green,
                                                    layer.solidFillContent->blue);
        fillKey = u"SoCo";
    }
    // A fill under a vector mask is a shape's: readers of the format take
    // "vscg" as its fill and "SoCo" or "GdFl" as marking a fill layer, so
    // only one of the two is written.
    if (fill && !layer.vectorMask)
        appendTaggedBlock(extra, fill, fillKey);
    if (layer.vectorMask) {
        appendTaggedBlock(extra, layer.vectorMask->data, u"vmsk");
        if (layer.vectorOrigin)
            appendTaggedBlock(extra, PSDVectorOrigination::data(*layer.vectorOrigin), u"vogk");
        if (fill) {
            // The block starts with the fill's key, which tells a reader which kind of descriptor
            // follows.
            QByteArray content;
            appendFourCharacterCode(content, fillKey);
            content.append(*fill);
            appendTaggedBlock(extra, content, u"vscg");
        }
    }
    PSDDescriptors::appendVectorStrokeBlock(extra, layer.vectorStroke);
    if (layer.textObject)
        appendTaggedBlock(extra, layer.textObject->data, u"TySh");

    appendUInt32(out, std::uint32_t(extra.size()));
    out.append(extra);
    return out;
}

} // namespace nilt::ImageEditorPSDCodec
