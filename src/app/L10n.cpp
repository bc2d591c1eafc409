/*
 * Looks up interface text by key and fills printf-style formats with typed arguments. The English
 * table is read from the embedded JSON resources on the first lookup and then kept unchanged for
 * the rest of the run. formatList joins the two halves: string finds the format, and fill scans it
 * once from left to right. Each specifier is parsed into a Spec, turned into text by render and
 * then widened by pad.
 */
#include "app/L10n.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace nilt::L10n {
namespace {

// The English table is a set of JSON files in the resources, one per area.
// Later files never silently replace an earlier key's text: the first wins.
QHash<QString, QString> loadTable()
{
    QHash<QString, QString> table;
    const QDir dir(QStringLiteral(":/l10n/en"));
    // Sorted by name, so that which file wins a duplicate key does not depend on the order the
    // folder lists them in.
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name);
    for (const QString& name : files) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // A file that does not parse gives an empty object and so adds nothing; the other files
        // still load.
        const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!table.contains(it.key()))
                table.insert(it.key(), it.value().toString());
        }
    }
    return table;
}

const QHash<QString, QString>& table()
{
    // A local static is initialised once, even with several threads calling, and is not written
    // afterwards, so the returned reference stays valid.
    static const QHash<QString, QString> loaded = loadTable();
    return loaded;
}

// One parsed specifier. A width or precision of -1 means the format gave none, which differs from
// an explicit 0.
struct Spec {
    QString flags;
    int width = -1;
    int precision = -1;
    QChar conversion;
};

QString pad(QString text, const Spec& spec)
{
    // The width is a minimum: longer text passes through uncut.
    if (spec.width < 0 || text.size() >= spec.width)
        return text;
    const qsizetype fill = spec.width - text.size();
    if (spec.flags.contains(u'-'))
        return text + QString(fill, u' ');
    if (spec.flags.contains(u'0') && spec.conversion != u'@' && spec.conversion != u's' && spec.conversion != u'c') {
        // Zeros go between the sign and the digits: -42 under "%05d" has a fill of 2 and becomes
        // "-0042".
        const bool signed_ = text.startsWith(u'-') || text.startsWith(u'+');
        return signed_ ? text.left(1) + QString(fill, u'0') + text.mid(1) : QString(fill, u'0') + text;
    }
    return QString(fill, u' ') + text;
}

QString render(const Argument& argument, const Spec& spec, const QLocale& locale)
{
    const QChar c = spec.conversion;
    // The argument's own type need not match the conversion: a double loses its fraction, and text
    // that is no number counts as 0.
    const auto asInteger = [&]() -> qint64 {
        if (const auto* i = std::get_if<qint64>(&argument))
            return *i;
        if (const auto* d = std::get_if<double>(&argument))
            return qint64(*d);
        return std::get<QString>(argument).toLongLong();
    };
    const auto asDouble = [&]() -> double {
        if (const auto* d = std::get_if<double>(&argument))
            return *d;
        if (const auto* i = std::get_if<qint64>(&argument))
            return double(*i);
        return std::get<QString>(argument).toDouble();
    };
    const auto plus = [&](QString text, bool negative) {
        if (!negative && spec.flags.contains(u'+'))
            return QStringLiteral("+") + text;
        if (!negative && spec.flags.contains(u' '))
            return QStringLiteral(" ") + text;
        return text;
    };
    if (c == u'@' || c == u's') {
        if (const auto* s = std::get_if<QString>(&argument))
            return *s;
        if (const auto* i = std::get_if<qint64>(&argument))
            return QString::number(*i);
        return locale.toString(std::get<double>(argument), 'g', QLocale::FloatingPointShortest);
    }
    if (c == u'd' || c == u'i') {
        const qint64 value = asInteger();
        // QString::number ignores the locale, so integers keep plain digits, while the
        // floating-point conversions below use the locale's decimal separator.
        return plus(QString::number(value), value < 0);
    }
    if (c == u'u')
        return QString::number(quint64(asInteger()));
    if (c == u'x' || c == u'X' || c == u'o') {
        QString text = QString::number(quint64(asInteger()), c == u'o' ? 8 : 16);
        return c == u'X' ? text.toUpper() : text;
    }
    if (c == u'c')
        return QString(QChar(char16_t(asInteger())));
    const double value = asDouble();
    // Six decimals when none are given, as in printf: 1.5 under "%f" has the digits 1.500000.
    const int precision = spec.precision < 0 ? 6 : spec.precision;
    char mode = 'f';
    if (c == u'e' || c == u'E')
        mode = c.toLatin1();
    else if (c == u'g' || c == u'G')
        mode = c.toLatin1();
    return plus(locale.toString(value, mode, precision), value < 0);
}

} // namespace

QString string(const QString& key)
{
    // A missing key comes back as its own text, so a gap in the table shows on screen instead of
    // an empty label.
    const auto it = table().constFind(key);
    return it == table().constEnd() ? key : it.value();
}

QString formatList(const QString& key, const std::vector<Argument>& arguments)
{
    return fill(string(key), arguments);
}

QString fill(const QString& format, const std::vector<Argument>& arguments)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    QString out;
    out.reserve(format.size());
    size_t nextArgument = 0;
    const qsizetype n = format.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = format.at(i);
        // A percent sign that ends the format has nothing to introduce and is copied as it is.
        if (ch != u'%' || i + 1 >= n) {
            out += ch;
            continue;
        }
        qsizetype j = i + 1;
        if (format.at(j) == u'%') {
            out += u'%';
            i = j;
            continue;
        }
        Spec spec;
        // Positional form: %N$...
        std::optional<size_t> position;
        // The digits are scanned with k, leaving j in place: without a "$" after them they are
        // read again below as flags and width, as in "%05d".
        qsizetype k = j;
        while (k < n && format.at(k).isDigit())
            ++k;
        if (k > j && k < n && format.at(k) == u'$') {
            // Positions count from 1, so "%2$@" gives index 1. "%0$@" wraps to the largest value,
            // which the bounds test below turns away.
            position = format.mid(j, k - j).toULongLong() - 1;
            j = k + 1;
        }
        while (j < n && QStringView(u"-+ #0").contains(format.at(j)))
            spec.flags += format.at(j++);
        qsizetype w = j;
        while (j < n && format.at(j).isDigit())
            ++j;
        if (j > w)
            spec.width = format.mid(w, j - w).toInt();
        if (j < n && format.at(j) == u'.') {
            qsizetype p = ++j;
            while (j < n && format.at(j).isDigit())
                ++j;
            spec.precision = format.mid(p, j - p).toInt();
        }
        // Length modifiers are skipped: an integer argument is 64 bits wide whatever the format
        // says.
        while (j < n && QStringView(u"hlqLzjt").contains(format.at(j)))
            ++j;
        if (j >= n || !QStringView(u"@sdiuxXofFeEgGc").contains(format.at(j))) {
            // Not a specifier we know: keep the text as written.
            out += format.mid(i, j - i);
            // The loop's own increment then lands on j, so the character that stopped the parse is
            // handled as ordinary text or as a new specifier: "%5y" comes out whole.
            i = j - 1;
            continue;
        }
        spec.conversion = format.at(j);
        const size_t index = position.value_or(nextArgument++);
        // A specifier without an argument writes nothing, not even its padding.
        if (index < arguments.size())
            out += pad(render(arguments[index], spec, locale), spec);
        i = j;
    }
    return out;
}

} // namespace nilt::L10n
