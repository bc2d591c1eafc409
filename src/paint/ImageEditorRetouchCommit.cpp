#include "paint/ImageEditorRetouchCommit.h"

#include "document/ImageEditorDocument.h"
#include "document/import/ImagePNGData.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorViewModel.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "platform/L10n.h"
#include "render/ImageEditorAdjustmentLayers.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <utility>

namespace nilt {

std::optional<ImageEditorLayer> paintTargetLayer(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return std::nullopt;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    if (!layer.kind.isPixel() && !layer.isSmartObjectLayer())
        return std::nullopt;
    if (document.arePixelsLockedInHierarchy(layer))
        return std::nullopt;
    return layer;
}

double brushScaleFactor(QSizeF imageSize, const QRectF& frame)
{
    const double sx = imageSize.width() / std::max(frame.width(), 1.0);
    const double sy = imageSize.height() / std::max(frame.height(), 1.0);
    const double product = sx * sy;
    // A product that is not a number would poison every stamp after it.
    return std::sqrt(product > 0.0001 ? product : 0.0001);
}

double brushScaleFactor(const ImageEditorLayer& layer)
{
    return brushScaleFactor(layer.image.size, layer.frame);
}

QPointF layerSpacePoint(QSizeF imageSize, const QRectF& frame, QPointF canvasPoint)
{
    return QPointF((canvasPoint.x() - frame.x()) / std::max(frame.width(), 1.0) * imageSize.width(),
                   (canvasPoint.y() - frame.y()) / std::max(frame.height(), 1.0) * imageSize.height());
}

std::vector<ImageEditorBrushStrokeSample> layerSpaceStrokeSamples(QSizeF imageSize, const QRectF& frame,
                                                                  std::vector<ImageEditorBrushStrokeSample> samples)
{
    for (ImageEditorBrushStrokeSample& sample : samples)
        sample.point = layerSpacePoint(imageSize, frame, sample.point);
    return samples;
}

std::vector<ImageEditorBrushStrokeSample> layerSpaceStrokeSamples(const ImageEditorLayer& layer,
                                                                  std::vector<ImageEditorBrushStrokeSample> samples)
{
    return layerSpaceStrokeSamples(layer.image.size, layer.frame, std::move(samples));
}

PlatformImage retouchWorkingCopy(const PlatformImage& image)
{
    const QSizeF size = image.size.width() > 0 && image.size.height() > 0 ? image.size : QSizeF(1, 1);
    if (std::optional<PlatformImage> copy = ImageEditorImageProcessing::redrawnImage(image, size, size))
        return std::move(*copy);
    return image;
}

namespace {

std::optional<PlatformImage> selectionCoverage(const ImageEditorViewModel& viewModel, const PlatformImage& image,
                                               const QRectF& frame)
{
    const std::optional<ImageEditorSelection>& selection = viewModel.document.get().selection;
    if (!selection)
        return std::nullopt;
    std::optional<PlatformImage> mask = viewModel.selectionMaskImage(*selection, frame, image.size);
    if (!mask || !mask->hasBitmap())
        return std::nullopt;
    return mask;
}

PlatformImage clipEditToCoverage(const PlatformImage& oldImage, const PlatformImage& edited,
                                 const std::optional<PlatformImage>& mask)
{
    if (!mask)
        return edited;
    const QImage before = toWorkingFormat(oldImage.bitmap);
    const QImage after = toWorkingFormat(edited.bitmap);
    if (before.isNull() || after.isNull() || before.size() != after.size())
        return edited;
    const QImage coverage = toWorkingFormat(mask->bitmap);
    if (coverage.size() != after.size())
        return edited;

    // Each byte moves from the old value towards the edited one by the
    // coverage: an eraser inside the selection still lowers alpha, which
    // drawing the edit over the old pixels could not.
    QImage result(after.size(), after.format());
    const int rowBytes = after.width() * 4;
    for (int y = 0; y < after.height(); ++y) {
        const uchar* o = before.constScanLine(y);
        const uchar* e = after.constScanLine(y);
        const uchar* m = coverage.constScanLine(y);
        uchar* r = result.scanLine(y);
        for (int i = 0; i < rowBytes; ++i) {
            const int weight = m[(i & ~3) + 3];
            if (weight == 0)
                r[i] = o[i];
            else if (weight == 255)
                r[i] = e[i];
            else
                r[i] = uchar(std::lround(o[i] + (double(e[i]) - o[i]) * weight / 255.0));
        }
    }
    return PlatformImage(edited.size, std::move(result));
}

bool samePixelData(const PlatformImage& a, const PlatformImage& b)
{
    const std::optional<QByteArray> left = pngData(a);
    const std::optional<QByteArray> right = pngData(b);
    if (!left && !right)
        return true;
    return left && right && *left == *right;
}

} // namespace

std::vector<ImageEditorPixelEditTarget> pixelEditTargets(const ImageEditorViewModel& viewModel,
                                                         const std::vector<qsizetype>& indices)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<ImageEditorPixelEditTarget> targets;
    targets.reserve(indices.size());
    for (const qsizetype index : indices) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        targets.push_back({index, layer.image, selectionCoverage(viewModel, layer.image, layer.frame),
                           document.isTransparencyLockedInHierarchy(layer)});
    }
    return targets;
}

