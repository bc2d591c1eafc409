/*
 * Cleans the texts that become parts of export file names, works out the scale a slice is exported
 * at, and carries a preset to and from JSON. Both cleaning functions share one pass that replaces
 * characters and then trims; they differ in what happens to an empty or overlong result. The
 * four-argument constructor cleans its suffix, while reading JSON fills the fields of a default
 * preset directly. Whether the number in a preset can be used is decided only by exportScale, for
 * one given frame.
 */
#include "document/ImageEditorSliceExportPreset.h"

#include "document/export/ImageEditorExportSettings.h"
#include "platform/Numeric.h"
#include "platform/RectMath.h"
#include "platform/TextRules.h"

#include <QChar>

#include <cmath>

namespace nilt {
namespace {

QString replacedAndTrimmed(QStringView text)
{
    QString mapped;
    mapped.reserve(text.size());
    // Steps by code point and not by UTF-16 unit, so a surrogate pair is tested and copied whole;
    // an emoji such as U+1F600 takes one step of length 2.
    for (qsizetype i = 0; i < text.size();) {
        const QChar unit = text[i];
        char32_t scalar = unit.unicode();
        qsizetype length = 1;
        if (unit.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            scalar = QChar::surrogateToUcs4(unit, text[i + 1]);
            length = 2;
        }
        // A lone surrogate is no character at all and cannot be written into
        // a file name, so it is replaced like a control character.
        const bool replaced = TextRules::isControlCharacter(scalar) || QChar::isSurrogate(scalar) || scalar == U'/'
                              || scalar == U'\\' || scalar == U':';
        if (replaced)
            mapped.append(u'-');
        else
            mapped.append(text.sliced(i, length));
        i += length;
    }
    // Trimming comes after the replacement, so a tab at an end has already become "-" and stays: a
    // tab followed by "a" gives "-a", not "a".
    return TextRules::trimmedWhitespaceAndNewlines(mapped);
}

} // namespace

ImageEditorSliceExportPreset::ImageEditorSliceExportPreset(QStringView suffix, ImageEditorExportFormat format,
                                                           ImageEditorSliceExportConstraint constraint, double value)
    : suffix(sanitizedSuffix(suffix)),
      format(format),
      constraint(constraint),
      value(value)
{}

QString ImageEditorSliceExportPreset::sanitizedFilenameComponent(QStringView text, QStringView fallback)
{
    QString component = replacedAndTrimmed(text);
    // Tested after trimming, so " .. " falls back too. The fallback is returned as given, without
    // cleaning.
    if (component.isEmpty() || component == u"." || component == u"..")
        return fallback.toString();
    return component;
}

QString ImageEditorSliceExportPreset::sanitizedSuffix(QStringView text)
{
    return TextRules::firstCharacters(replacedAndTrimmed(text), maximumSuffixLength);
}

QString ImageEditorSliceExportPreset::scaleSuffix(double scale)
{
    if (!std::isfinite(scale) || scale == 1)
        return {};
    QString number;
    if (scale == roundHalfAwayFromZero(scale)) {
        // Whole numbers beyond 64 bits still print as digits; -0 prints as 0.
        const auto whole = checkedIntegral<qint64>(scale);
        number = whole ? QString::number(*whole) : QString::number(scale, 'f', 0);
    } else {
        // One decimal when ten times the scale is whole, otherwise two: 1.5 gives 15 and prints
        // "1.5", while 1.25 gives 12.5 and prints "1.25".
        const double tenths = scale * 10;
        number = QString::number(scale, 'f', tenths == roundHalfAwayFromZero(tenths) ? 1 : 2);
    }
    return u'@' + number + u'x';
}

std::optional<double> ImageEditorSliceExportPreset::exportScale(const QRectF& frame) const
{
    // The negated comparison also refuses NaN; infinity would pass it and needs the second test.
    if (!(value > 0) || !std::isfinite(value))
        return std::nullopt;
    const QRectF standard = RectMath::standardized(frame);
    double scale = value;
    switch (constraint) {
    case ImageEditorSliceExportConstraint::scale:
        break;
    case ImageEditorSliceExportConstraint::width:
        if (!(standard.width() > 0))
            return std::nullopt;
        scale = value / standard.width();
        break;
    case ImageEditorSliceExportConstraint::height:
        if (!(standard.height() > 0))
            return std::nullopt;
        scale = value / standard.height();
        break;
    }
    // The range applies to the derived scale, so one preset can suit one frame and fail on
    // another: a width of 200 means scale 2 on a frame 100 wide, but 200 on a frame 1 wide.
    if (!std::isfinite(scale) || !ImageEditorExportSettings::scaleRange.contains(scale))
        return std::nullopt;
    return scale;
}

QJsonObject toJson(const ImageEditorSliceExportPreset& preset)
{
    return QJsonObject{
        {QStringLiteral("suffix"), preset.suffix},
        {QStringLiteral("format"), toString(preset.format)},
        {QStringLiteral("constraint"), toString(preset.constraint)},
        {QStringLiteral("value"), preset.value},
    };
}

template <>
std::expected<ImageEditorSliceExportPreset, QString> fromJson<ImageEditorSliceExportPreset>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("slice export preset: expected an object"));
    ImageEditorSliceExportPreset preset;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("suffix"), preset.suffix);
    reader.required(QLatin1String("format"), preset.format);
    reader.required(QLatin1String("constraint"), preset.constraint);
    reader.required(QLatin1String("value"), preset.value);
    // Tested once after all four reads, so a partly filled preset is never returned.
    if (reader.hasError())
        return std::unexpected(*reader.error());
    return preset;
}

} // namespace nilt
