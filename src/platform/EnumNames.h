#pragma once

#include "platform/L10n.h"

#include <QString>
#include <QStringView>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace nilt {

// The one table of a closed enumeration's stored names. An enumeration opts
// in by specialising this next to its declaration:
//
//   template <> struct EnumNames<ImageEditorFilter> {
//       static constexpr std::array<std::string_view, 23> names{"gaussianBlur", ...};
//       static constexpr std::string_view titlePrefix = "imageEditor.filter.";  // optional
//   };
//
// Cases must be declared 0, 1, 2, ... in the order of `names`, which is also
// the order of allCases.
template <typename E>
struct EnumNames;

template <typename E>
concept NamedEnum = std::is_enum_v<E> && requires
{
    EnumNames<E>::names;
};

template <typename E>
concept TitledEnum = NamedEnum<E> && requires
{
    EnumNames<E>::titlePrefix;
};

template <NamedEnum E>
constexpr std::size_t caseCount()
{
    return EnumNames<E>::names.size();
}

// The stored form: the case name. Out-of-range values (never made by this
// code) give an empty text rather than reading past the table.
template <NamedEnum E>
QString toString(E value)
{
    const auto index = static_cast<std::size_t>(std::to_underlying(value));
    if (index >= caseCount<E>())
        return {};
    const std::string_view name = EnumNames<E>::names[index];
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Exact, case-sensitive match of the whole text; anything else is no case.
template <NamedEnum E>
std::optional<E> fromString(QStringView text)
{
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == QLatin1String(names[i].data(), qsizetype(names[i].size())))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

template <NamedEnum E>
constexpr std::array<E, EnumNames<E>::names.size()> allCases()
{
    std::array<E, EnumNames<E>::names.size()> cases{};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<E>(i);
    return cases;
}

// The localisation key of a case's title: the enumeration's prefix followed
// by the case name.
template <TitledEnum E>
QString titleKey(E value)
{
    const std::string_view prefix = EnumNames<E>::titlePrefix;
    return QString::fromLatin1(prefix.data(), qsizetype(prefix.size())) + toString(value);
}

template <TitledEnum E>
QString title(E value)
{
    return L10n::string(titleKey(value));
}

} // namespace nilt
