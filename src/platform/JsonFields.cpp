/*
 * Converts identifiers and whole numbers strictly, and builds on that to read typed fields out of
 * one stored JSON object. Each read first looks at the shared error state and does nothing once a
 * failure is recorded, then tests presence, then type, and writes the field only when all of them
 * pass. The required reads add a failure for a missing key and leave the type check to the
 * optional read of the same type.
 */
#include "platform/JsonFields.h"

#include "platform/Numeric.h"

#include <QVariant>

namespace nilt {

QJsonValue uuidToJson(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

std::optional<QUuid> uuidFromText(QStringView text)
{
    if (text.size() != 36)
        return std::nullopt;
    // The shape is checked by hand so that what reaches QUuid is already in the strict form;
    // hyphens belong at 8, 13, 18 and 23, which makes groups of 8, 4, 4, 4 and 12 digits.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool hyphenSlot = i == 8 || i == 13 || i == 18 || i == 23;
        if (hyphenSlot) {
            if (c != u'-')
                return std::nullopt;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return std::nullopt;
        }
    }
    const QUuid id = QUuid::fromString(text);
    // A null identifier is also what fromString gives on failure, so it is accepted only when the
    // text spells out the null one.
    if (id.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        return std::nullopt;
    return id;
}

std::optional<qint64> integerFromJson(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    // Integers the parser read exactly arrive as qlonglong; only fractions
    // and out-of-range literals arrive as double.
    const QVariant variant = value.toVariant();
    // Taken as an integer, not through double, which holds every whole number only up to 2^53:
    // 9007199254740993 would come back as 9007199254740992.
    if (variant.typeId() == QMetaType::LongLong)
        return variant.toLongLong();
    const double number = value.toDouble();
    // 2.5 stops here, and so does NaN, which is unequal to everything; 1e300 is whole, so it is
    // left to the range check below.
    if (number != std::trunc(number))
        return std::nullopt;
    return checkedIntegral<qint64>(number);
}

bool JsonFieldReader::isPresent(QLatin1String key) const
{
    const auto it = m_object.constFind(key);
    return it != m_object.constEnd() && !it->isNull() && !it->isUndefined();
}

bool JsonFieldReader::requirePresent(QLatin1String key)
{
    if (isPresent(key))
        return true;
    fail(QStringLiteral("missing key %1").arg(key));
    return false;
}

void JsonFieldReader::failType(QLatin1String key, const char* expected)
{
    // Both places are filled in one call, so a "%2" inside the key is not taken for the second
    // place.
    fail(QStringLiteral("%1: expected %2").arg(key, QLatin1String(expected)));
}

void JsonFieldReader::optional(QLatin1String key, double& field)
{
    if (hasError() || !isPresent(key))
        return;
    const QJsonValue value = m_object.value(key);
    if (!value.isDouble())
        return failType(key, "a number");
    field = value.toDouble();
}

void JsonFieldReader::optional(QLatin1String key, bool& field)
{
    if (hasError() || !isPresent(key))
        return;
    const QJsonValue value = m_object.value(key);
    if (!value.isBool())
        return failType(key, "a boolean");
    field = value.toBool();
}

void JsonFieldReader::optional(QLatin1String key, QString& field)
{
    if (hasError() || !isPresent(key))
        return;
    const QJsonValue value = m_object.value(key);
    if (!value.isString())
        return failType(key, "a string");
    field = value.toString();
}

void JsonFieldReader::optional(QLatin1String key, qint64& field)
{
    if (hasError() || !isPresent(key))
        return;
    const auto integer = integerFromJson(m_object.value(key));
    if (!integer)
        return failType(key, "an integer");
    field = *integer;
}

void JsonFieldReader::optional(QLatin1String key, QUuid& field)
{
    if (hasError() || !isPresent(key))
        return;
    const QJsonValue value = m_object.value(key);
    if (!value.isString())
        return failType(key, "an identifier");
    const auto id = uuidFromText(value.toString());
    if (!id)
        return fail(QStringLiteral("%1: not an identifier \"%2\"").arg(key, value.toString()));
    field = *id;
}

void JsonFieldReader::optional(QLatin1String key, std::optional<double>& field)
{
    if (hasError())
        return;
    if (!isPresent(key)) {
        field.reset();
        return;
    }
    // Read into a local through the plain overload, so a wrong type leaves the field as it was;
    // the 0 never reaches it, since the key is known to be present.
    double value = 0;
    optional(key, value);
    if (!hasError())
        field = value;
}

void JsonFieldReader::optional(QLatin1String key, std::optional<bool>& field)
{
    if (hasError())
        return;
    if (!isPresent(key)) {
        field.reset();
        return;
    }
    bool value = false;
    optional(key, value);
    if (!hasError())
        field = value;
}

void JsonFieldReader::required(QLatin1String key, double& field)
{
    if (!hasError() && requirePresent(key))
        optional(key, field);
}

void JsonFieldReader::required(QLatin1String key, bool& field)
{
    if (!hasError() && requirePresent(key))
        optional(key, field);
}

void JsonFieldReader::required(QLatin1String key, QString& field)
{
    if (!hasError() && requirePresent(key))
        optional(key, field);
}

void JsonFieldReader::required(QLatin1String key, qint64& field)
{
    if (!hasError() && requirePresent(key))
        optional(key, field);
}

void JsonFieldReader::required(QLatin1String key, QUuid& field)
{
    if (!hasError() && requirePresent(key))
        optional(key, field);
}

} // namespace nilt
