/*
 * Turns clicks and strokes into selections by flooding over colours in the document's composite.
 * The magic wand makes one selection from one point, while the quick selection floods from several
 * seeds along a stroke and unites the results. Both have two routes: small canvases are handled at
 * once, and large ones go to a worker whose result is applied when it lands. The settings are
 * resolved before the worker starts, so changing them meanwhile does not alter a selection under
 * way. Either route ends in applySelection, which receives the mode for combining with the current
 * selection.
 */
#include "selection/ImageEditorMagicWandSelection.h"

#include "document/ImageEditorDocument.h"
#include "document/selection/ImageEditorQuickSelectionSampling.h"
#include "document/selection/ImageEditorSelectionCombining.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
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

namespace Sampling = ImageEditorQuickSelectionSampling;

bool isInsideCanvas(QPointF point, QSizeF canvas)
{
    // The far edges are excluded: on a canvas 800 wide, x 0 and 799.5 are inside and 800 is not.
    // NaN and infinite coordinates are refused too.
    return std::isfinite(point.x()) && std::isfinite(point.y()) && point.x() >= 0 && point.x() < canvas.width()
           && point.y() >= 0 && point.y() < canvas.height();
}

double clampedTolerance(const ImageEditorViewModel& viewModel, std::optional<double> tolerance)
{
    const double value = tolerance.value_or(viewModel.selectionSettings.tolerance.get());
    // Keeps the tolerance within 0 to 1: -0.2 gives 0 and 1.5 gives 1. NaN fails the comparison
    // and gives 1, so it never reaches the flood.
    return value < 1 ? std::max(value, 0.0) : 1.0;
}

// A sample image handed in keeps the work on the calling thread, because the worker's route reads
// the document's composite instead.
bool selectsOnAWorker(const ImageEditorViewModel& viewModel, const std::optional<PlatformImage>& sampleImage)
{
    // Past a frame's pixels the click's composite and flood would hold the
    // window: the wand then selects on a worker, the window answering.
    return !sampleImage && ImageEditorBackgroundWork::runsInBackground(viewModel)
           && canvasTakesOverAFrame(viewModel.document.get().canvasSize);
}

// The wand's selection of the document's composite, made on a worker from
// the composite held (or, where a write left it to be made, made there) and
// applied as the click's step when it lands, unless the document changed.
// False when other work runs.
bool magicWandSelectOnAWorker(ImageEditorViewModel& viewModel, QPointF point, double tolerance, bool contiguous,
                              std::optional<ImageEditorSelectionMode> mode)
{
    // Settled at the click, since the same mode must decide both whether an outline is worth
    // tracing and how the result is applied later.
    const ImageEditorSelectionMode effective = mode.value_or(viewModel.selectionSettings.selectionMode.get());
    return overCompositeOnAWorker(
        viewModel, L10n::string(QStringLiteral("imageEditor.status.magicWandRunning")),
        [canvas = viewModel.document.get().canvasSize, point, tolerance, contiguous,
         traced = installsSelectionAsItIs(viewModel, effective)](const PlatformImage& image) {
            // Stays empty when the bitmap cannot be made, and is passed on empty so that the
            // second function can report it.
            std::optional<ImageEditorSelection> selection;
            if (const std::optional<Sampling::RGBABitmap> bitmap = Sampling::rgbaBitmap(image))
                selection = Sampling::selection(contiguous, *bitmap, point, canvas, tolerance, image.size);
            return withOutline(std::move(selection), canvas, traced);
        },
        [effective](ImageEditorViewModel& viewModel, const ImageEditorSelectionWithOutline& made) {
            if (!made.selection) {
                setStatus(viewModel, "imageEditor.status.magicWandOutOfMemory");
                return;
            }
            // The outline is offered ahead of applySelection, so it is already at hand when the
            // selection is installed.
            offerSelectionOutline(viewModel, made);
            applySelection(viewModel, *made.selection, QStringLiteral("imageEditor.history.magicSelection"), effective);
        });
}

} // namespace

// Samples at once on the calling thread and changes no selection. Nothing comes back both for a
// point outside the canvas and for a bitmap that cannot be made; magicWandSelect checks the point
// itself first to tell the two apart.
std::optional<ImageEditorSelection> magicWandSampledSelection(ImageEditorViewModel& viewModel, QPointF point,
                                                              std::optional<double> tolerance,
                                                              std::optional<bool> contiguous,
                                                              const std::optional<PlatformImage>& sampleImage)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    if (!isInsideCanvas(point, canvas))
        return std::nullopt;
    const bool isContiguous = contiguous.value_or(viewModel.selectionSettings.isMagicWandContiguous.get());
    // Without a sample image this asks for the current composite, the costly part on a large
    // canvas.
    const PlatformImage image = sampleImage ? *sampleImage : viewModel.currentImage();
    const std::optional<Sampling::RGBABitmap> bitmap = Sampling::rgbaBitmap(image);
    if (!bitmap)
        return std::nullopt;
    return Sampling::selection(isContiguous, *bitmap, point, canvas, clampedTolerance(viewModel, tolerance),
                               image.size);
}

