/*
 * Checks how a key becomes text: string() looks it up, format() also fills its specifiers, and
 * fill() does the filling alone on a format given directly. A key that is not found serves as its
 * own text, which lets format() be tested without any string table. Decimal separators come from
 * the process-wide default locale, so cases that depend on one set it through LocaleScope before
 * filling. The tables pair a format and its arguments with the exact text expected.
 */
#include "platform/L10n.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nilt {
namespace {

using namespace Qt::StringLiterals;

// Sets the default locale for one scope, as the user's region would.
class LocaleScope {
public:
    explicit LocaleScope(const QLocale& locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(previous_); }
    // A copy would restore the locale a second time, perhaps in the middle of another scope.
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

private:
    // Has no initialiser on purpose: a default-constructed QLocale is the current default, and
    // members are built before the constructor body runs, so this holds the old locale before
    // setDefault() replaces it.
    QLocale previous_;
};

TEST(L10n, AMissingKeyShowsAsItself)
{
    const QString key = QStringLiteral("imageEditor.noSuchKey.anywhere");
    EXPECT_EQ(L10n::string(key), key);
    // The key holds no specifiers, so the three arguments are dropped without a trace.
    EXPECT_EQ(L10n::format(key, qint64(3), 2.5, QStringLiteral("x")), key);
    EXPECT_EQ(L10n::string(QString()), QString());
}

TEST(L10n, FillsSpecifiersInTheCurrentLocale)
{
    using A = L10n::Argument;
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // The lowest qint64 has no positive counterpart, so code that negated it to print the digits
    // would overflow.
    const qint64 int64Min = std::numeric_limits<qint64>::min();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        QLocale locale;
        QString format;
        std::vector<A> arguments;
        QString expected;
    };
    // Positions count from 1 and may repeat or swap arguments; without them, arguments are taken
    // in order. A double under %d loses its fraction (2.9 gives 2) and NaN gives 0. 1.005 is
    // stored slightly below its written value, hence 1.00. A well-formed specifier with no
    // argument to match, such as %3$@ given one, yields empty text, while an unknown one such as
    // %k stays as written.
    const Case cases[] = {
        {english, u"%@ has %d layers"_s, {A(u"Doc"_s), A(qint64(3))}, u"Doc has 3 layers"_s},
        {english, u"%2$@ %1$@"_s, {A(u"first"_s), A(u"second"_s)}, u"second first"_s},
        {english, u"%1$@, %1$@ and %2$ld"_s, {A(u"a"_s), A(qint64(7))}, u"a, a and 7"_s},
        {english, u"100%% of %d%%"_s, {A(qint64(5))}, u"100% of 5%"_s},
        {english, u"%.1f"_s, {A(2.5)}, u"2.5"_s},
        {german, u"%.1f"_s, {A(2.5)}, u"2,5"_s},
        {german, u"%@ px"_s, {A(0.1)}, u"0,1 px"_s},
        {german, u"%d"_s, {A(qint64(123456))}, u"123456"_s}, // never grouped
        {english, u"%f"_s, {A(1.5)}, u"1.500000"_s},
        // printf rounds the exact binary value: 0.25 and 2.5 are true ties.
        {english, u"%.1f %.0f %.2f"_s, {A(0.25), A(2.5), A(1.005)}, u"0.2 2 1.00"_s},
        {english, u"%.1f"_s, {A(-0.04)}, u"-0.0"_s},
        {english, u"%ld|%lld"_s, {A(int64Min), A(qint64(1) << 40)}, u"-9223372036854775808|1099511627776"_s},
        {english, u"%d %d"_s, {A(2.9), A(nan)}, u"2 0"_s},
        {english,
         u"[%5.1f][%-4d][%04d][%+d][%.3d]"_s,
         {A(2.5), A(qint64(7)), A(qint64(-7)), A(qint64(5)), A(qint64(7))},
         u"[  2.5][7   ][-007][+5][007]"_s},
        {english,
         u"%x %X %e %g"_s,
         {A(qint64(255)), A(qint64(255)), A(12345.678), A(0.5)},
         u"ff FF 1.234568e+04 0.5"_s},
        {english, u"[%6@][%-6@]"_s, {A(u"ab"_s), A(u"ab"_s)}, u"[    ab][ab    ]"_s},
        // What cannot be filled is left as written or left out, never a crash.
        {english, u"%k %*d 5%"_s, {}, u"%k %*d 5%"_s},
        {english, u"%@ and %@"_s, {A(u"one"_s)}, u"one and "_s},
        {english, u"%3$@|%0$@|%99999999999$@"_s, {A(u"a"_s)}, u"||"_s},
    };
    for (const Case& c : cases) {
        // Must exist before fill() runs, and ends with each pass so that no case inherits the
        // locale of the one before.
        const LocaleScope scope(c.locale);
        EXPECT_EQ(L10n::fill(c.format, c.arguments), c.expected)
            << "format " << c.format.toStdString() << " in " << c.locale.name().toStdString();
    }
}