std::optional<PlatformImage> settledPixelEdit(const ImageEditorPixelEditTarget& target, const PlatformImage& edited)
{
    PlatformImage result = clipEditToCoverage(target.image, edited, target.coverage);
    if (target.keepsTransparency) {
        if (std::optional<PlatformImage> kept = imagePreservingTransparency(result, target.image))
            result = std::move(*kept);
    }
    if (samePixelData(result, target.image))
        return std::nullopt;
    return result;
}

PlatformImage clipEditToSelection(const ImageEditorViewModel& viewModel, const PlatformImage& oldImage,
                                  const PlatformImage& edited, const QRectF& frame)
{
    if (!viewModel.document.get().selection)
        return edited;
    return clipEditToCoverage(oldImage, edited, selectionCoverage(viewModel, edited, frame));
}

void setPaintStatus(ImageEditorViewModel& viewModel, const QString& key)
{
    viewModel.workspace.statusText = L10n::string(key);
}

bool commitSelectedLayerImage(ImageEditorViewModel& viewModel, const PlatformImage& image, const QString& historyTitle,
                              bool checksUnchanged, const QString& unchangedStatusKey)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return false;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    if (document.arePixelsLockedInHierarchy(layer)) {
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.layerLocked"));
        return false;
    }
    PlatformImage result = clipEditToSelection(viewModel, layer.image, image, layer.frame);
    if (document.isTransparencyLockedInHierarchy(layer)) {
        if (std::optional<PlatformImage> kept = imagePreservingTransparency(result, layer.image))
            result = std::move(*kept);
    }
    // Where the edit wrote, found in the pass that looks for a change, so
    // the history compares only there.
    const std::optional<QRect> changed = differingPixelBounds(result.bitmap, layer.image.bitmap);
    if (checksUnchanged && (changed ? changed->isEmpty() : haveSamePixels(result, layer.image))) {
        setPaintStatus(viewModel, unchangedStatusKey);
        return false;
    }
    if (changed && !changed->isEmpty())
        noteBitmapChangedOnlyIn(result.bitmap, layer.image.bitmap, *changed);
    viewModel.recordUndoStep();
    viewModel.document.modify([&](ImageEditorDocument& current) {
        current.layers[std::size_t(*index)].image = std::move(result);
    });
    viewModel.appendHistoryEntry(historyTitle);
    return true;
}

std::optional<ImageEditorRetouchTarget> prepareRetouchTarget(ImageEditorViewModel& viewModel)
{
    if (viewModel.readouts.isEditingLayerMask.get()) {
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.operationFailed"));
        return std::nullopt;
    }
    std::optional<ImageEditorLayer> layer = paintTargetLayer(viewModel);
    if (!layer) {
        setPaintStatus(viewModel, QStringLiteral("imageEditor.status.layerLocked"));
        return std::nullopt;
    }
    ImageEditorRetouchTarget target;
    target.workingCopy = retouchWorkingCopy(layer->image);
    target.diameter = viewModel.brush.brushSize.get() * brushScaleFactor(*layer);
    target.layer = std::move(*layer);
    return target;
}

} // namespace nilt
