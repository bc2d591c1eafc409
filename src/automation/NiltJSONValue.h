#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace nilt {

class NiltJSONValue;
using NiltJSONObject = std::map<QString, NiltJSONValue>;
using NiltJSONArray = std::vector<NiltJSONValue>;

// The one dynamic JSON value of the automation interface: arguments arrive
// in it and results leave in it. There is no integer case; every number is
// a double. Copies are independent.
class NiltJSONValue {
public:
    struct Null {
        friend bool operator==(Null, Null) = default;
    };
    enum class Case { string, number, boolean, object, array, null };

    NiltJSONValue() = default; // null
    NiltJSONValue(std::nullptr_t) {}
    NiltJSONValue(QString text) : m_value(std::move(text)) {}
    NiltJSONValue(const char16_t* text) : m_value(QString::fromUtf16(text)) {}
    NiltJSONValue(QLatin1String text) : m_value(QString(text)) {}
    NiltJSONValue(double number) : m_value(number) {}
    NiltJSONValue(int number) : m_value(double(number)) {}
    NiltJSONValue(qint64 number) : m_value(double(number)) {}
    NiltJSONValue(std::size_t number) : m_value(double(number)) {}
    NiltJSONValue(bool flag) : m_value(flag) {}
    NiltJSONValue(NiltJSONObject object) : m_value(std::make_shared<const NiltJSONObject>(std::move(object))) {}
    NiltJSONValue(NiltJSONArray array) : m_value(std::make_shared<const NiltJSONArray>(std::move(array))) {}
    // Without this a string literal would pick the bool constructor.
    NiltJSONValue(const char*) = delete;

    [[nodiscard]] Case kind() const;
    [[nodiscard]] bool isNull() const { return std::holds_alternative<Null>(m_value); }

    // The payload when the value is of that case; nothing otherwise. No
    // accessor converts: the number accessor of "3" is nothing.
    [[nodiscard]] std::optional<QString> stringValue() const;
    [[nodiscard]] std::optional<double> numberValue() const;
    [[nodiscard]] std::optional<bool> boolValue() const;
    [[nodiscard]] const NiltJSONObject* objectValue() const;
    [[nodiscard]] const NiltJSONArray* arrayValue() const;

    // Same case and equal payload: numbers as doubles (NaN equals nothing,
    // 0 equals -0), strings under canonical equivalence, objects and arrays
    // member by member.
    friend bool operator==(const NiltJSONValue& a, const NiltJSONValue& b);

private:
    // Containers sit behind shared immutable pointers so that the recursive
    // type stays complete and copies stay cheap; nothing ever writes through
    // them, so copies are as independent as deep ones.
    std::variant<Null, QString, double, bool, std::shared_ptr<const NiltJSONObject>,
                 std::shared_ptr<const NiltJSONArray>>
        m_value;
};

// Compact JSON text: no line breaks, "/" escaped, numbers in the shortest
// form that reads back exactly (whole values without a fraction). Nothing
// when a non-finite number occurs anywhere in the value.
std::optional<QByteArray> encodeJSONText(const NiltJSONValue& value);

// Strict JSON text (no comments, no trailing commas) whose top level is an
// object or an array. The error is the reader's own description.
std::expected<NiltJSONValue, QString> decodeJSONText(const QByteArray& text);

} // namespace nilt
