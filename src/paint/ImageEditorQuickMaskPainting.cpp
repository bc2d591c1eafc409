#include "paint/ImageEditorQuickMaskPainting.h"

#include "document/adjustments/ImageEditorPatternFillContent.h"
#include "document/ImageEditorRetainedDocument.h"
#include "document/selection/ImageEditorSelectionRasterization.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorMemoryShortage.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "paint/ImageEditorPaintStrokeSettings.h"
#include "paint/ImageEditorRetouchCommit.h"
#include "paint/engine/ImageEditorBrushStrokeKernel.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "platform/ImageLimits.h"
#include "platform/L10n.h"
#include "platform/PlatformImage.h"
#include "render/ImageEditorFrameBudget.h"
#include "render/selection/ImageEditorQuickMaskFillCompositor.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

namespace nilt {
namespace {

struct ToneKeys {
    const char* history;
    const char* status;
};

ToneKeys keysForTone(std::uint8_t tone)
{
    if (tone == 255)
        return {"imageEditor.history.quickMaskReveal", "imageEditor.status.quickMaskRevealed"};
    if (tone == 0)
        return {"imageEditor.history.quickMaskHide", "imageEditor.status.quickMaskHidden"};
    return {"imageEditor.history.quickMaskPaintTone", "imageEditor.status.quickMaskPaintedTone"};
}

// The quick mask of `selection` on a canvas of `canvasSize`. A raster
// selection of the canvas's pixels is its own rasterisation: edits start
// from the document's very bytes, which the history holds.
std::optional<ImageEditorSelectionMask> quickMaskOf(const ImageEditorSelection& selection, QSizeF canvasSize)
{
    const std::optional<QSize> pixels = pixelSizeForPoints(canvasSize);
    if (selection.rasterMask && !selection.isInverted && selection.rasterMask->isWellFormed() && pixels
        && selection.rasterMask->width == pixels->width() && selection.rasterMask->height == pixels->height())
        return selection.rasterMask;
    std::optional<ImageEditorSelectionMask> mask = rasterizedMask(selection, canvasSize);
    if (!mask || !mask->isWellFormed())
        return std::nullopt;
    return mask;
}

// An edit of the quick mask, looked over: where it wrote (found in the
// pass that looks for a change, so the history compares only there) and
// the bounds it selects. Of values alone, for a worker as for the window.
struct QuickMaskEdit {
    ImageEditorSelectionMask previous;
    ImageEditorSelectionMask edited;
    std::optional<QRect> changed;
    bool isUnchanged = false;
    QRectF bounds;
};

QuickMaskEdit quickMaskEdit(ImageEditorSelectionMask previous, ImageEditorSelectionMask edited, QSizeF canvas)
{
    QuickMaskEdit edit{std::move(previous), std::move(edited)};
    if (edit.edited.width == edit.previous.width && edit.edited.height == edit.previous.height)
        edit.changed = differingByteBounds(edit.edited.alpha.span(), edit.previous.alpha.span(), edit.edited.width,
                                           edit.edited.height);
    edit.isUnchanged = edit.changed ? edit.changed->isEmpty() : edit.edited == edit.previous;
    if (!edit.isUnchanged)
        edit.bounds = canvasBounds(edit.edited, canvas).value_or(QRectF(QPointF(0, 0), canvas));
    return edit;
}

// The selection becomes the edited mask, never inverted; an edit that
// deselects everything still keeps a (blank) raster selection over the
// whole canvas, so quick mask mode has something to show.
void commitQuickMaskEdit(ImageEditorViewModel& viewModel, QuickMaskEdit looked, const char* historyKey,
                         const char* statusKey)
{
    if (looked.isUnchanged) {
        setStatus(viewModel, "imageEditor.status.selectionUnchanged");
        return;
    }
    ImageEditorEdit edit(viewModel);
    if (looked.changed)
        noteMaskChangedOnlyIn(looked.edited, looked.previous, *looked.changed);
    edit.document().selection = ImageEditorSelection::fromRasterMask(std::move(looked.edited), looked.bounds);
    edit.commit(L10n::string(QString::fromLatin1(historyKey)));
    setStatus(viewModel, statusKey);
}

// The quick mask of `selection` edited by `edit` (nothing when it cannot
// be), landing as its step under `keys`. On a canvas past a frame's pixels
// the mask is rasterised, copied, edited and looked over (each its whole
// tens of megabytes) on a worker, the status saying `running` meanwhile;
// whatever needs the document next lands it first.
using QuickMaskEditor = std::function<std::optional<ImageEditorSelectionMask>(const ImageEditorSelectionMask&)>;
void runQuickMaskEdit(ImageEditorViewModel& viewModel, const ImageEditorSelection& selection, QuickMaskEditor edit,
                      ToneKeys keys, const char* running)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    auto work = [selection, canvas, edit = std::move(edit), keys]() -> ImageEditorBackgroundWork::Finish {
        std::optional<QuickMaskEdit> looked;
        if (std::optional<ImageEditorSelectionMask> mask = quickMaskOf(selection, canvas))
            if (std::optional<ImageEditorSelectionMask> edited = edit(*mask))
                looked = quickMaskEdit(std::move(*mask), std::move(*edited), canvas);
        return [looked = std::move(looked), keys](ImageEditorViewModel& viewModel) mutable {
            // The mask of a selection can always be drawn but for memory.
            if (!looked) {
                setStatus(viewModel, "imageEditor.status.quickMaskOutOfMemory");
                return;
            }
            commitQuickMaskEdit(viewModel, std::move(*looked), keys.history, keys.status);
        };
    };
    if (ImageEditorBackgroundWork::runsInBackground(viewModel) && canvasTakesOverAFrame(canvas)) {
        ImageEditorBackgroundWork::start(viewModel, L10n::string(QString::fromLatin1(running)), std::move(work),
                                         ImageEditorBackgroundWork::Landing::givesWay);
        return;
    }
    work()(viewModel);
}

// The selection a fill of the quick mask starts from, once edits a worker
// still makes have landed; nothing, with the status said, when there is
// none to fill or other work holds the document.
const ImageEditorSelection* quickMaskToFill(ImageEditorViewModel& viewModel)
{
    if (ImageEditorBackgroundWork::refuseWhileRunning(viewModel))
        return nullptr;
    const std::optional<ImageEditorSelection>& selection = viewModel.document.get().selection;
    if (!viewModel.selectionSettings.isQuickMaskMode.get() || !selection) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return nullptr;
    }
    return &*selection;
}

} // namespace

