/*
 * Small inline predicates that test optional text and floating-point numbers against allowed
 * values. The range tests reject NaN and infinity, and the corner helper builds on them to hand
 * back a fixed array.
 */
#pragma once

#include "figma/NiltFigmaNodeModel.h"

#include <QLatin1String>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <optional>

// Value checks the node import mapper's sources share; for those files only.
namespace nilt::NiltFigmaNodeImportMapper::checks {

inline bool isOneOf(const QString& text, std::initializer_list<const char*> names)
{
    return std::ranges::any_of(names, [&](const char* name) { return text == QLatin1String(name); });
}

// Both ends count: 0 and 1 pass, while 1.0001 and NaN fail.
inline bool isUnit(double value) { return std::isfinite(value) && value >= 0 && value <= 1; }

inline bool isFiniteIn(double value, double low, double high)
{
    return std::isfinite(value) && value >= low && value <= high;
}

// An absent value passes; only a present value outside the list fails.
inline bool absentOrOneOf(const std::optional<QString>& value, std::initializer_list<const char*> names)
{
    return !value || isOneOf(*value, names);
}

inline bool isSoundLength(double value) { return std::isfinite(value) && value >= 0; }

// Four finite, non-negative per-corner radii, when the list is exactly that.
inline std::optional<std::array<double, 4>> soundCornerRadii(const NiltFigmaNode& node)
{
    // One wrong count or one bad radius rejects the whole list, so callers get four values or
    // none.
    if (!node.rectangleCornerRadii || node.rectangleCornerRadii->size() != 4)
        return std::nullopt;
    const std::vector<double>& r = *node.rectangleCornerRadii;
    if (!std::ranges::all_of(r, isSoundLength))
        return std::nullopt;
    return std::array<double, 4>{r[0], r[1], r[2], r[3]};
}

} // namespace nilt::NiltFigmaNodeImportMapper::checks