TEST(L10n, ACountChoosesItsWordBySingularOrPlural)
{
    using A = L10n::Argument;
    struct Case {
        QString format;
        std::vector<A> arguments;
        QString expected;
    };
    // Just 1 takes the first word; 0, -1 and 1.5 take the second. In "%2$d {a|b} %1$d {c|d}" with
    // 5 and 1, the first count filled is 1, giving a, and the next is 5, giving d. Text that reads
    // "1" counts too. Specifiers inside braces left as written are still filled, so {e|%d} becomes
    // {e|2}.
    const Case cases[] = {
        {u"%d {layer|layers}"_s, {A(qint64(1))}, u"1 layer"_s},
        {u"%d {layer|layers}"_s, {A(qint64(0))}, u"0 layers"_s},
        {u"%d {layer|layers}"_s, {A(qint64(-1))}, u"-1 layers"_s},
        {u"%lld {box|boxes} {is|are} %@"_s, {A(qint64(2)), A(u"wide"_s)}, u"2 boxes are wide"_s},
        // The word follows the count filled just before it, wherever it stands.
        {u"%d {layer|layers}, %d {group|groups}"_s, {A(qint64(1)), A(qint64(3))}, u"1 layer, 3 groups"_s},
        {u"%2$d {a|b} %1$d {c|d}"_s, {A(qint64(5)), A(qint64(1))}, u"1 a 5 d"_s},
        {u"Imported %@ {layer|layers}"_s, {A(u"1"_s)}, u"Imported 1 layer"_s},
        {u"%.0f {pixel|pixels}"_s, {A(1.0)}, u"1 pixel"_s},
        {u"%.1f {pixel|pixels}"_s, {A(1.5)}, u"1.5 pixels"_s},
        // Braces of another shape, or before any count, stay as written.
        {u"{a|b} %d"_s, {A(qint64(1))}, u"{a|b} 1"_s},
        {u"%d {a} {b|c|d} {e|%d}"_s, {A(qint64(1)), A(qint64(2))}, u"1 {a} {b|c|d} {e|2}"_s},
        {u"%d {open|"_s, {A(qint64(1))}, u"1 {open|"_s},
    };
    // No LocaleScope here: the 1.5 case expects a default locale whose decimal separator is a dot.
    for (const Case& c : cases)
        EXPECT_EQ(L10n::fill(c.format, c.arguments), c.expected) << c.format.toStdString();
}

TEST(L10n, FormatTakesPlainCppValues)
{
    // German shows that the float, too, follows the locale (0,5), while true fills %d as 1.
    const LocaleScope scope(QLocale(QLocale::German, QLocale::Germany));
    // No such key: the key itself is the format that gets filled.
    EXPECT_EQ(L10n::format(u"%@ %d %.1f %d %@"_s, "text", 42, 0.5f, true, QStringLiteral("q")), u"text 42 0,5 1 q"_s);
}

TEST(L10n, AbsurdWidthsAreClampedNotAllocated)
{
    // Taken literally, each field would run to about a billion characters. The closing 0 shows
    // that the second specifier was still filled with decimals after its precision was cut, not
    // dropped.
    const QString filled = L10n::fill(u"%999999999d|%.999999999f"_s, {qint64(1), 1.0});
    EXPECT_LT(filled.size(), 4096);
    EXPECT_TRUE(filled.endsWith(u'0'));
}

} // namespace
} // namespace nilt
