#pragma once

#include "platform/JsonFields.h"

#include <QJsonObject>

#include <array>
#include <cstdint>
#include <span>

namespace nilt {

// The ink of a spot channel as a PSD file describes it. The components are
// exactly four by construction: however many a file or a stored record
// carries, the first four are kept and missing ones are zero.
struct ImageEditorPSDSpotColor {
    std::uint16_t colorSpace = 0;
    std::array<std::uint16_t, 4> components{};
    // The largest 16-bit value, not 100: what the PSD writer uses for a
    // channel without an ink of its own.
    std::uint16_t opacity = 65535;

    ImageEditorPSDSpotColor() = default;
    ImageEditorPSDSpotColor(std::uint16_t colorSpace, std::span<const std::uint16_t> components,
                            std::uint16_t opacity = 65535);

    friend bool operator==(const ImageEditorPSDSpotColor&, const ImageEditorPSDSpotColor&) = default;
};

// {"colorSpace", "components": [integers], "opacity"}, all required.
QJsonObject toJson(const ImageEditorPSDSpotColor& color);
template <>
std::expected<ImageEditorPSDSpotColor, QString> fromJson<ImageEditorPSDSpotColor>(const QJsonValue& value);

} // namespace nilt
