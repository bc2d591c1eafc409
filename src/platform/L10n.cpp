/*
 * Turns text keys into English text from a table in the resources and fills printf-style marks in
 * it with typed arguments. string() looks a key up in a table that is loaded on first use and
 * shared from then on; formatList() passes what it finds to fill(), which walks the format from
 * left to right. For each known conversion fill() parses a Spec, render() makes the text for the
 * argument and pad() brings it to the width. fill() also remembers the argument it wrote last, so
 * that a later {one|many} choice can follow the count before it.
 */
#include "platform/L10n.h"

#include "platform/Numeric.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QtDebug>

#include <array>
#include <charconv>
#include <optional>

namespace nilt::L10n {
namespace {

// The English table is a set of JSON files in the resources, one per area.
// Later files never silently replace an earlier key's text: the first wins,
// and a test keeps every key in exactly one file. An entry whose value is
// not text is left out, so its key shows as itself rather than as nothing.
QHash<QString, QString> loadTable()
{
    QHash<QString, QString> l10nTable;
    const QDir dir(QStringLiteral(":/l10n/en"));
    // Sorted by name, so which file counts as first is the same on every run.
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
        // A failed parse leaves a null document, so this catches broken JSON as well as a root
        // that is not an object; the other files still load.
        if (!document.isObject()) {
            qWarning("L10n: %s is not a JSON object: %s", qPrintable(name), qPrintable(error.errorString()));
            continue;
        }
        const QJsonObject object = document.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (it.value().isString() && !l10nTable.contains(it.key()))
                l10nTable.insert(it.key(), it.value().toString());
        }
    }
    return l10nTable;
}

const QHash<QString, QString>& l10nTable()
{
    static const QHash<QString, QString> loaded = loadTable();
    return loaded;
}

qsizetype nextFormatMark(const QString& format, qsizetype from)
{
    for (qsizetype i = from; i < format.size(); ++i) {
        if (format[i] == u'%' || format[i] == u'{')
            return i;
    }
    return -1;
}

// The value decides, not the text it was written as: 1.0 shown as "1.00" takes the singular, while
// the text "1.0" does not.
bool isTheNumberOne(const Argument& argument)
{
    if (const qint64* whole = std::get_if<qint64>(&argument))
        return *whole == 1;
    if (const double* fraction = std::get_if<double>(&argument))
        return *fraction == 1;
    return std::get<QString>(argument).trimmed() == u"1";
}

// "{layer|layers}" after a count picks its singular or plural word by the
// argument filled last, so "1 layer" but "0 layers" and "2 layers". Braces
// of any other shape, or before any argument, stay as written.
qsizetype fillCountChoice(const QString& format, qsizetype open, const Argument* lastFilled, QString& out)
{
    // In "%d {layer|layers}" open is 3, bar 9 and close 16: the singular is the 5 characters from
    // 4, the plural the 6 from 10, and reading goes on at 17.
    const qsizetype bar = format.indexOf(u'|', open + 1);
    const qsizetype close = bar < 0 ? -1 : format.indexOf(u'}', bar + 1);
    const auto markBetween = [&](qsizetype from, qsizetype to) {
        const QStringView part = QStringView(format).mid(from, to - from);
        return part.contains(u'{') || part.contains(u'%') || part.contains(u'|');
    };
    // The order matters: bar and close are known to be valid by the time the parts are searched.
    // On a refusal only the brace is written, so the text after it is still scanned and "{%d}"
    // gets its number.
    if (!lastFilled || close < 0 || markBetween(open + 1, bar) || markBetween(bar + 1, close)) {
        out += u'{';
        return open + 1;
    }
    out += isTheNumberOne(*lastFilled) ? QStringView(format).mid(open + 1, bar - open - 1)
                                       : QStringView(format).mid(bar + 1, close - bar - 1);
    return close + 1;
}

// Widths and precisions beyond these are typing errors, not layouts; they
// are clamped so that a stray "%999999999d" cannot allocate gigabytes.
constexpr int maximumWidth = 1024;
constexpr int maximumPrecision = 100;

// One parsed conversion. A width or precision of -1 means none was given, which is not the same as
// 0: "%.f" has precision 0, "%f" falls back to 6.
struct Spec {
    bool leftAlign = false;
    bool zeroPad = false;
    bool plusSign = false;
    bool spaceSign = false;
    int width = -1;
    int precision = -1;
    char16_t conversion = 0;
};

bool isAsciiDigit(QChar ch) { return ch >= u'0' && ch <= u'9'; }

