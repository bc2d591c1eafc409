/*
 * Reads a number or pixel length strictly, giving nothing unless the whole trimmed text fits.
 */
#include "formats/svg/NiltSVGNumbers.h"

#include <QRegularExpression>
#include <QString>

#include <cmath>

namespace nilt::NiltEditableSVGImporter {

std::optional<double> parseNumber(QStringView text)
{
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString trimmed = text.trimmed().toString();
    if (!decimal.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // "1e999" fits the pattern but overflows.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<double> parseLength(QStringView text)
{
    QStringView trimmed = text.trimmed();
    if (trimmed.endsWith(u"px", Qt::CaseInsensitive))
        trimmed.chop(2);
    return parseNumber(trimmed);
}

} // namespace nilt::NiltEditableSVGImporter
