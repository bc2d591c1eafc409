/*
 * Decides whether the selected layer may be painted, maps canvas points and brush sizes into its
 * image, and lands edited pixels in the document. An edit is first clipped to the selection's
 * coverage, then held to the transparency lock, and only then compared with the old pixels, so
 * that what the clip or the lock undoes does not count as a change. Edit targets carry the layer's
 * image and coverage with them, and settling one needs no view model. Commits go through an undo
 * step, while the in-place writers change the live document's bitmap directly and leave the
 * history a note of the rectangles written.
 */
#include "paint/ImageEditorRetouchCommit.h"

#include "document/ImageEditorDocument.h"
#include "document/import/ImagePNGData.h"
#include "document/layers/BitmapBackedCopy.h"
#include "document/ImageEditorRetainedBitmapWriting.h"
#include "document/ImageEditorRetainedDocument.h"
#include "editor/ImageEditorEdit.h"
#include "editor/ImageEditorStatus.h"
#include "editor/ImageEditorViewModel.h"
#include "editor/work/ImageEditorBackgroundWork.h"
#include "pixels/ImageEditorImageProcessing.h"
#include "pixels/ImageEditorPixelEquality.h"
#include "platform/L10n.h"
#include "platform/LargeImageBuffer.h"
#include "render/ImageEditorAdjustmentLayers.h"
#include "render/ImageEditorFrameBudget.h"

#include <QColorSpace>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace nilt {

// Hands back a copy of the selected layer, so the caller may keep it while the document changes.
// The kinds accepted here must stay the ones that paintTargetRefusalKey lets through its switch,
// or a refusal would come without its reason.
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

// Tests the kind before the locks, so a locked text layer is reported as text, which unlocking
// would not cure. Null means that nothing refuses the paint.
const char* paintTargetRefusalKey(const ImageEditorViewModel& viewModel)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return "imageEditor.status.paintNeedsPixelLayer";
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    using Case = ImageEditorLayerKind::Case;
    // There is no default: a kind without a case here goes on to the lock checks as if it could be
    // painted.
    switch (layer.kind.kindCase()) {
    case Case::text:
        return "imageEditor.status.paintOnTextLayer";
    case Case::shape:
        return "imageEditor.status.paintOnShapeLayer";
    case Case::solidColorFill:
    case Case::patternFill:
    case Case::gradientFill:
        return "imageEditor.status.paintOnFillLayer";
    case Case::adjustment:
    case Case::filter:
        return "imageEditor.status.paintOnAdjustmentLayer";
    case Case::group:
        return "imageEditor.status.paintOnGroup";
    case Case::pixel:
    case Case::smartObject:
        break;
    }
    // The layer's own flags are asked first, which leaves the group's message for a lock that
    // neither of them explains.
    if (layer.isLocked || layer.locksPixels)
        return "imageEditor.status.layerPixelsLocked";
    if (document.arePixelsLockedInHierarchy(layer))
        return "imageEditor.status.layerPixelsLockedByGroup";
    return nullptr;
}

// Paint that was refused for another reason passes its key as `otherwise`, used only when the
// layer itself is no obstacle. True means a status was set; with neither key the status line stays
// as it was.
bool reportPaintTargetRefusal(ImageEditorViewModel& viewModel, const char* otherwise)
{
    const char* key = paintTargetRefusalKey(viewModel);
    if (!key)
        key = otherwise;
    if (!key)
        return false;
    setStatus(viewModel, key);
    return true;
}

// The geometric mean of the two axis scales, since a round tip has one diameter even where the
// layer is stretched unevenly. An image of 2000 × 1000 in a frame of 500 × 1000 has scales 4 and
// 1, so the factor is 2 and a brush of 10 canvas units becomes 20 in the image. Frame sides under
// 1 count as 1, which keeps the divisions from zero.
double brushScaleFactor(QSizeF imageSize, const QRectF& frame)
{
    const double sx = imageSize.width() / std::max(frame.width(), 1.0);
    const double sy = imageSize.height() / std::max(frame.height(), 1.0);
    // The comparison below is false for a NaN too, which therefore takes the floor of 0.0001; the
    // factor is never under 0.01.
    const double product = sx * sy;
    // A product that is not a number would poison every stamp after it.
    return std::sqrt(product > 0.0001 ? product : 0.0001);
}

