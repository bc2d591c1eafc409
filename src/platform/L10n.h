#pragma once

#include <QString>

#include <concepts>
#include <type_traits>
#include <variant>
#include <vector>

namespace nilt::L10n {

// A value filled into a localised format. Whole numbers travel as 64-bit
// integers, fractions as doubles, texts as texts.
using Argument = std::variant<qint64, double, QString>;

// The localised text of `key`, or the key itself when the table lacks it.
QString string(const QString& key);

// The localised format of `key` filled with `arguments` in the current
// locale (QLocale's default): fractions take its decimal separator, and
// otherwise print as printf prints them. Understands the printf-style
// specifiers of the string tables: %@, %d, %i, %u, %ld, %lld, %f, %.Nf, %e,
// %g, %x, %X, %s, %c, %%, with flags, widths and positional forms such as
// %2$@. A specifier without a matching argument prints nothing; one it does
// not understand stays as written.
QString formatList(const QString& key, const std::vector<Argument>& arguments);

// Fills an already looked-up format; exposed for tests and for texts that
// come from elsewhere than the table.
QString fill(const QString& format, const std::vector<Argument>& arguments);

template <typename T>
Argument toArgument(T&& value)
{
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, bool>)
        return qint64(value ? 1 : 0);
    else if constexpr (std::is_integral_v<V> || std::is_enum_v<V>)
        return qint64(value);
    else if constexpr (std::is_floating_point_v<V>)
        return double(value);
    else
        return QString(std::forward<T>(value));
}

template <typename... Args>
QString format(const QString& key, Args&&... arguments)
{
    return formatList(key, std::vector<Argument>{toArgument(std::forward<Args>(arguments))...});
}

} // namespace nilt::L10n
