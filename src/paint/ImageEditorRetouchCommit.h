#pragma once

#include "document/ImageEditorLayer.h"
#include "document/selection/ImageEditorSelectionCoverage.h"
#include "editor/paint/ImageEditorBrushStrokeSample.h"
#include "platform/PlatformImage.h"

#include <QImage>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace nilt {

class ImageEditorViewModel;

// What every pixel edit of the selected layer by a painting or retouch tool
// shares: the choice of the layer, the mapping of canvas units onto its
// image, and the one commit that puts a new image into it.

// A copy of the selected layer when it can take paint: a pixel or
// smart-object layer whose pixels are not locked in its hierarchy.
[[nodiscard]] std::optional<ImageEditorLayer> paintTargetLayer(const ImageEditorViewModel& viewModel);
// Why paintTargetLayer gives nothing, as the key of the status text that
// tells the user: no layer, its kind (with the way to pixels where there is
// one) or the lock and where it sits. Nothing when there is a target.
[[nodiscard]] const char* paintTargetRefusalKey(const ImageEditorViewModel& viewModel);
// Sets that status; with a target, `otherwise` when given (the reason the
// caller found), else nothing. Whether it set one.
bool reportPaintTargetRefusal(ImageEditorViewModel& viewModel, const char* otherwise = nullptr);

// How many image pixels one canvas unit covers on the layer, as one length:
// the square root of the two axes' scales, so a stretched layer still gets
// a round tip of the right area.
[[nodiscard]] double brushScaleFactor(QSizeF imageSize, const QRectF& frame);
[[nodiscard]] double brushScaleFactor(const ImageEditorLayer& layer);

// A canvas point in the layer image's own units.
[[nodiscard]] QPointF layerSpacePoint(QSizeF imageSize, const QRectF& frame, QPointF canvasPoint);
[[nodiscard]] std::vector<ImageEditorBrushStrokeSample>
layerSpaceStrokeSamples(QSizeF imageSize, const QRectF& frame, std::vector<ImageEditorBrushStrokeSample> samples);
[[nodiscard]] std::vector<ImageEditorBrushStrokeSample>
layerSpaceStrokeSamples(const ImageEditorLayer& layer, std::vector<ImageEditorBrushStrokeSample> samples);

// The copy a retouch kernel edits: the layer image redrawn at its own point
// size (1 × 1 for an empty size); the image itself when it cannot be redrawn.
[[nodiscard]] PlatformImage retouchWorkingCopy(const PlatformImage& image);

// The edit limited to the document's selection: inside it the edited
// pixels, outside it the old ones, and partly selected pixels in between.
// Without a selection the edited image. The edited image unchanged when the
// two images do not share a pixel size or the mask cannot be made.
[[nodiscard]] PlatformImage clipEditToSelection(const ImageEditorViewModel& viewModel, const PlatformImage& oldImage,
                                                const PlatformImage& edited, const QRectF& frame);
// One layer of a pixel edit that may be made off the main thread: what the
// edit reads, copied on the main thread (images are shared, never drawn
// into).
struct ImageEditorPixelEditTarget {
    qsizetype index = 0;
    PlatformImage image;
    std::optional<PlatformImage> coverage; // the selection over the image
    bool keepsTransparency = false;
    // The selection over the image where it reaches, in place of `coverage`
    // (boxedPixelEditTargets): the image is then its own working bitmap.
    std::optional<ImageEditorBoxedCoverage> boxedCoverage;
};

// The layers at `indices` (valid) as a pixel edit reads them.
[[nodiscard]] std::vector<ImageEditorPixelEditTarget> pixelEditTargets(const ImageEditorViewModel& viewModel,
                                                                       const std::vector<qsizetype>& indices);
// The same, with the selection kept as a box and the bytes inside it
// wherever boxedLayerCoverage can draw it so for a layer that is its own
// working bitmap, for an edit that can be made and settled inside the box.
[[nodiscard]] std::vector<ImageEditorPixelEditTarget> boxedPixelEditTargets(const ImageEditorViewModel& viewModel,
                                                                            const std::vector<qsizetype>& indices);
// The mask of the layer at `index` (valid, with a mask) as a pixel edit
// reads it, placed over `frame` (the canvas for a group, the layer's frame
// otherwise), the selection kept as a box where it can be.
[[nodiscard]] ImageEditorPixelEditTarget layerMaskEditTarget(const ImageEditorViewModel& viewModel, qsizetype index,
                                                             const QRectF& frame);
// The edited pixels limited to the selection, with the transparency lock
// applied; nothing when they come out equal to the layer's own. Reads
// nothing but its arguments.
[[nodiscard]] std::optional<PlatformImage> settledPixelEdit(const ImageEditorPixelEditTarget& target,
                                                            const PlatformImage& edited);

