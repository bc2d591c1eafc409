#pragma once

#include "document/NiltCanvasPreset.h"
#include "pixels/NiltCanvasBackground.h"
#include "platform/JsonFields.h"

#include <QJsonObject>

#include <optional>

namespace nilt {

// How a canvas made from a canvas preset was made. The document only stores
// it.
struct NiltDesignCanvasMetadata {
    // None for a custom size.
    std::optional<NiltCanvasPreset> preset;
    qint64 exportScale = 1;
    double suggestedMargin = 0;
    NiltCanvasBackground background = NiltCanvasBackground::white;

    friend bool operator==(const NiltDesignCanvasMetadata&, const NiltDesignCanvasMetadata&) = default;
};

// {"preset"?, "exportScale", "suggestedMargin", "background"}: the preset key
// is left out when there is none; an absent or null preset reads as none,
// a text naming no preset fails.
QJsonObject toJson(const NiltDesignCanvasMetadata& metadata);
template <>
std::expected<NiltDesignCanvasMetadata, QString> fromJson<NiltDesignCanvasMetadata>(const QJsonValue& value);

} // namespace nilt
