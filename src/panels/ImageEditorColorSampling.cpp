#include "panels/ImageEditorColorSampling.h"

#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"
#include "platform/PlatformImage.h"

#include <QImage>

#include <cmath>

namespace nilt {

std::optional<RGBAColor> sampleColor(ImageEditorViewModel& viewModel, ImageEditorColorSampleTarget target,
                                     QPointF point)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()) || point.x() < 0 || point.y() < 0
        || point.x() >= canvas.width() || point.y() >= canvas.height())
        return std::nullopt;
    const PlatformImage composite = viewModel.currentImage();
    const QImage& bitmap = composite.bitmap;
    if (bitmap.isNull() || canvas.width() <= 0 || canvas.height() <= 0)
        return std::nullopt;
    // The composite may be stored at another pixel density than the canvas.
    const int x = std::min(int(point.x() * bitmap.width() / canvas.width()), bitmap.width() - 1);
    const int y = std::min(int(point.y() * bitmap.height() / canvas.height()), bitmap.height() - 1);
    const RGBAColor color = RGBAColor::fromQColor(bitmap.pixelColor(x, y));
    if (target == ImageEditorColorSampleTarget::foreground) {
        viewModel.colors.foregroundColor = color;
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.colorSampled"));
    } else {
        viewModel.colors.backgroundColor = color;
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.colorSampledBackground"));
    }
    return color;
}

} // namespace nilt
