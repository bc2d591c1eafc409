#pragma once

#include "components/NiltComponentThemeTokens.h"
#include "document/components/NiltComponentTheme.h"
#include "document/components/NiltComponentThemeTokenSnapshot.h"

#include <QString>

#include <expected>
#include <optional>

namespace nilt {

// The fixed design tokens of a built-in theme, made afresh on each call.
[[nodiscard]] NiltComponentThemeTokens builtInTokens(NiltComponentTheme theme);

// Why a stored token set cannot be drawn with: the first failing check, in
// the order schema, the eight colours, then the two metrics.
struct NiltComponentThemeTokenError {
    enum class Case { unsupportedSchema, missingColor, invalidColor, missingMetric, invalidMetric };
    Case kind = Case::unsupportedSchema;
    qint64 schemaVersion = 0; // for unsupportedSchema
    QString key; // the colour or metric key otherwise

    friend bool operator==(const NiltComponentThemeTokenError&, const NiltComponentThemeTokenError&) = default;
};

// "#RRGGBBAA" (eight hex digits after a required number sign), blanks and
// line breaks around it allowed; nothing for any other text.
[[nodiscard]] std::optional<RGBAColor> componentColorFromHex(const QString& text);

// The tokens a stored token set stands for. Metrics must be finite and
// within 0...1000; the snapshot's theme names are not looked at.
[[nodiscard]] std::expected<NiltComponentThemeTokens, NiltComponentThemeTokenError>
makeTokens(const NiltComponentThemeTokenSnapshot& snapshot);

} // namespace nilt