std::uint8_t quickMaskTone(const RGBAColor& color)
{
    const double luma = 0.2126 * color.red + 0.7152 * color.green + 0.0722 * color.blue;
    if (std::isnan(luma))
        return 0;
    if (luma >= 1)
        return 255;
    return std::uint8_t(std::round(std::max(luma, 0.0) * 255));
}

std::optional<ImageEditorMaskStrokeCoverage>
maskStrokeCoverage(qint64 width, qint64 height, const std::vector<ImageEditorBrushStrokeSample>& samples,
                   const std::vector<ImageEditorBrushStrokeSample>& extraSamples,
                   ImageEditorBrushStrokeSettings settings, QSizeF spaceSize)
{
    if (width < 1 || height < 1 || !(spaceSize.width() > 0) || !(spaceSize.height() > 0) || samples.empty())
        return std::nullopt;
    if (width > 30'000 || height > 30'000)
        return std::nullopt;
    const double sx = double(width) / spaceSize.width();
    const double sy = double(height) / spaceSize.height();
    const auto mapped = [&](std::vector<ImageEditorBrushStrokeSample> list) {
        for (ImageEditorBrushStrokeSample& sample : list)
            sample.point = QPointF(sample.point.x() * sx, sample.point.y() * sy);
        return list;
    };
    settings.diameter = std::max(settings.diameter * (sx + sy) * 0.5, 1.0);
    std::vector<ImageEditorBrushStrokeSample> stamps =
        ImageEditorBrushStrokeKernel::placeStamps(mapped(samples), QSizeF(double(width), double(height)),
                                                  settings.diameter, settings.spacing, settings.smoothing);
    for (const ImageEditorBrushStrokeSample& extra : mapped(extraSamples))
        stamps.push_back(extra);
    if (stamps.empty() || !ImageLimits::allows(width, height))
        return std::nullopt;
    // Only where the stroke reaches: a canvas-sized coverage is tens of
    // megabytes made and read for a few thousand pixels.
    ImageEditorBrushStrokeKernel::StrokeCoverage coverage =
        ImageEditorBrushStrokeKernel::rasterizeStampsInDirtyRect(int(width), int(height), stamps, settings);
    if (coverage.bytes.size() != std::size_t(coverage.rect.width()) * std::size_t(std::max(coverage.rect.height(), 0)))
        return std::nullopt;
    return ImageEditorMaskStrokeCoverage{coverage.rect, std::move(coverage.bytes)};
}

