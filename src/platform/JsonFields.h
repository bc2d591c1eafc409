#pragma once

#include "platform/EnumNames.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <expected>
#include <optional>
#include <utility>
#include <vector>

namespace nilt {

// The stored form of a record is read by a specialisation of this, declared
// next to the record: `fromJson<ImageEditorFilterSettings>(value)`.
template <typename T>
std::expected<T, QString> fromJson(const QJsonValue& value);

// Identifiers are written as upper-case hyphenated text without braces.
QJsonValue uuidToJson(const QUuid& id);

// Strict: exactly the 36-character hyphenated form (either letter case), no
// braces, nothing around it. Nothing for any other text.
std::optional<QUuid> uuidFromText(QStringView text);

// A 64-bit integer stored as a JSON number: whole and within range, or
// nothing (2.5, 1e300, NaN and non-numbers are refused).
std::optional<qint64> integerFromJson(const QJsonValue& value);

// Reads the keys of one stored record, remembering the first failure.
// After a failure every further read is skipped, so a decoder reads its keys
// in order and checks `error()` once at the end. Errors name the key.
//
// `optional` keeps the field as it is when the key is absent or null;
// `required` fails in that case. A present value of the wrong type fails.
class JsonFieldReader {
public:
    explicit JsonFieldReader(const QJsonObject& object) : m_object(object) {}

    [[nodiscard]] bool hasError() const { return m_error.has_value(); }
    [[nodiscard]] const std::optional<QString>& error() const { return m_error; }
    [[nodiscard]] const QJsonObject& object() const { return m_object; }

    // True when the key is there with a value other than null.
    [[nodiscard]] bool isPresent(QLatin1String key) const;

    void optional(QLatin1String key, double& field);
    void optional(QLatin1String key, bool& field);
    void optional(QLatin1String key, QString& field);
    void optional(QLatin1String key, qint64& field);
    void optional(QLatin1String key, QUuid& field);
    // Absent or null gives no value; a present value must have the type.
    void optional(QLatin1String key, std::optional<double>& field);
    void optional(QLatin1String key, std::optional<bool>& field);

    void required(QLatin1String key, double& field);
    void required(QLatin1String key, bool& field);
    void required(QLatin1String key, QString& field);
    void required(QLatin1String key, qint64& field);
    void required(QLatin1String key, QUuid& field);

    template <NamedEnum E>
    void optional(QLatin1String key, E& field)
    {
        if (!hasError() && isPresent(key))
            readEnum(key, field);
    }

    template <NamedEnum E>
    void optional(QLatin1String key, std::optional<E>& field)
    {
        if (hasError())
            return;
        if (!isPresent(key)) {
            field.reset();
            return;
        }
        E value{};
        if (readEnum(key, value))
            field = value;
    }

    template <NamedEnum E>
    void required(QLatin1String key, E& field)
    {
        if (!hasError() && requirePresent(key))
            readEnum(key, field);
    }

    // Nested records: `decode` maps a QJsonValue to std::expected<T, QString>.
    template <typename T, typename Decode>
    void optionalWith(QLatin1String key, T& field, Decode&& decode)
    {
        if (!hasError() && isPresent(key))
            readWith(key, field, std::forward<Decode>(decode));
    }

    template <typename T, typename Decode>
    void optionalWith(QLatin1String key, std::optional<T>& field, Decode&& decode)
    {
        if (hasError())
            return;
        if (!isPresent(key)) {
            field.reset();
            return;
        }
        T value{};
        if (readWith(key, value, std::forward<Decode>(decode)))
            field = std::move(value);
    }

    template <typename T, typename Decode>
    void requiredWith(QLatin1String key, T& field, Decode&& decode)
    {
        if (!hasError() && requirePresent(key))
            readWith(key, field, std::forward<Decode>(decode));
    }

    void fail(QString message)
    {
        if (!m_error)
            m_error = std::move(message);
    }

private:
    bool requirePresent(QLatin1String key);
    void failType(QLatin1String key, const char* expected);

    template <NamedEnum E>
    bool readEnum(QLatin1String key, E& field)
    {
        const QJsonValue value = m_object.value(key);
        if (!value.isString()) {
            failType(key, "a string");
            return false;
        }
        const auto parsed = fromString<E>(value.toString());
        if (!parsed) {
            fail(QStringLiteral("%1: unknown value \"%2\"").arg(key, value.toString()));
            return false;
        }
        field = *parsed;
        return true;
    }

    template <typename T, typename Decode>
    bool readWith(QLatin1String key, T& field, Decode&& decode)
    {
        auto decoded = decode(m_object.value(key));
        if (!decoded) {
            fail(QStringLiteral("%1: %2").arg(key, decoded.error()));
            return false;
        }
        field = std::move(*decoded);
        return true;
    }

    QJsonObject m_object;
    std::optional<QString> m_error;
};

// Decodes every element of a JSON array with `decode`; fails on the first
// element that does not decode, naming its index.
template <typename T, typename Decode>
std::expected<std::vector<T>, QString> decodeArray(const QJsonValue& value, Decode&& decode)
{
    if (!value.isArray())
        return std::unexpected(QStringLiteral("expected an array"));
    const QJsonArray array = value.toArray();
    std::vector<T> result;
    result.reserve(std::size_t(array.size()));
    for (qsizetype i = 0; i < array.size(); ++i) {
        auto element = decode(array.at(i));
        if (!element)
            return std::unexpected(QStringLiteral("[%1]: %2").arg(i).arg(element.error()));
        result.push_back(std::move(*element));
    }
    return result;
}

} // namespace nilt
