#pragma once

#include "document/filters/ImageEditorAddNoiseDistribution.h"
#include "document/filters/ImageEditorOffsetUndefinedAreaMode.h"
#include "platform/JsonFields.h"

#include <optional>

namespace nilt {

// The parameters of every filter kind; each kind reads its own fields.
// Several parameters exist twice: a precise optional form (pixels, percent,
// degrees, levels) that renderers prefer when present, and an always-present
// normalised fraction they fall back on. Neither is derived from the other.
// Nothing here clamps; consumers render from `normalized(settings)`.
struct ImageEditorFilterSettings {
    // Multiplies the pixel-valued parameters when a smart filter runs on
    // pixels of another density. Never stored.
    double renderingScale = 1;
    // One field per row of the settings table, in its order.
#define NILT_FILTER_MEMBER_plain(type, name, start) type name = start;
#define NILT_FILTER_MEMBER_standIn(type, name, start) std::optional<type> name;
#define NILT_FILTER_MEMBER_override(type, name, start) std::optional<type> name;
#define NILT_FILTER_MEMBER_shown(type, name, start) std::optional<type> name;
#define NILT_FILTER_FIELD(name, Name, type, control, start, ...) NILT_FILTER_MEMBER_##control(type, name, start)
#include "document/filters/ImageEditorFilterSettingFields.def"
#undef NILT_FILTER_FIELD
#undef NILT_FILTER_MEMBER_plain
#undef NILT_FILTER_MEMBER_standIn
#undef NILT_FILTER_MEMBER_override
#undef NILT_FILTER_MEMBER_shown

    // All 54 fields, renderingScale included; NaN equals nothing.
    friend bool operator==(const ImageEditorFilterSettings&, const ImageEditorFilterSettings&) = default;
};

// Every number in its range (upper bound first, so NaN and +∞ take the upper
// bound, −∞ the lower); absent values stay absent. renderingScale is kept when
// finite, positive and at most 67,108,864, else 1. Idempotent.
ImageEditorFilterSettings normalized(const ImageEditorFilterSettings& settings);

// Stored form: fields 2 to 54 under their names; absent optionals write no
// key; renderingScale is never written or read. Reading treats null as
// missing and never clamps. These three are written from the fields' table
// (ImageEditorFilterSettingFields).
QJsonObject toJson(const ImageEditorFilterSettings& settings);
template <>
std::expected<ImageEditorFilterSettings, QString> fromJson<ImageEditorFilterSettings>(const QJsonValue& value);

} // namespace nilt
