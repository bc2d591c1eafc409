/*
 * Reads three-dimensional colour lookup tables from text and JSON and keeps them in a normalized
 * form. parse goes through the text line by line, gathers a name, a dimension and a flat list of
 * values, and hands them to make. make is where the count is matched to the dimension and values
 * are brought into 0 to 1; a mismatch gives an empty cube with dimension 0, which isValid rejects.
 * JSON reading does not go through make, so a cube from there may still need normalized.
 */
#include "document/ImageEditorColorLookupCube.h"

#include <QJsonArray>

#include <algorithm>
#include <utility>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace nilt {

namespace {

// N³ × 3, or nothing when it does not fit a signed 64-bit integer.
std::optional<qint64> expectedValueCount(qint64 dimension)
{
    // Refused first, since three negative factors would give a negative count instead of an
    // overflow.
    if (dimension < 0)
        return std::nullopt;
    // Starts at 3 and multiplies by the dimension three times: 17 gives 51, 867, then 14739.
    qint64 count = 3;
    for (int i = 0; i < 3; ++i) {
        if (__builtin_mul_overflow(count, dimension, &count))
            return std::nullopt;
    }
    return count;
}

double clampedUnit(double value)
{
    // std::clamp would hand not-a-number back unchanged, as its comparisons are all false.
    // Infinities need no such case and end at 0 or 1.
    if (std::isnan(value))
        return 1;
    return std::clamp(value, 0.0, 1.0);
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    // A carriage return and line feed pair counts as two breaks; the empty line between them is
    // skipped by parse.
    return (u >= 0x0A && u <= 0x0D) || u == 0x85 || u == 0x2028 || u == 0x2029;
}

// An optional sign and decimal digits only, within 64 bits.
std::optional<qint64> strictInteger(QStringView token)
{
    if (token.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    bool negative = false;
    if (token[0] == u'+' || token[0] == u'-') {
        negative = token[0] == u'-';
        i = 1;
    }
    if (i == token.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < token.size(); ++i) {
        const char16_t c = token[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Negative numbers are built by subtracting digits, so the lowest 64-bit value can be read
        // without overflow. "-25" goes from 0 to -2 to -25.
        if (__builtin_mul_overflow(value, qint64(10), &value)
            || __builtin_add_overflow(value, negative ? -digit : digit, &value))
            return std::nullopt;
    }
    return value;
}

// The whole token as a floating-point number: decimal or hexadecimal with an
// optional exponent, or the written forms of infinity and not-a-number.
// Independent of the process locale.
std::optional<double> strictDouble(QStringView token)
{
    // The length limit bounds the copy and the work done on a single token.
    if (token.isEmpty() || token.size() > 512)
        return std::nullopt;
    QByteArray ascii;
    ascii.reserve(token.size());
    for (const QChar c : token) {
        const char16_t u = c.unicode();
        // strtod would skip leading white space; a token never holds any.
        if (u >= 0x80 || u <= 0x20)
            return std::nullopt;
        ascii.append(char(u));
    }
    // Created once and kept for the life of the process, so a decimal comma in the user's locale
    // does not affect parsing.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const char* begin = ascii.constData();
    char* end = nullptr;
    const double value = strtod_l(begin, &end, cLocale);
    // strtod_l stops at the first character it cannot use, so "0.5x" ends early and is refused. An
    // overflowing number such as "1e999" passes as infinity.
    if (end != begin + ascii.size())
        return std::nullopt;
    return value;
}

} // namespace

bool ImageEditorColorLookupCube::isValid() const
{
    // Needed besides the count check, as dimension 0 with no values would otherwise match.
    if (dimension < 2)
        return false;
    const auto count = expectedValueCount(dimension);
    return count && qint64(values.size()) == *count;
}

ImageEditorColorLookupCube ImageEditorColorLookupCube::make(QString name, qint64 dimension, QList<double> values)
{
    if (dimension >= 2) {
        // The cap comes before the count, so a larger dimension is accepted only when the values
        // fill a cube of the maximum size.
        const qint64 capped = std::min(dimension, maximumDimension);
        if (qint64(values.size()) == *expectedValueCount(capped)) {
            // Tables already in range stay shared with the caller's copy;
            // normalising settings for every render must not copy them.
            const bool inRange = std::ranges::all_of(std::as_const(values), [](double v) { return v >= 0 && v <= 1; });
            if (!inRange) {
                // This loop detaches the list from other copies before writing. Not-a-number fails
                // the range test above, so it gets here too.
                for (double& value : values)
                    value = clampedUnit(value);
            }
            return {name.trimmed(), capped, std::move(values)};
        }
    }
    // The name is kept untrimmed, but the dimension and values are dropped together, so no partial
    // table survives.
    return {std::move(name), 0, {}};
}

ImageEditorColorLookupCube normalized(const ImageEditorColorLookupCube& cube)
{
    // Passing the list by value only shares its data; make copies it when a value has to be
    // clamped.
    return ImageEditorColorLookupCube::make(cube.name, cube.dimension, cube.values);
}

std::optional<ImageEditorColorLookupCube> ImageEditorColorLookupCube::parse(const QString& text,
                                                                            const QString& defaultName)
{
    if (text.size() > maximumTextLength)
        return std::nullopt;
    // No size can make more rows than this valid, so reading stops there.
    const qsizetype valueLimit = qsizetype(*expectedValueCount(maximumDimension));

    QString name = defaultName;
    qint64 dimension = 0;
    QList<double> values;

    const QStringView all(text);
    qsizetype lineStart = 0;
    // The bound is inclusive so that text without a final line break still gets its last line. The
    // loop ends because lineStart then passes the size.
    while (lineStart <= all.size()) {
        qsizetype lineEnd = lineStart;
        while (lineEnd < all.size() && !isLineBreak(all[lineEnd]))
            ++lineEnd;
        QStringView line = all.sliced(lineStart, lineEnd - lineStart);
        lineStart = lineEnd + 1;

        // Cut before the tokens are split, so a row followed by a note is still read as a row.
        if (const qsizetype hash = line.indexOf(u'#'); hash >= 0)
            line = line.first(hash);
        line = line.trimmed();
        if (line.isEmpty())
            continue;

        // Tokens: runs of anything but spaces and tabs.
        QStringView tokens[4];
        int tokenCount = 0;
        for (qsizetype i = 0; i < line.size() && tokenCount < 4;) {
            while (i < line.size() && (line[i] == u' ' || line[i] == u'\t'))
                ++i;
            const qsizetype start = i;
            while (i < line.size() && line[i] != u' ' && line[i] != u'\t')
                ++i;
            if (i > start)
                tokens[tokenCount++] = line.sliced(start, i - start);
        }
        if (tokenCount == 0)
            continue;

        const QString keyword = tokens[0].toString().toUpper();
        if (keyword == u"TITLE") {
            // The line is trimmed, so the first token starts at 0 and its length is where the
            // title begins. TITLE "Warm Film" gives Warm Film, and a later title replaces an
            // earlier one.
            QString title = line.sliced(tokens[0].size()).trimmed().toString();
            qsizetype first = 0;
            qsizetype last = title.size();
            while (first < last && title[first] == u'"')
                ++first;
            while (last > first && title[last - 1] == u'"')
                --last;
            name = title.sliced(first, last - first);
            continue;
        }
        if (keyword == u"LUT_3D_SIZE" && tokenCount >= 2) {
            if (const auto size = strictInteger(tokens[1])) {
                // Far beyond what can be valid: refuse rather than read every row.
                if (*size > maximumDeclaredDimension)
                    return std::nullopt;
                dimension = *size;
                continue;
            }
        }
        // An unreadable LUT_3D_SIZE lands here as well and leaves the dimension as it was.
        if (keyword.startsWith(u"LUT_") || keyword.startsWith(u"DOMAIN_"))
            continue;
        if (tokenCount >= 3) {
            const auto r = strictDouble(tokens[0]);
            const auto g = strictDouble(tokens[1]);
            const auto b = strictDouble(tokens[2]);
            // Rows that are not three numbers are skipped without an error; a row lost this way
            // shows up as a wrong count in make.
            if (r && g && b) {
                // Tested before appending, so a table of exactly the largest size is still
                // accepted.
                if (values.size() + 3 > valueLimit)
                    return std::nullopt;
                // A row of "1.2 nan -0.5" is stored as 1, 1, 0.
                values.push_back(clampedUnit(*r));
                values.push_back(clampedUnit(*g));
                values.push_back(clampedUnit(*b));
            }
        }
    }

    // The count is compared only now, so the size line may also follow the rows. A dimension of 2
    // needs 24 values, which is 8 rows.
    ImageEditorColorLookupCube cube = make(std::move(name), dimension, std::move(values));
    if (!cube.isValid())
        return std::nullopt;
    return cube;
}

QJsonObject toJson(const ImageEditorColorLookupCube& cube)
{
    QJsonArray values;
    for (const double value : cube.values)
        values.append(value);
    return QJsonObject{
        {QStringLiteral("name"), cube.name},
        {QStringLiteral("dimension"), cube.dimension},
        {QStringLiteral("values"), values},
    };
}

template <>
std::expected<ImageEditorColorLookupCube, QString> fromJson<ImageEditorColorLookupCube>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    JsonFieldReader reader(value.toObject());
    ImageEditorColorLookupCube cube;
    reader.required(QLatin1String("name"), cube.name);
    reader.required(QLatin1String("dimension"), cube.dimension);
    reader.requiredWith(
        QLatin1String("values"), cube.values, [](const QJsonValue& value) -> std::expected<QList<double>, QString> {
            if (!value.isArray())
                return std::unexpected(QStringLiteral("expected an array"));
            const QJsonArray array = value.toArray();
            QList<double> numbers;
            numbers.reserve(array.size());
            for (const QJsonValue& element : array) {
                if (!element.isDouble())
                    return std::unexpected(QStringLiteral("[%1]: expected a number").arg(numbers.size()));
                numbers.append(element.toDouble());
            }
            return numbers;
        });
    if (reader.hasError())
        return std::unexpected(*reader.error());
    // Returned as stored, without clamping or matching the count to the dimension.
    return cube;
}

} // namespace nilt
