#include "formats/psd/PSDTextEngineData.h"

#include "formats/psd/PSDDescriptor.h"
#include "formats/psd/PSDReadCursor.h"

#include <QLocale>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <limits>

namespace nilt::ImageEditorPSDCodec {

namespace {

QByteArray boolValue(bool value)
{
    return value ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

int justification(ImageEditorTextAlignment alignment)
{
    switch (alignment) {
    case ImageEditorTextAlignment::left:
        return 0;
    case ImageEditorTextAlignment::right:
        return 1;
    case ImageEditorTextAlignment::center:
        return 2;
    case ImageEditorTextAlignment::justified:
        return 3;
    }
    return 0;
}

double unit(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

bool isNumberByte(char byte)
{
    return (byte >= '0' && byte <= '9') || byte == '.';
}

std::optional<double> parseDouble(QByteArrayView text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(QString::fromLatin1(text), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Rounded half away from zero; nothing when the value is no int.
std::optional<qint64> roundedInteger(double value)
{
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || rounded < double(std::numeric_limits<int>::min())
        || rounded > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return qint64(rounded);
}

} // namespace

QByteArray engineDataStringValue(const QString& text)
{
    QByteArray out("(\xfe\xff", 3);
    for (const QChar unit : text) {
        const char16_t code = unit.unicode();
        for (const char byte : {char(code >> 8), char(code & 0xff)}) {
            if (byte == '(' || byte == ')' || byte == '\\')
                out.append('\\');
            out.append(byte);
        }
    }
    out.append(')');
    return out;
}

QByteArray engineDataNumberValue(double value)
{
    if (!std::isfinite(value))
        value = 0;
    QByteArray text = QLocale::c().toString(value, 'f', 6).toLatin1();
    // Trailing zeros go, one decimal stays: "12.000000" -> "12.0".
    while (text.endsWith('0') && !text.endsWith(".0"))
        text.chop(1);
    if (text == "-0.0")
        text = "0.0";
    return text;
}

QByteArray textEngineData(const ImageEditorTextContent& content)
{
    const QString text = content.casedText();
    const QByteArray runLength = QByteArray::number(qsizetype(text.size()));
    const double tracking = content.fontSize > 0 ? content.characterSpacing * 1000 / content.fontSize : 0;
    const auto number = engineDataNumberValue;

    QByteArray out;
    out += "<<\n";
    out += "/EngineDict <<\n";
    out += "/Editor <<\n";
    out += "/Text " + engineDataStringValue(text) + "\n";
    out += ">>\n";
    out += "/StyleRun <<\n";
    out += "/RunLengthArray [ " + runLength + " ]\n";
    out += "/RunArray [ << /StyleSheet << /StyleSheetData << /Font 0 /FontSize " + number(content.fontSize) + " ";
    out += "/FauxBold " + boolValue(content.isBold) + " /FauxItalic " + boolValue(content.isItalic) + " ";
    out += "/Underline " + boolValue(content.isUnderlined) + " /Strikethrough "
        + boolValue(content.isStruckThrough) + " ";
    out += "/Tracking " + number(tracking) + " /Leading " + number(content.lineSpacing) + " /LeftIndent "
        + number(content.leftIndent) + " /RightIndent " + number(content.rightIndent) + " /FirstLineIndent "
        + number(content.firstLineIndent) + " ";
    // Colours in engine data are [A, R, G, B].
    out += "/FillColor << /Type 1 /Values [ " + number(unit(content.color.alpha)) + " "
        + number(unit(content.color.red)) + " " + number(unit(content.color.green)) + " "
        + number(unit(content.color.blue)) + " ] >> >> >> >> ]\n";
    out += ">>\n";
    out += "/ParagraphRun << /RunLengthArray [ " + runLength
        + " ] /RunArray [ << /ParagraphSheet << /Properties << /Justification "
        + QByteArray::number(justification(content.alignment)) + " >> >> >> ] >>\n";
    out += "/Rendered << /Shapes << /Children [ << /Cookie << /Photoshop << /ShapeType "
        + QByteArray::number(content.boxWidth > 0 ? 1 : 0) + " >> >> >> ] >> >>\n";
    out += ">>\n";
    out += "/ResourceDict << /FontSet [ << /Name " + engineDataStringValue(content.fontFamilyName)
        + " /FontFamily " + engineDataStringValue(content.fontFamilyName) + " /FontStyle "
        + engineDataStringValue(content.isBold ? QStringLiteral("Bold") : QStringLiteral("Regular")) + " >> ] >>\n";
    out += ">>";
    return out;
}

qsizetype findBytes(QByteArrayView data, QByteArrayView pattern, qsizetype from)
{
    if (from < 0 || from > data.size())
        return -1;
    return data.indexOf(pattern, from);
}

std::optional<QString> engineDataString(QByteArrayView data, QByteArrayView key, qsizetype from)
{
    const qsizetype keyAt = findBytes(data, key, from);
    if (keyAt < 0)
        return std::nullopt;
    const qsizetype open = findBytes(data, "(", keyAt + key.size());
    if (open < 0 || open + 2 >= data.size() || uchar(data[open + 1]) != 0xfe || uchar(data[open + 2]) != 0xff)
        return std::nullopt;
    QByteArray bytes;
    bool closed = false;
    for (qsizetype i = open + 3; i < data.size(); ++i) {
        const char byte = data[i];
        if (byte == '\\') {
            if (++i >= data.size())
                break;
            bytes.append(data[i]);
            continue;
        }
        if (byte == ')') {
            closed = true;
            break;
        }
        bytes.append(byte);
    }
    if (!closed || bytes.size() % 2 != 0)
        return std::nullopt;
    auto decoder = QStringDecoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> engineDataASCIIName(QByteArrayView data, QByteArrayView key, qsizetype from)
{
    const qsizetype keyAt = findBytes(data, key, from);
    if (keyAt < 0)
        return std::nullopt;
    const qsizetype open = findBytes(data, "(", keyAt + key.size());
    if (open < 0)
        return std::nullopt;
    qsizetype close = findBytes(data, ")", open + 1);
    if (close < 0)
        close = data.size();
    const QByteArrayView name = data.sliced(open + 1, close - open - 1);
    if (name.isEmpty() || std::ranges::any_of(name, [](char c) { return uchar(c) > 0x7f; }))
        return std::nullopt;
    return QString::fromLatin1(name);
}

std::optional<double> engineDataNumber(QByteArrayView data, QByteArrayView key)
{
    const qsizetype keyAt = findBytes(data, key, 0);
    if (keyAt < 0)
        return std::nullopt;
    qsizetype i = keyAt + key.size();
    while (i < data.size() && !isNumberByte(data[i]) && data[i] != '+' && data[i] != '-')
        ++i;
    const qsizetype start = i;
    if (i < data.size() && (data[i] == '+' || data[i] == '-'))
        ++i;
    while (i < data.size() && isNumberByte(data[i]))
        ++i;
    QByteArray text = data.sliced(start, i - start).toByteArray();
    // ".5" and "-.5" are how peers write fractions.
    if (text.startsWith('.'))
        text.prepend('0');
    else if (text.startsWith("-.") || text.startsWith("+."))
        text.insert(1, '0');
    return parseDouble(text);
}

std::optional<bool> engineDataBool(QByteArrayView data, QByteArrayView key)
{
    const qsizetype keyAt = findBytes(data, key, 0);
    if (keyAt < 0)
        return std::nullopt;
    const qsizetype start = keyAt + key.size();
    const QByteArrayView window = data.sliced(start, std::min<qsizetype>(64, data.size() - start));
    const qsizetype isTrue = window.indexOf("true");
    const qsizetype isFalse = window.indexOf("false");
    if (isTrue < 0 && isFalse < 0)
        return std::nullopt;
    if (isFalse < 0)
        return true;
    if (isTrue < 0)
        return false;
    return isTrue < isFalse;
}

std::optional<RGBAColor> engineDataFillColor(QByteArrayView data)
{
    const qsizetype fill = findBytes(data, "/FillColor", 0);
    if (fill < 0)
        return std::nullopt;
    const qsizetype values = findBytes(data, "/Values", fill);
    const qsizetype open = values < 0 ? -1 : findBytes(data, "[", values);
    const qsizetype close = open < 0 ? -1 : findBytes(data, "]", open);
    if (close < 0)
        return std::nullopt;
    std::vector<double> numbers;
    const QByteArrayView inside = data.sliced(open + 1, close - open - 1);
    for (const QByteArray& piece : inside.toByteArray().simplified().split(' ')) {
        if (piece.isEmpty())
            continue;
        QByteArray text = piece;
        if (text.startsWith('.'))
            text.prepend('0');
        if (const std::optional<double> value = parseDouble(text))
            numbers.push_back(*value);
    }
    if (numbers.size() < 3)
        return std::nullopt;
    const auto clamped = [](double v) { return std::clamp(v, 0.0, 1.0); };
    if (numbers.size() == 3)
        return RGBAColor{clamped(numbers[0]), clamped(numbers[1]), clamped(numbers[2]), 1};
    return RGBAColor{clamped(numbers[1]), clamped(numbers[2]), clamped(numbers[3]), clamped(numbers[0])};
}

std::optional<PSDTextLayerStyle> parseEngineData(QByteArrayView data)
{
    PSDTextLayerStyle style;
    style.text = engineDataString(data, "/Text", 0);
    const qsizetype fontSet = std::max<qsizetype>(0, findBytes(data, "/FontSet", 0));
    style.fontFamilyName = engineDataString(data, "/Name", fontSet);
    if (!style.fontFamilyName)
        style.fontFamilyName = engineDataASCIIName(data, "/Name", fontSet);
    if (!style.text && !style.fontFamilyName)
        return std::nullopt;
    if (const std::optional<double> size = engineDataNumber(data, "/FontSize"))
        style.fontSize = std::max(1.0, *size);
    if (const std::optional<double> value = engineDataNumber(data, "/Justification")) {
        const std::optional<qint64> rounded = roundedInteger(*value);
        if (rounded == 1)
            style.alignment = ImageEditorTextAlignment::right;
        else if (rounded == 2)
            style.alignment = ImageEditorTextAlignment::center;
        else if (rounded && *rounded >= 3 && *rounded <= 7)
            style.alignment = ImageEditorTextAlignment::justified;
        else
            style.alignment = ImageEditorTextAlignment::left;
    }
    if (const std::optional<double> value = engineDataNumber(data, "/ShapeType"))
        style.isParagraph = roundedInteger(*value) == 1;
    style.color = engineDataFillColor(data);
    style.characterSpacing = style.fontSize.value_or(12) * engineDataNumber(data, "/Tracking").value_or(0) / 1000;
    style.lineSpacing = std::max(0.0, engineDataNumber(data, "/Leading").value_or(0));
    style.isBold = engineDataBool(data, "/FauxBold").value_or(false);
    style.isItalic = engineDataBool(data, "/FauxItalic").value_or(false);
    style.isUnderlined = engineDataBool(data, "/Underline").value_or(false);
    style.isStruckThrough = engineDataBool(data, "/Strikethrough").value_or(false);
    style.leftIndent = std::max(0.0, engineDataNumber(data, "/LeftIndent").value_or(0));
    style.rightIndent = std::max(0.0, engineDataNumber(data, "/RightIndent").value_or(0));
    style.firstLineIndent = engineDataNumber(data, "/FirstLineIndent").value_or(0);
    return style;
}

std::optional<PSDTextLayerInfo> textLayerInfo(const std::optional<QString>& plainText,
                                              const std::optional<PSDTextLayerStyle>& style,
                                              const std::optional<QSizeF>& boxSize)
{
    std::optional<QString> text = plainText;
    if (!text && style)
        text = style->text;
    if (!text || text->isEmpty())
        return std::nullopt;
    PSDTextLayerInfo info;
    info.text = *text;
    info.text.replace(QChar(u'\r'), QChar(u'\n'));
    info.fontFamilyName = ImageEditorTextContent::defaultFontFamilyName();
    if (style) {
        if (style->fontFamilyName)
            info.fontFamilyName = *style->fontFamilyName;
        info.fontSize = style->fontSize.value_or(12);
        info.color = style->color.value_or(RGBAColor::black());
        info.alignment = style->alignment.value_or(ImageEditorTextAlignment::left);
        info.isParagraph = style->isParagraph.value_or(false);
        info.isBold = style->isBold;
        info.isItalic = style->isItalic;
        info.isUnderlined = style->isUnderlined;
        info.isStruckThrough = style->isStruckThrough;
        info.characterSpacing = style->characterSpacing;
        info.lineSpacing = style->lineSpacing;
        info.leftIndent = style->leftIndent;
        info.rightIndent = style->rightIndent;
        info.firstLineIndent = style->firstLineIndent;
    }
    if (info.isParagraph)
        info.paragraphBoxSize = boxSize;
    return info;
}

std::optional<PSDTextLayerInfo> readTypeToolObject(QByteArrayView data)
{
    try {
        PSDReadCursor cursor(data);
        if (cursor.readUInt16() != 1)
            return std::nullopt;
        cursor.skip(48);
        if (cursor.readUInt16() != 50)
            return std::nullopt;
        cursor.readUInt32();
        const PSDDescriptor text = PSDDescriptors::readDescriptor(cursor);
        cursor.readUInt16();
        cursor.readUInt32();
        PSDDescriptors::readDescriptor(cursor);
        const double top = cursor.readDouble();
        const double left = cursor.readDouble();
        const double bottom = cursor.readDouble();
        const double right = cursor.readDouble();

        std::optional<QString> plainText;
        if (const auto found = text.find(QStringLiteral("Txt ")); found != text.end()) {
            if (const QString* value = found->second.string())
                plainText = *value;
        }
        std::optional<PSDTextLayerStyle> style;
        if (const auto found = text.find(QStringLiteral("EngineData")); found != text.end()) {
            if (const auto* raw = std::get_if<PSDDescriptorValue::Raw>(&found->second.value))
                style = parseEngineData(raw->value);
        }
        std::optional<QSizeF> box;
        const bool finite = std::isfinite(top) && std::isfinite(left) && std::isfinite(bottom) && std::isfinite(right);
        if (finite && right - left != 0 && bottom - top != 0)
            box = QSizeF(std::abs(right - left), std::abs(bottom - top));
        return textLayerInfo(plainText, style, box);
    } catch (const PSDCodecFailure&) {
        return std::nullopt;
    }
}

std::optional<PSDTextLayerInfo> readTextEngineBlock(QByteArrayView data)
{
    const std::optional<PSDTextLayerStyle> style = parseEngineData(data);
    if (!style || !style->text || style->text->isEmpty())
        return std::nullopt;
    std::optional<PSDTextLayerInfo> info = textLayerInfo(std::nullopt, style, std::nullopt);
    if (info)
        info->paragraphBoxSize.reset();
    return info;
}

} // namespace nilt::ImageEditorPSDCodec
