#pragma once

#include "platform/EnumNames.h"
#include "platform/JsonFields.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <expected>
#include <string_view>
#include <vector>

namespace nilt {

enum class ImageEditorStackAxis { horizontal, vertical };
enum class ImageEditorStackPrimaryAlignment { start, center, end, spaceBetween };
enum class ImageEditorStackCrossAlignment { start, center, end, baseline };
enum class ImageEditorStackSizingMode { fixed, hug };
enum class ImageEditorStackWrapMode { noWrap, wrap };
enum class ImageEditorStackCrossTrackAlignment { automatic, spaceBetween };

template <>
struct EnumNames<ImageEditorStackAxis> {
    static constexpr std::array<std::string_view, 2> names{"horizontal", "vertical"};
    static constexpr std::string_view titlePrefix = "imageEditor.stackLayout.axis.";
};
template <>
struct EnumNames<ImageEditorStackPrimaryAlignment> {
    static constexpr std::array<std::string_view, 4> names{"start", "center", "end", "spaceBetween"};
    static constexpr std::string_view titlePrefix = "imageEditor.stackLayout.primary.";
};
template <>
struct EnumNames<ImageEditorStackCrossAlignment> {
    static constexpr std::array<std::string_view, 4> names{"start", "center", "end", "baseline"};
    static constexpr std::string_view titlePrefix = "imageEditor.stackLayout.cross.";
};
template <>
struct EnumNames<ImageEditorStackSizingMode> {
    static constexpr std::array<std::string_view, 2> names{"fixed", "hug"};
    static constexpr std::string_view titlePrefix = "imageEditor.stackLayout.sizing.";
};
template <>
struct EnumNames<ImageEditorStackWrapMode> {
    static constexpr std::array<std::string_view, 2> names{"noWrap", "wrap"};
    static constexpr std::string_view titlePrefix = "imageEditor.stackLayout.wrap.";
};
template <>
struct EnumNames<ImageEditorStackCrossTrackAlignment> {
    static constexpr std::array<std::string_view, 2> names{"automatic", "spaceBetween"};
    static constexpr std::string_view titlePrefix = "imageEditor.stackLayout.crossTrack.";
};

// The cross alignments offered for an axis: baseline only along a row.
std::vector<ImageEditorStackCrossAlignment> crossAlignmentOptions(ImageEditorStackAxis axis);
// The track alignments offered: spaceBetween only for a wrapping row.
std::vector<ImageEditorStackCrossTrackAlignment> crossTrackAlignmentOptions(ImageEditorStackAxis axis,
                                                                            ImageEditorStackWrapMode wrapMode);

// Stack (auto) layout settings of a group. Lengths are document points; the
// paddings are physical edges whatever the axis.
struct ImageEditorStackLayout {
    static constexpr double minimumSpacing = -1024;
    static constexpr double maximumSpacing = 4096;
    static constexpr double maximumPadding = 4096;
    static constexpr double maximumCounterSpacing = 4096;

    ImageEditorStackAxis axis = ImageEditorStackAxis::horizontal;
    double spacing = 0;
    double paddingTop = 0;
    double paddingRight = 0;
    double paddingBottom = 0;
    double paddingLeft = 0;
    ImageEditorStackPrimaryAlignment primaryAlignment = ImageEditorStackPrimaryAlignment::start;
    ImageEditorStackCrossAlignment crossAlignment = ImageEditorStackCrossAlignment::start;
    ImageEditorStackSizingMode primarySizingMode = ImageEditorStackSizingMode::fixed;
    ImageEditorStackSizingMode crossSizingMode = ImageEditorStackSizingMode::fixed;
    ImageEditorStackWrapMode wrapMode = ImageEditorStackWrapMode::noWrap;
    double counterSpacing = 0;
    ImageEditorStackCrossTrackAlignment crossTrackAlignment = ImageEditorStackCrossTrackAlignment::automatic;

    // The given values, normalised (what the memberwise constructor stores).
    static ImageEditorStackLayout make(ImageEditorStackAxis axis, double spacing, double paddingTop,
                                       double paddingRight, double paddingBottom, double paddingLeft,
                                       ImageEditorStackPrimaryAlignment primaryAlignment,
                                       ImageEditorStackCrossAlignment crossAlignment,
                                       ImageEditorStackSizingMode primarySizingMode,
                                       ImageEditorStackSizingMode crossSizingMode, ImageEditorStackWrapMode wrapMode,
                                       double counterSpacing, ImageEditorStackCrossTrackAlignment crossTrackAlignment);

    // Lengths clamped to their ranges (non-finite ones become 0), and the
    // options that only a (wrapping) row has reset on a column. Idempotent.
    [[nodiscard]] ImageEditorStackLayout normalized() const;

    // Numbers compare as doubles, so a NaN field is unequal to itself.
    friend bool operator==(const ImageEditorStackLayout&, const ImageEditorStackLayout&) = default;
};

// Writes all 13 keys with the values as they are.
QJsonObject toJson(const ImageEditorStackLayout& layout);

// The eight leading keys are required, the five later ones default when
// absent or null; the result is normalised (out-of-range numbers clamp).
template <>
std::expected<ImageEditorStackLayout, QString> fromJson<ImageEditorStackLayout>(const QJsonValue& value);

} // namespace nilt