double brushScaleFactor(const ImageEditorLayer& layer) { return brushScaleFactor(layer.image.size, layer.frame); }

// Each axis scales on its own, unlike the brush's diameter. With a frame at x 100, 200 wide, and
// an image 400 wide, canvas x 150 lands at 50 / 200 × 400 = 100. Nothing is clamped: a point left
// of the frame comes out negative, and a stroke can so enter the layer from outside.
QPointF layerSpacePoint(QSizeF imageSize, const QRectF& frame, QPointF canvasPoint)
{
    return QPointF((canvasPoint.x() - frame.x()) / std::max(frame.width(), 1.0) * imageSize.width(),
                   (canvasPoint.y() - frame.y()) / std::max(frame.height(), 1.0) * imageSize.height());
}

// The list is taken by value, so the caller's samples stay in canvas space unless it moves them
// in. Only the points are mapped; whatever else a sample holds is kept.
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

// Redraws the image at its own point size. A size with an empty side is drawn as 1 × 1, and when
// the redraw gives nothing the image itself is returned, so the caller has an image either way.
PlatformImage retouchWorkingCopy(const PlatformImage& image)
{
    const QSizeF size = image.size.width() > 0 && image.size.height() > 0 ? image.size : QSizeF(1, 1);
    if (std::optional<PlatformImage> copy = ImageEditorImageProcessing::redrawnImage(image, size, size))
        return std::move(*copy);
    return image;
}

namespace {

// The mask is asked for over the layer's frame at the image's own size, so that its pixels line up
// with those of the image it will clip.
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

// Each byte moves from the old value towards the edited one by the
// coverage (`weights`, a byte every `weightStep` bytes, one a pixel): an
// eraser inside the selection still lowers alpha, which drawing the edit
// over the old pixels could not.
void clipRowToCoverage(const uchar* o, const uchar* e, const uchar* weights, int weightStep, uchar* r, int pixels)
{
    // All four channels move alike. With an old byte of 200, an edited one of 100 and a weight of
    // 51, the result is 200 - 100 × 51 / 255 = 180. Weights 0 and 255 copy the byte with no
    // arithmetic.
    for (int x = 0; x < pixels; ++x, o += 4, e += 4, r += 4, weights += weightStep) {
        const int weight = *weights;
        for (int i = 0; i < 4; ++i) {
            if (weight == 0)
                r[i] = o[i];
            else if (weight == 255)
                r[i] = e[i];
            else
                r[i] = uchar(std::lround(o[i] + (double(e[i]) - o[i]) * weight / 255.0));
        }
    }
}

// The three bitmaps are walked row by row in step, so they must agree in pixel size and be in the
// working format, to which each is converted first. Without a mask there is nothing to clip and
// the edit comes back as it is.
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

    QImage result(after.size(), after.format());
    // The weight is the mask's alpha, the fourth byte of each pixel: hence the start at 3 and the
    // step of 4.
    for (int y = 0; y < after.height(); ++y)
        clipRowToCoverage(before.constScanLine(y), after.constScanLine(y), coverage.constScanLine(y) + 3, 4,
                          result.scanLine(y), after.width());
    return PlatformImage(edited.size, std::move(result));
}

// Compares the encoded PNG bytes. Two images that both fail to encode count as the same, while one
// failure alone counts as a difference. Both images are encoded in full, so the cost grows with
// their size; callers pass just a box where they can.
bool samePixelData(const PlatformImage& a, const PlatformImage& b)
{
    const std::optional<QByteArray> left = pngData(a);
    const std::optional<QByteArray> right = pngData(b);
    if (!left && !right)
        return true;
    return left && right && *left == *right;
}

