#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <variant>
#include <vector>

namespace nilt {

// One value of a PSD action descriptor: a self-describing tree of keyed,
// typed values (fills, strokes, text). The cases follow the type tags of
// the file; `Unknown` stands for the tags that are read past unused.
struct PSDDescriptorValue {
    struct String {
        QString value; // "TEXT"
        friend bool operator==(const String&, const String&) = default;
    };
    struct Raw {
        QByteArray value; // "tdta", "alis"
        friend bool operator==(const Raw&, const Raw&) = default;
    };
    struct Integer {
        std::int32_t value = 0; // "long"
        friend bool operator==(const Integer&, const Integer&) = default;
    };
    struct Double {
        double value = 0; // "doub", "rele"
        friend bool operator==(const Double&, const Double&) = default;
    };
    struct Unit {
        double value = 0; // "UntF"
        QString unit; // "#Ang", "#Prc", "#Pxl", "#Pnt", ...
        friend bool operator==(const Unit&, const Unit&) = default;
    };
    struct Boolean {
        bool value = false; // "bool"
        friend bool operator==(const Boolean&, const Boolean&) = default;
    };
    struct Object {
        std::map<QString, PSDDescriptorValue> items; // "Objc", "GlbO"
        // Defined below the enclosing struct: comparing the map needs the
        // value type complete, and clang checks a defaulted one right here.
        friend bool operator==(const Object&, const Object&);
    };
    struct List {
        std::vector<PSDDescriptorValue> items; // "VlLs"
        friend bool operator==(const List&, const List&);
    };
    struct Enumeration {
        QString type; // "enum": type ID and value
        QString value;
        friend bool operator==(const Enumeration&, const Enumeration&) = default;
    };
    struct Unknown {
        friend bool operator==(const Unknown&, const Unknown&) = default; // "type", "Clss", "comp"
    };

    enum class Case { string, raw, integer, doubleValue, unit, boolean, object, list, enumeration, unknown };

    std::variant<String, Raw, Integer, Double, Unit, Boolean, Object, List, Enumeration, Unknown> value = Unknown{};

    Case kind() const { return static_cast<Case>(value.index()); }

    // An integer, double or unit value as a double; nothing for other cases.
    std::optional<double> number() const;
    std::optional<bool> boolean() const;
    const Object* object() const { return std::get_if<Object>(&value); }
    const List* list() const { return std::get_if<List>(&value); }
    const Enumeration* enumeration() const { return std::get_if<Enumeration>(&value); }
    const QString* string() const;

    friend bool operator==(const PSDDescriptorValue&, const PSDDescriptorValue&) = default;
};

inline bool operator==(const PSDDescriptorValue::Object& a, const PSDDescriptorValue::Object& b)
{
    return a.items == b.items;
}

inline bool operator==(const PSDDescriptorValue::List& a, const PSDDescriptorValue::List& b)
{
    return a.items == b.items;
}

// The items of one descriptor body, by key; a later item with the same key
// replaces an earlier one.
using PSDDescriptor = std::map<QString, PSDDescriptorValue>;

inline std::optional<double> PSDDescriptorValue::number() const
{
    if (const auto* integer = std::get_if<Integer>(&value))
        return double(integer->value);
    if (const auto* real = std::get_if<Double>(&value))
        return real->value;
    if (const auto* unitValue = std::get_if<Unit>(&value))
        return unitValue->value;
    return std::nullopt;
}

inline std::optional<bool> PSDDescriptorValue::boolean() const
{
    if (const auto* flag = std::get_if<Boolean>(&value))
        return flag->value;
    return std::nullopt;
}

inline const QString* PSDDescriptorValue::string() const
{
    if (const auto* text = std::get_if<String>(&value))
        return &text->value;
    return nullptr;
}

} // namespace nilt