std::optional<ImageEditorSelectionMask>
maskApplyingBrushStroke(const ImageEditorSelectionMask& mask, const std::vector<ImageEditorBrushStrokeSample>& samples,
                        const std::vector<ImageEditorBrushStrokeSample>& extraSamples,
                        ImageEditorBrushStrokeSettings settings, QSizeF spaceSize, std::uint8_t tone,
                        ImageEditorBlendMode mode)
{
    if (!mask.isWellFormed())
        return std::nullopt;
    const std::optional<ImageEditorMaskStrokeCoverage> coverage =
        maskStrokeCoverage(mask.width, mask.height, samples, extraSamples, settings, spaceSize);
    if (!coverage)
        return std::nullopt;
    ImageEditorSelectionMask result = mask;
    if (coverage->rect.isEmpty())
        return result;
    std::uint8_t* bytes = result.alpha.mutableData();
    const QRect& rect = coverage->rect;
    for (int y = 0; y < rect.height(); ++y) {
        const std::uint8_t* covered = coverage->bytes.data() + std::size_t(y) * std::size_t(rect.width());
        std::uint8_t* row = bytes + std::size_t(rect.top() + y) * std::size_t(mask.width) + std::size_t(rect.left());
        for (int x = 0; x < rect.width(); ++x) {
            if (covered[x] != 0)
                row[x] = ImageEditorQuickMaskFillCompositor::compositePixel(row[x], tone, mode, rect.left() + x,
                                                                            rect.top() + y, covered[x] / 255.0);
        }
    }
    return result;
}

namespace {

void applyQuickMaskPaintStrokeOnce(ImageEditorViewModel& viewModel,
                                   const std::vector<ImageEditorBrushStrokeSample>& samples, std::uint8_t tone,
                                   ImageEditorBrushEdgeStyle edgeStyle, ImageEditorBlendMode mode,
                                   const std::vector<ImageEditorBrushStrokeSample>& extraSamples,
                                   const std::optional<ImageEditorBrushStrokeSettings>& tip)
{
    const ImageEditorDocument& document = viewModel.document.get();
    // A press always gives a sample and quick mask mode always a selection:
    // neither is missing but by a caller's fault.
    if (!document.selection || samples.empty()) {
        setStatus(viewModel, "imageEditor.status.operationFailed");
        return;
    }
    // The tip is in canvas units here: no layer scale applies.
    const ImageEditorBrushStrokeSettings settings = tip.value_or(paintStrokeSettings(viewModel.brush, edgeStyle));
    const QSizeF canvas = document.canvasSize;
    // The next press waits for the stroke to land.
    runQuickMaskEdit(
        viewModel, *document.selection,
        [samples, extraSamples, settings, canvas, tone, mode](const ImageEditorSelectionMask& mask) {
            return maskApplyingBrushStroke(mask, samples, extraSamples, settings, canvas, tone, mode);
        },
        keysForTone(tone), "imageEditor.status.selectionModifyRunning");
}

} // namespace

