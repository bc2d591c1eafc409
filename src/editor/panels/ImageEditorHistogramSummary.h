#pragma once

#include <QtGlobal>

#include <vector>

namespace nilt {

// One bin of a histogram: heights relative to the summary's tallest bin of
// any channel (0...1), and the raw counts behind them.
struct ImageEditorHistogramBin {
    qint64 index = 0;
    double red = 0;
    double green = 0;
    double blue = 0;
    double luminance = 0;
    qint64 redCount = 0;
    qint64 greenCount = 0;
    qint64 blueCount = 0;
    qint64 luminanceCount = 0;

    friend bool operator==(const ImageEditorHistogramBin&, const ImageEditorHistogramBin&) = default;
};

// The colour statistics of an image. Levels and averages are on the 0...255
// scale; `pixelCount` counts only pixels whose alpha is above 0.
struct ImageEditorHistogramSummary {
    std::vector<ImageEditorHistogramBin> bins;
    qint64 sampledPixelCount = 0;
    qint64 pixelCount = 0;
    qint64 transparentPixelCount = 0;
    double averageRed = 0;
    double averageGreen = 0;
    double averageBlue = 0;
    double averageLuminance = 0;
    double medianRed = 0;
    double medianGreen = 0;
    double medianBlue = 0;
    double medianLuminance = 0;
    double standardDeviationRed = 0;
    double standardDeviationGreen = 0;
    double standardDeviationBlue = 0;
    double standardDeviationLuminance = 0;
    qint64 clippedShadowPixels = 0;
    qint64 clippedHighlightPixels = 0;

    // No bins and every number 0: stands for "no histogram".
    static ImageEditorHistogramSummary empty() { return {}; }

    // The share of counted pixels at luminance 0 (shadow) or 255
    // (highlight); 0 when nothing was counted.
    [[nodiscard]] double clippedShadowFraction() const
    {
        return pixelCount > 0 ? double(clippedShadowPixels) / double(pixelCount) : 0.0;
    }
    [[nodiscard]] double clippedHighlightFraction() const
    {
        return pixelCount > 0 ? double(clippedHighlightPixels) / double(pixelCount) : 0.0;
    }

    friend bool operator==(const ImageEditorHistogramSummary&, const ImageEditorHistogramSummary&) = default;
};

} // namespace nilt
