#pragma once

#include "document/project/ImageEditorProjectLayerStyle.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QLatin1String>
#include <QString>

namespace nilt {

struct ImageEditorLayerStyle;

// A named, reusable layer style. The style is kept in its stored (project)
// form. Built-in presets have ids "builtin.<name>"; custom presets have
// upper-case UUID texts, and never the built-in prefix.
struct ImageEditorLayerStylePreset {
    QString id;
    QString name;
    ImageEditorProjectLayerStyle style;

    static constexpr QLatin1String builtInIDPrefix{"builtin."};
    static constexpr qsizetype maximumNameLength = 80;

    // The id begins with "builtin." (exact, case-sensitive).
    [[nodiscard]] bool isBuiltIn() const;
    // The editing form of `style`: absent fields defaulted, values clamped.
    [[nodiscard]] ImageEditorLayerStyle layerStyle() const;
    // Whether `style` equals the stored form of the given editing style.
    [[nodiscard]] bool matches(const ImageEditorLayerStyle& other) const;

    // What every custom preset passes through: the name trimmed (the
    // localised untitled title when nothing is left) and cut to 80
    // characters, the style normalised through the editing form, and an
    // empty or built-in id replaced by a new UUID text.
    [[nodiscard]] ImageEditorLayerStylePreset sanitized() const;

    friend bool operator==(const ImageEditorLayerStylePreset&, const ImageEditorLayerStylePreset&) = default;
};

// {"id", "name", "style"}, all required.
QJsonObject toJson(const ImageEditorLayerStylePreset& preset);
template <>
std::expected<ImageEditorLayerStylePreset, QString> fromJson<ImageEditorLayerStylePreset>(const QJsonValue& value);

} // namespace nilt
