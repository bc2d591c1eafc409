#pragma once

#include "platform/EnumNames.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <expected>
#include <optional>
#include <string_view>
#include <vector>

namespace nilt {

enum class NiltFigmaSizeConstraintField { minWidth, maxWidth, minHeight, maxHeight };

template <>
struct EnumNames<NiltFigmaSizeConstraintField> {
    static constexpr std::array<std::string_view, 4> names{"minWidth", "maxWidth", "minHeight", "maxHeight"};
};

// "imageEditor.properties.figma" followed by the name with a capital first letter.
QString localizationKey(NiltFigmaSizeConstraintField field);

// An axis whose minimum exceeds its maximum.
enum class NiltFigmaSizeConstraintConflict { width, height };

template <>
struct EnumNames<NiltFigmaSizeConstraintConflict> {
    static constexpr std::array<std::string_view, 2> names{"width", "height"};
    static constexpr std::string_view titlePrefix = "imageEditor.properties.figmaSizeConstraintConflict.";
};

NiltFigmaSizeConstraintField minimumField(NiltFigmaSizeConstraintConflict conflict);
NiltFigmaSizeConstraintField maximumField(NiltFigmaSizeConstraintConflict conflict);

// Minimum and maximum sizes of a layer; an absent value sets no limit.
struct NiltFigmaSizeConstraints {
    std::optional<double> minWidth;
    std::optional<double> maxWidth;
    std::optional<double> minHeight;
    std::optional<double> maxHeight;

    static constexpr NiltFigmaSizeConstraints unconstrained() { return {}; }

    [[nodiscard]] bool isEmpty() const { return !minWidth && !maxWidth && !minHeight && !maxHeight; }
    [[nodiscard]] std::optional<double> value(NiltFigmaSizeConstraintField field) const;
    // Stores or clears one value; nothing else changes and nothing is checked.
    void setValue(std::optional<double> value, NiltFigmaSizeConstraintField field);

    // The axes whose minimum and maximum are both set, finite and inverted,
    // width first.
    [[nodiscard]] std::vector<NiltFigmaSizeConstraintConflict> conflicts() const;
    // Each conflicting axis's maximum raised to its minimum.
    [[nodiscard]] NiltFigmaSizeConstraints resolvingConflicts() const;

    friend bool operator==(const NiltFigmaSizeConstraints&, const NiltFigmaSizeConstraints&) = default;
};

// Writes only the values that are set, so the unconstrained record is {}.
QJsonObject toJson(const NiltFigmaSizeConstraints& constraints);

// Every key is optional (absent or null is no value); anything present
// that is not a number fails.
template <>
std::expected<NiltFigmaSizeConstraints, QString> fromJson<NiltFigmaSizeConstraints>(const QJsonValue& value);

} // namespace nilt
