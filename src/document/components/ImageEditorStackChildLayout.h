#pragma once

#include "platform/EnumNames.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <expected>
#include <string_view>

namespace nilt {

// A child's sizing along the main axis, derived from its grow; never stored.
enum class ImageEditorStackChildSizingMode { fixed, fill };

template <>
struct EnumNames<ImageEditorStackChildSizingMode> {
    static constexpr std::array<std::string_view, 2> names{"fixed", "fill"};
    static constexpr std::string_view titlePrefix = "imageEditor.stackLayout.childSizing.";
};

// A layer's settings as a child of a stack layout. A layer without one reads
// as the default: no grow, no stretch.
struct ImageEditorStackChildLayout {
    static constexpr double maximumGrow = 1024;

    double grow = 0;
    bool stretchesCrossAxis = false;

    // Grow becomes 0 unless finite and positive, and at most 1024.
    static ImageEditorStackChildLayout make(double grow, bool stretchesCrossAxis);

    // `fill` only for a grow above 0, so a negative or NaN grow reads as fixed.
    [[nodiscard]] ImageEditorStackChildSizingMode sizingMode() const
    {
        return grow > 0 ? ImageEditorStackChildSizingMode::fill : ImageEditorStackChildSizingMode::fixed;
    }

    friend bool operator==(const ImageEditorStackChildLayout&, const ImageEditorStackChildLayout&) = default;
};

QJsonObject toJson(const ImageEditorStackChildLayout& layout);

// Both keys are required; grow is kept as read, unclamped.
template <>
std::expected<ImageEditorStackChildLayout, QString> fromJson<ImageEditorStackChildLayout>(const QJsonValue& value);

} // namespace nilt