// Reads a run of ASCII digits at `i`, saturating at `limit`. Advances `i`.
int readNumber(QStringView format, qsizetype& i, int limit)
{
    qint64 value = 0;
    while (i < format.size() && isAsciiDigit(format[i])) {
        // Clamped at each digit, so the product stays small however long the run is; with a limit
        // of 1024, 99999 goes 9, 99, 999, 1024, 1024.
        value = std::min<qint64>(value * 10 + (format[i].unicode() - u'0'), limit);
        ++i;
    }
    return int(value);
}

bool isIntegerConversion(char16_t c)
{
    return c == u'd' || c == u'i' || c == u'u' || c == u'x' || c == u'X' || c == u'o';
}

bool isTextConversion(char16_t c) { return c == u'@' || c == u's' || c == u'c'; }

QString pad(QString text, const Spec& spec)
{
    if (spec.width < 0 || text.size() >= spec.width)
        return text;
    const qsizetype fill = spec.width - text.size();
    if (spec.leftAlign)
        return text + QString(fill, u' ');
    // As in printf, a precision on an integer turns zero padding off.
    const bool zeros = spec.zeroPad && !isTextConversion(spec.conversion)
                       && !(isIntegerConversion(spec.conversion) && spec.precision >= 0);
    if (zeros) {
        // Zeros go between the sign and the digits: -42 under "%05d" becomes -0042, not 00-42.
        const bool signOrSpace = text.startsWith(u'-') || text.startsWith(u'+') || text.startsWith(u' ');
        return signOrSpace ? text.left(1) + QString(fill, u'0') + text.mid(1) : QString(fill, u'0') + text;
    }
    return QString(fill, u' ') + text;
}

// Digits as printf makes them (the exactly rounded binary value, so 0.25
// with one decimal gives 0.2), with the locale's decimal separator: the
// platform's locale-aware formats change the separator and nothing else.
QString floatingText(double value, std::chars_format format, std::optional<int> precision, const QLocale& locale)
{
    // 309 integer digits, a point and maximumPrecision decimals fit.
    std::array<char, 512> buffer;
    // Without a precision the shortest text that reads back as the same double is made, and the
    // format is not used.
    const auto result = precision
                            ? std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, format, *precision)
                            : std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (result.ec != std::errc())
        return {};
    QString text = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
    return text.replace(u'.', locale.decimalPoint());
}

qint64 integerOf(const Argument& argument)
{
    if (const auto* i = std::get_if<qint64>(&argument))
        return *i;
    if (const auto* d = std::get_if<double>(&argument))
        return clampedIntegral<qint64>(*d);
    return std::get<QString>(argument).toLongLong();
}

double doubleOf(const Argument& argument)
{
    if (const auto* d = std::get_if<double>(&argument))
        return *d;
    if (const auto* i = std::get_if<qint64>(&argument))
        return double(*i);
    return std::get<QString>(argument).toDouble();
}

QString withSign(QString text, bool negative, const Spec& spec)
{
    if (!negative && spec.plusSign)
        return u'+' + text;
    if (!negative && spec.spaceSign)
        return u' ' + text;
    return text;
}

QString render(const Argument& argument, const Spec& spec, const QLocale& locale)
{
    const char16_t c = spec.conversion;
    if (c == u'@' || c == u's') {
        if (const auto* s = std::get_if<QString>(&argument))
            return *s;
        if (const auto* i = std::get_if<qint64>(&argument))
            return QString::number(*i);
        return floatingText(std::get<double>(argument), std::chars_format::general, std::nullopt, locale);
    }
    if (c == u'c') {
        const qint64 code = integerOf(argument);
        // Surrogates and values beyond Unicode are not characters on their own and turn into
        // U+FFFD.
        const bool valid = code >= 0 && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
        const char32_t scalar = valid ? char32_t(code) : char32_t(0xFFFD);
        return QString::fromUcs4(&scalar, 1);
    }
    if (isIntegerConversion(c)) {
        const qint64 value = integerOf(argument);
        const bool isSigned = c == u'd' || c == u'i';
        // Negated as unsigned, since the lowest qint64 has no positive counterpart in qint64. The
        // unsigned conversions show the 64-bit pattern instead, so -1 under "%x" is sixteen f's.
        const quint64 magnitude = isSigned ? (value < 0 ? 0 - quint64(value) : quint64(value)) : quint64(value);
        QString digits = QString::number(magnitude, c == u'o' ? 8 : (c == u'd' || c == u'i' || c == u'u') ? 10 : 16);
        if (c == u'X')
            digits = digits.toUpper();
        // For integers the precision is a least number of digits, filled up before the sign is
        // added: -7 under "%.3d" is -007.
        if (spec.precision > digits.size())
            digits.prepend(QString(spec.precision - digits.size(), u'0'));
        if (!isSigned)
            return digits;
        return withSign(value < 0 ? u'-' + digits : digits, value < 0, spec);
    }
    const double value = doubleOf(argument);
    const int precision = spec.precision < 0 ? 6 : spec.precision;
    std::chars_format format = std::chars_format::fixed;
    if (c == u'e' || c == u'E')
        format = std::chars_format::scientific;
    else if (c == u'g' || c == u'G')
        format = std::chars_format::general;
    QString text = floatingText(value, format, precision, locale);
    if (c == u'E' || c == u'G' || c == u'F')
        text = text.toUpper();
    // signbit rather than a comparison with 0, because negative zero is written with a minus and
    // must not get a plus before it.
    return withSign(text, std::signbit(value), spec);
}

} // namespace