// `image` of the layer at `index`, placed over `frame`, as an edit reads
// it: the selection kept as a box where `boxed` asks and the image allows,
// as the whole image's coverage otherwise.
ImageEditorPixelEditTarget readPixelEditTarget(const ImageEditorViewModel& viewModel, qsizetype index,
                                               const PlatformImage& image, const QRectF& frame, bool keepsTransparency,
                                               bool boxed)
{
    const ImageEditorDocument& document = viewModel.document.get();
    ImageEditorPixelEditTarget target{index, image, std::nullopt, keepsTransparency, std::nullopt};
    // A tagged bitmap is redrawn by the whole-image path, which the box
    // would not do.
    if (boxed && document.selection && hasBitmapBackedBytes(image) && !image.bitmap.colorSpace().isValid())
        target.boxedCoverage = boxedLayerCoverage(*document.selection, frame, image.size, document.canvasSize,
                                                  viewModel.selectionSettings.feather.get());
    // The whole coverage is read when no box was asked for, when the image does not allow one, and
    // when boxedLayerCoverage gives none. A target therefore never holds both forms.
    if (!target.boxedCoverage)
        target.coverage = selectionCoverage(viewModel, image, frame);
    return target;
}

// Gives one target for each index, in the order of `indices`. The indices are used unchecked, so
// they must be those of layers in the current document.
std::vector<ImageEditorPixelEditTarget> readPixelEditTargets(const ImageEditorViewModel& viewModel,
                                                             const std::vector<qsizetype>& indices, bool boxed)
{
    const ImageEditorDocument& document = viewModel.document.get();
    std::vector<ImageEditorPixelEditTarget> targets;
    targets.reserve(indices.size());
    for (const qsizetype index : indices) {
        const ImageEditorLayer& layer = document.layers[std::size_t(index)];
        targets.push_back(readPixelEditTarget(viewModel, index, layer.image, layer.frame,
                                              document.isTransparencyLockedInHierarchy(layer), boxed));
    }
    return targets;
}

} // namespace

// For edits that may be settled over the whole image: the coverage is as large as the layer's
// image.
std::vector<ImageEditorPixelEditTarget> pixelEditTargets(const ImageEditorViewModel& viewModel,
                                                         const std::vector<qsizetype>& indices)
{
    return readPixelEditTargets(viewModel, indices, false);
}

// For edits that know where they wrote: where a box can be had, settling then blends and compares
// only the covered part.
std::vector<ImageEditorPixelEditTarget> boxedPixelEditTargets(const ImageEditorViewModel& viewModel,
                                                              const std::vector<qsizetype>& indices)
{
    return readPixelEditTargets(viewModel, indices, true);
}

// The layer must have a mask, which is read here without a check. The transparency lock is passed
// as off, since it guards a layer's image and not its mask.
ImageEditorPixelEditTarget layerMaskEditTarget(const ImageEditorViewModel& viewModel, qsizetype index,
                                               const QRectF& frame)
{
    const PlatformImage& mask = *viewModel.document.get().layers[std::size_t(index)].mask;
    // The box is settled on the mask's own pixels, which an edit drawn at
    // the mask's point size must match.
    const bool boxed = pixelSizeForPoints(mask.size) == std::optional<QSize>(mask.bitmap.size());
    return readPixelEditTarget(viewModel, index, mask, frame, false, boxed);
}

