#include "formats/psd/PSDTextEngineData.h"

#include "formats/psd/PSDDescriptor.h"
#include "formats/psd/PSDReadCursor.h"

#include <QLocale>
#include <QStringDecoder>
#include <QTransform>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>

namespace nilt::ImageEditorPSDCodec {

namespace {

// The quarter turns (clockwise) and mirror whose matrix the four linear
// terms are, the mirror acting first; nothing for any other matrix.
std::optional<std::pair<int, bool>> orthogonalTurn(double xx, double xy, double yx, double yy)
{
    const QTransform turns[] = {QTransform(), QTransform(0, 1, -1, 0, 0, 0), QTransform(-1, 0, 0, -1, 0, 0),
                                QTransform(0, -1, 1, 0, 0, 0)};
    for (const bool mirrored : {false, true}) {
        for (int quarter = 0; quarter < 4; ++quarter) {
            const QTransform t = mirrored ? QTransform(-1, 0, 0, 1, 0, 0) * turns[quarter] : turns[quarter];
            const auto near = [](double a, double b) { return std::abs(a - b) < 1e-6; };
            if (near(t.m11(), xx) && near(t.m12(), xy) && near(t.m21(), yx) && near(t.m22(), yy))
                return std::pair{quarter, mirrored};
        }
    }
    return std::nullopt;
}

// The four 32-bit sides that end a type tool block, as integers, or as
// floats when they are no pixel counts: a float's bits read as an integer
// are over 2^24 for any size above about 1e-38, while a pixel count's bits
// read as a float are denormal.
std::array<double, 4> boundsSides(const std::array<std::uint32_t, 4>& sides)
{
    constexpr std::int64_t largestCount = std::int64_t(1) << 24;
    const bool integers = std::ranges::all_of(
        sides, [](std::uint32_t bits) { return std::abs(std::int64_t(std::int32_t(bits))) <= largestCount; });
    std::array<double, 4> values{};
    for (std::size_t i = 0; i < sides.size(); ++i)
        values[i] = integers ? double(std::int32_t(sides[i])) : double(std::bit_cast<float>(sides[i]));
    return values;
}

// The "bounds" rectangle of a text descriptor, in doubles.
std::optional<QRectF> descriptorBounds(const PSDDescriptor& text)
{
    const PSDDescriptorValue* value = PSDDescriptors::find(text, "bounds");
    const PSDDescriptorValue::Object* box = value ? value->object() : nullptr;
    if (!box)
        return std::nullopt;
    const auto left = PSDDescriptors::numberAt(box->items, "Left");
    const auto top = PSDDescriptors::numberAt(box->items, "Top ");
    const auto right = PSDDescriptors::numberAt(box->items, "Rght");
    const auto bottom = PSDDescriptors::numberAt(box->items, "Btom");
    if (!left || !top || !right || !bottom || !std::isfinite(*left + *top + *right + *bottom))
        return std::nullopt;
    return QRectF(QPointF(*left, *top), QPointF(*right, *bottom));
}

bool isNumberByte(char byte) { return (byte >= '0' && byte <= '9') || byte == '.'; }

bool isNameByte(char byte)
{
    return (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '_';
}

bool isSpaceByte(char byte) { return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r'; }

// The token after a key: its bytes up to the next space or delimiter.
std::optional<QByteArrayView> tokenAfter(QByteArrayView data, QByteArrayView key, qsizetype from)
{
    const qsizetype keyAt = findKey(data, key, from);
    if (keyAt < 0)
        return std::nullopt;
    qsizetype start = keyAt + key.size();
    while (start < data.size() && isSpaceByte(data[start]))
        ++start;
    qsizetype end = start;
    while (end < data.size() && !isSpaceByte(data[end]) && data[end] != '/' && data[end] != '>' && data[end] != ']')
        ++end;
    return data.sliced(start, end - start);
}

// A key searched from the section it belongs in; data without that
// section, or a key absent there, is searched from the start.
std::optional<double> numberIn(QByteArrayView data, QByteArrayView key, qsizetype section)
{
    if (section > 0) {
        if (const std::optional<double> value = engineDataNumber(data, key, section))
            return value;
    }
    return engineDataNumber(data, key, 0);
}

// Where the dictionary or array opening at or after `from` ends: just past
// its closing ">>" or "]", strings skipped; the data's end when it never
// closes.
qsizetype containerEnd(QByteArrayView data, qsizetype from)
{
    if (from < 0)
        return data.size();
    qsizetype i = from;
    while (i < data.size() && data[i] != '[' && !(data[i] == '<' && i + 1 < data.size() && data[i + 1] == '<'))
        ++i;
    int depth = 0;
    while (i < data.size()) {
        const char byte = data[i];
        const bool pair = i + 1 < data.size() && data[i + 1] == byte;
        if (byte == '(') {
            for (++i; i < data.size() && data[i] != ')'; ++i) {
                if (data[i] == '\\')
                    ++i;
            }
            ++i;
            continue;
        }
        if (byte == '[' || (byte == '<' && pair)) {
            ++depth;
        } else if (byte == ']' || (byte == '>' && pair)) {
            if (--depth == 0)
                return i + (byte == ']' ? 1 : 2);
        }
        i += (byte == '<' || byte == '>') && pair ? 2 : 1;
    }
    return data.size();
}

// A run section ("/StyleRun", "/ParagraphRun") as its first run: from its
// "/RunArray", so what the section's "/DefaultRunData" sets does not pass
// for the run's own settings (some writers fill it with the defaults). The
// section's key where it holds no runs; 0 where the data has no section.
qsizetype firstRunAt(QByteArrayView data, QByteArrayView key)
{
    const qsizetype section = findKey(data, key, 0);
    if (section < 0)
        return 0;
    const qsizetype runs = findKey(data, "/RunArray", section);
    if (runs < 0 || runs >= containerEnd(data, section + key.size()))
        return section;
    return runs;
}

// A number of the first run's own entry, between `from` and `end`.
std::optional<double> numberBetween(QByteArrayView data, QByteArrayView key, qsizetype from, qsizetype end)
{
    if (from < 0 || end <= from)
        return std::nullopt;
    return engineDataNumber(data.first(std::min(end, data.size())), key, from);
}

// A paragraph setting of the first paragraph run: its own properties; those
// of the paragraph sheet it names by "/DefaultStyleSheet" (the normal one
// when it names none), which writers leave a run to inherit from; then the
// section's default run data. Data whose runs say nothing of it (files
// this editor wrote before kept some paragraph settings among the
// character ones) is searched from the paragraph run on, then throughout.
std::optional<double> paragraphSetting(QByteArrayView data, QByteArrayView key, qsizetype paragraphRun)
{
    const qsizetype section = findKey(data, "/ParagraphRun", 0);
    if (section >= 0 && paragraphRun > section) {
        const qsizetype runStart = findBytes(data, "<<", paragraphRun);
        const qsizetype runEnd = runStart < 0 ? -1 : containerEnd(data, runStart);
        if (const std::optional<double> own = numberBetween(data, key, runStart, runEnd))
            return own;
        std::optional<double> sheet = numberBetween(data, "/DefaultStyleSheet", runStart, runEnd);
        if (!sheet)
            sheet = engineDataNumber(data, "/TheNormalParagraphSheet");
        const qsizetype sheets = findKey(data, "/ParagraphSheetSet", 0);
        const std::optional<qint64> index = sheet ? std::optional<qint64>(qint64(std::round(*sheet))) : qint64(0);
        if (sheets >= 0 && index && *index >= 0 && *index < 1000) {
            qsizetype at = findBytes(data, "[", sheets);
            const qsizetype setEnd = containerEnd(data, sheets);
            for (qint64 i = 0; i < *index && at >= 0 && at < setEnd; ++i) {
                const qsizetype skipped = findBytes(data, "<<", at);
                at = skipped < 0 ? -1 : containerEnd(data, skipped);
            }
            const qsizetype entry = at < 0 ? -1 : findBytes(data, "<<", at);
            if (entry >= 0 && entry < setEnd) {
                if (const std::optional<double> inherited = numberBetween(data, key, entry, containerEnd(data, entry)))
                    return inherited;
            }
        }
        if (const std::optional<double> fallback = numberBetween(data, key, section, paragraphRun))
            return fallback;
    }
    return numberIn(data, key, paragraphRun);
}

std::optional<double> parseDouble(QByteArrayView text);

// The font the style run names: its "/Font" index into the font set. The
// set's first entry is often an invisible placeholder font, so the first
// name is taken only when the run names none or an index the set lacks.
std::optional<QString> runFontName(QByteArrayView data, qsizetype styleRun)
{
    const qsizetype fontSet = std::max<qsizetype>(0, findKey(data, "/FontSet", 0));
    qsizetype index = 0;
    if (const std::optional<double> font = numberIn(data, "/Font", styleRun); font && *font >= 0 && *font < 1000)
        index = qsizetype(*font);
    qsizetype at = fontSet;
    for (qsizetype i = 0; i < index; ++i) {
        const qsizetype next = findKey(data, "/Name", at);
        if (next < 0)
            break;
        at = next + 5;
    }
    std::optional<QString> name = engineDataString(data, "/Name", at);
    if (!name && at != fontSet)
        name = engineDataString(data, "/Name", fontSet);
    if (!name)
        name = engineDataASCIIName(data, "/Name", fontSet);
    return name;
}

// The distance between baselines. With auto leading it is the font size
// times the paragraph's auto leading factor (1.2 when the file gives none).
// Data without an "/AutoLeading" flag (files this editor wrote before)
// holds no distance but the space between lines itself, which goes to
// `legacySpacing`.
std::optional<double> leading(QByteArrayView data, qsizetype styleRun, qsizetype paragraphRun, double fontSize,
                              double& legacySpacing)
{
    const std::optional<double> leading = numberIn(data, "/Leading", styleRun);
    std::optional<QByteArrayView> autoLeading = tokenAfter(data, "/AutoLeading", styleRun);
    if (autoLeading && *autoLeading != "true" && *autoLeading != "false")
        autoLeading = tokenAfter(data, "/AutoLeading", findKey(data, "/AutoLeading", styleRun) + 1);
    if (!autoLeading || (*autoLeading != "true" && *autoLeading != "false")) {
        legacySpacing = std::clamp(leading.value_or(0), 0.0, ImageEditorTextContent::maximumLineSpacing);
        return std::nullopt;
    }
    if (*autoLeading == "false" && leading)
        return std::max(*leading, 0.0);
    std::optional<double> factor;
    if (const std::optional<QByteArrayView> token = tokenAfter(data, "/AutoLeading", paragraphRun))
        factor = parseDouble(*token);
    if (!factor || *factor <= 0)
        factor = 1.2;
    return *factor * fontSize;
}

std::optional<double> parseDouble(QByteArrayView text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(QString::fromLatin1(text), &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// What one style run sets that the text model holds for the whole text.
struct RunStyle {
    std::optional<RGBAColor> color;
    std::optional<double> font;
    std::optional<double> fontSize;
    std::optional<double> tracking;
    std::optional<bool> bold, italic, underline, strikethrough;

    friend bool operator==(const RunStyle&, const RunStyle&) = default;
};

RunStyle runStyle(QByteArrayView run)
{
    return {engineDataFillColor(run),           engineDataNumber(run, "/Font"),
            engineDataNumber(run, "/FontSize"), engineDataNumber(run, "/Tracking"),
            engineDataBool(run, "/FauxBold"),   engineDataBool(run, "/FauxItalic"),
            engineDataBool(run, "/Underline"),  engineDataBool(run, "/Strikethrough")};
}

// Whether a style run after the first styles characters of the text
// otherwise. Runs over no character, or over the closing carriage return
// alone, style nothing that shows.
bool hasDifferingStyleRuns(QByteArrayView data, qsizetype styleRun, qsizetype textLength)
{
    if (styleRun <= 0)
        return false;
    const qsizetype runArray = findKey(data, "/RunArray", styleRun);
    const qsizetype lengthsAt = findKey(data, "/RunLengthArray", runArray);
    if (runArray < 0 || lengthsAt < 0)
        return false;
    std::vector<qsizetype> starts;
    for (qsizetype at = findKey(data, "/StyleSheetData", runArray); at >= 0 && at < lengthsAt;
         at = findKey(data, "/StyleSheetData", at + 1))
        starts.push_back(at);
    if (starts.size() < 2)
        return false;
    const std::vector<double> lengths = bracketedNumbers(data, lengthsAt);
    const RunStyle first = runStyle(data.sliced(starts[0], starts[1] - starts[0]));
    double covered = lengths.empty() ? 0 : lengths[0];
    for (std::size_t i = 1; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : lengthsAt;
        const bool showsCharacters =
            lengths.size() != starts.size() || (lengths[i] > 0 && covered < double(textLength));
        if (showsCharacters && runStyle(data.sliced(starts[i], end - starts[i])) != first)
            return true;
        if (i < lengths.size())
            covered += lengths[i];
    }
    return false;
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

// Text drawn through a uniform scale, at the size it is drawn.
void scaleText(PSDTextLayerInfo& info, double scale)
{
    info.fontSize *= scale;
    info.characterSpacing *= scale;
    if (info.leading)
        *info.leading *= scale;
    info.lineSpacing = std::min(info.lineSpacing * scale, ImageEditorTextContent::maximumLineSpacing);
    info.leftIndent *= scale;
    info.rightIndent *= scale;
    info.firstLineIndent *= scale;
    if (info.paragraphBoxSize)
        *info.paragraphBoxSize *= scale;
}

} // namespace

double naturalLineHeight(const ImageEditorTextContent& content)
{
    return AttributedString(QStringLiteral("X"), content.attributes()).size().height();
}

qsizetype findBytes(QByteArrayView data, QByteArrayView pattern, qsizetype from)
{
    if (from < 0 || from > data.size())
        return -1;
    return data.indexOf(pattern, from);
}

qsizetype findKey(QByteArrayView data, QByteArrayView key, qsizetype from)
{
    for (qsizetype at = findBytes(data, key, from); at >= 0; at = findBytes(data, key, at + 1)) {
        const qsizetype after = at + key.size();
        if (after >= data.size() || !isNameByte(data[after]))
            return at;
    }
    return -1;
}

std::optional<QString> engineDataString(QByteArrayView data, QByteArrayView key, qsizetype from)
{
    const qsizetype keyAt = findKey(data, key, from);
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
    const qsizetype keyAt = findKey(data, key, from);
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

std::optional<double> engineDataNumber(QByteArrayView data, QByteArrayView key, qsizetype from)
{
    const qsizetype keyAt = findKey(data, key, from);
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

std::optional<bool> engineDataBool(QByteArrayView data, QByteArrayView key, qsizetype from)
{
    const qsizetype keyAt = findKey(data, key, from);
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

std::vector<double> bracketedNumbers(QByteArrayView data, qsizetype from)
{
    const qsizetype open = findBytes(data, "[", from);
    const qsizetype close = open < 0 ? -1 : findBytes(data, "]", open);
    std::vector<double> numbers;
    if (close < 0)
        return numbers;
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
    return numbers;
}

std::optional<RGBAColor> engineDataFillColor(QByteArrayView data, qsizetype from)
{
    const qsizetype fill = findKey(data, "/FillColor", from);
    if (fill < 0)
        return std::nullopt;
    const qsizetype values = findBytes(data, "/Values", fill);
    if (values < 0)
        return std::nullopt;
    const std::vector<double> numbers = bracketedNumbers(data, values);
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
    // The text ends with a carriage return that closes its last paragraph
    // (the runs count it); it is no character of the layer's.
    if (style.text) {
        if (style.text->endsWith(QChar(u'\r')))
            style.text->chop(1);
        style.text->replace(QChar(u'\r'), QChar(u'\n'));
    }
    // Character settings are read from the first style run, paragraph
    // settings from the first paragraph run.
    const qsizetype styleRun = firstRunAt(data, "/StyleRun");
    const qsizetype paragraphRun = firstRunAt(data, "/ParagraphRun");
    style.fontFamilyName = runFontName(data, styleRun);
    if (!style.text && !style.fontFamilyName)
        return std::nullopt;
    const std::optional<double> fontSize = numberIn(data, "/FontSize", styleRun);
    if (fontSize)
        style.fontSize = std::max(1.0, *fontSize);
    if (const std::optional<double> value = paragraphSetting(data, "/Justification", paragraphRun)) {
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
    // The box in doubles, where the block's bounds are whole numbers; a
    // height of 0 is a box whose height follows its text.
    if (const qsizetype box = findKey(data, "/BoxBounds", 0); box >= 0) {
        const std::vector<double> sides = bracketedNumbers(data, box);
        if (sides.size() == 4 && sides[2] - sides[0] > 0 && sides[3] - sides[1] >= 0)
            style.boxSize = QSizeF(sides[2] - sides[0], sides[3] - sides[1]);
    }
    style.color = engineDataFillColor(data, styleRun);
    if (!style.color && styleRun > 0)
        style.color = engineDataFillColor(data);
    const double size = style.fontSize.value_or(12);
    style.characterSpacing = size * numberIn(data, "/Tracking", styleRun).value_or(0) / 1000;
    style.leading = leading(data, styleRun, paragraphRun, size, style.lineSpacing);
    const auto flag = [&](QByteArrayView key) {
        if (styleRun > 0) {
            if (const std::optional<bool> value = engineDataBool(data, key, styleRun))
                return *value;
        }
        return engineDataBool(data, key).value_or(false);
    };
    style.isBold = flag("/FauxBold");
    style.isItalic = flag("/FauxItalic");
    style.isUnderlined = flag("/Underline");
    style.isStruckThrough = flag("/Strikethrough");
    // Paragraph indents are start and end indents; older files of ours
    // hold them as left and right indents among the character settings.
    const auto indent = [&](QByteArrayView key, QByteArrayView legacyKey) {
        const std::optional<double> value = paragraphSetting(data, key, paragraphRun);
        return std::max(0.0, value ? *value : engineDataNumber(data, legacyKey).value_or(0));
    };
    style.leftIndent = indent("/StartIndent", "/LeftIndent");
    style.rightIndent = indent("/EndIndent", "/RightIndent");
    style.firstLineIndent = paragraphSetting(data, "/FirstLineIndent", paragraphRun).value_or(0);
    style.hasDroppedStyleRuns =
        hasDifferingStyleRuns(data, styleRun, style.text ? style.text->size() : qsizetype(1) << 40);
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
    // Descriptor strings written elsewhere end with a zero code unit.
    while (info.text.endsWith(QChar(0)))
        info.text.chop(1);
    if (info.text.isEmpty())
        return std::nullopt;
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
        info.leading = style->leading;
        info.lineSpacing = style->lineSpacing;
        info.leftIndent = style->leftIndent;
        info.rightIndent = style->rightIndent;
        info.firstLineIndent = style->firstLineIndent;
        info.hasDroppedStyleRuns = style->hasDroppedStyleRuns;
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
        const double xx = cursor.readDouble();
        const double xy = cursor.readDouble();
        const double yx = cursor.readDouble();
        const double yy = cursor.readDouble();
        const double tx = cursor.readDouble();
        const double ty = cursor.readDouble();
        if (cursor.readUInt16() != 50)
            return std::nullopt;
        cursor.readUInt32();
        const PSDDescriptor text = PSDDescriptors::readDescriptor(cursor);

        // The text bounds, relative to the transform's origin: four 32-bit
        // values (left, top, right, bottom), integers from most writers
        // and floats from some, or four doubles (top, left, bottom, right)
        // in older files of ours. A block cut short keeps its text without
        // bounds.
        std::optional<QRectF> bounds;
        try {
            cursor.readUInt16();
            cursor.readUInt32();
            PSDDescriptors::readDescriptor(cursor);
            double top = 0, left = 0, bottom = 0, right = 0;
            if (cursor.remaining() >= 32) {
                top = cursor.readDouble();
                left = cursor.readDouble();
                bottom = cursor.readDouble();
                right = cursor.readDouble();
            } else {
                std::array<std::uint32_t, 4> sides{};
                for (std::uint32_t& side : sides)
                    side = cursor.readUInt32();
                const std::array<double, 4> values = boundsSides(sides);
                left = values[0];
                top = values[1];
                right = values[2];
                bottom = values[3];
            }
            if (std::isfinite(top) && std::isfinite(left) && std::isfinite(bottom) && std::isfinite(right))
                bounds = QRectF(QPointF(left, top), QPointF(right, bottom));
        } catch (const PSDCodecFailure&) {}
        // The descriptor's bounds are the same sides unrounded (the block's
        // own are whole numbers with most writers): they place the text to
        // the fraction of a pixel, where they agree with the whole ones.
        if (const std::optional<QRectF> exact = descriptorBounds(text)) {
            const auto near = [](double a, double b) { return std::abs(a - b) <= 1; };
            if (!bounds
                || (near(exact->left(), bounds->left()) && near(exact->top(), bounds->top())
                    && near(exact->right(), bounds->right()) && near(exact->bottom(), bounds->bottom())))
                bounds = exact;
        }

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
        std::optional<QSizeF> box = style ? style->boxSize : std::nullopt;
        if (!box && bounds && bounds->width() != 0 && bounds->height() != 0)
            box = bounds->normalized().size();
        std::optional<PSDTextLayerInfo> info = textLayerInfo(plainText, style, box);
        if (!info)
            return info;
        // A quarter turn or mirror is the text's turn; the bounds are the
        // upright text's, so the canvas bounds are the turned ones. A
        // uniform scale besides (text sized by its transform) is the text's
        // size: the model holds none, so the sizes, spacings and box take
        // it. A scale of one direction only, a turn of another angle or a
        // slant is beyond it.
        QTransform transform;
        double scale = 1;
        if (const auto turn = orthogonalTurn(xx, xy, yx, yy)) {
            info->quarterTurns = turn->first;
            info->isMirrored = turn->second;
            transform = QTransform(xx, xy, yx, yy, 0, 0);
        } else {
            const double determinant = std::sqrt(std::abs(xx * yy - xy * yx));
            const auto scaledTurn =
                std::isfinite(determinant) && determinant > 0
                    ? orthogonalTurn(xx / determinant, xy / determinant, yx / determinant, yy / determinant)
                    : std::nullopt;
            info->isTurnedBeyondQuarterTurns = !scaledTurn;
            if (scaledTurn) {
                scale = determinant;
                info->quarterTurns = scaledTurn->first;
                info->isMirrored = scaledTurn->second;
                transform = QTransform(xx / scale, xy / scale, yx / scale, yy / scale, 0, 0);
                scaleText(*info, scale);
            }
        }
        if (std::isfinite(tx) && std::isfinite(ty)) {
            const QRectF unscaled = bounds.value_or(QRectF()).normalized();
            const QRectF upright(unscaled.topLeft() * scale, unscaled.size() * scale);
            info->blockCorner = transform.map(upright.topLeft()) + QPointF(tx, ty);
            if (!upright.isEmpty())
                info->blockSize = upright.size();
            // Our layout keeps a padding after the block, so the layer
            // holding it reaches that much further.
            const double padding = ImageEditorTextContent::layerPadding;
            if (!upright.isEmpty())
                info->canvasBounds = transform.mapRect(upright.adjusted(0, 0, padding, padding)).translated(tx, ty);
            // Point text of files written elsewhere starts its bounds above
            // the origin, or gives none (some writers leave them zero): its
            // first baseline is on the origin either way. Ours start the
            // bounds at the block's corner.
            if (!info->isParagraph && (upright.top() < 0 || upright.isEmpty()) && transform.isIdentity()) {
                info->baselineOrigin = QPointF(tx, ty);
                // Without bounds the origin is the line's anchor itself.
                if (upright.isEmpty())
                    info->blockSize = QSizeF(0, 0);
            }
        }
        return info;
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