QString string(const QString& key)
{
    // An unknown key comes back unchanged, so formatList() then uses the key itself as the format.
    const auto it = l10nTable().constFind(key);
    return it == l10nTable().constEnd() ? key : it.value();
}

QString formatList(const QString& key, const std::vector<Argument>& arguments) { return fill(string(key), arguments); }

QString fill(const QString& format, const std::vector<Argument>& arguments)
{
    const QLocale locale;
    QString out;
    out.reserve(format.size());
    size_t nextArgument = 0;
    const Argument* lastFilled = nullptr;
    const qsizetype n = format.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype percent = nextFormatMark(format, i);
        // No mark is left, or the mark is the last character and can start nothing: the rest is
        // copied as it stands.
        if (percent < 0 || percent + 1 >= n) {
            out += QStringView(format).mid(i);
            break;
        }
        out += QStringView(format).mid(i, percent - i);
        if (format[percent] == u'{') {
            i = fillCountChoice(format, percent, lastFilled, out);
            continue;
        }
        qsizetype j = percent + 1;
        if (format[j] == u'%') {
            out += u'%';
            i = j + 1;
            continue;
        }
        Spec spec;
        // Positional form: %N$..., counted from 1.
        std::optional<size_t> position;
        // Leading digits may be a position or a width, so they are read with a second index and j
        // moves only past a "$": "%2$05d" names the second argument, "%05d" is read again from its
        // 0.
        qsizetype k = j;
        const int number = readNumber(format, k, 1 << 20);
        if (k > j && k < n && format[k] == u'$') {
            if (number > 0)
                position = size_t(number - 1);
            else
                position = arguments.size(); // %0$ names no argument
            j = k + 1;
        }
        // "#" is accepted and has no effect. A leading 0 is used up here as a flag, so "%05d" has
        // width 5.
        for (; j < n; ++j) {
            const QChar flag = format[j];
            if (flag == u'-')
                spec.leftAlign = true;
            else if (flag == u'0')
                spec.zeroPad = true;
            else if (flag == u'+')
                spec.plusSign = true;
            else if (flag == u' ')
                spec.spaceSign = true;
            else if (flag != u'#')
                break;
        }
        const qsizetype widthStart = j;
        const int width = readNumber(format, j, maximumWidth);
        if (j > widthStart)
            spec.width = width;
        if (j < n && format[j] == u'.') {
            ++j;
            spec.precision = readNumber(format, j, maximumPrecision);
        }
        while (j < n && QStringView(u"hlqLzjt").contains(format[j]))
            ++j;
        if (j >= n || !QStringView(u"@sdiuxXofFeEgGc").contains(format[j])) {
            // Not a specifier we know: keep the text as written.
            out += QStringView(format).mid(percent, j - percent);
            // Reading resumes at the character that did not fit, as it may open a mark itself: in
            // "%-%d" the "%-" is kept and "%d" is filled.
            i = j;
            continue;
        }
        spec.conversion = format[j].unicode();
        // The running count moves on for a positional mark too, since the argument of value_or()
        // is evaluated in any case.
        const size_t index = position.value_or(nextArgument++);
        // A mark with no argument is dropped from the text, and lastFilled keeps pointing at the
        // earlier one.
        if (index < arguments.size()) {
            out += pad(render(arguments[index], spec, locale), spec);
            lastFilled = &arguments[index];
        }
        i = j + 1;
    }
    return out;
}

} // namespace nilt::L10n