// Shrinks the coverage to the pixels with a weight above zero and answers in the image's pixels,
// not the box's. For a box at (10, 20) whose only weight is in column 2 of row 1, that is the
// single pixel (12, 21). An empty rectangle means nothing is covered, or that the bytes do not
// match the box's size.
QRect coveredPixelBounds(const ImageEditorBoxedCoverage& coverage)
{
    const QRect box = coverage.box;
    if (box.isEmpty() || coverage.mask.alpha.size() != std::size_t(box.width()) * std::size_t(box.height()))
        return QRect();
    const std::uint8_t* weights = coverage.mask.alpha.data();
    // The edges start inside out, so the first covered row replaces them all, and `right` still at
    // -1 tells that there was none.
    int left = box.width();
    int right = -1;
    int top = box.height();
    int bottom = -1;
    for (int y = 0; y < box.height(); ++y) {
        const std::uint8_t* row = weights + std::size_t(y) * std::size_t(box.width());
        int first = 0;
        while (first < box.width() && row[first] == 0)
            ++first;
        if (first == box.width())
            continue;
        // This scan needs no lower bound: the row has a weight at `first`, where it stops at the
        // latest.
        int last = box.width() - 1;
        while (row[last] == 0)
            --last;
        left = std::min(left, first);
        right = std::max(right, last);
        top = std::min(top, y);
        // Rows are visited from the top, so the latest covered one is the bottom.
        bottom = y;
    }
    if (right < 0)
        return QRect();
    // A QRect made from two points includes both corners, so one covered pixel gives a size of 1 ×
    // 1.
    return QRect(QPoint(left, top), QPoint(right, bottom)).translated(box.topLeft());
}

namespace {

// A pixel of no alpha with colour in it, which the transparency lock
// clears wherever it is, inside the selection or not.
bool hasClearPixelWithColor(const QImage& bitmap)
{
    // Reads four bytes a pixel with alpha as the fourth, and stops at the first hit; only a bitmap
    // without such a pixel is read to its end.
    for (int y = 0; y < bitmap.height(); ++y) {
        const uchar* p = bitmap.constScanLine(y);
        for (int x = 0; x < bitmap.width(); ++x, p += 4) {
            if (p[3] == 0 && (p[0] | p[1] | p[2]) != 0)
                return true;
        }
    }
    return false;
}

} // namespace

