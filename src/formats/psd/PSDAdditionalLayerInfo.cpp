/*
 * Builds the payloads of the tagged blocks that carry what a layer record's fixed fields do not:
 * name, fill opacity, group structure, locks and editable text. The append functions fill a local
 * buffer first and then hand it to appendTaggedBlock with its key, so a block is added to the
 * output whole or not at all. The text payload is instead returned without a block around it, for
 * the caller to wrap. It joins a transform, a text descriptor holding the engine data, a warp
 * descriptor and closing bounds, in that fixed order.
 */
#include "formats/psd/PSDAdditionalLayerInfo.h"

#include "formats/psd/PSDBlendKeys.h"
#include "formats/psd/PSDByteWriting.h"
#include "formats/psd/PSDDescriptor.h"
#include "formats/psd/PSDFileLayout.h"
#include "formats/psd/PSDTextEngineData.h"

#include <QSizeF>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace nilt::ImageEditorPSDCodec {

namespace {

using namespace PSDByteWriting;

} // namespace

std::uint8_t opacityByte(double opacity)
{
    // Clamping lets not a number through, and converting that to an integer is undefined, so it is
    // caught first.
    if (std::isnan(opacity))
        return 0;
    // Clamped before the conversion, as a double outside the byte's range has no defined result.
    // 0.5 gives 127.5 and so 128; 1.2 gives 306 and so 255.
    return std::uint8_t(std::clamp(std::round(opacity * 255), 0.0, 255.0));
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
    // Fills the payload up to four bytes.
    data.append(3, '\0');
    appendTaggedBlock(out, data, u"iOpa");
}

void appendSectionDividerBlock(QByteArray& out, std::uint32_t sectionType, ImageEditorBlendMode blendMode)
{
    QByteArray data;
    appendUInt32(data, sectionType);
    // The divider record only marks a group's end, so its payload is the four-byte type alone. A
    // folder record goes on with the signature and the group's blend key.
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
        // The top bit is lock all for peers; the three locks keep readers
        // that know only those locked.
        flags = PSDFileLayout::protectAll | PSDFileLayout::protectTransparency | PSDFileLayout::protectPixels
                | PSDFileLayout::protectPosition;
    } else {
        // Each finer lock sets its own bit, so any mix of the three can be stored.
        if (locksTransparentPixels)
            flags |= PSDFileLayout::protectTransparency;
        if (locksPixels)
            flags |= PSDFileLayout::protectPixels;
        if (locksPosition)
            flags |= PSDFileLayout::protectPosition;
    }
    // An unlocked layer gets no block at all, rather than one holding zero.
    if (flags == 0)
        return;
    QByteArray data;
    appendUInt32(data, flags);
    appendTaggedBlock(out, data, u"lspf");
}

