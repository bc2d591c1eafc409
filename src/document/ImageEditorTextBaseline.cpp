/*
 * Finds the first baseline of a text layer from its font's ascent and scales it from image height
 * to frame height.
 */
#include "document/ImageEditorTextBaseline.h"

#include "document/ImageEditorLayer.h"
#include "document/ImageEditorTextContent.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace nilt {

double textBaselineInFrame(double ascenderBelowTop, double imageHeight, double frameHeight)
{
    // At least 1, so an image without height causes no division by zero.
    const double height = std::max(imageHeight, 1.0);
    // Kept within the image: for image height 20 and frame height 40, an ascender at 12 gives 24
    // and one at 30 gives 40.
    const double baseline = ascenderBelowTop > 0 ? std::min(ascenderBelowTop, height) : 0.0;
    return std::abs(frameHeight) * baseline / height;
}

std::optional<double> textBaselineInFrame(const ImageEditorLayer& layer)
{
    const std::optional<ImageEditorTextContent> text = layer.textContent();
    if (!text)
        return std::nullopt;
    const double ascender = QFontMetricsF(text->font()).ascent();
    return textBaselineInFrame(ascender + text->point.y(), layer.image.size.height(), layer.frame.height());
}

} // namespace nilt