// Settles an edit whose pixels are a patch, its top left corner at `origin` in the layer's pixels.
// The patch may be smaller than the layer but must contain each covered pixel and be in the
// working format. Nothing comes back both when the edit changes nothing and when it cannot be
// settled, so a caller cannot tell the two apart. The rectangle returned bounds where the new
// image may differ from the old.
std::optional<ImageEditorSettledEdit> settledPixelEditInside(const ImageEditorPixelEditTarget& target,
                                                             const QImage& edited, QPoint origin)
{
    const QImage& before = target.image.bitmap;
    const QRect box = target.boxedCoverage ? coveredPixelBounds(*target.boxedCoverage) : QRect();
    // With an empty box `edited` is never read, so its format and place do not matter then.
    if (!box.isEmpty() && (edited.format() != workingFormat || !QRect(origin, edited.size()).contains(box)))
        return std::nullopt;
    // The lock then writes outside the box too, so the whole layer settles.
    const bool locksWholeLayer = target.keepsTransparency && hasClearPixelWithColor(before);
    QImage settled;
    if (!box.isEmpty()) {
        settled = QImage(box.size(), workingFormat);
        const QRect drawn = target.boxedCoverage->box;
        // The weights are stored for the box as drawn, while `box` may have shrunk inside it. With
        // the drawn box at (10, 20), 8 wide, and `box` at (12, 21), the first weight is at 1 × 8 +
        // 2 = 10, and each further row is still 8 bytes on.
        const std::uint8_t* weights = target.boxedCoverage->mask.alpha.data()
                                      + std::size_t(box.top() - drawn.top()) * std::size_t(drawn.width())
                                      + std::size_t(box.left() - drawn.left());
        for (int y = 0; y < box.height(); ++y) {
            // The row in the patch: layer coordinates less the patch's origin, at four bytes a
            // pixel.
            const uchar* e = edited.constScanLine(box.top() - origin.y() + y) + 4 * (box.left() - origin.x());
            clipRowToCoverage(before.constScanLine(box.top() + y) + 4 * box.left(), e,
                              weights + std::size_t(y) * std::size_t(drawn.width()), 1, settled.scanLine(y),
                              box.width());
        }
        // Left out when the whole layer is to be locked, since the lock then runs once over
        // everything below.
        if (target.keepsTransparency && !locksWholeLayer) {
            // The lock works pixel by pixel, so the box's part of the layer
            // is locked as the whole layer would be there.
            const QSizeF size(box.size());
            if (std::optional<PlatformImage> kept =
                    imagePreservingTransparency(PlatformImage(size, settled), PlatformImage(size, before.copy(box))))
                settled = toWorkingFormat(kept->bitmap);
        }
    }
    if (locksWholeLayer) {
        QImage whole = largeImageCopy(before, LargeBufferReuse::returned);
        if (whole.isNull())
            return std::nullopt;
        // With an empty box `settled` is a null image of height 0, so no row is copied and the
        // lock alone makes the change.
        for (int y = 0; y < settled.height(); ++y)
            std::memcpy(whole.scanLine(box.top() + y) + 4 * box.left(), settled.constScanLine(y),
                        std::size_t(box.width()) * 4);
        std::optional<PlatformImage> kept =
            imagePreservingTransparency(PlatformImage(target.image.size, whole), target.image);
        if (!kept)
            return std::nullopt;
        if (samePixelData(*kept, target.image))
            return std::nullopt;
        // The lock may have written anywhere, so the rectangle is measured here and not taken from
        // the box. Where no bounds can be found, the whole bitmap stands in for them.
        const std::optional<QRect> changed = differingPixelBounds(kept->bitmap, before);
        return ImageEditorSettledEdit{std::move(*kept), changed.value_or(before.rect())};
    }
    // Nothing covered and nothing for the lock to clear: the layer stays as it is.
    if (box.isEmpty())
        return std::nullopt;
    // Compared as the whole layer is, by its stored form (where every clear
    // pixel is alike), and before the layer is copied: an edit that changes
    // nothing costs the box alone.
    const QSizeF boxSize(box.size());
    if (samePixelData(PlatformImage(boxSize, settled), PlatformImage(boxSize, before.copy(box))))
        return std::nullopt;
    QImage result = largeImageCopy(before, LargeBufferReuse::returned);
    if (result.isNull())
        return std::nullopt;
    // Only the settled rows go over the copy, so every pixel outside the box keeps its old bytes.
    for (int y = 0; y < box.height(); ++y)
        std::memcpy(result.scanLine(box.top() + y) + 4 * box.left(), settled.constScanLine(y),
                    std::size_t(box.width()) * 4);
    return ImageEditorSettledEdit{PlatformImage(target.image.size, std::move(result)), box};
}

// For an edit as large as the layer, which is a patch at (0, 0) to a boxed target. Otherwise it is
// clipped, locked and compared over the whole image. Nothing means there is no new image to
// commit.
std::optional<PlatformImage> settledPixelEdit(const ImageEditorPixelEditTarget& target, const PlatformImage& edited)
{
    if (target.boxedCoverage) {
        const QImage pixels = toWorkingFormat(edited.bitmap);
        if (pixels.size() == target.image.bitmap.size()) {
            std::optional<ImageEditorSettledEdit> settled = settledPixelEditInside(target, pixels, QPoint(0, 0));
            if (!settled)
                return std::nullopt;
            return std::move(settled->image);
        }
    }
    PlatformImage result = clipEditToCoverage(target.image, edited, target.coverage);
    if (target.keepsTransparency) {
        if (std::optional<PlatformImage> kept = imagePreservingTransparency(result, target.image))
            result = std::move(*kept);
    }
    if (samePixelData(result, target.image))
        return std::nullopt;
    return result;
}

