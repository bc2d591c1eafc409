/*
 * Keeps stack layout settings consistent and converts them to and from JSON. Both make and
 * decoding end in normalized, which clamps the lengths and resets options that the chosen axis or
 * wrap mode does not support. The two option functions list the choices by the same rules, so a
 * choice they offer survives normalising. Fields set directly on the record are not checked until
 * normalized is called.
 */
#include "document/components/ImageEditorStackLayout.h"

#include "platform/JsonFields.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

double clampedSpacing(double value)
{
    // Infinity is treated like NaN and becomes 0, not the nearest limit.
    if (!std::isfinite(value))
        return 0;
    // Spacing may be negative, which makes neighbours overlap: -20 is kept, while -2000 becomes
    // -1024.
    if (value <= ImageEditorStackLayout::minimumSpacing)
        return ImageEditorStackLayout::minimumSpacing;
    return std::min(value, ImageEditorStackLayout::maximumSpacing);
}

double clampedInset(double value, double maximum)
{
    // Unlike spacing, an inset cannot be negative: -5 gives 0, and so does infinity. The caller
    // passes the upper limit because paddings and counter spacing each have their own.
    if (!std::isfinite(value) || value <= 0)
        return 0;
    return std::min(value, maximum);
}

} // namespace

std::vector<ImageEditorStackCrossAlignment> crossAlignmentOptions(ImageEditorStackAxis axis)
{
    using A = ImageEditorStackCrossAlignment;
    // Must agree with normalized, which turns baseline into start on a vertical axis.
    if (axis == ImageEditorStackAxis::horizontal)
        return {A::start, A::center, A::end, A::baseline};
    return {A::start, A::center, A::end};
}

std::vector<ImageEditorStackCrossTrackAlignment> crossTrackAlignmentOptions(ImageEditorStackAxis axis,
                                                                            ImageEditorStackWrapMode wrapMode)
{
    using A = ImageEditorStackCrossTrackAlignment;
    // Both conditions count: normalized resets spaceBetween on a column and also on a row that
    // does not wrap.
    if (axis == ImageEditorStackAxis::horizontal && wrapMode == ImageEditorStackWrapMode::wrap)
        return {A::automatic, A::spaceBetween};
    return {A::automatic};
}

ImageEditorStackLayout ImageEditorStackLayout::make(ImageEditorStackAxis axis, double spacing, double paddingTop,
                                                    double paddingRight, double paddingBottom, double paddingLeft,
                                                    ImageEditorStackPrimaryAlignment primaryAlignment,
                                                    ImageEditorStackCrossAlignment crossAlignment,
                                                    ImageEditorStackSizingMode primarySizingMode,
                                                    ImageEditorStackSizingMode crossSizingMode,
                                                    ImageEditorStackWrapMode wrapMode, double counterSpacing,
                                                    ImageEditorStackCrossTrackAlignment crossTrackAlignment)
{
    // The values fill the record by position, so this list must follow the order in which the
    // fields are declared. Several neighbours share the type double, and swapping two of them
    // would still compile.
    return ImageEditorStackLayout{axis,        spacing,          paddingTop,         paddingRight,      paddingBottom,
                                  paddingLeft, primaryAlignment, crossAlignment,     primarySizingMode, crossSizingMode,
                                  wrapMode,    counterSpacing,   crossTrackAlignment}
        .normalized();
}

