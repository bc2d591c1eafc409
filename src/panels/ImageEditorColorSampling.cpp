#include "panels/ImageEditorColorSampling.h"

#include "document/ImageEditorColorSamplerOptions.h"
#include "document/ImageEditorColorSamplerPoint.h"
#include "editor/ImageEditorViewModel.h"
#include "platform/L10n.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <vector>

namespace nilt {
namespace {

bool isOnCanvas(QPointF point, QSizeF canvasSize)
{
    return std::isfinite(point.x()) && std::isfinite(point.y()) && point.x() >= 0 && point.y() >= 0
        && point.x() < canvasSize.width() && point.y() < canvasSize.height();
}

} // namespace

std::optional<RGBAColor> sampledCompositeColor(ImageEditorViewModel& viewModel, QPointF point)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    if (!isOnCanvas(point, canvasSize))
        return std::nullopt;
    const QImage image =
        viewModel.currentImage().bitmap.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return std::nullopt;
    // The composite may be drawn at another pixel size than the canvas.
    const int cx = std::clamp(int(std::floor(point.x() * image.width() / canvasSize.width())), 0, image.width() - 1);
    const int cy = std::clamp(int(std::floor(point.y() * image.height() / canvasSize.height())), 0, image.height() - 1);
    const int half = sideLength(viewModel.readouts.selectedColorSamplerSampleSize.get()) / 2;
    double sums[4] = {0, 0, 0, 0};
    int count = 0;
    for (int y = std::max(cy - half, 0); y <= std::min(cy + half, image.height() - 1); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = std::max(cx - half, 0); x <= std::min(cx + half, image.width() - 1); ++x) {
            for (int c = 0; c < 4; ++c)
                sums[c] += row[x * 4 + c];
            ++count;
        }
    }
    const double alpha = sums[3] / count / 255;
    if (!(alpha > 0))
        return RGBAColor::clear();
    // Averaged premultiplied, then made straight.
    return RGBAColor{sums[0] / count / 255 / alpha, sums[1] / count / 255 / alpha, sums[2] / count / 255 / alpha,
                     alpha};
}

std::optional<RGBAColor> sampleColor(ImageEditorViewModel& viewModel, ImageEditorColorSampleTarget target,
                                     QPointF point)
{
    const std::optional<RGBAColor> color = sampledCompositeColor(viewModel, point);
    if (!color)
        return std::nullopt;
    if (target == ImageEditorColorSampleTarget::foreground) {
        viewModel.colors.foregroundColor = *color;
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.colorSampled"));
    } else {
        viewModel.colors.backgroundColor = *color;
        viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.colorSampledBackground"));
    }
    return color;
}

void addColorSampler(ImageEditorViewModel& viewModel, QPointF point)
{
    const std::optional<RGBAColor> color = sampledCompositeColor(viewModel, point);
    if (!color)
        return;
    std::vector<ImageEditorColorSamplerPoint> points = viewModel.colors.colorSamplerPoints.get();
    if (points.size() >= std::size_t(ImageEditorColorSamplerPoint::maximumCount))
        points.erase(points.begin());
    ImageEditorColorSamplerPoint sampler;
    sampler.point = point;
    sampler.color = *color;
    points.push_back(sampler);
    viewModel.colors.colorSamplerPoints = std::move(points);
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.colorSamplerAdded"));
}

void moveColorSampler(ImageEditorViewModel& viewModel, const QUuid& id, QPointF point)
{
    const QSizeF canvasSize = viewModel.document.get().canvasSize;
    if (!std::isfinite(point.x()) || !std::isfinite(point.y()))
        return;
    const QPointF kept(std::clamp(point.x(), 0.0, std::max(canvasSize.width() - 1, 0.0)),
                       std::clamp(point.y(), 0.0, std::max(canvasSize.height() - 1, 0.0)));
    std::vector<ImageEditorColorSamplerPoint> points = viewModel.colors.colorSamplerPoints.get();
    const auto it = std::find_if(points.begin(), points.end(), [&](const auto& p) { return p.id == id; });
    if (it == points.end())
        return;
    it->point = kept;
    it->color = sampledCompositeColor(viewModel, kept).value_or(it->color);
    viewModel.colors.colorSamplerPoints = std::move(points);
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.colorSamplerMoved"));
}

void removeColorSampler(ImageEditorViewModel& viewModel, const QUuid& id)
{
    std::vector<ImageEditorColorSamplerPoint> points = viewModel.colors.colorSamplerPoints.get();
    const auto removed = std::erase_if(points, [&](const auto& p) { return p.id == id; });
    if (removed == 0)
        return;
    viewModel.colors.colorSamplerPoints = std::move(points);
    viewModel.workspace.statusText = L10n::string(QStringLiteral("imageEditor.status.colorSamplerRemoved"));
}

} // namespace nilt
