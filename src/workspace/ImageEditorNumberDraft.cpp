#include "workspace/ImageEditorNumberDraft.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace nilt::ImageEditorNumberDraft {
namespace {

// strtod follows the process locale (the application sets it from the
// environment), so numbers are read through a fixed C locale instead.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

bool isUnitCharacter(QChar c) { return c.isLetter() || c.isSpace() || c == u'%' || c == u'\u00B0'; }

} // namespace

std::optional<double> parse(const QString& text, bool allowsUnit)
{
    QString s = text.trimmed();
    if (allowsUnit) {
        while (!s.isEmpty() && isUnitCharacter(s.back()))
            s.chop(1);
    }
    s.replace(u',', u'.');
    if (s.isEmpty())
        return std::nullopt;
    // Anything outside ASCII cannot be part of a literal; refusing it here
    // also keeps a lone non-ASCII digit from slipping through a lossy
    // conversion.
    for (QChar c : s) {
        if (c.unicode() > 0x7F || c.unicode() == 0)
            return std::nullopt;
    }
    const QByteArray bytes = s.toLatin1();
    const char* begin = bytes.constData();
    char* end = nullptr;
    const double n = strtod_l(begin, &end, cLocale());
    // The whole text must be the one literal, with nothing after it (the
    // trim has already removed the blanks strtod would skip before it).
    if (end == begin || end != begin + bytes.size() || !std::isfinite(n))
        return std::nullopt;
    return n;
}

QString format(double value, int decimals)
{
    const double shown = std::isfinite(value) ? value : 0.0;
    // to_chars with a precision formats exactly as printf("%.*f") does in
    // the C locale, whatever the process locale is.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, shown, std::chars_format::fixed, std::max(decimals, 0));
    QString s = QString::fromLatin1(buffer, result.ptr - buffer);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0'))
            s.chop(1);
        if (s.endsWith(u'.'))
            s.chop(1);
    }
    if (s == u"-0")
        s = QStringLiteral("0");
    return s;
}

} // namespace nilt::ImageEditorNumberDraft
