/*
 * Builds the JSON Schema objects that describe tool arguments, one function for each kind of
 * value. The results are JSON values, so one can be nested among the properties of another.
 * Keywords that depend on optional input are written only when it is given, so an absent bound
 * leaves no trace in the schema.
 */
#include "automation/NiltAutomationSchema.h"

namespace nilt::NiltAutomationSchema {

// Every object schema is closed: a property not listed in `properties` does not match it. The
// names in `required` are not compared with `properties` here, so the caller keeps the two in
// step.
NiltJSONValue object(NiltJSONObject properties, const QStringList& required)
{
    NiltJSONObject schema{{QStringLiteral("type"), QStringLiteral("object")},
                          {QStringLiteral("properties"), std::move(properties)},
                          {QStringLiteral("additionalProperties"), false}};
    if (!required.isEmpty()) {
        NiltJSONArray names;
        for (const QString& name : required)
            names.emplace_back(name);
        schema.emplace(QStringLiteral("required"), std::move(names));
    }
    return schema;
}

NiltJSONValue string(const QString& description, const QStringList& enumValues)
{
    NiltJSONObject schema{{QStringLiteral("type"), QStringLiteral("string")},
                          {QStringLiteral("description"), description}};
    // An empty "enum" would admit no value at all, so without choices the keyword is left out and
    // any string matches.
    if (!enumValues.isEmpty()) {
        NiltJSONArray values;
        for (const QString& value : enumValues)
            values.emplace_back(value);
        schema.emplace(QStringLiteral("enum"), std::move(values));
    }
    return schema;
}

NiltJSONValue number(const QString& description, std::optional<double> minimum, std::optional<double> maximum)
{
    NiltJSONObject schema{{QStringLiteral("type"), QStringLiteral("number")},
                          {QStringLiteral("description"), description}};
    if (minimum)
        schema.emplace(QStringLiteral("minimum"), *minimum);
    if (maximum)
        schema.emplace(QStringLiteral("maximum"), *maximum);
    return schema;
}

NiltJSONValue integer(const QString& description, std::optional<std::int64_t> minimum,
                      std::optional<std::int64_t> maximum)
{
    NiltJSONObject schema{{QStringLiteral("type"), QStringLiteral("integer")},
                          {QStringLiteral("description"), description}};
    // Bounds are stored as doubles, which hold whole numbers exactly up to 2^53 in magnitude.
    if (minimum)
        schema.emplace(QStringLiteral("minimum"), double(*minimum));
    if (maximum)
        schema.emplace(QStringLiteral("maximum"), double(*maximum));
    return schema;
}

NiltJSONValue boolean(const QString& description)
{
    return NiltJSONObject{{QStringLiteral("type"), QStringLiteral("boolean")},
                          {QStringLiteral("description"), description}};
}

} // namespace nilt::NiltAutomationSchema
