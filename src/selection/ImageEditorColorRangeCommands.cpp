/*
 * Makes selections from colours in the composited canvas and keeps the colour range panel's state.
 * Opening the panel, setting its colour and sampling change settings and the status line but not
 * the document; applyColorRangePanel turns those settings into a selection. That command, Similar
 * and Grow share one path: they read the view model first, compute from the composite in a `make`
 * callable and change the view model in a `land` callable. rangeThenLand runs the two at once or
 * hands them to a worker, so they carry copies of what they need.
 */
#include "selection/ImageEditorColorRangeCommands.h"

#include "document/ImageEditorDocument.h"
#include "document/selection/ImageEditorSelectionColorRange.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/selection/ImageEditorSelectionMatching.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "pixels/ImageEditorSelectionMaskImages.h"
#include "platform/L10n.h"
#include "render/ImageEditorDocumentCompositor.h"
#include "render/ImageEditorFrameBudget.h"
#include "selection/ImageEditorOverCompositeOnAWorker.h"
#include "selection/ImageEditorSelectionOperations.h"
#include "selection/ImageEditorSelectionOutlineOnAWorker.h"

#include <algorithm>
#include <cmath>

namespace nilt {
namespace {

// Keeps a tolerance within 0 to 1: -0.2 gives 0 and 3 gives 1. NaN is not below 1, so it gives 1
// as well.
double clamped(double tolerance) { return tolerance < 1 ? std::max(tolerance, 0.0) : 1.0; }

struct PanelColors {
    std::vector<RGBAColor> include;
    std::vector<RGBAColor> exclude;
};

PanelColors panelColors(const ImageEditorViewModel& viewModel)
{
    const auto& settings = viewModel.selectionSettings;
    std::vector<RGBAColor> include = settings.colorRangeIncludeColors.get();
    // An empty include list falls back to the panel's single colour, so the range has at least one
    // colour to look for.
    if (include.empty())
        include = {settings.colorRangeColor.get()};
    return {std::move(include), settings.colorRangeExcludeColors.get()};
}

// The one pixel of `image` (the composite of a canvas of that size) under a
// canvas point (truncated, kept on the image), straight colour. NOTE: the
// same read as the painting tools' image sampler; the two can share one
// function once both are in.
std::optional<RGBAColor> compositePixelColor(const PlatformImage& image, QSizeF canvas, QPointF point)
{
    // Infinite or NaN coordinates are turned away here because converting them to int below would
    // be undefined.
    if (!image.hasBitmap() || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    const QImage& bitmap = image.bitmap;
    // The bitmap may have more or fewer pixels than the canvas has points. On a canvas 100 wide
    // with a bitmap 200 wide, x = 30.7 becomes 61.4 and reads column 61. The floor of 1 keeps an
    // empty canvas from dividing by zero.
    const double x = point.x() * (bitmap.width() / std::max(canvas.width(), 1.0));
    const double y = point.y() * (bitmap.height() / std::max(canvas.height(), 1.0));
    // The range is tested before the conversion, so a huge coordinate never reaches int(). In a
    // bitmap 200 wide, 250 reads column 199 and -3 reads column 0.
    const int column = x >= bitmap.width() - 1 ? bitmap.width() - 1 : x > 0 ? int(x) : 0;
    const int row = y >= bitmap.height() - 1 ? bitmap.height() - 1 : y > 0 ? int(y) : 0;
    return RGBAColor::fromQColor(bitmap.pixelColor(column, row));
}

// The composite's pixel under the point composited alone, where a write
// left the composite of a large canvas to be made and every layer
// composites in place: then it is the whole composite's pixel there.
std::optional<RGBAColor> compositePixelColorInPlace(const ImageEditorDocument& document, QPointF point)
{
    const QSizeF canvas = document.canvasSize;
    const QSize pixels = canvas.toSize();
    // The canvas must have a whole, nonempty size, so that one canvas point matches one pixel and
    // the 1 by 1 region below is exactly the pixel clicked.
    if (pixels.isEmpty() || QSizeF(pixels) != canvas || !std::isfinite(point.x()) || !std::isfinite(point.y()))
        return std::nullopt;
    const int column = std::clamp(point.x() > 0 ? int(point.x()) : 0, 0, pixels.width() - 1);
    const int row = std::clamp(point.y() > 0 ? int(point.y()) : 0, 0, pixels.height() - 1);
    const PlatformImage part = renderedRegion(document, std::nullopt, QRect(column, row, 1, 1));
    if (!part.hasBitmap() || part.bitmap.size() != QSize(1, 1))
        return std::nullopt;
    return RGBAColor::fromQColor(part.bitmap.pixelColor(0, 0));
}

// A sampled colour put in the panel's colours by the sample mode.
void takeColorRangeSample(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    auto& settings = viewModel.selectionSettings;
    // The single colour follows the latest sample in every mode, subtract included; the mode
    // decides only which lists change.
    settings.colorRangeColor = color;
    switch (settings.colorRangeSampleMode.get()) {
    case ImageEditorColorRangeSampleMode::replace:
        settings.colorRangeIncludeColors = std::vector<RGBAColor>{color};
        settings.colorRangeExcludeColors = std::vector<RGBAColor>{};
        setStatus(viewModel, "imageEditor.status.selectionColorRangeSampled");
        return;
    // Add and subtract each touch one list and leave the other as it is, while replace resets
    // both.
    case ImageEditorColorRangeSampleMode::add:
        settings.colorRangeIncludeColors.modify(
            [&color](std::vector<RGBAColor>& colors) { appendDistinctColor(color, colors); });
        setStatus(viewModel, "imageEditor.status.selectionColorRangeSampleAdded");
        return;
    case ImageEditorColorRangeSampleMode::subtract:
        settings.colorRangeExcludeColors.modify(
            [&color](std::vector<RGBAColor>& colors) { appendDistinctColor(color, colors); });
        setStatus(viewModel, "imageEditor.status.selectionColorRangeSampleSubtracted");
        return;
    }
}

// The selection that a command samples or grows from, with the command's
// tolerance clamped; nullopt, said on the status line, without one.
struct ColorRangeSeed {
    // Held by value, so that a worker can go on using the seed after the command has returned.
    ImageEditorSelection current;
    double tolerance = 0;
    QSizeF canvas;
};

std::optional<ColorRangeSeed> colorRangeSeed(ImageEditorViewModel& viewModel, std::optional<double> tolerance)
{
    const ImageEditorDocument& document = viewModel.document.get();
    if (!document.selection) {
        setStatus(viewModel, "imageEditor.status.noSelection");
        return std::nullopt;
    }
    // A tolerance passed by the caller wins over the shared setting, and either one is clamped.
    return ColorRangeSeed{*document.selection, clamped(tolerance.value_or(viewModel.selectionSettings.tolerance.get())),
                          document.canvasSize};
}

// A colour range's selection applied under its history title; a range that
// matched nothing says so instead.
void applyColorRangeSelection(ImageEditorViewModel& viewModel, const std::optional<ImageEditorSelection>& selection,
                              const char* historyKey)
{
    if (!selection) {
        setStatus(viewModel, "imageEditor.status.selectionColorRangeEmpty");
        return;
    }
    applySelection(viewModel, *selection, QString::fromLatin1(historyKey));
}

} // namespace

void openColorRangePanel(ImageEditorViewModel& viewModel)
{
    auto& settings = viewModel.selectionSettings;
    const RGBAColor color = viewModel.colors.foregroundColor.get();
    settings.colorRangeColor = color;
    settings.colorRangeIncludeColors = std::vector<RGBAColor>{color};
    settings.colorRangeExcludeColors = std::vector<RGBAColor>{};
    settings.colorRangeSampleMode = ImageEditorColorRangeSampleMode::replace;
    // The panel works on its own copy of the tolerance. The shared one changes only when the panel
    // is applied with a result, so closing the panel another way leaves it alone.
    settings.colorRangeTolerance = settings.tolerance.get();
    settings.colorRangeInverted = false;
    // Set after the other fields, so that code reacting to the flag finds the panel already reset.
    settings.isColorRangeSheetPresented = true;
    setStatus(viewModel, "imageEditor.status.selectionColorRangePanel");
}

void setColorRangeColor(ImageEditorViewModel& viewModel, const RGBAColor& color)
{
    auto& settings = viewModel.selectionSettings;
    // The tolerance and the inversion stay as they are; only the colours and the sample mode are
    // reset.
    settings.colorRangeColor = color;
    settings.colorRangeIncludeColors = std::vector<RGBAColor>{color};
    settings.colorRangeExcludeColors = std::vector<RGBAColor>{};
    settings.colorRangeSampleMode = ImageEditorColorRangeSampleMode::replace;
}

void sampleColorRange(ImageEditorViewModel& viewModel, QPointF point)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const QSizeF canvas = document.canvasSize;
    // Right after a write left a large canvas's composite to a worker, the
    // click reads the one pixel where the layers composite in place, and
    // otherwise reads it on a worker: made here, the composite would hold
    // the window for all of its layers.
    if (!viewModel.cachedCurrentImage && ImageEditorBackgroundWork::runsInBackground(viewModel)
        && canvasTakesOverAFrame(canvas)) {
        // This branch ends the click even when no colour could be read: the panel's colours then
        // stay as they were, and no worker is started.
        if (compositesInPlace(document)) {
            if (const std::optional<RGBAColor> color = compositePixelColorInPlace(document, point))
                takeColorRangeSample(viewModel, *color);
            return;
        }
        // The canvas size and the point are captured by value because the read may happen after
        // this call has returned.
        overCompositeOnAWorker(
            viewModel, L10n::string(QStringLiteral("imageEditor.status.selectionColorRangeRunning")),
            [canvas, point](const PlatformImage& image) { return compositePixelColor(image, canvas, point); },
            [](ImageEditorViewModel& viewModel, const std::optional<RGBAColor>& color) {
                if (color)
                    takeColorRangeSample(viewModel, *color);
            });
        return;
    }
    // Reached when the composite is already held, the canvas is small or work does not run in the
    // background, so the sample is taken before the call returns.
    if (const std::optional<RGBAColor> color = compositePixelColor(viewModel.currentImage(), canvas, point))
        takeColorRangeSample(viewModel, *color);
}

PlatformImage colorRangePreviewImage(ImageEditorViewModel& viewModel)
{
    return colorRangePreviewImage(viewModel.currentImage(), colorRangePreviewSettings(viewModel));
}

ImageEditorColorRangePreviewSettings colorRangePreviewSettings(const ImageEditorViewModel& viewModel)
{
    PanelColors colors = panelColors(viewModel);
    const auto& settings = viewModel.selectionSettings;
    return {std::move(colors.include), std::move(colors.exclude), settings.colorRangeInverted.get(),
            settings.colorRangeTolerance.get()};
}

PlatformImage colorRangePreviewImage(const PlatformImage& image, const ImageEditorColorRangePreviewSettings& settings)
{
    // The image's own size stands in for the canvas size, so the preview needs nothing from the
    // document.
    const std::optional<ImageEditorSelection> selection =
        colorRange(settings.include, settings.exclude, settings.inverted, settings.tolerance, image.size, image);
    std::optional<PlatformImage> preview;
    // Only a raster mask can be drawn. A range that matched nothing, or a selection without such a
    // mask, gets the all-black image below instead.
    if (selection && selection->rasterMask) {
        const ImageEditorSelectionMask& mask = *selection->rasterMask;
        preview = blackAndWhiteImage(mask.width, mask.height, mask.alpha.span());
    } else if (const std::optional<QSize> pixels = pixelSizeForPoints(image.size)) {
        const std::vector<std::uint8_t> empty(std::size_t(pixels->width()) * std::size_t(pixels->height()), 0);
        preview = blackAndWhiteImage(pixels->width(), pixels->height(), empty);
    }
    // When no preview can be made, the result still has the composite's size but a null bitmap, so
    // callers must check for one.
    return preview ? *preview : PlatformImage(image.size, QImage());
}

namespace {

// The panel's range applied: an empty one keeps the panel open.
void landColorRangePanel(ImageEditorViewModel& viewModel, const std::optional<ImageEditorSelection>& selection,
                         double tolerance)
{
    if (!selection) {
        setStatus(viewModel, "imageEditor.status.selectionColorRangeEmpty");
        return;
    }
    // Reached only with a selection in hand: the panel's tolerance becomes the shared one, which
    // Similar and Grow use by default, and the panel closes before the selection is applied.
    auto& settings = viewModel.selectionSettings;
    settings.tolerance = tolerance;
    settings.isColorRangeSheetPresented = false;
    applySelection(viewModel, *selection, QStringLiteral("imageEditor.history.selectionColorRange"));
}

// A range over a large canvas's composite takes longer than a frame, and
// more where the composite is still to make.
bool rangesOnAWorker(const ImageEditorViewModel& viewModel)
{
    return ImageEditorBackgroundWork::runsInBackground(viewModel)
           && canvasTakesOverAFrame(viewModel.document.get().canvasSize);
}

// `make` (of the composite, on any thread) and then `land` its outcome as
// the command's step: here, or over a large canvas on a worker from the
// composite held or one made there, landing unless the document changed
// meanwhile, while the window answers with `statusKey` in the status line.
template <typename Make, typename Land>
void rangeThenLand(ImageEditorViewModel& viewModel, const char* statusKey, Make make, Land land)
{
    // On this path `land` has finished when the call returns. On the worker path below it has not,
    // so commands must do nothing after this call that depends on the outcome, and neither
    // callable may hold references to the caller's locals.
    if (!rangesOnAWorker(viewModel)) {
        land(viewModel, make(viewModel.currentImage()));
        return;
    }
    overCompositeOnAWorker(viewModel, L10n::string(QString::fromLatin1(statusKey)), std::move(make), std::move(land));
}

// Similar's range: nothing sampled when the selection holds no colour.
struct SimilarRange {
    // Tells two empty outcomes apart: false means the selection held no colour to sample, while
    // true with no selection in `range` means the colours matched nothing. Each has its own status
    // message.
    bool sampled = false;
    ImageEditorSelectionWithOutline range;
};

} // namespace

void applyColorRangePanel(ImageEditorViewModel& viewModel)
{
    // Read once, before any work starts, so that changes made in the panel while a worker runs do
    // not alter the range. The same copy supplies the tolerance that landing stores.
    const ImageEditorColorRangePreviewSettings range = colorRangePreviewSettings(viewModel);
    const QSizeF canvas = viewModel.document.get().canvasSize;
    rangeThenLand(
        viewModel, "imageEditor.status.selectionColorRangeRunning",
        [range, canvas](const PlatformImage& image) {
            return colorRange(range.include, range.exclude, range.inverted, range.tolerance, canvas, image);
        },
        [tolerance = range.tolerance](ImageEditorViewModel& viewModel,
                                      const std::optional<ImageEditorSelection>& selection) {
            landColorRangePanel(viewModel, selection, tolerance);
        });
}

void selectColorRange(ImageEditorViewModel& viewModel, std::optional<double> tolerance)
{
    // Unlike Similar and Grow, this computes on the calling thread whatever the canvas size, and
    // it stores no tolerance in the settings.
    const double t = clamped(tolerance.value_or(viewModel.selectionSettings.tolerance.get()));
    const std::optional<ImageEditorSelection> selection =
        colorRange({viewModel.colors.foregroundColor.get()}, {}, false, t, viewModel.document.get().canvasSize,
                   viewModel.currentImage());
    applyColorRangeSelection(viewModel, selection, "imageEditor.history.selectionColorRange");
}

void selectSimilar(ImageEditorViewModel& viewModel, std::optional<double> tolerance)
{
    const std::optional<ColorRangeSeed> seed = colorRangeSeed(viewModel, tolerance);
    if (!seed)
        return;
    // `traced` is worked out while the callable is being built, on the calling thread, because it
    // reads the view model and `make` may run on a worker. It tells withOutline whether the
    // selection mode installs the range as it is.
    rangeThenLand(
        viewModel, "imageEditor.status.selectionSimilarRunning",
        [seed = *seed, traced = installsSelectionAsItIs(viewModel, viewModel.selectionSettings.selectionMode.get())](
            const PlatformImage& image) {
            const std::vector<RGBAColor> samples = sampleColors(seed.current, seed.canvas, image);
            // Without samples there is no range to compute; the default result has `sampled`
            // false, which landing reports.
            if (samples.empty())
                return SimilarRange{};
            return SimilarRange{true, withOutline(colorRange(samples, {}, false, seed.tolerance, seed.canvas, image),
                                                  seed.canvas, traced)};
        },
        [](ImageEditorViewModel& viewModel, const SimilarRange& similar) {
            if (!similar.sampled) {
                setStatus(viewModel, "imageEditor.status.selectionSimilarSampleEmpty");
                return;
            }
            // The outline is offered before the selection it belongs to is applied, and Grow keeps
            // the same order.
            offerSelectionOutline(viewModel, similar.range);
            applyColorRangeSelection(viewModel, similar.range.selection, "imageEditor.history.selectionSimilar");
        });
}

void growSelection(ImageEditorViewModel& viewModel, std::optional<double> tolerance)
{
    const std::optional<ColorRangeSeed> seed = colorRangeSeed(viewModel, tolerance);
    if (!seed)
        return;
    rangeThenLand(
        viewModel, "imageEditor.status.selectionGrowRunning",
        [seed = *seed](const PlatformImage& image) {
            // The outline is asked for without looking at the selection mode, since the grown
            // selection replaces the old one outright.
            return withOutline(grown(seed.current, seed.tolerance, seed.canvas, image), seed.canvas, true);
        },
        [seed = *seed](ImageEditorViewModel& viewModel, const ImageEditorSelectionWithOutline& grew) {
            const std::optional<ImageEditorSelection>& result = grew.selection;
            if (!result) {
                setStatus(viewModel, "imageEditor.status.selectionSimilarSampleEmpty");
                return;
            }
            // A grown selection equal to the seed ends here, so no history step is made for a
            // command that changed nothing.
            if (selectionsMatch(result, seed.current, seed.canvas)) {
                setStatus(viewModel, "imageEditor.status.selectionUnchanged");
                return;
            }
            offerSelectionOutline(viewModel, grew);
            // The edit is made directly rather than through applySelection, which is how the
            // selection mode is kept out of Grow.
            ImageEditorEdit edit(viewModel);
            edit.document().selection = result;
            edit.commit(L10n::string(QStringLiteral("imageEditor.history.selectionGrow")),
                        L10n::string(QStringLiteral("imageEditor.status.selectionGrown")));
        });
}

std::optional<QPointF> colorRangeSourcePoint(QPointF location, QSizeF boxSize, QSizeF imageSize)
{
    const double bw = boxSize.width();
    const double bh = boxSize.height();
    const double iw = imageSize.width();
    const double ih = imageSize.height();
    // The smaller ratio fits the whole image, with 12 points taken off each side length for the
    // two insets. A box of 212 by 112 and an image of 400 by 100 give min(0.5, 1) = 0.5. The
    // floors of 1 keep the scale positive in a tiny box.
    const double scale =
        std::min(std::max(1.0, bw - 12) / std::max(1.0, iw), std::max(1.0, bh - 12) / std::max(1.0, ih));
    // Centred in the box: the same example is drawn at (6, 31) with size 200 by 50.
    const QRectF drawn((bw - scale * iw) / 2, (bh - scale * ih) / 2, scale * iw, scale * ih);
    // Written as negated comparisons so that NaN sizes are refused along with empty ones, before
    // the divisions below.
    if (!(drawn.width() > 0) || !(drawn.height() > 0))
        return std::nullopt;
    // The rectangle's own containment: the far edges are outside.
    if (!(location.x() >= drawn.left() && location.x() < drawn.right() && location.y() >= drawn.top()
          && location.y() < drawn.bottom()))
        return std::nullopt;
    // Undoes the fit: in that example a click at (106, 56) lies 100 and 25 points into the drawn
    // image and gives canvas point (200, 50).
    return QPointF(iw * (location.x() - drawn.left()) / drawn.width(),
                   ih * (location.y() - drawn.top()) / drawn.height());
}

} // namespace nilt
