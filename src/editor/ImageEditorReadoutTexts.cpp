/*
 * Turns histogram figures and a colour into short display texts, each number passing through one
 * rounding helper before it goes into a localised format or, for the colour, a fixed pattern.
 */
#include "editor/ImageEditorReadoutTexts.h"

#include "platform/L10n.h"
#include "platform/Numeric.h"

namespace nilt {

namespace {

qint64 wholeNumber(double value) { return checkedRounded<qint64>(value).value_or(0); }

} // namespace

QString averageText(const ImageEditorHistogramSummary& summary)
{
    return L10n::format(QStringLiteral("imageEditor.histogram.average"), wholeNumber(summary.averageRed),
                        wholeNumber(summary.averageGreen), wholeNumber(summary.averageBlue));
}

QString luminanceText(const ImageEditorHistogramSummary& summary)
{
    return L10n::format(QStringLiteral("imageEditor.histogram.luminance"), wholeNumber(summary.averageLuminance));
}

QString clippingText(const ImageEditorHistogramSummary& summary)
{
    // Scaled to percent before rounding, so a fraction of 0.126 shows as 13; rounded first, it
    // would show as 0.
    return L10n::format(QStringLiteral("imageEditor.histogram.clipping"),
                        wholeNumber(summary.clippedShadowFraction() * 100),
                        wholeNumber(summary.clippedHighlightFraction() * 100));
}

QString rgbComponentsText(const RGBAColor& color)
{
    // A component of 0.5 gives 127.5, shown as 128; one of 1.2 gives 306.
    return QStringLiteral("R %1  G %2  B %3")
        .arg(wholeNumber(color.red * 255))
        .arg(wholeNumber(color.green * 255))
        .arg(wholeNumber(color.blue * 255));
}

} // namespace nilt
