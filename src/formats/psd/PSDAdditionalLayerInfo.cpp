#include "formats/psd/PSDAdditionalLayerInfo.h"

#include "formats/psd/PSDBlendKeys.h"
#include "formats/psd/PSDByteWriting.h"
#include "formats/psd/PSDFileLayout.h"
#include "formats/psd/PSDTextEngineData.h"

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorPSDCodec {

namespace {

using namespace PSDByteWriting;

} // namespace

std::uint8_t opacityByte(double opacity)
{
    if (std::isnan(opacity))
        return 0;
    return std::uint8_t(std::clamp(std::round(opacity * 255), 0.0, 255.0));
}

void appendDescriptorKey(QByteArray& out, const QByteArray& key)
{
    appendUInt32(out, key.size() == 4 ? 0 : std::uint32_t(key.size()));
    out.append(key);
}

QByteArray descriptorBody(const QString& name, const QByteArray& classID, const std::vector<QByteArray>& items)
{
    QByteArray out;
    appendUnicodeString(out, name);
    appendDescriptorKey(out, classID);
    appendUInt32(out, std::uint32_t(items.size()));
    for (const QByteArray& item : items)
        out.append(item);
    return out;
}

QByteArray unitFloat(const QByteArray& unit, double value)
{
    QByteArray out = unit.left(4);
    while (out.size() < 4)
        out.append(' ');
    appendDouble(out, value);
    return out;
}

void appendUnicodeNameBlock(QByteArray& out, const QString& name)
{
    QByteArray data;
    appendUnicodeString(data, name);
    appendTaggedBlock(out, data, u"luni");
}

void appendFillOpacityBlock(QByteArray& out, double fillOpacity)
{
    QByteArray data;
    appendUInt8(data, opacityByte(fillOpacity));
    data.append(3, '\0');
    appendTaggedBlock(out, data, u"iOpa");
}

void appendSectionDividerBlock(QByteArray& out, std::uint32_t sectionType, ImageEditorBlendMode blendMode)
{
    QByteArray data;
    appendUInt32(data, sectionType);
    if (sectionType != PSDFileLayout::sectionDivider) {
        data.append("8BIM", 4);
        appendFourCharacterCode(data, PSDBlendKeys::key(blendMode));
    }
    appendTaggedBlock(out, data, u"lsct");
}

void appendProtectionBlock(QByteArray& out, bool isLocked, bool locksTransparentPixels, bool locksPixels,
                           bool locksPosition)
{
    std::uint32_t flags = 0;
    if (isLocked) {
        flags = PSDFileLayout::protectTransparency | PSDFileLayout::protectPixels | PSDFileLayout::protectPosition;
    } else {
        if (locksTransparentPixels)
            flags |= PSDFileLayout::protectTransparency;
        if (locksPixels)
            flags |= PSDFileLayout::protectPixels;
        if (locksPosition)
            flags |= PSDFileLayout::protectPosition;
    }
    if (flags == 0)
        return;
    QByteArray data;
    appendUInt32(data, flags);
    appendTaggedBlock(out, data, u"lspf");
}

std::optional<QByteArray> typeToolObjectData(const ImageEditorTextContent& content, double frameWidth,
                                             double frameHeight)
{
    if (content.text.isEmpty())
        return std::nullopt;
    QByteArray textItem;
    appendDescriptorKey(textItem, "Txt ");
    textItem.append("TEXT", 4);
    appendUnicodeString(textItem, content.casedText());

    const QByteArray engineData = textEngineData(content);
    QByteArray engineItem;
    appendDescriptorKey(engineItem, "EngineData");
    engineItem.append("tdta", 4);
    appendUInt32(engineItem, std::uint32_t(engineData.size()));
    engineItem.append(engineData);

    QByteArray out;
    appendUInt16(out, 1);
    for (const double value : {1.0, 0.0, 0.0, 1.0, 0.0, 0.0})
        appendDouble(out, value);
    appendUInt16(out, 50);
    appendUInt32(out, PSDFileLayout::descriptorVersion);
    out.append(descriptorBody(QString(), "TxLr", {textItem, engineItem}));
    appendUInt16(out, 1);
    appendUInt32(out, PSDFileLayout::descriptorVersion);
    out.append(descriptorBody(QString(), "warp", {}));
    const double height = content.boxHeight > 0 ? content.boxHeight : frameHeight;
    const double width = content.boxWidth > 0 ? content.boxWidth : frameWidth;
    for (const double value : {0.0, 0.0, height, width})
        appendDouble(out, value);
    return out;
}

} // namespace nilt::ImageEditorPSDCodec