std::optional<QByteArray> typeToolObjectData(const ImageEditorTextContent& content, double frameWidth,
                                             double frameHeight, QPointF origin)
{
    if (content.text.isEmpty())
        return std::nullopt;
    // Replaces infinities and not a number with 0, so that they do not reach the file as
    // coordinates or sizes.
    const auto finite = [](double value) { return std::isfinite(value) ? value : 0.0; };
    const QSizeF frame(frameWidth, frameHeight);
    // The text block: a box text's box, a point text's lines, from the
    // block's corner in the upright layer.
    const QRectF layout = content.layoutRect(frame);
    // A box side of zero or less means the text has none on that axis, and the laid out size is
    // used. Width and height are chosen separately: a box 200 wide with height 0 keeps 200 and
    // takes the layout's height.
    const double width = finite(content.boxWidth > 0 ? content.boxWidth : layout.width());
    const double height = finite(content.boxHeight > 0 ? content.boxHeight : layout.height());
    const QPointF point(finite(content.point.x()), finite(content.point.y()));

    const QByteArray engineData = textEngineData(content);
    // Line breaks are carriage returns in the plain text too.
    QString plainText = content.casedText();
    // One character replaces one, so the length and character positions stay the same.
    plainText.replace(QChar(u'\n'), QChar(u'\r'));
    const auto side = [](QStringView key, double value) {
        return PSDDescriptors::item(key, u"UntF", PSDDescriptors::unitFloatValue(u"#Pnt", value));
    };
    // Both rectangles start at 0, 0 and differ only in key, which also serves as the descriptor's
    // class. The block's position is left to the transform, so it is not counted twice. The space
    // in "Top " is part of the four-character key.
    const auto rectangle = [&](QStringView key) {
        return PSDDescriptors::item(
            key, u"Objc",
            PSDDescriptors::descriptorObject(
                {}, key, {side(u"Left", 0), side(u"Top ", 0), side(u"Rght", width), side(u"Btom", height)}));
    };
    // Every key files written elsewhere carry: readers refuse text without
    // its gridding, orientation and anti-aliasing.
    const std::vector<QByteArray> items{
        PSDDescriptors::item(u"Txt ", u"TEXT", PSDDescriptors::textValue(plainText)),
        PSDDescriptors::item(u"textGridding", u"enum", PSDDescriptors::enumerationValue(u"textGridding", u"None")),
        PSDDescriptors::item(u"Ornt", u"enum", PSDDescriptors::enumerationValue(u"Ornt", u"Hrzn")),
        PSDDescriptors::item(u"AntA", u"enum", PSDDescriptors::enumerationValue(u"Annt", u"AnSm")),
        rectangle(u"bounds"),
        rectangle(u"boundingBox"),
        PSDDescriptors::item(u"TextIndex", u"long", PSDDescriptors::integerValue(0)),
        PSDDescriptors::item(u"EngineData", u"tdta", PSDDescriptors::rawValue(engineData)),
    };
    // A warp that does nothing: style none and zero amounts.
    const std::vector<QByteArray> warp{
        PSDDescriptors::item(u"warpStyle", u"enum", PSDDescriptors::enumerationValue(u"warpStyle", u"warpNone")),
        PSDDescriptors::item(u"warpValue", u"doub", PSDDescriptors::doubleValue(0)),
        PSDDescriptors::item(u"warpPerspective", u"doub", PSDDescriptors::doubleValue(0)),
        PSDDescriptors::item(u"warpPerspectiveOther", u"doub", PSDDescriptors::doubleValue(0)),
        PSDDescriptors::item(u"warpRotate", u"enum", PSDDescriptors::enumerationValue(u"Ornt", u"Hrzn")),
    };

    QByteArray out;
    appendUInt16(out, 1);
    // The text block's corner on the canvas, with the text's own turn:
    // readers place the text by the translation and the bounds after it,
    // which are the upright block's.
    const QTransform transform = QTransform::fromTranslate(point.x(), point.y()) * content.orientation(frame)
                                 * QTransform::fromTranslate(finite(origin.x()), finite(origin.y()));
    // Qt applies the product from left to right: the block's corner, then the turn, then the
    // layer's origin. With no turn, point (10, 20) and origin (100, 50) write 1, 0, 0, 1, 110, 70.
    for (const double value : {transform.m11(), transform.m12(), transform.m21(), transform.m22(),
                               finite(transform.dx()), finite(transform.dy())})
        appendDouble(out, value);
    appendUInt16(out, 50);
    PSDDescriptors::appendVersionedDescriptor(out, u"TxLr", items);
    appendUInt16(out, 1);
    PSDDescriptors::appendVersionedDescriptor(out, u"warp", warp);
    // Left, top, right and bottom as 32-bit integers, as files written
    // elsewhere end the block.
    const auto whole = [](double value) { return std::int32_t(std::clamp(std::round(value), 0.0, 1e9)); };
    // The same upright bounds as in the descriptor, rounded: a width of 120.5 ends as 121. The
    // clamp keeps the value within 32 bits.
    for (const std::int32_t value : {std::int32_t(0), std::int32_t(0), whole(width), whole(height)})
        appendInt32(out, value);
    return out;
}

} // namespace nilt::ImageEditorPSDCodec
