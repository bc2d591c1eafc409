#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <expected>
#include <map>
#include <memory>
#include <variant>
#include <vector>

namespace nilt {

// One value of a property list. Arrays and dictionaries are immutable and
// shared between copies, so a value read once can be handed around freely.
class PropertyListValue {
public:
    using Array = std::vector<PropertyListValue>;
    using Dictionary = std::map<QString, PropertyListValue>;

    enum class Type { string, integer, real, boolean, date, data, array, dictionary };

    PropertyListValue(QString value);
    PropertyListValue(qint64 value);
    PropertyListValue(double value);
    PropertyListValue(bool value);
    PropertyListValue(QDateTime value);
    PropertyListValue(QByteArray value);
    PropertyListValue(Array value);
    PropertyListValue(Dictionary value);

    [[nodiscard]] Type type() const;

    // The value when it has that type, else null.
    [[nodiscard]] const QString* string() const;
    [[nodiscard]] const qint64* integer() const;
    [[nodiscard]] const double* real() const;
    [[nodiscard]] const bool* boolean() const;
    [[nodiscard]] const QDateTime* date() const;
    [[nodiscard]] const QByteArray* data() const;
    [[nodiscard]] const Array* array() const;
    [[nodiscard]] const Dictionary* dictionary() const;

    friend bool operator==(const PropertyListValue& a, const PropertyListValue& b);

private:
    std::variant<QString, qint64, double, bool, QDateTime, QByteArray, std::shared_ptr<const Array>,
                 std::shared_ptr<const Dictionary>>
        value_;
};

// Reads property lists, the form of internet location files among others:
// XML ("<plist>") and binary ("bplist00"). The bytes come from outside, so every offset, count
// and size is checked against what remains, nesting is limited, and a binary
// list whose objects refer to themselves is refused. Shared objects of a
// binary list are read once. Null, UID and set objects, which no file this
// program reads holds, are refused, as are integers outside 64 bits.
namespace PropertyList {

struct Limits {
    qsizetype maximumByteCount = 8 * 1024 * 1024;
    int maximumDepth = 128;
    // Objects of a binary list, or values of an XML one.
    qint64 maximumObjectCount = 100'000;
};

// The error names what was wrong and where.
std::expected<PropertyListValue, QString> read(QByteArrayView bytes, const Limits& limits = {});

} // namespace PropertyList

} // namespace nilt