// The coverage is drawn at the edited image's size, over the frame the layer has on the canvas.
PlatformImage clipEditToSelection(const ImageEditorViewModel& viewModel, const PlatformImage& oldImage,
                                  const PlatformImage& edited, const QRectF& frame)
{
    if (!viewModel.document.get().selection)
        return edited;
    return clipEditToCoverage(oldImage, edited, selectionCoverage(viewModel, edited, frame));
}

// Commits `image` as the selected layer's pixels in one undo step, and returns true only when that
// step was made. The caller reports success itself; the refusal for locked pixels and the
// unchanged case set their own status here, while a missing selected layer returns false in
// silence.
bool commitSelectedLayerImage(ImageEditorViewModel& viewModel, const PlatformImage& image, const QString& historyTitle,
                              bool checksUnchanged, const QString& unchangedStatusKey)
{
    const ImageEditorDocument& document = viewModel.document.get();
    const std::optional<qsizetype> index = document.selectedLayerIndex();
    if (!index)
        return false;
    const ImageEditorLayer& layer = document.layers[std::size_t(*index)];
    if (document.arePixelsLockedInHierarchy(layer)) {
        reportPaintTargetRefusal(viewModel);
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
    // Without bounds to go by, the images are compared whole. A caller that passes false for
    // `checksUnchanged` gets an undo step even for equal pixels.
    if (checksUnchanged && (changed ? changed->isEmpty() : haveSamePixels(result, layer.image))) {
        setStatusText(viewModel, L10n::string(unchangedStatusKey));
        return false;
    }
    // The note needs both bitmaps, so it is left before the result is moved into the layer in
    // place of the old image.
    if (changed && !changed->isEmpty())
        noteBitmapChangedOnlyIn(result.bitmap, layer.image.bitmap, *changed);
    ImageEditorEdit edit(viewModel);
    edit.document().layers.edit(std::size_t(*index)).image = std::move(result);
    edit.commit(historyTitle);
    return true;
}

// Each refusal sets the status, so a caller that gets nothing has only to return. The target holds
// its own copy of the layer and a redrawn image to work on, and the document is left untouched.
std::optional<ImageEditorRetouchTarget> prepareRetouchTarget(ImageEditorViewModel& viewModel)
{
    if (viewModel.readouts.isEditingLayerMask.get()) {
        setStatus(viewModel, "imageEditor.status.retouchOnLayerMask");
        return std::nullopt;
    }
    std::optional<ImageEditorLayer> layer = paintTargetLayer(viewModel);
    if (!layer) {
        reportPaintTargetRefusal(viewModel);
        return std::nullopt;
    }
    ImageEditorRetouchTarget target;
    target.workingCopy = retouchWorkingCopy(layer->image);
    // The brush size is in canvas units, while the retouch works in the layer's image.
    target.diameter = viewModel.brush.brushSize.get() * brushScaleFactor(*layer);
    // Moved last, because the working copy and the diameter are both read from the layer.
    target.layer = std::move(*layer);
    return target;
}

namespace {

// Rows of pixels to write into a rectangle of a bitmap.
struct RowsInto {
    QRect rect;
    // Borrowed: the caller's pixels must stay alive and unchanged until the write has ended.
    const std::uint8_t* rows;
    // Bytes from one row to the next, which may be more than the rectangle's width × 4.
    qsizetype rowStride;
};

// Writes straight into the live document with no undo step of its own. The rectangles must lie
// inside the bitmap and the rows hold four bytes a pixel, for neither is checked. Where rectangles
// overlap, the later write wins.
QImage writeRowsInPlace(ImageEditorViewModel& viewModel, std::size_t at, std::span<const RowsInto> writes,
                        ImageEditorLayerBitmap which)
{
    // Lent for the write alone and given back before anything else runs.
    auto& live = const_cast<ImageEditorDocument&>(viewModel.document.get());
    ImageEditorLayer& layer = live.layers.edit(at);
    QImage& held = which == ImageEditorLayerBitmap::mask ? layer.mask->bitmap : layer.image.bitmap;
    // Moved out and not copied: QImage shares its pixels, and a second holder would make scanLine
    // duplicate the whole bitmap. Until it is put back below, the layer has no pixels to show.
    QImage bitmap = std::move(held);
    qint64 basisKey = 0;
    std::vector<QRect> rects;
    rects.reserve(writes.size());
    {
        InPlaceBitmapWrite write(bitmap);
        // Read before the first scanLine, because a QImage's key changes once it is written to.
        // This key stands for the old pixels, which the note after the write names as its basis.
        basisKey = bitmap.cacheKey();
        std::vector<WrittenBlock> replaced;
        replaced.reserve(writes.size());
        for (const RowsInto& rows : writes) {
            const QRect& rect = rows.rect;
            // The old block is copied before its rows are overwritten; after the loop those pixels
            // could no longer be had from the bitmap.
            replaced.push_back({rect, bitmap.copy(rect)});
            rects.push_back(rect);
            const std::size_t rowBytes = std::size_t(rect.width()) * 4;
            for (int y = 0; y < rect.height(); ++y)
                std::memcpy(bitmap.scanLine(rect.top() + y) + qsizetype(rect.left()) * 4,
                            rows.rows + y * rows.rowStride, rowBytes);
        }
        // Finishing needs all the replaced blocks, and the braces end the write before the bitmap
        // is shared again.
        write.finish(replaced);
    }
    // From here the layer and the returned image share the same pixels.
    held = bitmap;
    // The history then compares the rectangles alone.
    noteBitmapChangedOnlyIn(bitmap, basisKey, rects);
    return bitmap;
}

} // namespace

// The span covers a local, which is enough because the write is over when the call returns.
// Choosing the mask requires that the layer has one.
QImage writeLayerRectInPlace(ImageEditorViewModel& viewModel, std::size_t at, const QRect& rect,
                             const std::uint8_t* rows, qsizetype rowStride, ImageEditorLayerBitmap which)
{
    const RowsInto write{rect, rows, rowStride};
    return writeRowsInPlace(viewModel, at, {&write, 1}, which);
}

QImage writeLayerPatchesInPlace(ImageEditorViewModel& viewModel, std::size_t at,
                                std::span<const ImageEditorBitmapPatch> patches, ImageEditorLayerBitmap which)
{
    // The entries only point into the patches, whose pixels are not copied. Each patch must hold
    // at least its rectangle's pixels, at four bytes each; its own stride lets its rows be padded.
    std::vector<RowsInto> writes;
    writes.reserve(patches.size());
    for (const ImageEditorBitmapPatch& patch : patches)
        writes.push_back({patch.rect, patch.pixels.constBits(), patch.pixels.bytesPerLine()});
    return writeRowsInPlace(viewModel, at, writes, which);
}

// The work comes in two halves: the outer function computes without a view model, so it must carry
// all it reads, and the function it returns lands the result. Only the second half may touch the
// document.
void runRetouchWork(ImageEditorViewModel& viewModel, qint64 pixelsRead,
                    std::function<std::function<void(ImageEditorViewModel&)>()> work)
{
    // Past this many pixels a kernel would hold the window's thread over a
    // frame: the smudge, the dearest, makes about 6 a microsecond, healing
    // about 8, the clone stamp's coverage and stamp about 12.
    constexpr qint64 pixelsInAFrame = pixelsWorkedInAFrame / 64;
    // A read of exactly the limit still runs at once; the worker is used only past it, and only
    // where the view model allows background work.
    if (ImageEditorBackgroundWork::runsInBackground(viewModel) && pixelsRead > pixelsInAFrame) {
        ImageEditorBackgroundWork::start(viewModel, L10n::string(QStringLiteral("imageEditor.status.retouchRunning")),
                                         std::move(work), ImageEditorBackgroundWork::Landing::givesWay);
        return;
    }
    // Run here, both halves are done before the call returns; on the path above the result may
    // land later, so callers must not count on it.
    work()(viewModel);
}

} // namespace nilt