namespace {

// The quick selection's floods from each seed inside the canvas.
std::vector<ImageEditorSelection> quickSelectionSelectionsOf(const PlatformImage& image,
                                                             const std::vector<QPointF>& seeds, QSizeF canvas,
                                                             double tolerance)
{
    // Converted once and shared by all the seeds, rather than once per flood.
    const std::optional<Sampling::RGBABitmap> bitmap = Sampling::rgbaBitmap(image);
    if (!bitmap)
        return {};
    std::vector<ImageEditorSelection> selections;
    for (const QPointF& seed : seeds) {
        // A seed off the canvas or a flood that gives nothing is skipped, and the remaining seeds
        // still count.
        if (!isInsideCanvas(seed, canvas))
            continue;
        if (std::optional<ImageEditorSelection> selection =
                Sampling::selection(true, *bitmap, seed, canvas, tolerance, image.size))
            selections.push_back(std::move(*selection));
    }
    return selections;
}

// Their union: what a quick selection stroke adds.
std::optional<ImageEditorSelection> quickSelectionUnion(const PlatformImage& image, const std::vector<QPointF>& seeds,
                                                        QSizeF canvas, double tolerance)
{
    // Starts empty and stays so when no seed gives a selection, which callers take as nothing to
    // apply.
    std::optional<ImageEditorSelection> united;
    for (const ImageEditorSelection& selection : quickSelectionSelectionsOf(image, seeds, canvas, tolerance))
        united = combined(united, selection, ImageEditorSelectionMode::add, canvas);
    return united;
}

} // namespace

// Gives the floods one by one, not united, and always works on the calling thread whatever the
// canvas size.
std::vector<ImageEditorSelection> quickSelectionSampledSelections(ImageEditorViewModel& viewModel,
                                                                  const std::vector<QPointF>& seeds,
                                                                  std::optional<double> tolerance)
{
    return quickSelectionSelectionsOf(viewModel.currentImage(), seeds, viewModel.document.get().canvasSize,
                                      clampedTolerance(viewModel, tolerance));
}

// True means that the selection was applied or that a worker took the job. In the second case a
// failure shows up later, as a status message, and not in this result.
bool magicWandSelect(ImageEditorViewModel& viewModel, std::optional<QPointF> point, std::optional<double> tolerance,
                     std::optional<bool> contiguous, const std::optional<PlatformImage>& sampleImage,
                     std::optional<ImageEditorSelectionMode> mode)
{
    if (!point)
        return false;
    if (!isInsideCanvas(*point, viewModel.document.get().canvasSize)) {
        setStatus(viewModel, "imageEditor.status.magicWandOutsideCanvas");
        return false;
    }
    // Comes after the canvas check, so a click outside is answered at once and starts no worker.
    if (selectsOnAWorker(viewModel, sampleImage))
        return magicWandSelectOnAWorker(viewModel, *point, clampedTolerance(viewModel, tolerance),
                                        contiguous.value_or(viewModel.selectionSettings.isMagicWandContiguous.get()),
                                        mode);
    const std::optional<ImageEditorSelection> selection =
        magicWandSampledSelection(viewModel, *point, tolerance, contiguous, sampleImage);
    if (!selection) {
        setStatus(viewModel, "imageEditor.status.magicWandOutOfMemory");
        return false;
    }
    applySelection(viewModel, *selection, QStringLiteral("imageEditor.history.magicSelection"), mode);
    return true;
}

// Seeds lie 0.65 of the brush size apart but never closer than 8: a brush of 20 gives 13, while
// one of 10 would give 6.5 and gets 8. The floor keeps small brushes from asking for a flood at
// nearly every point.
double quickSelectionSpacing(double brushSize) { return std::max(brushSize * 0.65, 8.0); }

bool quickSelect(ImageEditorViewModel& viewModel, const std::vector<QPointF>& points, std::optional<double> tolerance,
                 std::optional<ImageEditorSelectionMode> mode)
{
    const QSizeF canvas = viewModel.document.get().canvasSize;
    const std::vector<QPointF> seeds =
        Sampling::seedPoints(points, quickSelectionMaximumSeeds, QRectF(QPointF(0, 0), canvas),
                             quickSelectionSpacing(viewModel.brush.brushSize.get()));
    // A stroke that yields no seeds is dropped without a message, unlike a wand click outside the
    // canvas.
    if (seeds.empty())
        return false;
    const double t = clampedTolerance(viewModel, tolerance);
    if (selectsOnAWorker(viewModel, std::nullopt)) {
        // As the wand's: its floods over a large canvas's composite would
        // hold the window, and more where the composite is still to make.
        const ImageEditorSelectionMode effective = mode.value_or(viewModel.selectionSettings.selectionMode.get());
        return overCompositeOnAWorker(
            viewModel, L10n::string(QStringLiteral("imageEditor.status.quickSelectionRunning")),
            [seeds, canvas, t, traced = installsSelectionAsItIs(viewModel, effective)](const PlatformImage& image) {
                // All the floods and their union are made within the one job, so the stroke is
                // applied as a single selection.
                return withOutline(quickSelectionUnion(image, seeds, canvas, t), canvas, traced);
            },
            [effective](ImageEditorViewModel& viewModel, const ImageEditorSelectionWithOutline& united) {
                // An empty union leaves the selection alone and says nothing, where the wand would
                // report running out of memory.
                if (!united.selection)
                    return;
                offerSelectionOutline(viewModel, united);
                applySelection(viewModel, *united.selection, QStringLiteral("imageEditor.history.quickSelection"),
                               effective);
            });
    }
    const std::optional<ImageEditorSelection> united = quickSelectionUnion(viewModel.currentImage(), seeds, canvas, t);
    if (!united)
        return false;
    // The mode applies to the finished union. In a subtracting mode with three seeds, the three
    // floods are first added together and then taken away from the selection in one step.
    applySelection(viewModel, *united, QStringLiteral("imageEditor.history.quickSelection"), mode);
    return true;
}

} // namespace nilt
