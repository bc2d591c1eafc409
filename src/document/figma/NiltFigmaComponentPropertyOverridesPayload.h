#pragma once

#include "document/figma/NiltFigmaComponentProperty.h"

#include <QByteArray>

#include <optional>

namespace nilt {

// The typed clipboard form of copied component property overrides: the
// overrides with the imported defaults they override, so a paste can tell
// whether the target is an instance of the same component.
inline constexpr char niltFigmaComponentPropertyOverridesClipboardType[] =
    "trelm.nilt.figma-component-property-overrides.v1";

struct NiltFigmaComponentPropertyOverridesPayload {
    static constexpr int currentVersion = 1;
    int version = currentVersion;
    NiltFigmaComponentProperties overrides;
    NiltFigmaComponentProperties importedDefaults;
};

// The clipboard is anyone's to write: larger texts are not read.
inline constexpr qsizetype niltFigmaComponentPropertyClipboardMaximumBytes = 4 * 1024 * 1024;

// Pretty-printed JSON with sorted keys.
[[nodiscard]] QByteArray niltFigmaComponentPropertiesBytes(const NiltFigmaComponentProperties& properties);
[[nodiscard]] QByteArray
niltFigmaComponentPropertyOverridesPayloadBytes(const NiltFigmaComponentPropertyOverridesPayload& payload);

// Version 1, overrides that are not empty, and defaults for exactly the
// names of the overrides; nothing otherwise.
[[nodiscard]] std::optional<NiltFigmaComponentPropertyOverridesPayload>
parseNiltFigmaComponentPropertyOverridesPayload(const QByteArray& bytes);
// A JSON object from name to property, not empty; nothing otherwise.
[[nodiscard]] std::optional<NiltFigmaComponentProperties>
parseNiltFigmaComponentPropertiesText(const QByteArray& bytes);

} // namespace nilt