ImageEditorStackLayout ImageEditorStackLayout::normalized() const
{
    // Works on a copy, so the fields not touched below, such as the axis, the primary alignment
    // and the sizing modes, pass through unchanged.
    ImageEditorStackLayout result = *this;
    result.spacing = clampedSpacing(spacing);
    result.paddingTop = clampedInset(paddingTop, maximumPadding);
    result.paddingRight = clampedInset(paddingRight, maximumPadding);
    result.paddingBottom = clampedInset(paddingBottom, maximumPadding);
    result.paddingLeft = clampedInset(paddingLeft, maximumPadding);
    result.counterSpacing = clampedInset(counterSpacing, maximumCounterSpacing);
    // A column cannot wrap or align to a baseline, so a vertical layout with baseline, wrap and
    // spaceBetween comes out with start, noWrap and automatic. Its counter spacing is clamped but
    // kept.
    if (axis == ImageEditorStackAxis::vertical) {
        if (result.crossAlignment == ImageEditorStackCrossAlignment::baseline)
            result.crossAlignment = ImageEditorStackCrossAlignment::start;
        result.wrapMode = ImageEditorStackWrapMode::noWrap;
        result.crossTrackAlignment = ImageEditorStackCrossTrackAlignment::automatic;
    } else if (result.wrapMode == ImageEditorStackWrapMode::noWrap) {
        // Without wrapping there is a single line, so there are no tracks to spread apart.
        result.crossTrackAlignment = ImageEditorStackCrossTrackAlignment::automatic;
    }
    return result;
}

template <>
std::expected<ImageEditorStackLayout, QString> fromJson<ImageEditorStackLayout>(const QJsonValue& value)
{
    if (!value.isObject())
        return std::unexpected(QStringLiteral("expected an object"));
    ImageEditorStackLayout layout;
    JsonFieldReader reader(value.toObject());
    reader.required(QLatin1String("axis"), layout.axis);
    reader.required(QLatin1String("spacing"), layout.spacing);
    reader.required(QLatin1String("paddingTop"), layout.paddingTop);
    reader.required(QLatin1String("paddingRight"), layout.paddingRight);
    reader.required(QLatin1String("paddingBottom"), layout.paddingBottom);
    reader.required(QLatin1String("paddingLeft"), layout.paddingLeft);
    reader.required(QLatin1String("primaryAlignment"), layout.primaryAlignment);
    reader.required(QLatin1String("crossAlignment"), layout.crossAlignment);
    // These keep the values from the record's own initialisers when the keys are missing: fixed,
    // fixed, noWrap, 0 and automatic. Changing an initialiser therefore changes how older stored
    // layouts without the keys are read.
    reader.optional(QLatin1String("primarySizingMode"), layout.primarySizingMode);
    reader.optional(QLatin1String("crossSizingMode"), layout.crossSizingMode);
    reader.optional(QLatin1String("wrapMode"), layout.wrapMode);
    reader.optional(QLatin1String("counterSpacing"), layout.counterSpacing);
    reader.optional(QLatin1String("crossTrackAlignment"), layout.crossTrackAlignment);
    if (reader.error())
        return std::unexpected(*reader.error());
    // Reading can change what was stored: a spacing of 9000 loads as 4096, and writing the layout
    // back then stores 4096.
    return layout.normalized();
}

QJsonObject toJson(const ImageEditorStackLayout& layout)
{
    // Does not normalise first, so a record with out-of-range fields is written as it stands and
    // corrected only when read again.
    return QJsonObject{
        {QStringLiteral("axis"), toString(layout.axis)},
        {QStringLiteral("spacing"), layout.spacing},
        {QStringLiteral("paddingTop"), layout.paddingTop},
        {QStringLiteral("paddingRight"), layout.paddingRight},
        {QStringLiteral("paddingBottom"), layout.paddingBottom},
        {QStringLiteral("paddingLeft"), layout.paddingLeft},
        {QStringLiteral("primaryAlignment"), toString(layout.primaryAlignment)},
        {QStringLiteral("crossAlignment"), toString(layout.crossAlignment)},
        {QStringLiteral("primarySizingMode"), toString(layout.primarySizingMode)},
        {QStringLiteral("crossSizingMode"), toString(layout.crossSizingMode)},
        {QStringLiteral("wrapMode"), toString(layout.wrapMode)},
        {QStringLiteral("counterSpacing"), layout.counterSpacing},
        {QStringLiteral("crossTrackAlignment"), toString(layout.crossTrackAlignment)},
    };
}

} // namespace nilt