// The part of a boxed coverage's box where it is above 0, in the layer's
// pixels: all that an edit through it can change. Empty when nowhere.
[[nodiscard]] QRect coveredPixelBounds(const ImageEditorBoxedCoverage& coverage);

// A settled edit and the part of the layer it wrote, for the history to
// compare only there.
struct ImageEditorSettledEdit {
    PlatformImage image;
    QRect written;
};
// settledPixelEdit of a target with a boxed coverage, for an edit whose
// pixels are known inside coveredPixelBounds alone: `edited` (working
// format) holds them with its top left pixel at `origin` of the layer.
// The layer is copied once and written only in the box, so it costs what
// the box reaches (and, under a transparency lock, one read of the layer).
[[nodiscard]] std::optional<ImageEditorSettledEdit> settledPixelEditInside(const ImageEditorPixelEditTarget& target,
                                                                           const QImage& edited, QPoint origin);

// The edit of a target with a boxed coverage, settled inside its box:
// `inside(box)` gives the edited pixels over coveredPixelBounds (working
// format), or nothing when the edit cannot be made there alone; `whole()`
// then gives the whole edited layer, or nothing when it fails. Nothing when
// the whole-layer run fails; an empty edit when nothing changed.
template <class Inside, class Whole>
[[nodiscard]] std::optional<std::optional<ImageEditorSettledEdit>>
settledBoxedPixelEdit(const ImageEditorPixelEditTarget& target, const Inside& inside, const Whole& whole)
{
    const QRect box = coveredPixelBounds(*target.boxedCoverage);
    std::optional<QImage> pixels;
    QPoint origin = box.topLeft();
    if (box.isEmpty())
        pixels = QImage();
    else
        pixels = inside(box);
    if (!pixels) {
        std::optional<PlatformImage> edited = whole();
        if (!edited)
            return std::nullopt;
        pixels = toWorkingFormat(retouchWorkingCopy(*edited).bitmap);
        origin = QPoint(0, 0);
    }
    return settledPixelEditInside(target, *pixels, origin);
}

// Puts `image` (in the layer's image space) into the selected layer: the
// lock is checked again, the edit clipped to the selection, transparent
// pixels kept under a transparency lock; an unchanged result (when asked
// to test) sets `unchangedStatusKey` and records nothing. Otherwise one
// undo step and one history entry titled `historyTitle`. True when the
// image was committed; the caller then says what was applied.
bool commitSelectedLayerImage(ImageEditorViewModel& viewModel, const PlatformImage& image, const QString& historyTitle,
                              bool checksUnchanged, const QString& unchangedStatusKey);

// The checks before any retouch kernel runs. Nothing, with the reason in the
// status line, while a layer mask is edited or when no layer can take paint.
struct ImageEditorRetouchTarget {
    ImageEditorLayer layer;
    PlatformImage workingCopy;
    double diameter = 0; // the brush size in the layer image's units
    // The layer pixels the working copy holds when it is a part of the layer
    // worked on in place; null for the whole layer.
    QRect part;
};
[[nodiscard]] std::optional<ImageEditorRetouchTarget> prepareRetouchTarget(ImageEditorViewModel& viewModel);

// Which bitmap of a layer an edit writes.
enum class ImageEditorLayerBitmap : std::uint8_t { image, mask };

// Writes `rect` of the live layer `at`'s working bitmap (its image's, or
// its mask's, which it must have) with `rows` (each rect.width() pixels,
// `rowStride` bytes apart), in place, as an edit does once its undo step is
// recorded: the history lets go of the bitmap for the write and keeps the
// rectangle's old pixels alone (a bitmap held elsewhere is copied by the
// write), and is told the edit wrote there. The bitmap as written, for the
// caller to publish in the document.
[[nodiscard]] QImage writeLayerRectInPlace(ImageEditorViewModel& viewModel, std::size_t at, const QRect& rect,
                                           const std::uint8_t* rows, qsizetype rowStride,
                                           ImageEditorLayerBitmap which = ImageEditorLayerBitmap::image);
// The same for several rectangles of the bitmap, none overlapping another,
// each written with its pixels (working format, of the rectangle's size).
struct ImageEditorBitmapPatch {
    QRect rect;
    QImage pixels;
};
[[nodiscard]] QImage writeLayerPatchesInPlace(ImageEditorViewModel& viewModel, std::size_t at,
                                              std::span<const ImageEditorBitmapPatch> patches,
                                              ImageEditorLayerBitmap which = ImageEditorLayerBitmap::image);

// Runs a retouch stroke's `work`, which reads the layer and gives what lands
// its result: past a frame's share of `pixelsRead` on a worker, with
// "Retouching…" in the status, landing as the stroke's step unless the
// document changed meanwhile (the next press or command lands it first);
// otherwise at once.
void runRetouchWork(ImageEditorViewModel& viewModel, qint64 pixelsRead,
                    std::function<std::function<void(ImageEditorViewModel&)>()> work);

} // namespace nilt
