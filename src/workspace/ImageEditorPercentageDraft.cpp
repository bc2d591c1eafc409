#include "workspace/ImageEditorPercentageDraft.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <locale.h>

namespace nilt::ImageEditorPercentageDraft {
namespace {

// strtod follows the process locale (the application sets it from the
// environment), so numbers are read through a fixed C locale instead.
locale_t cLocale()
{
    static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return locale;
}

} // namespace

std::optional<double> parse(const QString& text)
{
    QString s = text.trimmed();
    if (s.endsWith(u'%'))
        s.chop(1);
    s = s.trimmed();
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
    if (end == begin || end != begin + bytes.size())
        return std::nullopt;
    if (!std::isfinite(n))
        return std::nullopt;
    if (n <= 0)
        return 0.0;
    if (n >= 100)
        return 1.0;
    return n / 100;
}

QString format(double value)
{
    double p = 0;
    if (std::isfinite(value))
        p = value >= 1 ? 100 : std::max(value, 0.0) * 100;
    // to_chars with a precision formats exactly as printf("%.2f") does in
    // the C locale, whatever the process locale is.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, p, std::chars_format::fixed, 2);
    QString s = QString::fromLatin1(buffer, result.ptr - buffer);
    while (s.endsWith(u'0'))
        s.chop(1);
    if (s.endsWith(u'.'))
        s.chop(1);
    return s;
}

} // namespace nilt::ImageEditorPercentageDraft
