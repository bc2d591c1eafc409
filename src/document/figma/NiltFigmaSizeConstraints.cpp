/*
 * Reads, writes and repairs the optional size limits of a layer. Fields and axes are named by
 * enumerations, and value() and setValue() map a field to its member, so the repair and the JSON
 * writer can work without naming members. Conflicts are found on demand rather than prevented:
 * setting or loading a minimum above its maximum succeeds, and resolvingConflicts() returns a
 * corrected copy.
 */
#include "document/figma/NiltFigmaSizeConstraints.h"

#include "platform/JsonFields.h"

#include <cmath>

namespace nilt {
namespace {

// Equal bounds are not inverted, since they just fix the size: 200 over 100 is a conflict, 100
// over 100 is not. A missing, infinite or NaN bound makes the answer false.
bool inverted(const std::optional<double>& minimum, const std::optional<double>& maximum)
{
    return minimum && maximum && std::isfinite(*minimum) && std::isfinite(*maximum) && *minimum > *maximum;
}

} // namespace

QString localizationKey(NiltFigmaSizeConstraintField field)
{
    // For example, minWidth gives "imageEditor.properties.figmaMinWidth". The empty check guards
    // the access to the first character.
    QString name = toString(field);
    if (!name.isEmpty())
        name[0] = name[0].toUpper();
    return QStringLiteral("imageEditor.properties.figma") + name;
}

// Whatever is not the width conflict is taken as height, here and in maximumField, so a further
// axis would need its own case in both.
NiltFigmaSizeConstraintField minimumField(NiltFigmaSizeConstraintConflict conflict)
{
    return conflict == NiltFigmaSizeConstraintConflict::width ? NiltFigmaSizeConstraintField::minWidth
                                                              : NiltFigmaSizeConstraintField::minHeight;
}

NiltFigmaSizeConstraintField maximumField(NiltFigmaSizeConstraintConflict conflict)
{
    return conflict == NiltFigmaSizeConstraintConflict::width ? NiltFigmaSizeConstraintField::maxWidth
                                                              : NiltFigmaSizeConstraintField::maxHeight;
}

std::optional<double> NiltFigmaSizeConstraints::value(NiltFigmaSizeConstraintField field) const
{
    switch (field) {
    case NiltFigmaSizeConstraintField::minWidth:
        return minWidth;
    case NiltFigmaSizeConstraintField::maxWidth:
        return maxWidth;
    case NiltFigmaSizeConstraintField::minHeight:
        return minHeight;
    case NiltFigmaSizeConstraintField::maxHeight:
        return maxHeight;
    }
    // Reached only by a number cast to the enumeration that matches no enumerator.
    return std::nullopt;
}

void NiltFigmaSizeConstraints::setValue(std::optional<double> newValue, NiltFigmaSizeConstraintField field)
{
    switch (field) {
    case NiltFigmaSizeConstraintField::minWidth:
        minWidth = newValue;
        break;
    case NiltFigmaSizeConstraintField::maxWidth:
        maxWidth = newValue;
        break;
    case NiltFigmaSizeConstraintField::minHeight:
        minHeight = newValue;
        break;
    case NiltFigmaSizeConstraintField::maxHeight:
        maxHeight = newValue;
        break;
    }
}

std::vector<NiltFigmaSizeConstraintConflict> NiltFigmaSizeConstraints::conflicts() const
{
    std::vector<NiltFigmaSizeConstraintConflict> result;
    if (inverted(minWidth, maxWidth))
        result.push_back(NiltFigmaSizeConstraintConflict::width);
    if (inverted(minHeight, maxHeight))
        result.push_back(NiltFigmaSizeConstraintConflict::height);
    return result;
}

NiltFigmaSizeConstraints NiltFigmaSizeConstraints::resolvingConflicts() const
{
    NiltFigmaSizeConstraints result = *this;
    // Minimums are read from this object and maximums written to the copy. With a minimum width of
    // 200 and a maximum of 100, both become 200; the equal pair no longer counts as inverted, so
    // the result has no conflicts.
    for (const NiltFigmaSizeConstraintConflict conflict : conflicts())
        result.setValue(value(minimumField(conflict)), maximumField(conflict));
    return result;
}

template <>
std::expected<NiltFigmaSizeConstraints, QString> fromJson<NiltFigmaSizeConstraints>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    NiltFigmaSizeConstraints constraints;
    JsonFieldReader reader(value.toObject());
    reader.optional(QLatin1String("minWidth"), constraints.minWidth);
    reader.optional(QLatin1String("maxWidth"), constraints.maxWidth);
    reader.optional(QLatin1String("minHeight"), constraints.minHeight);
    reader.optional(QLatin1String("maxHeight"), constraints.maxHeight);
    if (reader.error())
        return std::unexpected(*reader.error());
    return constraints;
}

QJsonObject toJson(const NiltFigmaSizeConstraints& constraints)
{
    QJsonObject object;
    for (const NiltFigmaSizeConstraintField field : allCases<NiltFigmaSizeConstraintField>()) {
        // The test is for presence, not for a nonzero number, so a limit of 0 is written. The key
        // is the field's enumeration name, which must stay equal to the literal that fromJson
        // looks up.
        if (const auto v = constraints.value(field))
            object.insert(toString(field), *v);
    }
    return object;
}

} // namespace nilt