// Refused memory for the quick mask's pixels, the stroke is laid again
// once the history's oldest steps have gone.
void applyQuickMaskPaintStroke(ImageEditorViewModel& viewModel,
                               const std::vector<ImageEditorBrushStrokeSample>& samples, std::uint8_t tone,
                               ImageEditorBrushEdgeStyle edgeStyle, ImageEditorBlendMode mode,
                               const std::vector<ImageEditorBrushStrokeSample>& extraSamples,
                               const std::optional<ImageEditorBrushStrokeSettings>& tip)
{
    ImageEditorMemoryShortage::triedAsRoomIsMade(viewModel, [&] {
        applyQuickMaskPaintStrokeOnce(viewModel, samples, tone, edgeStyle, mode, extraSamples, tip);
    });
}

bool quickMaskPencilAutoErases(const ImageEditorViewModel& viewModel, QPointF point)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const QSizeF canvas = document.canvasSize;
    if (!(point.x() >= 0 && point.y() >= 0 && point.x() < canvas.width() && point.y() < canvas.height())
        || !document.selection)
        return false;
    const std::optional<QSize> pixels = pixelSizeForPoints(canvas);
    if (!pixels)
        return false;
    // One byte of the mask, not the mask: made whole from a shape on a
    // 4096² canvas, it held the stroke's release some 30 ms.
    const auto x = int(std::min(std::floor(double(pixels->width()) * point.x() / std::max(canvas.width(), 1.0)),
                                double(pixels->width() - 1)));
    const auto y = int(std::min(std::floor(double(pixels->height()) * point.y() / std::max(canvas.height(), 1.0)),
                                double(pixels->height() - 1)));
    const std::optional<std::uint8_t> alpha = rasterizedMaskAlphaAt(*document.selection, canvas, QPoint(x, y));
    return alpha && *alpha == quickMaskTone(viewModel.colors.foregroundColor.get());
}

void paintQuickMask(ImageEditorViewModel& viewModel, const std::vector<ImageEditorBrushStrokeSample>& samples,
                    bool reveals)
{
    if (!viewModel.selectionSettings.isQuickMaskMode.get())
        return;
    applyQuickMaskPaintStroke(viewModel, samples, reveals ? 255 : 0, ImageEditorBrushEdgeStyle::antialiased,
                              ImageEditorBlendMode::normal);
}

void fillQuickMaskWithColor(ImageEditorViewModel& viewModel, const RGBAColor& color, ImageEditorBlendMode mode,
                            double opacity)
{
    const ImageEditorSelection* selection = quickMaskToFill(viewModel);
    if (!selection)
        return;
    const std::uint8_t tone = quickMaskTone(color);
    runQuickMaskEdit(
        viewModel, *selection,
        [tone, mode, opacity](const ImageEditorSelectionMask& mask) -> std::optional<ImageEditorSelectionMask> {
            ImageEditorSelectionMask filled = mask;
            filled.alpha = SharedBytes(
                ImageEditorQuickMaskFillCompositor::composite(mask.alpha.span(), mask.width, tone, mode, opacity));
            return filled;
        },
        keysForTone(tone), "imageEditor.status.selectionFillRunning");
}

void fillQuickMaskWithPattern(ImageEditorViewModel& viewModel, const ImageEditorPatternFillContent& pattern,
                              ImageEditorBlendMode mode, double opacity)
{
    const ImageEditorSelection* selection = quickMaskToFill(viewModel);
    if (!selection)
        return;
    const std::uint8_t tone = quickMaskTone(RGBAColor{pattern.red, pattern.green, pattern.blue, 1});
    runQuickMaskEdit(
        viewModel, *selection,
        [tone, pattern, mode,
         opacity](const ImageEditorSelectionMask& mask) -> std::optional<ImageEditorSelectionMask> {
            auto bytes = ImageEditorQuickMaskFillCompositor::compositePattern(
                mask.alpha.span(), mask.width, mask.height, tone, pattern, mode, opacity);
            if (!bytes)
                return std::nullopt;
            ImageEditorSelectionMask filled = mask;
            filled.alpha = SharedBytes(std::move(*bytes));
            return filled;
        },
        {"imageEditor.history.selectionFill", "imageEditor.status.selectionFilled"},
        "imageEditor.status.selectionFillRunning");
}

} // namespace nilt
