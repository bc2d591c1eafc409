/*
 * Converts stroke dash lengths to editable text and parses typed text back; a list that pattern()
 * accepts can be printed by text() and read again as the same doubles.
 */
#include "vector/ImageEditorStrokeDashPatternText.h"

#include <QLocale>

#include <cmath>

namespace nilt::ImageEditorStrokeDashPatternText {
namespace {

constexpr qsizetype minimumLengths = 2;
constexpr qsizetype maximumLengths = 16;
constexpr double maximumLength = 2048;

} // namespace

QString text(std::span<const double> pattern)
{
    QStringList pieces;
    for (const double length : pattern) {
        // The shortest form that reads back as the same double.
        QString piece = QString::number(length, 'g', QLocale::FloatingPointShortest);
        if (piece.endsWith(QLatin1String(".0")))
            piece.chop(2);
        pieces.append(piece);
    }
    return pieces.join(QStringLiteral(", "));
}

std::optional<std::vector<double>> pattern(QStringView text)
{
    const QStringView trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::vector<double>{};
    std::vector<QStringView> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= trimmed.size(); ++i) {
        // The position one past the end counts as a separator, which closes the last piece. That
        // test comes first because trimmed[size] must not be read.
        const bool separator = i == trimmed.size() || trimmed[i] == u',' || trimmed[i] == u';' || trimmed[i].isSpace();
        if (!separator)
            continue;
        // Neighbouring separators make no empty piece: "6, 3" splits at both the comma and the
        // blank, yet gives just 6 and 3.
        if (i > start)
            pieces.push_back(trimmed.sliced(start, i - start));
        start = i + 1;
    }
    if (qsizetype(pieces.size()) < minimumLengths || qsizetype(pieces.size()) > maximumLengths)
        return std::nullopt;
    std::vector<double> lengths;
    for (const QStringView piece : pieces) {
        bool ok = false;
        // The C locale reads a point as the decimal mark whatever the user's language; a comma has
        // already split the text.
        const double value = QLocale::c().toDouble(piece, &ok);
        if (!ok || !std::isfinite(value) || !(value > 0) || value > maximumLength)
            return std::nullopt;
        lengths.push_back(value);
    }
    return lengths;
}

} // namespace nilt::ImageEditorStrokeDashPatternText
