#pragma once

#include <variant>

namespace nilt {

// What a smart filter row shows for a value across the layers it would
// change: one value, nothing that applies, or different values.
template <typename T>
struct ImageEditorSmartFilterValueState {
    struct Unavailable {
        friend bool operator==(const Unavailable&, const Unavailable&) = default;
    };
    struct Mixed {
        friend bool operator==(const Mixed&, const Mixed&) = default;
    };
    std::variant<T, Unavailable, Mixed> state = Unavailable{};

    static ImageEditorSmartFilterValueState value(T v) { return {v}; }
    static ImageEditorSmartFilterValueState unavailable() { return {Unavailable{}}; }
    static ImageEditorSmartFilterValueState mixed() { return {Mixed{}}; }

    [[nodiscard]] bool isValue() const { return std::holds_alternative<T>(state); }
    [[nodiscard]] bool isUnavailable() const { return std::holds_alternative<Unavailable>(state); }
    [[nodiscard]] bool isMixed() const { return std::holds_alternative<Mixed>(state); }
    // Only meaningful when isValue().
    [[nodiscard]] const T* valueIfAny() const { return std::get_if<T>(&state); }

    friend bool operator==(const ImageEditorSmartFilterValueState&, const ImageEditorSmartFilterValueState&) = default;
};

} // namespace nilt
