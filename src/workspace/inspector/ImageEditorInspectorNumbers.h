#pragma once

#include <QString>

#include <cstdint>

namespace nilt::ImageEditorInspectorNumbers {

// A value the inspector shows or passes as a whole number: rounded half
// away from zero. A corrupt project or PSD can hold a NaN, an infinity or a
// value no integer holds; those show 0 rather than reaching an undefined
// conversion.
[[nodiscard]] std::int64_t displayedInteger(double value);
// The same for a percentage or a byte level: the value times `scale`.
[[nodiscard]] std::int64_t displayedScaledInteger(double value, double scale);

// A stepper's title: the key's format filled with the value, as one rounded
// integer or as the real number itself.
[[nodiscard]] QString stepperTitle(const QString& key, double value, bool showsInteger);

} // namespace nilt::ImageEditorInspectorNumbers
