/*
 * Stores a variable binding as an object of two strings and reads it back; the joined id is
 * derived from them and so is not written.
 */
#include "document/figma/NiltFigmaVariableBinding.h"

#include "platform/JsonFields.h"

namespace nilt {

template <>
std::expected<NiltFigmaVariableBinding, QString> fromJson<NiltFigmaVariableBinding>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    NiltFigmaVariableBinding binding;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("field"), binding.field);
    reader.required(QLatin1String("variableID"), binding.variableID);
    // Checked after both reads, so a binding that lacks half of its identity is not handed out.
    if (reader.error())
        return std::unexpected(*reader.error());
    return binding;
}

QJsonObject toJson(const NiltFigmaVariableBinding& binding)
{
    return QJsonObject{{QStringLiteral("field"), binding.field}, {QStringLiteral("variableID"), binding.variableID}};
}

} // namespace nilt
