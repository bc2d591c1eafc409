/*
 * Turns slider values into rounded whole numbers and then into the texts shown beside them. The
 * number functions scale their input and share one guarded rounding step, whose empty result the
 * text functions show as a dash.
 */
#include "workspace/ImageEditorLayerAdvancedControlsTexts.h"

#include "platform/L10n.h"

#include <cmath>
#include <limits>

namespace nilt::ImageEditorLayerAdvancedControlsTexts {
namespace {

const QString dash = QStringLiteral("\u2013");

// Converting a double outside the integer's range is undefined, so the check comes before the
// cast. It sees the scaled value, and a finite number beyond the limit is refused like NaN.
std::optional<std::int64_t> rounded(double value)
{
    // Far outside any slider's range, yet the conversion stays defined.
    constexpr double limit = 1e15;
    if (!std::isfinite(value) || std::fabs(value) > limit)
        return std::nullopt;
    return std::int64_t(std::round(value));
}

QString numberText(std::optional<std::int64_t> value, const QString& suffix)
{
    return value ? QString::number(*value) + suffix : dash;
}

} // namespace

std::optional<std::int64_t> percent(double fraction) { return rounded(fraction * 100); }

std::optional<std::int64_t> levels(double fraction) { return rounded(fraction * 255); }

std::optional<std::int64_t> wholePixels(double pixels) { return rounded(pixels); }

QString percentText(double fraction) { return numberText(percent(fraction), QStringLiteral("%")); }

QString featherText(double pixels) { return numberText(wholePixels(pixels), QStringLiteral(" px")); }

QString rangeText(const QString& formatKey, double black, double white)
{
    const std::optional<std::int64_t> low = levels(black);
    const std::optional<std::int64_t> high = levels(white);
    // One unusable end replaces the whole range with a single dash.
    if (!low || !high)
        return dash;
    // With 0.5 and 1 the format receives 128 and 255.
    return L10n::format(formatKey, qint64(*low), qint64(*high));
}

} // namespace nilt::ImageEditorLayerAdvancedControlsTexts
